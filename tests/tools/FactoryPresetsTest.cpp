/*
 * Checks the shipped factory presets from end to end: the committed table parses, regenerating
 * each of its presets reproduces the committed file byte for byte, and the committed folder holds
 * no other file. The parameterised fixture installs the committed files into the factory folder,
 * restores them into a user folder, and deletes both again in TearDown, so each case starts empty.
 * Each loaded preset is compared with values rebuilt from the table alone by expectedValue and
 * expectedFlag, not with the file, both right after loading and after the panel opens. Each case
 * is named after its preset's path.
 */
#include "ShippedContent.h"

#include <BandFlags.h>
#include <ContentInstaller.h>
#include <FactoryPresetWriter.h>
#include <PanelTestSupport.h>
#include <PlatformFolders.h>
#include <PresetFiles.h>

#include <gtest/gtest.h>

namespace
{
using namespace zr::tz;
using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

TEST (FactoryPresets, CommittedTableReads)
{
    std::vector<FactoryPreset> presets;
    // parse fills presets only on success, so an empty list alone would hide why; the message
    // printed on failure gives the failing line.
    const auto result = FactoryPresetTable::parse (committedTable().loadFileAsString(), presets);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_FALSE (presets.empty());
}

TEST (FactoryPresets, CommittedFilesAreExactlyWhatTheTableGivesNow)
{
    // Regenerated files go here, apart from the committed ones, so each pair can be compared byte
    // for byte; the folder is deleted at the end of the test.
    const auto fresh = PlatformFolders::home().getChildFile ("generated presets");
    juce::StringArray fromTable;
    for (const auto& preset : committedPresets())
    {
        const auto written = FactoryPresetWriter::write (preset, fresh);
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
        const auto committed = FactoryPresetWriter::fileFor (preset, committedPresetFiles());
        EXPECT_TRUE (committed.hasIdenticalContentTo (FactoryPresetWriter::fileFor (preset, fresh)))
            << preset.path << " differs from the table: run scripts/make-factory-presets.sh";
        // The relative paths gathered here are later matched against a listing of the committed
        // folder, so a committed file that no preset produces also fails the test.
        fromTable.add (committed.getRelativePathFrom (committedPresetFiles()));
    }

    juce::StringArray committedFiles;
    for (const auto& file : committedPresetFiles().findChildFiles (juce::File::findFiles, true, "*"))
        committedFiles.add (file.getRelativePathFrom (committedPresetFiles()));
    // Both lists are sorted the same way, case-sensitively, so the comparison does not depend on
    // the order the directory listing returns.
    fromTable.sort (false);
    committedFiles.sort (false);
    EXPECT_EQ (committedFiles, fromTable) << "presets/factory holds exactly the table's presets";
    fresh.deleteRecursively();
}

/** The plain value the table gives a parameter: its own, the mute state its band flags give,
    or the fresh plug-in's. */
float expectedValue (const FactoryPreset& preset, const BandFlags& bands, int index)
{
    // The table never sets mute parameters (parse rejects them); each one follows its band,
    // counted from subMuteA, so subMuteA + 2 reads band 2 and is 1 when that band is silenced.
    if (index >= subMuteA && index <= dryMute)
        return bands.isSilenced (index - subMuteA) ? 1.0f : 0.0f;
    // parse rejects a key set twice, so the first match is the only one.
    for (const auto& [tableIndex, value] : preset.values)
        if (tableIndex == index)
            return value;
    // A parameter the preset does not name keeps the fresh plug-in's default.
    return parameterDefinitions[static_cast<size_t> (index)].defaultValue;
}

bool expectedFlag (const FactoryPreset& preset, const juce::Identifier& flag)
{
    for (const auto& [name, on] : preset.flags)
        if (name == flag)
            return on;
    // A flag the preset does not name is expected off.
    return false;
}

juce::Array<juce::Identifier> everyBandFlag()
{
    juce::Array<juce::Identifier> flags;
    // The same solo, mute and link flags that the table parser accepts as band flags.
    for (int band = 0; band < numBands; ++band)
        flags.addArray ({BandFlags::soloFlag (band), BandFlags::muteFlag (band)});
    for (int group = 0; group < VarnothProcessor::LinkWatcher::numGroups; ++group)
        flags.add (BandFlags::linkFlag (group));
    return flags;
}

/** The factory presets as a new user gets them: installed by the install command, then
    copied into the user's preset folder by "Restore factory presets". */
class FactoryPresetLoad : public ::testing::TestWithParam<FactoryPreset>
{
protected:
    // Order matters: the factory folder must be filled before plugin.installFactoryPresets copies
    // from it into the preset folder set just before.
    void SetUp() override
    {
        int installed = 0;
        ASSERT_TRUE (ContentInstaller::installFactoryPresets (committedPresetFiles(), installed).wasOk());
        ASSERT_TRUE (userFolder.createDirectory().wasOk());
        plugin.setPresetFolder (userFolder.getFullPathName());
        plugin.installFactoryPresets();
    }

