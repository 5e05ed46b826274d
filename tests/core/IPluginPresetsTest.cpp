/*
 * Tests the plug-in's preset handling: where the preset folder is and when a chosen folder is
 * kept, how loads and saves set the current preset name and the modified flag, and how failed
 * loads and saves leave the state, the name and the files as they were. Each test works on the
 * plugin and temporary preset folder that PluginFixture provides. The helpers read the name and
 * flag through getCurrentPreset and parse a saved file back through StateBlockReader.
 * Parameterised suites cover saves at several folder depths, saves into a missing folder,
 * unwritable targets and broken files, and the last tests cover installing factory presets.
 */
#include "FileSizeLimit.h"
#include "PluginFixture.h"

#include <PresetFiles.h>
#include <StateBlockReader.h>

#include <sys/stat.h>

namespace ids = zr::tz::ids;
using zr::tz::PresetFiles;

namespace
{
class IPluginPresets : public PluginFixture
{
protected:
    // getCurrentPreset returns the name and reports, through its out-parameter, whether the live
    // values differ from the preset's snapshot; this keeps only that flag.
    bool isModified() const
    {
        bool modified = false;
        plugin->getCurrentPreset (modified);
        return modified;
    }

    // The same call, keeping only the name and dropping the flag.
    juce::String currentName() const
    {
        bool modified = false;
        return plugin->getCurrentPreset (modified);
    }

    juce::ValueTree readBack (const juce::File& file) const
    {
        // Parses a saved file with the product name, so a test can check the values a save
        // actually wrote.
        return zr::tz::StateBlockReader::readFile (file, zr::tz::product::name);
    }

    static float fileValue (const juce::ValueTree& tree, const juce::String& id)
    {
        // Finds the child whose id property equals the given id and reads its value property as a
        // float.
        return static_cast<float> (tree.getChildWithProperty (ids::id, id)[ids::value]);
    }
};

// With no settings file the folder is the default below the documents folder. Each rejected path
// leaves it there: empty, relative, a folder that does not exist, and a path to a file. Only an
// existing folder is taken and stored.
TEST_F (IPluginPresets, TheFolderIsTheDefaultUntilAnExistingFolderIsStored)
{
    // Removing the settings file means no folder is stored, so the next instance falls back to the
    // default.
    userSettingsFile().deleteFile();
    TestPlugin fresh;
    const auto defaultFolder = zr::tz::PlatformFolders::documents().getChildFile ("Corvanta Audio/Varnoth");
    EXPECT_EQ (fresh.getPresetFolder(), defaultFolder.getFullPathName());

    fresh.setPresetFolder ("");
    fresh.setPresetFolder ("relative/folder");
    fresh.setPresetFolder (presetFolder.getChildFile ("missing").getFullPathName());
    // A real file, so this path exists but is not a folder.
    const auto aFile = writePreset ("file.zrp", plugin->getState());
    fresh.setPresetFolder (aFile.getFullPathName());
    EXPECT_EQ (fresh.getPresetFolder(), defaultFolder.getFullPathName());

    fresh.setPresetFolder (presetFolder.getFullPathName());
    EXPECT_EQ (fresh.getPresetFolder(), presetFolder.getFullPathName());
    // A new instance reads the folder back from the stored settings, so the choice outlasts the
    // instance that made it.
    EXPECT_EQ (TestPlugin().getPresetFolder(), presetFolder.getFullPathName());
    EXPECT_EQ (TestPlugin::getDefaultPresetName(), "Default Setting");
    EXPECT_EQ (TestPlugin::getPresetExtension(), ".zrp");
}

// A load takes parameter values and the presetState child from the file. Root properties such as
// soft bypass and the stored current name come from the live state instead. The name is the path
// relative to the preset folder, without the extension.
TEST_F (IPluginPresets, LoadTakesValuesAndFlagsFromTheFileAndRootPropertiesFromTheLiveState)
{
    auto tree = stateWith (1, 155.0f);
    tree.setProperty (ids::softBypass, true, nullptr);
    tree.setProperty (ids::presetCurrent, "Something else", nullptr);
    tree.getOrCreateChildWithName (ids::presetState, nullptr).setProperty ("mute2", true, nullptr);
    const auto file = writePreset ("Bass/Deep.zrp", tree);
    // Parameter 0 is set to -44 here and must read 0 after the load, the value the file carries
    // for it.
    plugin->setPlain (0, -44.0f);
    const int indicatorBefore = plugin->getCompareIndicator();

    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 155.0f);
    EXPECT_FLOAT_EQ (plugin->getPlain (0), 0.0f);
    EXPECT_TRUE (static_cast<bool> (plugin->getPresetStateProperty ("mute2")));
    EXPECT_FALSE (plugin->getSoftBypass());
    // The file Bass/Deep.zrp gives the name Bass/Deep: the subfolder part is kept and .zrp is
    // dropped.
    EXPECT_EQ (currentName(), "Bass/Deep");
    EXPECT_FALSE (isModified());
    // A load adds no undo step and does not move the compare indicator.
    EXPECT_FALSE (plugin->getUndoManager().canUndo());
    EXPECT_EQ (plugin->getCompareIndicator(), indicatorBefore);
}

