/*
 * Tests IMainComponent at its design size with a real processor and a FakeUpdateService, whose
 * answers the shared UpdateAnswers sets and records. TestPanel keeps message boxes instead of
 * showing them, and the fixture looks up children by their names. Bypass tests call timerCallback
 * directly: the bypass button and the dimming overlay follow the processor's soft-bypass state
 * only on a tick. The update tests check what each answer shows, that both checks run off the
 * message thread, that a manual check cancels the automatic one, and that destroying the panel
 * cancels a running check instead of waiting for it. A HangGuard opens held checks after a minute
 * so a stuck wait fails instead of hanging.
 */
#include "EditorTestSupport.h"

#include <IMainComponent.h>
#include <StateIds.h>
#include <UpdateCheck.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace
{
using namespace zr::tz;
using zr::tz::testing::clickAt;
using zr::tz::testing::FakeUpdateService;
using zr::tz::testing::findNamed;
using zr::tz::testing::UpdateAnswers;
using zr::tz::testing::waitForUpdateCheck;

// Every bounds value asserted below holds only at this size.
constexpr int designWidth = 765;
constexpr int designHeight = 597;

/** A panel of the product's design size on the main component, capturing the message boxes. */
class TestPanel : public IMainComponent
{
public:
    // The answers are shared with the service, so a test can change them after the panel is built.
    TestPanel (IPlugin& processorToUse, std::shared_ptr<UpdateAnswers> answers)
        : IMainComponent (processorToUse, std::make_unique<FakeUpdateService> (std::move (answers)))
    {
        setSize (designWidth, designHeight);
        // As in a window: hit tests only find visible components.
        setVisible (true);
    }

    // Records whether the update button was visible when the box was asked for. This lets a test
    // check that the button was hidden before the message appeared.
    struct ShownMessage
    {
        juce::MessageBoxOptions options;
        bool updateButtonVisible;
    };
    std::vector<ShownMessage> messages;

protected:
    void showMessageBox (const juce::MessageBoxOptions& options) override
    {
        auto* updateButton = findNamed (*this, "button update");
        messages.push_back ({options, updateButton != nullptr && updateButton->isVisible()});
    }
};

class MainComponentTest : public ::testing::Test
{
protected:
    // Built in the body, after processor and answers are initialised, and held in an optional.
    MainComponentTest() { panel.emplace (processor, answers); }

    // Falls back to the panel itself, so a failed lookup records a failure but the test goes on
    // without dereferencing null.
    juce::Component& child (const juce::String& name)
    {
        auto* found = findNamed (*panel, name);
        EXPECT_NE (found, nullptr) << name;
        return found != nullptr ? *found : *panel;
    }

    bool updateButtonVisible() { return child ("button update").isVisible(); }

    // A reference dynamic_cast throws std::bad_cast if the named child is not a Button.
    juce::Button& bypassButton() { return dynamic_cast<juce::Button&> (child ("button soft bypass")); }

    // Reads the state tree directly rather than the processor's getter, so tests check both
    // places.
    bool stateSoftBypass() const { return static_cast<bool> (processor.getState().getProperty (ids::softBypass)); }

    /** The dimming overlay: the component hit at a point that only the panel's own
        children cover when soft bypass is off. */
    juce::Component* componentAtMenuBar() { return panel->getComponentAt (juce::Point<int> (500, 30)); }

    varnoth::v1::VarnothProcessor processor;
    std::shared_ptr<UpdateAnswers> answers = std::make_shared<UpdateAnswers>();
    std::optional<TestPanel> panel;
};

TEST_F (MainComponentTest, LaysOutMenuBarBypassButtonAndOverlaysAtTheDesignSize)
{
    EXPECT_EQ (child ("button soft bypass").getBounds(), juce::Rectangle<int> (315, 23, 22, 22));
    auto* menuBar = child ("button update").getParentComponent();
    ASSERT_NE (menuBar, nullptr);
    EXPECT_EQ (menuBar->getBounds(), juce::Rectangle<int> (345, 16, 420, 36));
    // Starts just below the menu bar and reaches the bottom: 56 + 541 = 597, the design height.
    EXPECT_EQ (child ("UpdateOverlay").getBounds(), juce::Rectangle<int> (0, 56, 765, 541));
    EXPECT_FALSE (child ("UpdateOverlay").isVisible());
    EXPECT_TRUE (panel->isTimerRunning());
    // The tick that syncs the button and overlay with the processor runs every 20 ms.
    EXPECT_EQ (panel->getTimerInterval(), 20);
    // -1 is the answer for components that are not bound to a parameter.
    EXPECT_EQ (panel->getControlParameterIndex (*menuBar), -1);
    EXPECT_EQ (panel->getControlParameterIndex (*panel), -1);
}

TEST_F (MainComponentTest, BypassButtonTogglesSoftBypassAndTheOverlayFollowsWithinOneTick)
{
    // (326, 34) is the centre of the bypass button: 315 + 11 and 23 + 11.
    auto* hit = clickAt (*panel, {326, 34});
    EXPECT_EQ (hit, &bypassButton());
    EXPECT_TRUE (processor.getSoftBypass());
    EXPECT_TRUE (stateSoftBypass());
    // The property must be stored as a bool, not just as something that converts to true.
    EXPECT_TRUE (processor.getState().getProperty (ids::softBypass).isBool());

    // One tick run by hand, with no timer wait; the overlay appears only after it.
    panel->timerCallback();
    auto* overlay = componentAtMenuBar();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBounds(), panel->getLocalBounds());
    // One index lower means it is painted just beneath the button, so the button stays on top and
    // clickable.
    EXPECT_EQ (panel->getIndexOfChildComponent (overlay) + 1, panel->getIndexOfChildComponent (&bypassButton()))
        << "the overlay lies directly behind the bypass button";

    clickAt (*panel, {326, 34});
    EXPECT_FALSE (processor.getSoftBypass());
    panel->timerCallback();
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_NE (componentAtMenuBar(), overlay);
}

