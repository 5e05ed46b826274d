/*
 * Exercises the plug-in editor's main menu bar through MenuBarFixture: its nine items' order and
 * bounds, undo and redo enabling, the A/B compare buttons, the preset button and arrows, and how
 * state changes reach the bar. Tests either drive a test plug-in directly or click bar items. They
 * then call dispatchPendingMessages, so updates the bar posts to the message loop are applied
 * before checks. A FolderWatch on the preset folder counts listings, showing that ordinary state
 * changes never rescan the library while building the preset menu does. The last two tests open
 * modal popups and skip when no display exists.
 */
#include "MenuBarTestSupport.h"

#include <FolderWatch.h>
#include <StateIds.h>

#include <functional>
#include <ostream>
#include <thread>

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

using MainMenuBarTest = MenuBarFixture;

TEST_F (MainMenuBarTest, RowHoldsTheItemsInOrderAtTheRightEdge)
{
    // The A/B button's name carries the side it shows after a semicolon, here ";A".
    const juce::StringArray expectedOrder {"button undo",        "button redo",        "button a b;A",
                                           "button a b copy",    "button preset prev", "button preset",
                                           "button preset next", "button update",      "info menu"};
    juce::StringArray order;
    for (auto* barItem : bar->getBarItems())
        order.add (barItem->getName());
    EXPECT_EQ (order, expectedOrder);

    // From the right: the information button, the hidden update button's gap, then the
    // preset group, each item with 4 pixels around it, centred in the 36-pixel bar.
    EXPECT_EQ (item ("info menu").getBounds(), juce::Rectangle<int> (396, 10, 16, 16));
    // The update button keeps its slot while hidden: 396 − 4 − 4 puts its right edge at 388.
    EXPECT_EQ (item ("button update").getBounds(), juce::Rectangle<int> (372, 10, 16, 16));
    // Each step left is the previous x less 8: 372 − 8 = 364 ends the next arrow, 338 − 8 = 330
    // the preset name, 202 − 8 = 194 the previous arrow.
    EXPECT_EQ (item ("button preset next").getBounds(), juce::Rectangle<int> (338, 10, 26, 16));
    EXPECT_EQ (item ("button preset").getBounds(), juce::Rectangle<int> (202, 10, 128, 16));
    EXPECT_EQ (item ("button preset prev").getBounds(), juce::Rectangle<int> (168, 10, 26, 16));

    // The A/B and Copy widths follow the font; the spacing does not.
    auto rightEdge = 168 - 8;
    // Walking right to left, each item must end exactly 8 pixels before the previous one began,
    // starting at 160, whatever width the font gave it.
    for (const auto& name : {"button a b copy", "button a b;A", "button redo", "button undo"})
    {
        const auto bounds = item (name).getBounds();
        EXPECT_EQ (bounds.getRight(), rightEdge) << name;
        EXPECT_EQ (bounds.getY(), 10) << name;
        EXPECT_EQ (bounds.getHeight(), 16) << name;
        rightEdge = bounds.getX() - 8;
    }
    EXPECT_EQ (item ("button undo").getWidth(), 16);
    // Copy's width is its text width plus the 16-pixel height, so it is wider than the fixed 16 of
    // undo.
    EXPECT_GT (item ("button a b copy").getWidth(), 16);

    EXPECT_FALSE (item ("button update").isVisible());
    EXPECT_EQ (button ("button a b copy").getTooltip(), "COPY");
    EXPECT_EQ (dynamic_cast<InfoMenu&> (item ("info menu")).getText(), "i");
}

TEST_F (MainMenuBarTest, ShowingTheUpdateButtonMovesNothing)
{
    const auto presetBounds = item ("button preset").getBounds();
    // The bar is laid out again after showing the button; equal preset bounds show the update slot
    // was already reserved.
    bar->setUpdateButtonVisible (true);
    bar->resized();
    EXPECT_TRUE (item ("button update").isVisible());
    EXPECT_EQ (item ("button preset").getBounds(), presetBounds);
}

