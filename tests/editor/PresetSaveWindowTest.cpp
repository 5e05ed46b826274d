// Saving from the preset menu as a user does it in a window on a display: through the real
// file dialog into a preset folder that does not exist yet, and with the message a failed
// write shows.
#include "MenuBarTestSupport.h"

#include <PlatformFolders.h>
#include <PresetFiles.h>

#include <ostream>

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

// Fixture for tests that need real windows. Each test is skipped when there is no display.
// TearDown releases the window, runs the base teardown, and then deletes the parent of the default
// preset folder, so a test that created that folder tree leaves none of it behind.
class PresetSaveWindow : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // GTEST_SKIP here skips the test body, but TearDown still runs. That is why the base SetUp
        // is called before this check.
        if (! hasDisplay())
            GTEST_SKIP() << "dialogs are windows: run under a display (scripts/test.sh uses Xvfb)";
    }

    void TearDown() override
    {
        // The window was built from *plugin, so it is released before the base fixture tears down.
        window.reset();
        PluginFixture::TearDown();
        // The parent goes too, not only the preset folder, because the first-save test starts with
        // neither existing and a save may create both.
        PresetFiles::defaultFolder().getParentDirectory().deleteRecursively();
    }

    juce::String presetName() const
    {
        // getCurrentPreset also reports modification through this out-parameter. The tests compare
        // only the name.
        bool isModified = false;
        return plugin->getCurrentPreset (isModified);
    }

    std::unique_ptr<BarWindow<MainMenuBar>> window;
};

