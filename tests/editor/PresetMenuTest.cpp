/*
 * Tests the preset menu of the main menu bar against a real preset folder on disk. It covers how
 * the bar lists preset files as a menu tree, ticks the current preset and steps through presets
 * with the arrows. It also covers the Save as, Set as default, Restore factory presets and Set
 * preset folder commands. MenuBarFixture supplies the plugin, the bar, the folder and helpers; its
 * bar records chooser requests, replace questions and failures in lists the tests read, and takes
 * answers through answerChooser and answerReplaceQuestion. In the expected strings, name#id is an
 * item with its id, a trailing star is a tick, name>(...) is a submenu, - is a separator, and
 * menuCommands() is the commands that follow the presets.
 */
#include "MenuBarTestSupport.h"

#include <PlatformFolders.h>
#include <PresetFiles.h>

#include <unistd.h>

#include <ostream>

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

class PresetMenuTest : public MenuBarFixture
{
protected:
    juce::String menuText()
    {
        // The menu is rebuilt first because it reflects the folder as of its last build, so files
        // added since then would be missing.
        bar->buildPresetMenu();
        return describeMenu (bar->getPresetMenu());
    }

    juce::StringArray listedPaths() const
    {
        // Lists paths relative to the preset folder, in the bar's own order, which is also the
        // order in which menu ids are given.
        juce::StringArray paths;
        for (const auto& file : bar->getPresetPaths())
            paths.add (file.getRelativePathFrom (presetFolder));
        return paths;
    }

    /** The menu's id of a preset file, after a rebuild. */
    int idOf (const juce::String& relativePath)
    {
        bar->buildPresetMenu();
        // An id is the file's position in the bar's list plus one, so the first preset is 1; a
        // file that is not listed gives indexOf -1 and so id 0.
        return bar->getPresetPaths().indexOf (presetFolder.getChildFile (relativePath)) + 1;
    }
};

TEST_F (PresetMenuTest, ListsSubFoldersFirstThenFilesEachLevelSortedIgnoringCase)
{
    addPreset ("y.zrp");
    addPreset ("X.zrp");
    addPreset ("W.ZRP");
    addPreset ("B/b1.zrp");
    addPreset ("a/q.zrp");
    addPreset ("a/p.zrp");
    addPreset ("a/inner/deep.zrp");
    presetFolder.getChildFile ("empty").createDirectory();
    presetFolder.getChildFile ("notes.txt").replaceWithText ("not a preset");

    // Subfolders a, B and empty come before the files W, X and y, each level sorted ignoring case.
    // Ids are given depth first, so deep is 1 and y is 7. Names lose their extension, and the
    // upper-case .ZRP still counts. notes.txt is left out, and the empty folder becomes an empty
    // submenu with no path.
    EXPECT_EQ (menuText(),
               "a>(inner>(deep#1|-)|-|p#2|-|q#3|-)|-|B>(b1#4|-)|-|empty>()|-|W#5|-|X#6|-|y#7|-|" + menuCommands());
    EXPECT_EQ (listedPaths(),
               juce::StringArray ({"a/inner/deep.zrp", "a/p.zrp", "a/q.zrp", "B/b1.zrp", "W.ZRP", "X.zrp", "y.zrp"}));
}

TEST_F (PresetMenuTest, WithoutAPresetFolderOnlyTheCommandsShow)
{
    presetFolder.deleteRecursively();
    // With no folder there are no preset items and no paths, and building the menu does not fail.
    EXPECT_EQ (menuText(), menuCommands());
    EXPECT_TRUE (bar->getPresetPaths().isEmpty());
}

TEST_F (PresetMenuTest, FolderNamesAreShownWhole)
{
    addPreset ("Vol.2/Bass.zrp");
    // The dot in Vol.2 is not taken as the start of an extension.
    EXPECT_EQ (menuText(), "Vol.2>(Bass#1|-)|-|" + menuCommands());
}