TEST_F (MainMenuBarTest, UndoAndRedoFollowTheUndoManager)
{
    EXPECT_FALSE (button ("button undo").isEnabled());
    EXPECT_FALSE (button ("button redo").isEnabled());

    // The parameter change is the first undoable action, so once the bar's update runs only undo
    // is enabled.
    plugin->setPlain (0, -6.0f);
    dispatchPendingMessages();
    EXPECT_TRUE (button ("button undo").isEnabled());
    EXPECT_FALSE (button ("button redo").isEnabled());

    click ("button undo");
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (plugin->getPlain (0), 0.0f);
    EXPECT_FALSE (button ("button undo").isEnabled());
    EXPECT_TRUE (button ("button redo").isEnabled());

    click ("button redo");
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (plugin->getPlain (0), -6.0f);
    EXPECT_TRUE (button ("button undo").isEnabled());
    EXPECT_FALSE (button ("button redo").isEnabled());
}

TEST_F (MainMenuBarTest, CompareButtonsFollowTheIndicator)
{
    // A fresh plug-in's compare slot lacks the soft-bypass property: side A, Copy enabled.
    ASSERT_EQ (plugin->getCompareIndicator(), 1);
    EXPECT_TRUE (button ("button a b copy").isEnabled());
    EXPECT_NE (findNamed (*bar, "button a b;A"), nullptr);

    // Copying makes both sides equal: indicator 0, Copy disabled, and the A/B button named without
    // a side.
    click ("button a b copy");
    dispatchPendingMessages();
    ASSERT_EQ (plugin->getCompareIndicator(), 0);
    EXPECT_FALSE (button ("button a b copy").isEnabled());
    EXPECT_NE (findNamed (*bar, "button a b"), nullptr);

    // A change on the message thread shows in the bar without a dispatch: the sides differ again,
    // so side A and Copy come back.
    plugin->setPlain (1, 120.0f);
    ASSERT_EQ (plugin->getCompareIndicator(), 1);
    EXPECT_TRUE (button ("button a b copy").isEnabled());
    EXPECT_NE (findNamed (*bar, "button a b;A"), nullptr);

    // Swapping brings in the state copied earlier, so parameter 1 returns to the 80 it held then
    // and the button names side B.
    click ("button a b;A");
    dispatchPendingMessages();
    ASSERT_EQ (plugin->getCompareIndicator(), 2);
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 80.0f);
    EXPECT_NE (findNamed (*bar, "button a b;B"), nullptr);
    EXPECT_TRUE (button ("button a b copy").isEnabled());
}

TEST_F (MainMenuBarTest, PresetButtonShowsTheFileNameDimmedWhileModified)
{
    // For a preset in a sub-folder, presetName keeps the relative path without the extension,
    // while the button shows only the file's base name.
    const auto file = addPreset ("pads/Warm.zrp");
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    auto& presetButton = button ("button preset");
    EXPECT_EQ (presetName(), "pads/Warm");
    EXPECT_EQ (presetButton.getButtonText(), "Warm");
    EXPECT_EQ (presetButton.findColour (juce::TextButton::textColourOffId), juce::Colours::white);

    // A parameter change marks the loaded preset modified, which dims the text to 0x99ffffff while
    // the name stays.
    plugin->setPlain (2, 0.9f);
    EXPECT_EQ (presetButton.getButtonText(), "Warm");
    EXPECT_EQ (presetButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0x99ffffff));

    // Saving over the preset makes it current again.
    ASSERT_TRUE (plugin->savePreset (file.getFullPathName(), true));
    EXPECT_EQ (presetButton.findColour (juce::TextButton::textColourOffId), juce::Colours::white);
}

TEST_F (MainMenuBarTest, ArrowsAreDisabledAtTheEndsOfTheList)
{
    const auto first = addPreset ("Alpha.zrp");
    addPreset ("Beta.zrp");
    const auto last = addPreset ("Gamma.zrp");

    ASSERT_TRUE (plugin->loadPreset (first.getFullPathName()));
    // Presets run Alpha, Beta, Gamma, so at Alpha only the next arrow is enabled.
    dispatchPendingMessages();
    EXPECT_FALSE (button ("button preset prev").isEnabled());
    EXPECT_TRUE (button ("button preset next").isEnabled());

    // Clicking next loads Beta, in the middle, where both arrows are enabled.
    click ("button preset next");
    EXPECT_EQ (presetName(), "Beta");
    EXPECT_TRUE (button ("button preset prev").isEnabled());
    EXPECT_TRUE (button ("button preset next").isEnabled());

    ASSERT_TRUE (plugin->loadPreset (last.getFullPathName()));
    dispatchPendingMessages();
    EXPECT_TRUE (button ("button preset prev").isEnabled());
    EXPECT_FALSE (button ("button preset next").isEnabled());
}