// The flag compares the live values with the snapshot taken at load, not with a count of edits.
// Moving parameter 1 from 65 back to 155 clears it, and so does undoing the edit of parameter 2.
TEST_F (IPluginPresets, TheModifiedFlagClearsWhenTheValuesReturnToTheLoadedPreset)
{
    const auto file = writePreset ("Deep.zrp", stateWith (1, 155.0f));
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    plugin->setPlain (1, 65.0f);
    EXPECT_TRUE (isModified());
    plugin->setPlain (1, 155.0f);
    EXPECT_FALSE (isModified());
    plugin->setPlain (2, 0.25f);
    EXPECT_TRUE (isModified());
    plugin->getUndoManager().undo();
    EXPECT_FALSE (isModified());
}

// A save whose second argument is true makes the saved file current and takes a fresh snapshot, so
// returning to 7.5 clears the flag.
TEST_F (IPluginPresets, TheModifiedFlagClearsWhenTheValuesReturnToTheSavedPreset)
{
    const auto file = presetFolder.getChildFile ("Saved.zrp");
    plugin->setPlain (3, 7.5f);
    ASSERT_TRUE (plugin->savePreset (file.getFullPathName(), true));
    EXPECT_EQ (currentName(), "Saved");
    EXPECT_FALSE (isModified());
    plugin->setPlain (3, 2.5f);
    EXPECT_TRUE (isModified());
    plugin->setPlain (3, 7.5f);
    EXPECT_FALSE (isModified());
}

// setPlainUnflushed sets the parameter without updating the tree, so the save must still write
// 0.75 for mix.
TEST_F (IPluginPresets, ASaveWritesTheLatestValuesEvenBeforeTheTreeHasThem)
{
    plugin->setPlainUnflushed (2, 0.75f);
    const auto file = presetFolder.getChildFile ("Latest.zrp");
    ASSERT_TRUE (plugin->savePreset (file.getFullPathName(), false));
    EXPECT_FLOAT_EQ (fileValue (readBack (file), "mix"), 0.75f);
}

// Parameterised by a file path relative to the preset folder: at the top, one folder deep, or two
// deep.
class IPluginSaveAtDepth : public IPluginPresets, public ::testing::WithParamInterface<const char*>
{
};