class ModifiedBypassClick : public MainComponentTest, public ::testing::WithParamInterface<juce::ModifierKeys::Flags>
{
};

// A modified click flips the button's own toggle but leaves the processor alone. The next tick
// resets the button from the state.
TEST_P (ModifiedBypassClick, IsIgnoredAndTheButtonIsPutBackByTheNextTick)
{
    clickAt (*panel, {326, 34}, juce::ModifierKeys (GetParam()));
    EXPECT_FALSE (processor.getSoftBypass());
    EXPECT_FALSE (stateSoftBypass());
    EXPECT_TRUE (bypassButton().getToggleState()) << "the button shows its own flip until the tick";

    panel->timerCallback();
    EXPECT_FALSE (bypassButton().getToggleState());
}

INSTANTIATE_TEST_SUITE_P (ShiftCtrlAlt, ModifiedBypassClick,
                          ::testing::Values (juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                             juce::ModifierKeys::altModifier),
                          [] (const auto& paramInfo)
                          {
                              return paramInfo.param == juce::ModifierKeys::shiftModifier  ? "Shift"
                                     : paramInfo.param == juce::ModifierKeys::ctrlModifier ? "Ctrl"
                                                                                           : "Alt";
                          });

// While bypassed, the overlay covers every child except the bypass button.
TEST_F (MainComponentTest, OverlayTakesClicksWhileBypassedAndOnlyTheBypassButtonStaysUsable)
{
    processor.setSoftBypass (true);
    panel->timerCallback();

    auto& updateButton = child ("button update");
    // Forced visible, so that without the overlay the click would reach it.
    updateButton.setVisible (true);
    const auto updateButtonCentre = panel->getLocalPoint (&updateButton, updateButton.getLocalBounds().getCentre());
    const auto onlineChecksBefore = answers->onlineChecks.load();
    auto* hit = clickAt (*panel, updateButtonCentre);
    EXPECT_NE (hit, &updateButton);
    EXPECT_EQ (hit, componentAtMenuBar());
    EXPECT_EQ (answers->onlineChecks.load(), onlineChecksBefore) << "the covered update button must not run";

    // A point in the panel body hits the same overlay.
    EXPECT_EQ (clickAt (*panel, {100, 300}), hit) << "the panel's area is covered too";

    EXPECT_EQ (clickAt (*panel, {326, 34}), &bypassButton());
    EXPECT_FALSE (processor.getSoftBypass());
}