TEST_F (PresetMenuTest, TemporaryFilesOfSavesAreNeverListed)
{
    addPreset ("Bass.zrp");
    addPreset ("sub/Lead.zrp");
    // Temporary files of saves in progress in another instance, or left behind by a crash in
    // mid-save: in the form older versions wrote, which kept the preset extension, and in
    // the current one.
    addPreset (".Bass_temp1dce01ab.zrp");
    addPreset ("sub/.Lead_temp0badf00d.ZRP");
    addPreset ("sub/.Lead.zrp_temp5eed1e55.tmp");

    // The three dot-prefixed temporary files, ending in .zrp, .ZRP and .tmp, appear neither in the
    // menu nor among the paths; only Lead and Bass remain.
    EXPECT_EQ (menuText(), "sub>(Lead#1|-)|-|Bass#2|-|" + menuCommands());
    EXPECT_EQ (listedPaths(), juce::StringArray ({"sub/Lead.zrp", "Bass.zrp"}));
}

TEST_F (PresetMenuTest, PresetsAnotherProgramAddedShowInTheMenuAndTheArrows)
{
    addPreset ("Alpha.zrp");
    bar->performPresetMenuItem (idOf ("Alpha.zrp"));
    ASSERT_EQ (presetName(), "Alpha");
    // Alpha is the only preset, so there is nothing after it and the next arrow is off.
    ASSERT_FALSE (button ("button preset next").isEnabled());

    addPreset ("Beta.zrp");
    // Pointing at the arrow, as before any press of it.
    auto& next = button ("button preset next");
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // A mouse-enter event on the bar, with the next arrow as both event and original component,
    // makes the bar look at the folder again; Beta now follows Alpha, so the arrow turns on.
    bar->mouseEnter (juce::MouseEvent (source, {}, {}, juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation,
                                       juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                       juce::MouseInputSource::defaultTiltY, &next, &next, now, {}, now, 0, false));
    EXPECT_TRUE (next.isEnabled());

    bar->loadNextPreset();
    EXPECT_EQ (presetName(), "Beta");
    EXPECT_FALSE (next.isEnabled());

    addPreset ("Gamma.zrp");
    // No mouse enter comes first this time, so loadNextPreset itself must find Gamma, which was
    // added after Beta.
    bar->loadNextPreset();
    EXPECT_EQ (presetName(), "Gamma");
    addPreset ("Delta.zrp");
    // Delta sorts before Gamma and pushes Gamma to id 4; the tick stays with Gamma.
    EXPECT_EQ (menuText(), "Alpha#1|-|Beta#2|-|Delta#3|-|Gamma#4*|-|" + menuCommands());
}

TEST_F (PresetMenuTest, ALinkBackIntoTheTreeIsNotFollowedAgain)
{
    addPreset ("a/p.zrp");
    const auto link = presetFolder.getChildFile ("a/loop");
    // The link a/loop points back at the preset folder; following it again would list a/p under
    // a/loop over and over, so a is shown once, holding only p.
    ASSERT_TRUE (presetFolder.createSymbolicLink (link, true));

    EXPECT_EQ (menuText(), "a>(p#1|-)|-|" + menuCommands());
}

struct TickCase
{
    const char* name;
    const char* loaded;
    bool modify;
    const char* expectedMenu;
};

void PrintTo (const TickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetMenuTickTest : public PresetMenuTest, public ::testing::WithParamInterface<TickCase>
{
};

TEST_P (PresetMenuTickTest, TicksTheCurrentPresetAndOnlyItsOwnFolder)
{
    addPreset ("a/p.zrp");
    addPreset ("a/b/p.zrp");
    addPreset ("top.zrp");
    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile (GetParam().loaded).getFullPathName()));
    if (GetParam().modify)
        plugin->setPlain (3, 7.0f);

    EXPECT_EQ (menuText(), juce::String (GetParam().expectedMenu) + "|-|" + menuCommands());
}

