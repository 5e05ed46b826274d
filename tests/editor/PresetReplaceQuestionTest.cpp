// The question "Save as..." asks before it replaces a preset, as a real window on a display,
// answered with the mouse, with the keys and by closing the editor.
#include "MenuBarTestSupport.h"

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

// The ways of answering: the first four act on the question box itself, while the last destroys
// the window beneath it.
enum class Answer
{
    replaceButton,
    cancelButton,
    returnKey,
    escapeKey,
    closingTheEditor
};

struct AnswerCase
{
    const char* name;
    Answer answer;
    bool replaces;
};

class PresetReplaceQuestion : public PluginFixture, public ::testing::WithParamInterface<AnswerCase>
{
protected:
    void SetUp() override
    {
        // The display check comes before the window is built, so no window is made when the test
        // is skipped.
        PluginFixture::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "the question is a window: run under a display (scripts/test.sh uses Xvfb)";
        window = std::make_unique<BarWindow<ChooserAnsweringMenuBar>> (*plugin);
    }

    void TearDown() override
    {
        // The window is built on the fixture's plugin, so it is destroyed before the fixture tears
        // down.
        window.reset();
        PluginFixture::TearDown();
    }

    void answer (juce::AlertWindow& box, Answer how)
    {
        switch (how)
        {
        case Answer::replaceButton:
        case Answer::cancelButton:
        {
            // The button is found by its text and clicked at its centre on screen, so the press
            // travels through the desktop like a real one.
            auto* button = findButton (box, how == Answer::replaceButton ? "Replace" : "Cancel");
            ASSERT_NE (button, nullptr);
            clickOnScreen (box, button->getScreenBounds().getCentre());
            return;
        }
        case Answer::returnKey:
        case Answer::escapeKey:
            ASSERT_NE (box.getPeer(), nullptr);
            // The key goes to the box's peer, as if typed; the cases expect Return to replace and
            // Escape to cancel.
            box.getPeer()->handleKeyPress (
                juce::KeyPress (how == Answer::returnKey ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
            return;
        case Answer::closingTheEditor:
            // Destroys the editor's window, and with it the bar, while the question is still open.
            window.reset();
            return;
        }
    }

    std::unique_ptr<BarWindow<ChooserAnsweringMenuBar>> window;
};

TEST_P (PresetReplaceQuestion, AnsweredItClosesAndTheMenuBarWorksAgain)
{
    const auto existing = presetFolder.getChildFile ("Mine.zrp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    // A name typed without the extension names a preset the dialog did not warn about.
    window->bar.performPresetMenuItem (MainMenuBar::saveAsId);
    // "Mine" becomes the existing Mine.zrp, which makes the bar ask.
    window->bar.answerChooser ({presetFolder.getChildFile ("Mine")});

    auto* box = frontAlertWindow();
    ASSERT_NE (box, nullptr) << "no question was asked";
    EXPECT_EQ (box->getName(), "Replace preset");
    ASSERT_TRUE (box->isOnDesktop() && box->isVisible());
    // Bar item 2 is the compare button; hit testing its centre finds the box, which shows that the
    // question lies above the bar.
    const auto compareButtonCentre = window->bar.getBarItems()[2]->getScreenBounds().getCentre();
    ASSERT_EQ (juce::Desktop::getInstance().findComponentAt (compareButtonCentre)->getTopLevelComponent(), box)
        << "the question covers the menu bar";

    answer (*box, GetParam().answer);

    // pumpUntil runs the message loop until no alert is on screen; afterwards no modal component
    // may remain.
    EXPECT_TRUE (pumpUntil ([] { return ! isAnAlertWindowOnScreen(); })) << "the question stays on screen";
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (existing.loadFileAsString() != "old", GetParam().replaces);
    // With the editor closed there is no bar left to click.
    if (window == nullptr)
        return;

    auto& compareButton = *window->bar.getBarItems()[2];
    EXPECT_EQ (juce::Desktop::getInstance().findComponentAt (compareButtonCentre), &compareButton);
    const auto indicatorBefore = plugin->getCompareIndicator();
    // A click at the same point must now reach the compare button and flip its indicator, showing
    // that no leftover modal state blocks the bar.
    clickOnScreen (*window, compareButtonCentre);
    EXPECT_NE (plugin->getCompareIndicator(), indicatorBefore) << "a click on A | B did not reach it";
}

INSTANTIATE_TEST_SUITE_P (Answers, PresetReplaceQuestion,
                          ::testing::Values (AnswerCase {"ReplaceButton", Answer::replaceButton, true},
                                             AnswerCase {"CancelButton", Answer::cancelButton, false},
                                             AnswerCase {"ReturnKey", Answer::returnKey, true},
                                             AnswerCase {"EscapeKey", Answer::escapeKey, false},
                                             AnswerCase {"ClosingTheEditor", Answer::closingTheEditor, false}),
                          [] (const ::testing::TestParamInfo<AnswerCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });
} // namespace