// An unrelated preset of the same file name sits at the top of the folder with other
// values: a restore that looked there would show the session as that preset, modified.
TEST_P (IPluginSaveAtDepth, ARestoredSessionShowsTheSavedPresetAndComparesAgainstIt)
{
    const juce::String relativePath (GetParam());
    // For nested paths, a top-level Deep.zrp with cutoff 20 is written as a decoy, as the comment
    // above describes.
    if (relativePath.containsChar ('/'))
        writePreset ("Deep.zrp", stateWith (1, 20.0f));
    const auto file = presetFolder.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    plugin->setPlain (1, 65.0f);
    ASSERT_TRUE (plugin->savePreset (file.getFullPathName(), true));
    // Drops the four characters of ".zrp": "Bass/Low/Deep.zrp" becomes "Bass/Low/Deep".
    const auto name = relativePath.dropLastCharacters (4);
    EXPECT_EQ (currentName(), name);
    // A load of the same file gives the same name.
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    EXPECT_EQ (currentName(), name);
    // The host's saved block is restored into a separate instance, which has to find the preset
    // from the session alone.
    const auto session = hostSave();

    TestPlugin restored;
    ASSERT_TRUE (restored.restoreStateBlock (session.getData(), session.getSize()));
    // The flag starts true, so reading false afterwards shows that getCurrentPreset wrote it.
    bool modified = true;
    EXPECT_EQ (restored.getCurrentPreset (modified), name);
    EXPECT_FALSE (modified);
    // 110 differs from the saved 65, so the flag sets; going back to 65 clears it again.
    restored.setPlain (1, 110.0f);
    restored.getCurrentPreset (modified);
    EXPECT_TRUE (modified);
    restored.setPlain (1, 65.0f);
    restored.getCurrentPreset (modified);
    EXPECT_FALSE (modified);
}

INSTANTIATE_TEST_SUITE_P (IPluginPresets, IPluginSaveAtDepth,
                          ::testing::Values ("Deep.zrp", "Bass/Deep.zrp", "Bass/Low/Deep.zrp"),
                          [] (const auto& testCase) {
                              // Names each case by its slash count: "Bass/Low/Deep.zrp" keeps "//"
                              // and becomes Depth2, and "Deep.zrp" becomes Depth0.
                              return "Depth" +
                                     std::to_string (juce::String (testCase.param).retainCharacters ("/").length());
                          });

// A save to the default file with false writes the current values but keeps Deep as the name and
// Deep's snapshot, so 110 against 155 stays modified.
TEST_F (IPluginPresets, SetAsDefaultWritesTheDefaultFileAndKeepsTheName)
{
    const auto file = writePreset ("Deep.zrp", stateWith (1, 155.0f));
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    plugin->setPlain (1, 110.0f);
    // The default file is the default preset name plus the extension, inside the preset folder.
    const auto defaultFile = PresetFiles::defaultPresetFile (juce::File (plugin->getPresetFolder()));
    EXPECT_EQ (defaultFile, presetFolder.getChildFile ("Default Setting.zrp"));
    ASSERT_TRUE (plugin->savePreset (defaultFile.getFullPathName(), false));
    EXPECT_FLOAT_EQ (fileValue (readBack (defaultFile), "cutoff_Hz"), 110.0f);
    EXPECT_EQ (currentName(), "Deep");
    EXPECT_TRUE (isModified());
}

// Parameter false removes the stored folder. Parameter true deletes the settings and the default
// folder's parent, as a new user would have.
class IPluginSaveIntoMissingFolder : public IPluginPresets, public ::testing::WithParamInterface<bool>
{
protected:
    /** The stored preset folder removed, or, for a new user, no folder stored and neither
        the default folder nor its parent there. */
    juce::File missingPresetFolder()
    {
        if (! GetParam())
        {
            presetFolder.deleteRecursively();
            return presetFolder;
        }
        userSettingsFile().deleteFile();
        // This is the folder a plugin with no stored folder reports, which the test's ASSERT_EQ
        // checks before relying on it.
        auto folder = PresetFiles::defaultFolder();
        folder.getParentDirectory().deleteRecursively();
        return folder;
    }
};

// A new user has no preset folder until the first save, which makes it.
TEST_P (IPluginSaveIntoMissingFolder, MakesThePresetFolderAndTheFileBecomesCurrent)
{
    const auto folder = missingPresetFolder();
    ASSERT_EQ (plugin->getPresetFolder(), folder.getFullPathName());
    ASSERT_FALSE (folder.exists());
    plugin->setPlain (1, 65.0f);

    // savePreset returns a result that tests as a bool and carries an error message on failure.
    const auto saved = plugin->savePreset (folder.getChildFile ("First.zrp").getFullPathName(), true);

    EXPECT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_FLOAT_EQ (fileValue (readBack (folder.getChildFile ("First.zrp")), "cutoff_Hz"), 65.0f);
    EXPECT_EQ (currentName(), "First");
    EXPECT_FALSE (isModified());
    // With the folder gone again, a save of the default file that does not make it current must
    // also create the folder.
    folder.deleteRecursively();
    EXPECT_TRUE (plugin->savePreset (PresetFiles::defaultPresetFile (folder).getFullPathName(), false));
    folder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (IPluginPresets, IPluginSaveIntoMissingFolder, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& caseInfo)
                          { return std::string (caseInfo.param ? "DefaultFolderOfANewUser" : "StoredFolderRemoved"); });