// Only the current preset and the folder directly holding it are ticked: loading a/b/p ticks p#1
// and b, but not a. A parameter change after loading removes every tick.
INSTANTIATE_TEST_SUITE_P (Cases, PresetMenuTickTest,
                          ::testing::Values (TickCase {"InFolder", "a/p.zrp", false, "a>(b>(p#1|-)|-|p#2*|-)*|-|top#3"},
                                             TickCase {"InNestedFolder", "a/b/p.zrp", false,
                                                       "a>(b>(p#1*|-)*|-|p#2|-)|-|top#3"},
                                             TickCase {"AtTop", "top.zrp", false, "a>(b>(p#1|-)|-|p#2|-)|-|top#3*"},
                                             TickCase {"Modified", "a/p.zrp", true, "a>(b>(p#1|-)|-|p#2|-)|-|top#3"}),
                          [] (const ::testing::TestParamInfo<TickCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

TEST_F (PresetMenuTest, ANameDifferingOnlyInCaseTicksNothingAndStopsTheArrows)
{
    const auto saved = presetFolder.getChildFile ("Lead.zrp");
    // The preset is saved as Lead and made current, then renamed on disk to lead.zrp. The name
    // stays Lead but matches no listed file, because the match respects case, so nothing is ticked
    // and the previous arrow leaves the preset as it is.
    ASSERT_TRUE (plugin->savePreset (saved.getFullPathName(), true));
    addPreset ("Alpha.zrp");
    ASSERT_TRUE (saved.moveFileTo (presetFolder.getChildFile ("lead.zrp")));
    ASSERT_EQ (presetName(), "Lead");

    EXPECT_EQ (menuText(), "Alpha#1|-|lead#2|-|" + menuCommands());
    bar->loadPreviousPreset();
    EXPECT_EQ (presetName(), "Lead");
}

TEST_F (PresetMenuTest, ChoosingAPresetLoadsIt)
{
    // addPreset writes the current state, so -30 goes into a/p; the parameter is then reset to 0
    // so the load visibly brings -30 back.
    plugin->setPlain (0, -30.0f);
    addPreset ("a/p.zrp");
    plugin->setPlain (0, 0.0f);

    bar->performPresetMenuItem (idOf ("a/p.zrp"));

    // The preset's name is its relative path without the extension, while the button shows only
    // the last part.
    EXPECT_EQ (presetName(), "a/p");
    EXPECT_FLOAT_EQ (plugin->getPlain (0), -30.0f);
    EXPECT_EQ (button ("button preset").getButtonText(), "p");
}

TEST_F (PresetMenuTest, ArrowsStepThroughTheMenuOrderWithoutWrapping)
{
    addPreset ("z.zrp");
    addPreset ("sub/m.zrp");
    // The menu order is sub/m (subfolders first) and then z. Previous at the first preset and next
    // at the last change nothing, so there is no wrapping.
    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile ("sub/m.zrp").getFullPathName()));

    bar->loadPreviousPreset();
    EXPECT_EQ (presetName(), "sub/m");

    bar->loadNextPreset();
    EXPECT_EQ (presetName(), "z");

    bar->loadNextPreset();
    EXPECT_EQ (presetName(), "z");

    bar->loadPreviousPreset();
    EXPECT_EQ (presetName(), "sub/m");
}

TEST_F (PresetMenuTest, SaveAsAsksForAPresetFileInThePresetFolder)
{
    bar->performPresetMenuItem (MainMenuBar::saveAsId);

    // Each entry holds what the save dialog was asked for: title, starting folder, file pattern
    // and flags.
    ASSERT_EQ (bar->chooserRequests.size(), 1u);
    const auto& request = bar->chooserRequests.front();
    EXPECT_EQ (request.title, "Save preset as...");
    EXPECT_EQ (request.initialLocation, presetFolder);
    EXPECT_EQ (request.pattern, "*.zrp");
    EXPECT_EQ (request.flags, 134);
}

struct SaveAsCase
{
    const char* name;
    const char* typed; // below the preset folder, or below "elsewhere" beside it
    bool insideFolder;
    const char* written;   // the file that must appear
    const char* shownName; // the current preset's name afterwards; nullptr: not made current
};

