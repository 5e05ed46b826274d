/*
 * Tests the command that installs the factory presets and the manual. It installs from the
 * committed sources and then checks, through the plug-in's own menu bar and info menu, that the
 * presets and the manual are where a user would reach them. Further cases check that installing
 * replaces files shipped earlier while leaving the settings file and the user's own presets alone.
 * They also check that a source without content, or a factory folder that cannot be made, fails
 * without writing. Every test works in the temporary folders the test program sets up and empties
 * them afterwards.
 */
#include "RecordingLauncher.h"
#include "ShippedContent.h"

#include <ContentInstaller.h>
#include <EditorTestSupport.h>
#include <FactoryPresetWriter.h>
#include <InfoMenu.h>
#include <MainMenuBar.h>
#include <PlatformFolders.h>
#include <PresetFiles.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

namespace
{
using namespace zr::tz;
using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

/** The maker's folder of the all-users data folder, where the install command writes. */
juce::File makersFolder()
{
    return PlatformFolders::commonApplicationData().getChildFile ("Corvanta");
}

class ContentInstall : public ::testing::Test
{
protected:
    // Removes all three data folders after each test, so files written by one test never appear as
    // existing content in the next.
    void TearDown() override
    {
        PlatformFolders::commonApplicationData().deleteRecursively();
        PlatformFolders::userApplicationData().deleteRecursively();
        PlatformFolders::documents().deleteRecursively();
    }
};

TEST_F (ContentInstall, RestoreFactoryPresetsThenFillsThePresetFolderAndEveryListedPresetLoads)
{
    int installed = 0;
    const auto result = ContentInstaller::installFactoryPresets (committedPresetFiles(), installed);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    const auto presets = committedPresets();
    // The test expects one installed file per table entry.
    EXPECT_EQ (installed, static_cast<int> (presets.size()));

    VarnothProcessor plugin;
    MainMenuBar bar (plugin, nullptr);
    bar.buildPresetMenu();
    EXPECT_TRUE (bar.getPresetPaths().isEmpty()) << "the install leaves the user's preset folder alone";

    // Restoring should bring the installed factory presets into the user's folder; the menu is
    // rebuilt so its paths show the result.
    bar.performPresetMenuItem (MainMenuBar::restoreFactoryPresetsId);
    bar.buildPresetMenu();
    const auto userFolder = juce::File (plugin.getPresetFolder());
    juce::StringArray listed;
    for (const auto& file : bar.getPresetPaths())
        listed.add (file.getRelativePathFrom (userFolder).upToLastOccurrenceOf (".", false, false));
    juce::StringArray fromTable;
    for (const auto& preset : presets)
        fromTable.add (preset.path);
    // Only a sorted copy is compared, because listed must keep menu order for the item ids used
    // below.
    auto sortedListed = listed;
    sortedListed.sort (true);
    fromTable.sort (true);
    EXPECT_EQ (sortedListed, fromTable);

    // Each item of the menu, chosen as a user would.
    for (int id = 1; id <= listed.size(); ++id)
    {
        // Menu ids start at 1 and follow listed's order, so id n must load listed[n - 1] with no
        // unsaved change.
        bar.performPresetMenuItem (id);
        bool modified = true;
        EXPECT_EQ (plugin.getCurrentPreset (modified), listed[id - 1]);
        EXPECT_FALSE (modified) << listed[id - 1];
    }
}

TEST_F (ContentInstall, ManualItemHandsTheOpenerTheInstalledPdf)
{
    // Checks that the committed file is a PDF before the install is judged.
    ASSERT_TRUE (committedManual().loadFileAsString().startsWith ("%PDF-"));
    const auto result = ContentInstaller::installManual (committedManual());
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    VarnothProcessor plugin;
    MainMenuBar bar (plugin, nullptr);
    auto* info = dynamic_cast<InfoMenu*> (zr::tz::testing::findNamed (bar, "info menu"));
    ASSERT_NE (info, nullptr);
    info->buildMenu();
    int manualId = 0;
    for (int i = 0; i < info->getNumItems(); ++i)
        if (info->getItem (i).text == "Manual")
            manualId = info->getItem (i).id;

    // Clears earlier recorded launches, so exactly one document launch can be tied to the Manual
    // item.
    zr::tz::testing::launches().clear();
    info->performItem (manualId);
    ASSERT_EQ (zr::tz::testing::launches().documents.size(), 1);
    const auto opened = zr::tz::testing::launches().documents[0];
    EXPECT_TRUE (opened.existsAsFile()) << opened.getFullPathName();
    EXPECT_TRUE (opened.hasIdenticalContentTo (committedManual()));
}

TEST_F (ContentInstall, ReplacesEarlierShippedFilesAndKeepsEveryOtherFile)
{
    const auto settings = makersFolder().getChildFile ("varnoth1plugin.settings");
    const auto factory = PresetFiles::factoryFolder();
    const auto own = factory.getChildFile ("Mine/My Kick.zrp");
    const auto shipped = FactoryPresetWriter::fileFor (committedPresets().front(), factory);
    // Seeds four files: a settings file and a user's own preset that must survive, and an earlier
    // shipped preset and manual that must be replaced.
    for (const auto& [file, text] :
         {std::pair {settings, "<PROPERTIES/>"}, std::pair {own, "mine"}, std::pair {shipped, "an earlier version"},
          std::pair {MainMenuBar::getManualFile(), "an earlier manual"}})
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    int installed = 0;
    ASSERT_TRUE (ContentInstaller::installFactoryPresets (committedPresetFiles(), installed).wasOk());
    ASSERT_TRUE (ContentInstaller::installManual (committedManual()).wasOk());

    EXPECT_EQ (settings.loadFileAsString(), "<PROPERTIES/>");
    EXPECT_EQ (own.loadFileAsString(), "mine");
    // The replaced preset must match the committed file written for the same table entry.
    EXPECT_TRUE (shipped.hasIdenticalContentTo (
        FactoryPresetWriter::fileFor (committedPresets().front(), committedPresetFiles())));
    EXPECT_TRUE (MainMenuBar::getManualFile().hasIdenticalContentTo (committedManual()));
    // The pattern ".*" matches only names that begin with a dot, searched through every folder
    // under the maker's folder.
    EXPECT_TRUE (makersFolder().findChildFiles (juce::File::findFiles, true, ".*").isEmpty())
        << "no temporary file is left behind";
}

TEST_F (ContentInstall, RefusesSourcesWithoutContentAndWritesNothing)
{
    // A folder with a file in it but no preset or manual, so it exists and still has no content.
    const auto empty = PlatformFolders::documents().getChildFile ("empty");
    ASSERT_TRUE (empty.createDirectory().wasOk());
    ASSERT_TRUE (empty.getChildFile ("notes.txt").replaceWithText ("no presets here"));

    int installed = 0;
    const auto presets = ContentInstaller::installFactoryPresets (empty, installed);
    EXPECT_EQ (presets.getErrorMessage(), "no preset files in " + empty.getFullPathName());
    const auto manual = ContentInstaller::installManual (empty.getChildFile ("manual.pdf"));
    EXPECT_EQ (manual.getErrorMessage(), "no manual at " + empty.getChildFile ("manual.pdf").getFullPathName());
    EXPECT_EQ (installed, 0);
    // Both refusals happen before anything is written: not even the maker's folder is created.
    EXPECT_FALSE (makersFolder().exists());
}

TEST_F (ContentInstall, ReportsAFactoryFolderItCannotMakeAndLeavesWhatStandsInItsWay)
{
    // A plain file where the factory folder's parent should be, so no folder can be made there.
    const auto inTheWay = PresetFiles::factoryFolder().getParentDirectory();
    ASSERT_TRUE (inTheWay.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (inTheWay.replaceWithText ("a file where the folder should be"));

    int installed = 0;
    EXPECT_TRUE (ContentInstaller::installFactoryPresets (committedPresetFiles(), installed).failed());
    EXPECT_EQ (installed, 0);
    // The file in the way is left as it was, not replaced by a folder.
    EXPECT_EQ (inTheWay.loadFileAsString(), "a file where the folder should be");
}
} // namespace