// A file stands where the settings folder should be, so setPresetFolder fails. Its message quotes
// the settings file path in double quotes, and the folder in use stays the same.
TEST_F (IPluginPresets, AFolderThatCannotBeStoredIsNeitherUsedNorStoredLater)
{
    const auto chosen = presetFolder.getSiblingFile ("chosen");
    ASSERT_TRUE (chosen.createDirectory());
    // A file where the settings folder should be: no one can write the settings.
    const auto settingsFolder = userSettingsFile().getParentDirectory();
    ASSERT_TRUE (settingsFolder.deleteRecursively());
    ASSERT_TRUE (settingsFolder.replaceWithText ("in the way"));
    const auto before = plugin->getPresetFolder();

    const auto stored = plugin->setPresetFolder (chosen.getFullPathName());
    EXPECT_TRUE (stored.failed());
    EXPECT_TRUE (stored.getErrorMessage().contains ("\"" + userSettingsFile().getFullPathName() + "\""))
        << stored.getErrorMessage();
    EXPECT_EQ (plugin->getPresetFolder(), before);

    // Nor does the refused folder go out with the next setting that is written.
    ASSERT_TRUE (settingsFolder.deleteFile());
    ASSERT_TRUE (plugin->getPropertiesFile ("settings", TestPlugin::currentUser).setValue ("other", 1));
    EXPECT_EQ (plugin->getPresetFolder(), before);
    EXPECT_EQ (TestPlugin().getPresetFolder(), before);
    chosen.deleteRecursively();
}

// Saving over a longer file must truncate it: the size must equal the serialised state exactly,
// not the 24000 characters of old text.
TEST_F (IPluginPresets, SavingOverALongerFileLeavesNoOldBytes)
{
    const auto file = presetFolder.getChildFile ("Long.zrp");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old content ", 2000)));
    ASSERT_TRUE (plugin->savePreset (file.getFullPathName(), false));
    EXPECT_EQ (file.getSize(), static_cast<juce::int64> (toBlock (plugin->getValueTreeState().copyState()).getSize()));
    EXPECT_TRUE (readBack (file).isValid());
}

// The file size limit of 1024 bytes makes the write stop part-way. The save must fail, the earlier
// bytes must stay, and no file whose name starts with a dot may be left in the folder.
TEST_F (IPluginPresets, ASaveCutShortByAFullDiskFailsAndKeepsTheEarlierPreset)
{
    constexpr rlim_t diskSpaceBytes = 1024;
    const auto file = writePreset ("Deep.zrp", stateWith (1, 155.0f));
    juce::MemoryBlock earlier;
    ASSERT_TRUE (file.loadFileAsData (earlier));
    // A state well past the space left, so the write stops short of its end.
    plugin->setPresetStateProperty ("note", juce::String::repeatedString ("x", 4 * diskSpaceBytes));

    // The save's result comes back from runWithFileSizeLimit as 1 or 0.
    const int saved = runWithFileSizeLimit (diskSpaceBytes,
                                            [&] { return plugin->savePreset (file.getFullPathName(), false) ? 1 : 0; });
    EXPECT_EQ (saved, 0);
    juce::MemoryBlock now;
    ASSERT_TRUE (file.loadFileAsData (now));
    EXPECT_EQ (now, earlier);
    EXPECT_TRUE (presetFolder.findChildFiles (juce::File::findFiles, false, ".*").isEmpty());
}

// One unwritable case: `what` names it in test output, `make` builds the target inside the given
// preset folder, and `reason` is text the error message must contain.
struct UnwritableTarget
{
    const char* what;
    std::function<juce::File (const juce::File& folder)> make;
    /** What the failure must say. */
    const char* reason;
};