void PrintTo (const SaveAsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveAsTest : public PresetMenuTest, public ::testing::WithParamInterface<SaveAsCase>
{
};

TEST_P (SaveAsTest, SavesTheChosenFile)
{
    const auto& param = GetParam();
    // Typed names are resolved under the preset folder or under the "elsewhere" folder beside it;
    // sub is created in both so a typed subfolder exists.
    const auto base = param.insideFolder ? presetFolder : presetFolder.getSiblingFile ("elsewhere");
    base.getChildFile ("sub").createDirectory();
    plugin->setPlain (0, -9.0f);

    bar->performPresetMenuItem (MainMenuBar::saveAsId);
    bar->answerChooser ({base.getChildFile (param.typed)});

    const auto written = base.getChildFile (param.written);
    EXPECT_TRUE (written.existsAsFile()) << written.getFullPathName();
    EXPECT_TRUE (bar->failures.empty());
    // A file saved outside the preset folder is written but not made current, so the name stays
    // "Default Setting".
    EXPECT_EQ (presetName(), param.shownName != nullptr ? param.shownName : "Default Setting");
    // The button shows the file's name alone, without its folders.
    EXPECT_EQ (button ("button preset").getButtonText(), presetName().fromLastOccurrenceOf ("/", false, false));
    // Removes the folder beside the preset folder that the outside case writes into.
    base.getSiblingFile ("elsewhere").deleteRecursively();
}

// In WithoutExtension the typed "sub/Mine" gets .zrp added.
INSTANTIATE_TEST_SUITE_P (
    Cases, SaveAsTest,
    ::testing::Values (SaveAsCase {"IntoThePresetFolder", "Mine.zrp", true, "Mine.zrp", "Mine"},
                       SaveAsCase {"IntoASubFolder", "sub/Mine.zrp", true, "sub/Mine.zrp", "sub/Mine"},
                       SaveAsCase {"WithoutExtension", "sub/Mine", true, "sub/Mine.zrp", "sub/Mine"},
                       SaveAsCase {"OutsideThePresetFolder", "sub/Mine.zrp", false, "sub/Mine.zrp", nullptr}),
    [] (const ::testing::TestParamInfo<SaveAsCase>& caseInfo) { return std::string (caseInfo.param.name); });

class SaveAsAddingTheExtensionTest : public PresetMenuTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (SaveAsAddingTheExtensionTest, AsksBeforeReplacingAPresetTheDialogDidNotShow)
{
    const bool replace = GetParam();
    const auto existing = presetFolder.getChildFile ("Mine.zrp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    bar->performPresetMenuItem (MainMenuBar::saveAsId);
    // "Mine" becomes Mine.zrp, which the dialog's own overwrite check never saw, since the name it
    // checked differed. The bar therefore asks once about Mine.zrp before writing.
    bar->answerChooser ({presetFolder.getChildFile ("Mine")});

    ASSERT_EQ (bar->replaceQuestions, juce::Array<juce::File> ({existing}));
    // Nothing is written while the question is still open.
    EXPECT_EQ (existing.loadFileAsString(), "old");

    bar->answerReplaceQuestion (replace);
    EXPECT_EQ (existing.loadFileAsString() != "old", replace);
    EXPECT_EQ (presetName(), replace ? "Mine" : "Default Setting");
    // Neither answer leaves a file named without the extension.
    EXPECT_FALSE (presetFolder.getChildFile ("Mine").exists());
}

INSTANTIATE_TEST_SUITE_P (Answers, SaveAsAddingTheExtensionTest, ::testing::Values (true, false),
                          [] (const ::testing::TestParamInfo<bool>& caseInfo)
                          { return std::string (caseInfo.param ? "Replace" : "Cancel"); });

TEST_F (PresetMenuTest, SaveAsOverAReadOnlyFileWritesNothingAndSaysSo)
{
    const auto file = presetFolder.getChildFile ("Locked.zrp");
    ASSERT_TRUE (file.replaceWithText ("kept"));
    // The permission bits count, also for an administrator, who could still write the file.
    ASSERT_TRUE (file.setReadOnly (true));

    bar->performPresetMenuItem (MainMenuBar::saveAsId);
    bar->answerChooser ({file});

    // The read-only file keeps its contents, nothing becomes current, and exactly one failure
    // names the file's full path in quotes.
    EXPECT_EQ (file.loadFileAsString(), "kept");
    EXPECT_EQ (presetName(), "Default Setting");
    ASSERT_EQ (bar->failures.size(), 1u);
    EXPECT_EQ (bar->failures.front().title, "Preset not saved");
    EXPECT_TRUE (bar->failures.front().message.contains ("\"" + file.getFullPathName() + "\" is read-only"))
        << bar->failures.front().message;
    // Write permission is given back once the checks are done.
    file.setReadOnly (false);
}

TEST_F (PresetMenuTest, SaveAsOpensInAMissingPresetFolderAndACancelLeavesNoFolderBehind)
{
    // A new user's folder: neither it nor the folder above it exist yet.
    const auto missing = presetFolder.getChildFile ("Corvanta Audio/Varnoth");
    // A folder must exist to be stored, so it is made, stored, and then removed together with its
    // parent; the stored path then names a missing folder.
    ASSERT_TRUE (missing.createDirectory());
    ASSERT_TRUE (plugin->setPresetFolder (missing.getFullPathName()));
    ASSERT_TRUE (missing.getParentDirectory().deleteRecursively());
    ASSERT_EQ (plugin->getPresetFolder(), missing.getFullPathName());

    bar->performPresetMenuItem (MainMenuBar::saveAsId);

    ASSERT_EQ (bar->chooserRequests.size(), 1u);
    EXPECT_EQ (bar->chooserRequests.front().initialLocation, missing);
    // Save as creates the missing folder before asking, because the dialog opens there.
    EXPECT_TRUE (missing.isDirectory()) << "the dialog can open only in a folder that exists";

    // Cancelling removes the folders Save as created, the parent included, and leaves the preset
    // folder in place.
    bar->answerChooser ({});
    EXPECT_FALSE (missing.getParentDirectory().exists());
    EXPECT_TRUE (presetFolder.isDirectory());
    EXPECT_TRUE (bar->failures.empty());
}

TEST_F (PresetMenuTest, CancelledSaveAsChangesNothingButRefreshesTheBar)
{
    addPreset ("Alpha.zrp");
    bar->performPresetMenuItem (MainMenuBar::saveAsId);
    // Beta appears while the dialog is open. After the cancel, only the two files exist and the
    // bar lists both, so a cancel still rescans the folder.
    addPreset ("Beta.zrp");
    bar->answerChooser ({});

    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFiles, true).size(), 2);
    EXPECT_EQ (bar->getPresetPaths().size(), 2);
}