// A change made straight in the state tree reaches the button only on the next tick.
TEST_F (MainComponentTest, HostChangeOfSoftBypassShowsOnTheButtonWithoutAClick)
{
    processor.getState().setProperty (ids::softBypass, true, nullptr);
    EXPECT_FALSE (bypassButton().getToggleState());
    panel->timerCallback();
    EXPECT_TRUE (bypassButton().getToggleState());
    EXPECT_NE (componentAtMenuBar(), nullptr);
    EXPECT_EQ (componentAtMenuBar()->getBounds(), panel->getLocalBounds());

    // Replacing the whole state tree must also clear bypass and hide the overlay on the next tick.
    auto restored = processor.getState().createCopy();
    restored.setProperty (ids::softBypass, false, nullptr);
    processor.replaceState (restored, false, false);
    panel->timerCallback();
    EXPECT_FALSE (bypassButton().getToggleState());
    EXPECT_NE (componentAtMenuBar()->getBounds(), panel->getLocalBounds());
}

TEST_F (MainComponentTest, PaintsTheBackgroundAndDimsItWhileBypassed)
{
    // (400, 300) lies in the panel body, clear of the menu bar and the bypass button.
    const auto clear = panel->createComponentSnapshot (panel->getLocalBounds()).getPixelAt (400, 300);
    EXPECT_EQ (clear, juce::Colour (0xff02243b));

    processor.setSoftBypass (true);
    panel->timerCallback();
    const auto dimmed = panel->createComponentSnapshot (panel->getLocalBounds()).getPixelAt (400, 300);
    // The expected dimmed pixel is the background with the overlay colour composited over it. A
    // tolerance of 1 per channel allows for rounding.
    const auto expected = juce::Colour (0xff02243b).overlaidWith (juce::Colour (0xb2021929));
    EXPECT_NEAR (dimmed.getRed(), expected.getRed(), 1);
    EXPECT_NEAR (dimmed.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR (dimmed.getBlue(), expected.getBlue(), 1);
}

// available and connectionFailed set the fake service's answer. A null title means no message box
// is expected and the overlay should show instead.
struct ManualCheckCase
{
    const char* name;
    bool available;
    bool connectionFailed;
    bool overlayShown;
    const char* title;
    const char* message;
    juce::MessageBoxIconType icon;
};

void PrintTo (const ManualCheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class ManualUpdateCheck : public MainComponentTest, public ::testing::WithParamInterface<ManualCheckCase>
{
};

TEST_P (ManualUpdateCheck, ShowsTheOverlayOrTheMessageAndTheUpdateButtonExactlyWhenAnUpdateExists)
{
    const auto& expected = GetParam();
    answers->onlineAnswer = expected.available;
    answers->connectionFailed = expected.connectionFailed;

    panel->checkForUpdates();
    // Returns false if the check does not finish, which stops the test before it reads any
    // results.
    ASSERT_TRUE (waitForUpdateCheck (*panel));

    EXPECT_EQ (answers->onlineChecks.load(), 1);
    EXPECT_EQ (updateButtonVisible(), expected.available);
    EXPECT_EQ (child ("UpdateOverlay").isVisible(), expected.overlayShown);
    // A found update shows the overlay with the version line and the notes, and no box.
    if (expected.title == nullptr)
    {
        EXPECT_TRUE (panel->messages.empty());
        EXPECT_EQ (dynamic_cast<juce::Label&> (child ("IntroductoryLabel")).getText(),
                   "An update is available: version 1.5 (you have 1.4)");
        // The overlay's second child holds the release notes.
        const auto* notes = child ("UpdateOverlay").getChildComponent (1);
        ASSERT_NE (dynamic_cast<const juce::TextEditor*> (notes), nullptr);
        EXPECT_EQ (dynamic_cast<const juce::TextEditor*> (notes)->getText(), "Faster.\nSmaller.");
        return;
    }
    ASSERT_EQ (panel->messages.size(), 1u);
    const auto& options = panel->messages.front().options;
    EXPECT_EQ (options.getTitle(), expected.title);
    EXPECT_EQ (options.getMessage(), expected.message);
    EXPECT_EQ (options.getIconType(), expected.icon);
    EXPECT_EQ (options.getNumButtons(), 1) << "a box without a button could not be closed";
    // The box is tied to the panel, not shown on its own.
    EXPECT_EQ (options.getAssociatedComponent(), &*panel);
}

INSTANTIATE_TEST_SUITE_P (Answers, ManualUpdateCheck,
                          ::testing::Values (ManualCheckCase {"NewerVersion", true, false, true, nullptr, nullptr,
                                                              juce::MessageBoxIconType::NoIcon},
                                             ManualCheckCase {"NoConnection", false, true, false, "Network issue",
                                                              "Could not connect to Corvanta's server.",
                                                              juce::MessageBoxIconType::WarningIcon},
                                             ManualCheckCase {"UpToDate", false, false, false, "No available update",
                                                              "You are running the latest version of Varnoth.",
                                                              juce::MessageBoxIconType::NoIcon}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A first check shows the button. A second, failing check must hide it before its message is
// shown.
TEST_F (MainComponentTest, UpdateButtonIsHiddenBeforeTheMessageOfACheckThatFindsNoUpdate)
{
    answers->onlineAnswer = true;
    panel->checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (*panel));
    ASSERT_TRUE (updateButtonVisible());

    answers->onlineAnswer = false;
    answers->connectionFailed = true;
    panel->checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (*panel));
    ASSERT_EQ (panel->messages.size(), 1u);
    EXPECT_FALSE (panel->messages.front().updateButtonVisible);
    EXPECT_FALSE (updateButtonVisible());
    EXPECT_TRUE (child ("UpdateOverlay").isVisible()) << "a failed check leaves the overlay as it was";
}

TEST_F (MainComponentTest, PressingTheShownUpdateButtonRunsTheManualCheckAgain)
{
    answers->onlineAnswer = true;
    panel->checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (*panel));
    // Hidden so the click below lands on the update button rather than on the overlay.
    child ("UpdateOverlay").setVisible (false);

    auto& updateButton = child ("button update");
    const auto centre = panel->getLocalPoint (&updateButton, updateButton.getLocalBounds().getCentre());
    EXPECT_EQ (clickAt (*panel, centre), &updateButton);
    ASSERT_TRUE (waitForUpdateCheck (*panel));
    EXPECT_EQ (answers->onlineChecks.load(), 2);
    EXPECT_TRUE (child ("UpdateOverlay").isVisible());
}

TEST (MainComponentUpdates, UpdateButtonStaysHiddenWhenTheAutomaticCheckFindsAnUpdate)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    answers->automaticAnswer = true;
    TestPanel panel (processor, answers);
    // Busy-waits for the automatic check's thread to report that it is done.
    while (! answers->automaticFinished)
        juce::Thread::yield();
    EXPECT_FALSE (findNamed (panel, "button update")->isVisible());
    EXPECT_FALSE (findNamed (panel, "UpdateOverlay")->isVisible());
    EXPECT_TRUE (panel.messages.empty());
}

