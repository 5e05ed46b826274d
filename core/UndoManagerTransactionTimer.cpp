/*
 * Closes the undo manager's current transaction some time after it starts filling. A change
 * message arms the timer only when the open transaction holds actions, and each tick begins a new
 * transaction and stops the timer, unless a mouse button is down.
 */
#include "UndoManagerTransactionTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
UndoManagerTransactionTimer::UndoManagerTransactionTimer (juce::UndoManager& manager,
                                                          juce::CriticalSection& stateLockToUse)
    : undoManager (manager), stateLock (stateLockToUse)
{
    undoManager.addChangeListener (this);
}

UndoManagerTransactionTimer::~UndoManagerTransactionTimer()
{
    undoManager.removeChangeListener (this);
    stopTimer();
}

void UndoManagerTransactionTimer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A running timer already times the open step; restarting it here would push that step's end
    // back with every change.
    if (isTimerRunning())
        return;
    bool stepHoldsChanges = false;
    {
        const juce::ScopedLock lock (stateLock);
        stepHoldsChanges = undoManager.getNumActionsInCurrentTransaction() > 0;
    }
    if (stepHoldsChanges)
        startTimer (stepMs);
}

void UndoManagerTransactionTimer::timerCallback()
{
    const auto mods = juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers();
    // The timer stays armed, so it tries again every stepMs until the button is released.
    if (mods.isAnyMouseButtonDown())
        return;
    {
        const juce::ScopedLock lock (stateLock);
        undoManager.beginNewTransaction();
    }
    stopTimer();
}
} // namespace zr::tz
