// The timer that closes undo steps: it runs while a step holds changes and at no other time.
#include <UndoManagerTransactionTimer.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

namespace
{
using zr::tz::UndoManagerTransactionTimer;
using zr::tz::testing::pumpMessages;

// Members are built in declaration order, so stateLock and undoManager already exist when timer is
// constructed from them.
class UndoStepTimer : public ::testing::Test
{
protected:
    /** An undoable change, as a parameter flush makes one. */
    void change (int value) { tree.setProperty ("value", value, &undoManager); }

    juce::CriticalSection stateLock;
    juce::UndoManager undoManager;
    juce::ValueTree tree {"PARAM"};
    UndoManagerTransactionTimer timer {undoManager, stateLock};
};

TEST_F (UndoStepTimer, RunsOnlyWhileTheCurrentStepHoldsChanges)
{
    // pumpMessages runs queued messages, letting the timer react to the undo manager's change
    // notices before each check.
    pumpMessages();
    EXPECT_FALSE (timer.isTimerRunning()) << "nothing to group: an idle plug-in wakes nobody";

    change (1);
    change (2);
    pumpMessages();
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), UndoManagerTransactionTimer::stepMs);

    // Calling timerCallback directly closes the step at once instead of waiting stepMs.
    timer.timerCallback();
    EXPECT_FALSE (timer.isTimerRunning());
    EXPECT_EQ (undoManager.getNumActionsInCurrentTransaction(), 0);

    change (3);
    pumpMessages();
    EXPECT_TRUE (timer.isTimerRunning()) << "the next change starts it again";
    timer.timerCallback();

    // Undo goes newest first: the step holding 3 goes, leaving 2, then one undo removes both
    // earlier changes.
    ASSERT_TRUE (undoManager.undo());
    EXPECT_EQ (static_cast<int> (tree["value"]), 2) << "the change after the step closed is a step of its own";
    ASSERT_TRUE (undoManager.undo());
    EXPECT_FALSE (tree.hasProperty ("value")) << "the first two changes are one step";
}

TEST_F (UndoStepTimer, UndoRedoAndClearingTheHistoryLeaveItStopped)
{
    change (1);
    pumpMessages();
    timer.timerCallback();

    const std::pair<const char*, std::function<void()>> operations[] = {
        {"undo", [this] { undoManager.undo(); }},
        {"redo", [this] { undoManager.redo(); }},
        {"clear", [this] { undoManager.clearUndoHistory(); }},
    };
    for (const auto& [name, operation] : operations)
    {
        // Each operation runs after the step was closed, and none of them may start the timer
        // again.
        operation();
        pumpMessages();
        EXPECT_FALSE (timer.isTimerRunning()) << name;
    }
}
} // namespace