/** Opens the checks' gates if the test has not finished within a minute, so that a call
    that waits for a check fails the test instead of hanging it. */
class HangGuard : public juce::Thread
{
public:
    // Starts its thread at once, so the one-minute limit counts from the start of the test.
    explicit HangGuard (UpdateAnswers& answersToRelease) : juce::Thread ("hang guard"), answers (answersToRelease)
    {
        EXPECT_TRUE (startThread());
    }
    // Signalling first makes run return at once, so stopThread with -1 waits only briefly.
    ~HangGuard() override
    {
        testDone.signal();
        stopThread (-1);
    }

    bool hasReleased() const { return released.load(); }

private:
    // wait returns true when testDone is signalled in time. Otherwise all three gates open, so any
    // check held at one can finish, and released records that this happened.
    void run() override
    {
        if (testDone.wait (60000))
            return;
        released = true;
        answers.automaticBegins.signal();
        answers.automaticGate.signal();
        answers.onlineGate.signal();
    }

    UpdateAnswers& answers;
    // Manual reset: once signalled it stays signalled, even if run starts waiting later.
    juce::WaitableEvent testDone {true};
    std::atomic<bool> released {false};
};

TEST (MainComponentUpdates, AutomaticCheckRunsOffTheMessageThreadAndClosingCancelsIt)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    // Holds the automatic check at its gate, so the panel must be destroyed while it is still
    // running.
    answers->automaticGate.reset();
    HangGuard guard (*answers);
    {
        TestPanel panel (processor, answers);
        while (! answers->automaticStarted)
            juce::Thread::yield();
        EXPECT_FALSE (answers->automaticOnMessageThread);
        EXPECT_FALSE (answers->automaticFinished) << "the panel was built while the check still waited";
    }
    EXPECT_TRUE (answers->automaticCancelled);
    EXPECT_FALSE (guard.hasReleased()) << "closing waited for the check instead of cancelling it";
    // The check's thread must be done before the service it uses is destroyed.
    EXPECT_TRUE (answers->automaticFinished) << "the check's thread is done before its service goes";
}