    void TearDown() override
    {
        userFolder.deleteRecursively();
        // Removing both application data folders also removes the installed factory presets, so no
        // case sees another case's files.
        PlatformFolders::commonApplicationData().deleteRecursively();
        PlatformFolders::userApplicationData().deleteRecursively();
    }

    void expectPresetValues (const FactoryPreset& preset)
    {
        // Solo and mute flags come from the table, so the expected mute parameters follow them as
        // the writer derived them.
        BandFlags bands;
        for (int band = 0; band < numBands; ++band)
        {
            bands.soloed[static_cast<size_t> (band)] = expectedFlag (preset, BandFlags::soloFlag (band));
            bands.muted[static_cast<size_t> (band)] = expectedFlag (preset, BandFlags::muteFlag (band));
        }
        // Every parameter is checked, not only those the preset names, so a stray change to a
        // default also fails.
        for (int index = 0; index < numParameters; ++index)
            EXPECT_NEAR (plugin.getParameterValue (index), expectedValue (preset, bands, index),
                         FactoryPresetWriter::valueTolerance)
                << parameterDefinitions[static_cast<size_t> (index)].id;
        // A preset state property that is absent converts to false, which matches expectedFlag for
        // a flag the preset does not name.
        for (const auto& flag : everyBandFlag())
            EXPECT_EQ (static_cast<bool> (plugin.getPresetStateProperty (flag)), expectedFlag (preset, flag))
                << flag.toString();
    }

    juce::File userFolder = PlatformFolders::documents().getChildFile ("restored presets");
    VarnothProcessor plugin;
};

TEST_P (FactoryPresetLoad, LoadsWithItsValuesAndStaysUnmodifiedWhenThePanelOpens)
{
    const auto& preset = GetParam();
    // Loads the copy that "Restore factory presets" placed in the user folder, not the committed
    // file.
    ASSERT_TRUE (plugin.loadPreset (FactoryPresetWriter::fileFor (preset, userFolder).getFullPathName()));
    EXPECT_EQ (plugin.getPresetCurrent(), preset.path);
    EXPECT_FALSE (plugin.isModified());
    expectPresetValues (preset);

    // The panel shows most values as whole numbers and writes what it shows back, and it
    // sets the mute parameters from the band flags: a factory value it would change would
    // mark the preset modified as soon as the window opens.
    const auto window = openWindow (plugin);
    // Lets the panel's queued updates run before the modified state and the values are read again.
    zr::tz::testing::pumpMessages();
    EXPECT_FALSE (plugin.isModified());
    expectPresetValues (preset);
}

// Test names keep only letters and digits, and '/' becomes '_', so "Drums/Kick With More Weight"
// becomes "Drums_KickWithMoreWeight".
INSTANTIATE_TEST_SUITE_P (Committed, FactoryPresetLoad, ::testing::ValuesIn (committedPresets()),
                          [] (const auto& testCase)
                          {
                              std::string name;
                              for (const auto c : testCase.param.path.toStdString())
                                  if (std::isalnum (static_cast<unsigned char> (c)) != 0)
                                      name += c;
                                  else if (c == '/')
                                      name += '_';
                              return name;
                          });
} // namespace