// Lets googletest print the case by its name instead of by its raw bytes.
void PrintTo (const UnwritableTarget& t, std::ostream* os)
{
    *os << t.what;
}

class IPluginFailedSave : public IPluginPresets, public ::testing::WithParamInterface<UnwritableTarget>
{
};

// The process may run as an administrator, for whom every file is writable; these targets
// fail for everyone: a missing folder below the preset folder (only the preset folder
// itself is made), a path that is a folder, a file without any write permission bit (the
// read-only attribute), and a preset folder that a file stands in the place of.
TEST_P (IPluginFailedSave, ReturnsFalseAndKeepsNameSnapshotAndFlag)
{
    const auto loaded = writePreset ("Deep.zrp", stateWith (1, 155.0f));
    ASSERT_TRUE (plugin->loadPreset (loaded.getFullPathName()));
    plugin->setPlain (1, 110.0f);
    ASSERT_TRUE (isModified());

    const auto target = GetParam().make (presetFolder);
    // The existing content is captured so a failed save can be shown not to have touched it.
    const auto contentBefore = target.existsAsFile() ? target.loadFileAsString() : juce::String();
    const auto saved = plugin->savePreset (target.getFullPathName(), true);
    EXPECT_TRUE (saved.failed());
    EXPECT_TRUE (saved.getErrorMessage().contains (GetParam().reason)) << saved.getErrorMessage();
    EXPECT_EQ (currentName(), "Deep");
    EXPECT_TRUE (isModified());
    if (target.existsAsFile())
    {
        EXPECT_EQ (target.loadFileAsString(), contentBefore);
    }
    // No file whose name starts with a dot may be left beside the target after the failure.
    EXPECT_TRUE (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").isEmpty());

    // The snapshot is still the loaded preset's.
    plugin->setPlain (1, 155.0f);
    EXPECT_FALSE (isModified());
}

INSTANTIATE_TEST_SUITE_P (IPluginPresets, IPluginFailedSave,
                          ::testing::Values (UnwritableTarget {"MissingFolder",
                                                               [] (const juce::File& folder)
                                                               { return folder.getChildFile ("nowhere/New.zrp"); },
                                                               "does not exist"},
                                             UnwritableTarget {"PathIsAFolder",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   auto target = folder.getChildFile ("Folder.zrp");
                                                                   target.createDirectory();
                                                                   return target;
                                                               },
                                                               "is a folder"},
                                             UnwritableTarget {"ReadOnlyFile",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   auto target = folder.getChildFile ("Locked.zrp");
                                                                   target.replaceWithText ("keep me");
                                                                   ::chmod (target.getFullPathName().toRawUTF8(), 0444);
                                                                   return target;
                                                               },
                                                               "is read-only"},
                                             UnwritableTarget {"PresetFolderIsAFile",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   // The preset folder is replaced by a plain file, so
                                                                   // the target's parent is a file.
                                                                   folder.deleteRecursively();
                                                                   folder.replaceWithText ("in the way");
                                                                   return folder.getChildFile ("New.zrp");
                                                               },
                                                               "is a file, not a folder"}));

// One broken-file case. `make` gets the preset folder and a valid state it may use to build the
// broken file.
struct BrokenFile
{
    const char* what;
    std::function<juce::File (const juce::File& folder, const juce::ValueTree& real)> make;
};

void PrintTo (const BrokenFile& b, std::ostream* os)
{
    *os << b.what;
}

class IPluginFailedLoad : public IPluginPresets, public ::testing::WithParamInterface<BrokenFile>
{
};

