#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz
{
/** The processor's value-tree state, whose periodic flush of parameter values into the
    tree runs under the plug-in's state lock like every other change of the tree.

    JUCE's own flush timer guards itself only with the value-tree state's private lock,
    which no other code can share, while the flush writes the tree and the undo manager.
    This flush runs on the message thread ten times a second: under the state lock it
    looks for a parameter whose value differs from its "PARAM" child and, when one does,
    lets the value-tree state write them all (copyState, the one public flush). */
class LockedValueTreeState : public juce::AudioProcessorValueTreeState
{
public:
    LockedValueTreeState (juce::AudioProcessor& processorToConnectTo, juce::UndoManager* undoManagerToUse,
                          juce::CriticalSection& stateLockToUse);

    /** Writes the parameter values that differ from their "PARAM" children into the tree,
        through the undo manager, as the periodic flush does. The caller holds the state lock. */
    void flushParameterValues();

private:
    void timerCallback() override;
    /** Whether any parameter's value differs from the "PARAM" child it is bound to. */
    bool hasUnflushedValues() const;

    juce::CriticalSection& stateLock;
};
} // namespace zr::tz