TEST (MainComponentUpdates, ManualCheckCancelsTheAutomaticCheckAndKeepsWithinOneExchange)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    // The automatic check waits at its gate while the manual click comes in.
    answers->automaticGate.reset();
    answers->onlineAnswer = true;
    HangGuard guard (*answers);
    TestPanel panel (processor, answers);
    while (! answers->automaticStarted)
        juce::Thread::yield();

    panel.checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (panel));
    EXPECT_TRUE (answers->automaticCancelled);
    EXPECT_FALSE (guard.hasReleased()) << "the manual check waited for the automatic one";
    // The online question never ran while the automatic check was running.
    EXPECT_FALSE (answers->onlineCheckSawAutomaticRunning);
    EXPECT_EQ (answers->onlineChecks.load(), 1);
    EXPECT_GT (answers->onlineTimeLimitMs.load(), 0);
    // The manual check has a time limit greater than 0 and at most
    // UpdateCheck::exchangeDeadlineMs.
    EXPECT_LE (answers->onlineTimeLimitMs.load(), UpdateCheck::exchangeDeadlineMs);
    EXPECT_TRUE (findNamed (panel, "button update")->isVisible());
}

TEST (MainComponentUpdates, ManualCheckCancelsAnAutomaticCheckThatBeginsOnlyAfterTheClick)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    // Holds the automatic check before it begins, so the click comes first and the check starts
    // only afterwards.
    answers->automaticBegins.reset();
    answers->automaticGate.reset();
    answers->onlineAnswer = true;
    HangGuard guard (*answers);
    TestPanel panel (processor, answers);
    while (! answers->automaticCalled)
        juce::Thread::yield();

    panel.checkForUpdates();
    // Released only after the click, so the cancel must also catch a check that begins later.
    answers->automaticBegins.signal();
    ASSERT_TRUE (waitForUpdateCheck (panel));
    EXPECT_TRUE (answers->automaticCancelled);
    EXPECT_FALSE (guard.hasReleased()) << "the automatic check ran on and the manual check waited for it";
    EXPECT_EQ (answers->onlineChecks.load(), 1);
    EXPECT_TRUE (findNamed (panel, "button update")->isVisible());
}

TEST (MainComponentUpdates, ManualCheckAsksOffTheMessageThreadAndShowsTheAnswerWhenItComes)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    // Holds the server's answer, so checkForUpdates must return while the question is still open.
    answers->onlineGate.reset();
    answers->onlineAnswer = true;
    HangGuard guard (*answers);
    TestPanel panel (processor, answers);

    panel.checkForUpdates();
    EXPECT_FALSE (guard.hasReleased()) << "the click waited for the server";
    EXPECT_TRUE (panel.isCheckingForUpdates());
    // Waits until the service has been asked, on some other thread.
    while (answers->onlineChecks == 0)
        juce::Thread::yield();
    EXPECT_FALSE (answers->onlineOnMessageThread);
    // Runs whatever is queued, to show no answer was posted before the server gave one.
    zr::tz::testing::dispatchPendingMessages();
    EXPECT_FALSE (findNamed (panel, "button update")->isVisible()) << "an answer showed before the server gave it";

    // A second click while the first check is still running must not start another check.
    panel.checkForUpdates();
    answers->onlineGate.signal();
    ASSERT_TRUE (waitForUpdateCheck (panel));
    EXPECT_EQ (answers->onlineChecks.load(), 1) << "a second click while the check ran started another";
    EXPECT_TRUE (findNamed (panel, "button update")->isVisible());
    EXPECT_TRUE (findNamed (panel, "UpdateOverlay")->isVisible());
}

TEST (MainComponentUpdates, ClosingDuringAManualCheckCancelsItInsteadOfWaitingForIt)
{
    varnoth::v1::VarnothProcessor processor;
    auto answers = std::make_shared<UpdateAnswers>();
    // Holds the answer, so the panel is destroyed while the manual check is still asking.
    answers->onlineGate.reset();
    HangGuard guard (*answers);
    {
        TestPanel panel (processor, answers);
        panel.checkForUpdates();
        while (answers->onlineChecks == 0)
            juce::Thread::yield();
    }
    EXPECT_TRUE (answers->onlineCancelled);
    EXPECT_FALSE (guard.hasReleased()) << "closing waited for the manual check";
    // Runs any messages still queued before the processor and answers are destroyed.
    zr::tz::testing::dispatchPendingMessages();
}
} // namespace