TEST_F (PresetMenuTest, SetAsDefaultMakesAMissingPresetFolder)
{
    presetFolder.deleteRecursively();

    // Set as default creates the missing preset folder and writes "Default Setting.zrp" into it
    // without reporting a failure.
    bar->performPresetMenuItem (MainMenuBar::setAsDefaultId);

    EXPECT_TRUE (presetFolder.getChildFile ("Default Setting.zrp").existsAsFile());
    EXPECT_TRUE (bar->failures.empty());
}

TEST_F (PresetMenuTest, SetAsDefaultWritesTheDefaultPresetAndKeepsTheName)
{
    const auto file = addPreset ("Alpha.zrp");
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));

    bar->performPresetMenuItem (MainMenuBar::setAsDefaultId);

    const auto written = presetFolder.getChildFile ("Default Setting.zrp");
    // Writing the default preset does not rename the current one, and the file written can be
    // loaded.
    EXPECT_EQ (presetName(), "Alpha");
    EXPECT_TRUE (plugin->loadPreset (written.getFullPathName()));
}

TEST_F (PresetMenuTest, RestoreFactoryPresetsCopiesThemIntoThePresetFolder)
{
    const auto factory = PresetFiles::factoryFolder();
    // The factory tree is copied with its subfolders and contents kept; the factory folder is
    // deleted at the end so later tests start without it.
    ASSERT_TRUE (factory.getChildFile ("Bass").createDirectory());
    ASSERT_TRUE (factory.getChildFile ("Bass/Deep.zrp").replaceWithText ("factory"));

    bar->performPresetMenuItem (MainMenuBar::restoreFactoryPresetsId);

    EXPECT_EQ (presetFolder.getChildFile ("Bass/Deep.zrp").loadFileAsString(), "factory");
    factory.deleteRecursively();
}

