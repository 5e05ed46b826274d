#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace zr::tz
{
/** Groups parameter changes into undo steps of about one second: every second it opens a
    new transaction unless a mouse button is held, so a drag stays one step however long
    it lasts. */
class UndoManagerTransactionTimer : public juce::Timer
{
public:
    explicit UndoManagerTransactionTimer (juce::UndoManager& manager) : undoManager (manager) {}
    ~UndoManagerTransactionTimer() override { stopTimer(); }

    void timerCallback() override;

private:
    juce::UndoManager& undoManager;
};
} // namespace zr::tz
