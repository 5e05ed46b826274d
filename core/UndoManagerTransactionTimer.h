#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace zr::tz
{
/** Groups parameter changes into undo steps of about one second: a second after a step
    has begun to fill, it opens a new one unless a mouse button is held, so a drag stays
    one step however long it lasts. It runs only while the current step holds changes: the
    undo manager's change message, which every new action sends, starts it, so an idle
    plug-in wakes nobody. Both callbacks run on the message thread. The undo manager is
    shared with other threads: it is touched only under the state lock it is given. */
class UndoManagerTransactionTimer : public juce::Timer, private juce::ChangeListener
{
public:
    static constexpr int stepMs = 1000;

    UndoManagerTransactionTimer (juce::UndoManager& manager, juce::CriticalSection& stateLockToUse);
    ~UndoManagerTransactionTimer() override;

    void timerCallback() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::UndoManager& undoManager;
    juce::CriticalSection& stateLock;
};
} // namespace zr::tz