TEST_F (PresetMenuTest, SetPresetFolderAsksForAFolder)
{
    bar->performPresetMenuItem (MainMenuBar::setPresetFolderId);

    ASSERT_EQ (bar->chooserRequests.size(), 1u);
    const auto& request = bar->chooserRequests.front();
    EXPECT_EQ (request.title, "Set preset folder");
    EXPECT_EQ (request.initialLocation, presetFolder);
    EXPECT_EQ (request.pattern, "");
    EXPECT_EQ (request.flags, 9);
}

struct FolderCase
{
    const char* name;
    // Builds the chosen folder from the preset folder, so a case can pick a folder relative to it.
    std::function<juce::File (const juce::File& presetFolder)> chosen;
    bool accepted;
};

void PrintTo (const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetPresetFolderTest : public PresetMenuTest, public ::testing::WithParamInterface<FolderCase>
{
};

TEST_P (SetPresetFolderTest, StoresOnlyAnAcceptableFolder)
{
    const auto chosen = GetParam().chosen (presetFolder);
    // The chosen folder is created so the choice exists; home and root already do.
    chosen.createDirectory();
    addPreset ("Alpha.zrp");

    bar->performPresetMenuItem (MainMenuBar::setPresetFolderId);
    bar->answerChooser ({chosen});

    const auto expected = GetParam().accepted ? chosen : presetFolder;
    EXPECT_EQ (plugin->getPresetFolder(), expected.getFullPathName());
    // An accepted folder is empty, so no presets are listed; after a refusal Alpha is still listed
    // from the old folder.
    EXPECT_EQ (bar->getPresetPaths().size(), GetParam().accepted ? 0 : 1);
    // A refusal is told, with the folder that stays.
    EXPECT_EQ (bar->failures.size(), GetParam().accepted ? 0u : 1u);
    for (const auto& failure : bar->failures)
    {
        EXPECT_EQ (failure.title, "Preset folder not changed");
        EXPECT_TRUE (failure.message.contains ("\"" + chosen.getFullPathName() + "\""));
        EXPECT_TRUE (failure.message.endsWith ("still \"" + presetFolder.getFullPathName() + "\"."));
    }
}

// A folder beside the preset folder is accepted; the home folder and the filesystem root are
// refused.
INSTANTIATE_TEST_SUITE_P (
    Cases, SetPresetFolderTest,
    ::testing::Values (FolderCase {"AnotherFolder",
                                   [] (const juce::File& folder) { return folder.getSiblingFile ("other"); }, true},
                       FolderCase {"HomeFolder", [] (const juce::File&) { return PlatformFolders::home(); }, false},
                       FolderCase {"Root", [] (const juce::File&) { return juce::File ("/"); }, false}),
    [] (const ::testing::TestParamInfo<FolderCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (PresetMenuTest, CancelledFolderChoiceKeepsTheFolder)
{
    bar->performPresetMenuItem (MainMenuBar::setPresetFolderId);
    bar->answerChooser ({});
    EXPECT_EQ (plugin->getPresetFolder(), presetFolder.getFullPathName());
}

TEST_F (PresetMenuTest, AFolderWithoutWriteAccessIsNotStored)
{
    // An effective user id of 0 bypasses the permission bits, so the read-only folder could not be
    // refused.
    if (::geteuid() == 0)
        GTEST_SKIP() << "Every folder is writable for root";

    const auto locked = presetFolder.getSiblingFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    ASSERT_TRUE (locked.setReadOnly (true));

    bar->performPresetMenuItem (MainMenuBar::setPresetFolderId);
    bar->answerChooser ({locked});

    EXPECT_EQ (plugin->getPresetFolder(), presetFolder.getFullPathName());
    locked.setReadOnly (false);
}

TEST_F (PresetMenuTest, DismissedMenuDoesNothing)
{
    addPreset ("Alpha.zrp");
    const auto before = plugin->getValueTreeState().copyState();
    // 0 is what a dismissed popup menu returns, and 99 is another id; neither opens a chooser or
    // changes the plugin's state, as the copies compared by areEquivalent show.
    bar->performPresetMenuItem (0);
    bar->performPresetMenuItem (99);
    EXPECT_TRUE (bar->chooserRequests.empty());
    EXPECT_TRUE (IPlugin::areEquivalent (before, plugin->getValueTreeState().copyState()));
}
} // namespace
