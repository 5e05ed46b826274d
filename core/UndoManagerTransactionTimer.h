#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace zr::tz
{
/** Groups parameter changes into undo steps of about one second: every second it opens a
    new transaction unless a mouse button is held, so a drag stays one step however long
    it lasts. The undo manager is shared with other threads: it is touched only under
    the state lock it is given. */
class UndoManagerTransactionTimer : public juce::Timer
{
public:
    UndoManagerTransactionTimer (juce::UndoManager& manager, juce::CriticalSection& stateLockToUse)
        : undoManager (manager), stateLock (stateLockToUse)
    {
    }
    ~UndoManagerTransactionTimer() override { stopTimer(); }

    void timerCallback() override;

private:
    juce::UndoManager& undoManager;
    juce::CriticalSection& stateLock;
};
} // namespace zr::tz