TEST_F (MainMenuBarTest, WithoutPresetFilesArrowsStayEnabledAndDoNothing)
{
    EXPECT_EQ (presetName(), "Default Setting");
    EXPECT_TRUE (button ("button preset prev").isEnabled());
    EXPECT_TRUE (button ("button preset next").isEnabled());
    // With no preset files the arrows stay enabled, so the test checks that using them leaves the
    // state equivalent.
    const auto before = plugin->getValueTreeState().copyState();

    bar->loadNextPreset();
    bar->loadPreviousPreset();

    EXPECT_TRUE (IPlugin::areEquivalent (before, plugin->getValueTreeState().copyState()));
}

/** A preset library of a few sub-folders, listed by the bar, one of its presets current. */
class MenuBarLibraryTest : public MenuBarFixture
{
protected:
    // Six presets, two in each of three sub-folders, are added before updateDisplay makes the bar
    // read the library.
    void SetUp() override
    {
        MenuBarFixture::SetUp();
        for (const auto* folder : {"Bass", "Keys", "Pads"})
            for (const auto* name : {"One", "Two"})
                addPreset (juce::String (folder) + "/" + name + ".zrp");
        bar->updateDisplay();
        // Preset menu ids are the path's index plus one; choosing Keys/One through its id makes it
        // current as if picked from the menu.
        bar->performPresetMenuItem (bar->getPresetPaths().indexOf (presetFolder.getChildFile ("Keys/One.zrp")) + 1);
        ASSERT_EQ (presetName(), "Keys/One");
        // Dispatching here completes the updates from that load before any test starts its
        // FolderWatch.
        dispatchPendingMessages();
    }
};

// A named change that each state-change case applies to the plug-in.
struct StateChangeCase
{
    const char* name;
    std::function<void (TestPlugin&)> change;
};