TEST_F (PresetSaveWindow, TheFirstSaveOfANewUserLandsInThePresetFolderAndBecomesCurrent)
{
    // The test drives the built-in FileChooserDialogBox through its components, which cannot be
    // done with a native dialog.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop's own file dialog would open; this test types into the built-in one";

    // A new user: no folder stored, and neither the preset folder nor its parent exist.
    userSettingsFile().deleteFile();
    // Captured before the deletion, so that later checks compare against the folder the plugin
    // picks for a user with no stored setting.
    const auto presetFolderOfANewUser = PresetFiles::defaultFolder();
    presetFolderOfANewUser.getParentDirectory().deleteRecursively();
    // The plugin must report the default folder even though it does not exist on disk yet.
    ASSERT_EQ (plugin->getPresetFolder(), presetFolderOfANewUser.getFullPathName());
    window = std::make_unique<BarWindow<MainMenuBar>> (*plugin);

    window->bar.performPresetMenuItem (MainMenuBar::saveAsId);

    // The dialog is expected to be the topmost modal component (index 0). If anything else is
    // modal, the cast yields null and the next assertion reports it.
    auto* dialog =
        dynamic_cast<juce::FileChooserDialogBox*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (dialog, nullptr) << "no file dialog opened";
    auto* browser = findChildOfType<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    // The browser must open in the preset folder that does not exist yet, which is what makes the
    // save land there.
    EXPECT_EQ (browser->getRoot(), presetFolderOfANewUser);
    auto* nameBox = findChildOfType<juce::TextEditor> (*browser);
    ASSERT_NE (nameBox, nullptr);
    // The second argument sends a change notification, as typing would.
    nameBox->setText ("First", true);
    auto* saveButton = findButton (*dialog, "Save");
    ASSERT_NE (saveButton, nullptr);
    // The dialog hears of typed text through a message, as it does from the keyboard.
    ASSERT_TRUE (pumpUntil ([saveButton] { return saveButton->isEnabled(); }));
    // The button is clicked at its screen centre through the real window, so the dialog's own
    // click handling and modal dismissal run.
    clickOnScreen (*dialog, saveButton->getScreenBounds().getCentre());

    // The name was typed without an extension. The test expects .zrp to be added to it.
    const auto saved = presetFolderOfANewUser.getChildFile ("First.zrp");
    // The write happens after the dialog's callback, so the test pumps messages until the file
    // appears instead of checking at once.
    EXPECT_TRUE (pumpUntil ([&saved] { return saved.existsAsFile(); }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The saved preset must become current both in the plugin and in the text of the bar's preset
    // button.
    EXPECT_EQ (presetName(), "First");
    auto* presetButton = dynamic_cast<juce::Button*> (findNamed (window->bar, "button preset"));
    ASSERT_NE (presetButton, nullptr);
    EXPECT_EQ (presetButton->getButtonText(), "First");
}

/** Where a write the user asks for cannot go, for anyone (administrators included). */
struct BlockedWrite
{
    // The case's label, used as the test's name and by PrintTo. menuItem is the preset menu item
    // the test triggers, and title is the expected title of the alert.
    const char* name;
    /** Blocks the write; returns the path the message must name. */
    std::function<juce::File (const juce::File& presetFolder)> block;
    int menuItem;
    /** The file or folder the dialog answers with; none when the item opens no dialog. */
    std::function<juce::File (const juce::File& presetFolder)> chosen;
    const char* title;
};

// Prints only the case name, so that gtest does not fall back to printing the struct's raw bytes.
void PrintTo (const BlockedWrite& c, std::ostream* os)
{
    *os << c.name;
}

/** A regular file where the folder should be: no one can make or write anything below it. */
juce::File fileInPlaceOf (const juce::File& folder)
{
    // Clears whatever is at the path first, so that the path is free for a plain file.
    folder.deleteRecursively();
    EXPECT_TRUE (folder.replaceWithText ("in the way"));
    // The blocked path itself is returned, because it is the path the message must quote.
    return folder;
}

/** The folder of the per-user settings. */
juce::File userSettingsFolder()
{
    // The per-user settings folder below the platform's application data. SetPresetFolder replaces
    // it with a file so that the settings cannot be written.
    return PlatformFolders::userApplicationData().getChildFile ("Corvanta");
}

juce::File elsewhere (const juce::File& presetFolder)
{
    // A sibling of the preset folder. Keeping it at a fixed path lets TearDown remove it whichever
    // case created it.
    return presetFolder.getSiblingFile ("elsewhere");
}

class PresetWriteFailure : public PresetSaveWindow, public ::testing::WithParamInterface<BlockedWrite>
{
protected:
    void TearDown() override
    {
        // After the base teardown, these calls undo what individual cases set up: the file put in
        // place of the settings folder, the other folder, and the factory folder.
        PresetSaveWindow::TearDown();
        userSettingsFolder().deleteFile();
        elsewhere (presetFolder).deleteRecursively();
        PresetFiles::factoryFolder().deleteRecursively();
    }
};

TEST_P (PresetWriteFailure, TellsTheUserWhatFailedAndWhy)
{
    const auto& param = GetParam();
    const auto named = param.block (presetFolder);
    // Preset name and folder are recorded first, so the test can check that a failed write changes
    // neither.
    const auto presetBefore = presetName();
    const auto folderBefore = plugin->getPresetFolder();
    BarWindow<ChooserAnsweringMenuBar> barWindow (*plugin);

    barWindow.bar.performPresetMenuItem (param.menuItem);
    // Items that open no chooser have a null chosen, and the answering step is skipped for them.
    if (param.chosen != nullptr)
        barWindow.bar.answerChooser ({param.chosen (presetFolder)});

    auto* box = frontAlertWindow();
    ASSERT_NE (box, nullptr) << "nothing was said";
    EXPECT_EQ (box->getName(), param.title);
    // The description must quote the full path returned by block, in double quotes. For
    // SaveAsOverAReadOnlyFile, that is the full path of Locked.zrp in the preset folder.
    EXPECT_TRUE (box->getDescription().contains ("\"" + named.getFullPathName() + "\"")) << box->getDescription();
    EXPECT_TRUE (box->isOnDesktop() && box->isVisible());
    EXPECT_EQ (presetName(), presetBefore);
    EXPECT_EQ (plugin->getPresetFolder(), folderBefore);

    auto* okButton = findButton (*box, "OK");
    ASSERT_NE (okButton, nullptr);
    // The alert is dismissed by a screen click. Messages are then pumped until no alert shows, and
    // no modal component may remain.
    clickOnScreen (*box, okButton->getScreenBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([] { return ! isAnAlertWindowOnScreen(); })) << "the message stays on screen";
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// Seven cases, each giving a blocked path and the expected alert title.
// SaveAsIntoAMissingFolderElsewhere blocks nothing on disk: the sibling folder it names simply
// does not exist. RestoreFactoryPresetsThatAreMissing names the factory folder without creating
// it. SetAsDefault and the two restore cases open no chooser. The final lambda names each instance
// after its case.
INSTANTIATE_TEST_SUITE_P (
    Cases, PresetWriteFailure,
    ::testing::Values (
        BlockedWrite {"SaveAsIntoThePresetFolder", fileInPlaceOf, MainMenuBar::saveAsId,
                      [] (const juce::File& folder) { return folder.getChildFile ("Mine.zrp"); }, "Preset not saved"},
        BlockedWrite {"SaveAsOverAReadOnlyFile",
                      [] (const juce::File& folder)
                      {
                          // The file exists and is read-only before the dialog picks it. The save
                          // must therefore overwrite it and fail, and the message names that file.
                          auto file = folder.getChildFile ("Locked.zrp");
                          EXPECT_TRUE (file.replaceWithText ("kept"));
                          EXPECT_TRUE (file.setReadOnly (true));
                          return file;
                      },
                      MainMenuBar::saveAsId,
                      [] (const juce::File& folder) { return folder.getChildFile ("Locked.zrp"); }, "Preset not saved"},
        BlockedWrite {"SaveAsIntoAMissingFolderElsewhere", elsewhere, MainMenuBar::saveAsId,
                      [] (const juce::File& folder) { return elsewhere (folder).getChildFile ("Mine.zrp"); },
                      "Preset not saved"},
        BlockedWrite {"SetAsDefault", fileInPlaceOf, MainMenuBar::setAsDefaultId, nullptr, "Default preset not saved"},
        BlockedWrite {"RestoreFactoryPresets",
                      [] (const juce::File& folder)
                      {
                          // A factory folder holding one preset gives the restore something to
                          // copy. The failure then comes from the preset folder being blocked by a
                          // file.
                          const auto factory = PresetFiles::factoryFolder();
                          EXPECT_TRUE (factory.createDirectory());
                          EXPECT_TRUE (factory.getChildFile ("Warm.zrp").replaceWithText ("warm"));
                          return fileInPlaceOf (folder);
                      },
                      MainMenuBar::restoreFactoryPresetsId, nullptr, "Factory presets not restored"},
        BlockedWrite {"RestoreFactoryPresetsThatAreMissing",
                      [] (const juce::File&) { return PresetFiles::factoryFolder(); },
                      MainMenuBar::restoreFactoryPresetsId, nullptr, "Factory presets not restored"},
        BlockedWrite {"SetPresetFolder",
                      [] (const juce::File& folder)
                      {
                          // The target folder exists, so choosing it is valid. What fails is
                          // storing the choice, because the settings folder is now a file, and the
                          // message names the settings file below it.
                          EXPECT_TRUE (elsewhere (folder).createDirectory());
                          return fileInPlaceOf (userSettingsFolder()).getChildFile ("varnoth1plugin.settings");
                      },
                      MainMenuBar::setPresetFolderId, elsewhere, "Preset folder not changed"}),
    [] (const ::testing::TestParamInfo<BlockedWrite>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