// A failed load must keep the same tree object, its contents, the undo steps, the name, the flag
// and the live value. juce::ValueTree's == compares object identity, and isEquivalentTo compares
// contents.
TEST_P (IPluginFailedLoad, ReturnsFalseAndChangesNothing)
{
    const auto loaded = writePreset ("Deep.zrp", stateWith (1, 155.0f));
    ASSERT_TRUE (plugin->loadPreset (loaded.getFullPathName()));
    plugin->setPlain (1, 110.0f);
    const auto state = plugin->getState();
    const auto stateCopy = state.createCopy();
    const int undo = undoSteps();

    const auto file = GetParam().make (presetFolder, stateWith (1, 20.0f));
    EXPECT_FALSE (plugin->loadPreset (file.getFullPathName()));
    EXPECT_EQ (plugin->getState(), state);
    EXPECT_TRUE (plugin->getState().isEquivalentTo (stateCopy));
    EXPECT_EQ (undoSteps(), undo);
    EXPECT_EQ (currentName(), "Deep");
    EXPECT_TRUE (isModified());
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 110.0f);
}

INSTANTIATE_TEST_SUITE_P (
    IPluginPresets, IPluginFailedLoad,
    ::testing::Values (BrokenFile {"missing", [] (const juce::File& folder, const juce::ValueTree&)
                                   { return folder.getChildFile ("No.zrp"); }},
                       BrokenFile {"a folder",
                                   [] (const juce::File& folder, const juce::ValueTree&)
                                   {
                                       folder.getChildFile ("Dir.zrp").createDirectory();
                                       return folder.getChildFile ("Dir.zrp");
                                   }},
                       BrokenFile {"text",
                                   [] (const juce::File& folder, const juce::ValueTree&)
                                   {
                                       auto file = folder.getChildFile ("Text.zrp");
                                       file.replaceWithText ("hello");
                                       return file;
                                   }},
                       BrokenFile {"truncated", [] (const juce::File& folder, const juce::ValueTree& real)
                                   {
                                       const auto block = toBlock (real);
                                       auto file = folder.getChildFile ("Cut.zrp");
                                       // A valid state block cut 5 bytes short of its end.
                                       file.replaceWithData (block.getData(), block.getSize() - 5);
                                       return file;
                                   }}));

// With the factory folder missing, the failure message quotes its full path in double quotes.
TEST_F (IPluginPresets, RestoringFactoryPresetsThatAreMissingSaysWhere)
{
    const auto factory = PresetFiles::factoryFolder();
    factory.deleteRecursively();
    const auto restored = plugin->installFactoryPresets();
    EXPECT_TRUE (restored.failed());
    EXPECT_TRUE (restored.getErrorMessage().contains ("\"" + factory.getFullPathName() + "\""));
}

// Installing copies subfolders and overwrites a user file of the same name (Warm.zrp), leaves
// other user files (Mine.zrp) alone, and creates the default folder when none is stored.
TEST_F (IPluginPresets, FactoryPresetsAreCopiedIntoTheFolderCreatingIt)
{
    const auto factory = PresetFiles::factoryFolder();
    EXPECT_EQ (factory,
               zr::tz::PlatformFolders::commonApplicationData().getChildFile ("Corvanta/Factory Presets/Varnoth"));
    factory.getChildFile ("Bass").createDirectory();
    factory.getChildFile ("Warm.zrp").replaceWithText ("factory warm");
    factory.getChildFile ("Bass/Deep.zrp").replaceWithText ("factory deep");

    const auto userFolder = presetFolder;
    userFolder.getChildFile ("Mine.zrp").replaceWithText ("mine");
    userFolder.getChildFile ("Warm.zrp").replaceWithText ("user warm");
    EXPECT_TRUE (plugin->installFactoryPresets());
    EXPECT_EQ (userFolder.getChildFile ("Warm.zrp").loadFileAsString(), "factory warm");
    EXPECT_EQ (userFolder.getChildFile ("Bass/Deep.zrp").loadFileAsString(), "factory deep");
    EXPECT_EQ (userFolder.getChildFile ("Mine.zrp").loadFileAsString(), "mine");

    // With no folder stored, the default folder is created for them.
    userSettingsFile().deleteFile();
    TestPlugin fresh;
    const auto defaultFolder = PresetFiles::defaultFolder();
    defaultFolder.deleteRecursively();
    EXPECT_TRUE (fresh.installFactoryPresets());
    EXPECT_TRUE (defaultFolder.getChildFile ("Bass/Deep.zrp").existsAsFile());
    defaultFolder.deleteRecursively();
    factory.deleteRecursively();
}
} // namespace