void PrintTo (const StateChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StateChangeTest : public MenuBarLibraryTest, public ::testing::WithParamInterface<StateChangeCase>
{
};

TEST_P (StateChangeTest, NeverListsThePresetFolder)
{
    // The watch starts after SetUp, so listings made while loading Keys/One are not counted.
    FolderWatch watch (presetFolder);
    ASSERT_TRUE (watch.isWatching());

    GetParam().change (*plugin);
    dispatchPendingMessages();
    // Whatever thread the change came from, once queued updates have run the bar has not listed
    // the folder and still shows One.
    EXPECT_EQ (watch.takeFolderOpens(), 0);
    EXPECT_EQ (button ("button preset").getButtonText(), "One");

    // The watch does see a listing.
    bar->buildPresetMenu();
    // A non-zero count here shows that the zero above means no listing, not a watch that misses
    // them.
    EXPECT_GT (watch.takeFolderOpens(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Changes, StateChangeTest,
    ::testing::Values (StateChangeCase {"FaderOnTheMessageThread", [] (TestPlugin& p) { p.setPlain (0, -6.0f); }},
                       // Automation: the value arrives on the host's thread, the flush writes it here.
                       StateChangeCase {"HostAutomation",
                                        [] (TestPlugin& p)
                                        {
                                            std::thread host ([&p] { p.setPlainUnflushed (0, -9.0f); });
                                            host.join();
                                            p.getValueTreeState().copyState();
                                        }},
                       StateChangeCase {"BandFlag", [] (TestPlugin& p) { p.setPresetStateProperty ("mute0", true); }},
                       StateChangeCase {"BandFlagOnAnotherThread",
                                        [] (TestPlugin& p)
                                        {
                                            // The band flag is written from another thread, so the
                                            // bar's reaction has to wait for the message loop.
                                            std::thread other ([&p] { p.setPresetStateProperty ("solo1", true); });
                                            other.join();
                                        }},
                       StateChangeCase {"CompareCopyAndSwap",
                                        [] (TestPlugin& p)
                                        {
                                            // Copy, change and swap move the compare indicator
                                            // through 0, 1 and 2 without loading a different
                                            // preset.
                                            p.copyStateToCompare();
                                            p.setPlain (1, 120.0f);
                                            p.swapCompareState();
                                        }},
                       StateChangeCase {"UndoAndRedo",
                                        [] (TestPlugin& p)
                                        {
                                            p.setPlain (0, -3.0f);
                                            p.undo();
                                            p.redo();
                                        }}),
    [] (const ::testing::TestParamInfo<StateChangeCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (MenuBarLibraryTest, ANewCurrentPresetIsListedAgainFromTheMessageLoopNotInsideTheChange)
{
    FolderWatch watch (presetFolder);
    ASSERT_TRUE (watch.isWatching());
    // Another program adds a preset after the last one listed.
    addPreset ("Pads/Wide.zrp");

    // A load reports the change while it holds the plug-in's state lock.
    ASSERT_TRUE (plugin->loadPreset (presetFolder.getChildFile ("Pads/Two.zrp").getFullPathName()));
    // Nothing is listed during the load, though the preset button already shows Two.
    EXPECT_EQ (watch.takeFolderOpens(), 0);
    EXPECT_EQ (button ("button preset").getButtonText(), "Two");

    dispatchPendingMessages();
    EXPECT_GT (watch.takeFolderOpens(), 0);
    // Once the loop runs, the new listing finds Wide after Two, so Two is no longer last and the
    // next arrow becomes enabled.
    EXPECT_EQ (bar->getPresetPaths().getLast(), presetFolder.getChildFile ("Pads/Wide.zrp"));
    EXPECT_TRUE (button ("button preset next").isEnabled());
}

TEST_F (MainMenuBarTest, StateChangeOffTheMessageThreadUpdatesTheBarOnlyOnTheMessageThread)
{
    // Copying first leaves indicator 0 and Copy disabled, so the change from another thread has
    // something visible to undo.
    click ("button a b copy");
    dispatchPendingMessages();
    ASSERT_FALSE (button ("button a b copy").isEnabled());

    std::thread other ([this] { plugin->setPresetStateProperty ("mute0", true); });
    other.join();

    ASSERT_EQ (plugin->getCompareIndicator(), 1);
    // The plug-in's indicator is already 1, but the bar only marks an update pending and leaves
    // its button unchanged until the message loop runs it.
    EXPECT_TRUE (bar->isUpdatePending());
    EXPECT_FALSE (button ("button a b copy").isEnabled());

    dispatchPendingMessages();
    EXPECT_FALSE (bar->isUpdatePending());
    EXPECT_TRUE (button ("button a b copy").isEnabled());
}

TEST_F (MainMenuBarTest, HostRestoreOnAnotherThreadUpdatesTheBarLater)
{
    const auto file = addPreset ("Restored.zrp");
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    plugin->setPlain (0, -12.0f);
    const auto block = hostSave();
    // The host block holds the preset in its modified state; reloading the file makes it clean
    // again, with white text, so restoring the block must dim it.
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    dispatchPendingMessages();
    EXPECT_EQ (button ("button preset").findColour (juce::TextButton::textColourOffId), juce::Colours::white);

    // setStateInformation runs on a separate thread, as a host may call it, which leaves the bar's
    // update pending.
    std::thread host ([this, &block]
                      { plugin->setStateInformation (block.getData(), static_cast<int> (block.getSize())); });
    host.join();
    EXPECT_TRUE (bar->isUpdatePending());

    dispatchPendingMessages();
    EXPECT_EQ (button ("button preset").getButtonText(), "Restored");
    EXPECT_EQ (button ("button preset").findColour (juce::TextButton::textColourOffId), juce::Colour (0x99ffffff));
}

TEST_F (MainMenuBarTest, ClosingWhileThePresetMenuIsOpenIsSafe)
{
    if (! hasDisplay())
        GTEST_SKIP() << "A popup menu needs a display";

    addPreset ("Alpha.zrp");
    bar->addToDesktop (0);
    // One preset file gives the menu an entry; the bar is put on the desktop so the menu can open
    // as a modal popup.
    bar->showPresetMenu();
    ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Destroying the bar while the menu is open must dismiss it: after the loop runs no modal
    // component remains and no preset was loaded.
    bar.reset();
    dispatchPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (presetName(), "Default Setting");
}

TEST_F (MainMenuBarTest, ClosingWhileAFileChooserIsOpenIsSafe)
{
    if (! hasDisplay())
        GTEST_SKIP() << "A file chooser needs a display";

    // The bar's own chooser, not the test's stand-in.
    bar = nullptr;
    auto realBar = std::make_unique<MainMenuBar> (*plugin, nullptr);
    realBar->setBounds (0, 0, 420, 36);
    realBar->addToDesktop (0);
    // saveAsId opens the Save As chooser as a modal component.
    realBar->performPresetMenuItem (MainMenuBar::saveAsId);
    ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Destroying the bar closes the chooser without saving: no modal remains, and a recursive
    // search of the preset folder finds no files.
    realBar.reset();
    dispatchPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFiles, true).size(), 0);
}
} // namespace
