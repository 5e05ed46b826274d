/*
 * Runs the periodic flush of parameter values under the shared state lock: timerCallback takes the
 * lock, and flushParameterValues calls copyState, which writes every value through the undo
 * manager, only when some parameter's atomic value differs from its bound child.
 */
#include "LockedValueTreeState.h"

#include "StateIds.h"

namespace zr::tz
{
LockedValueTreeState::LockedValueTreeState (juce::AudioProcessor& processorToConnectTo,
                                            juce::UndoManager* undoManagerToUse, juce::CriticalSection& stateLockToUse)
    : juce::AudioProcessorValueTreeState (processorToConnectTo, undoManagerToUse), stateLock (stateLockToUse)
{
}

void LockedValueTreeState::timerCallback()
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValues();
}

void LockedValueTreeState::flushParameterValues()
{
    if (hasUnflushedValues())
        copyState();
}

bool LockedValueTreeState::hasUnflushedValues() const
{
    for (auto* parameter : processor.getParameters())
    {
        const auto* withId = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        // Parameters this value-tree state did not create have no raw value and are skipped.
        const auto* raw = withId != nullptr ? getRawParameterValue (withId->paramID) : nullptr;
        if (raw == nullptr)
            continue;

        // A parameter is bound to the last child that carries its identifier.
        for (int index = state.getNumChildren(); --index >= 0;)
        {
            const auto child = state.getChild (index);
            if (child.getProperty (ids::id).toString() != withId->paramID)
                continue;
            const auto* stored = child.getPropertyPointer (ids::value);
            // The stored value is narrowed to float, the precision the parameter holds; a bound
            // child without a value also counts as unflushed.
            if (stored == nullptr || static_cast<float> (*stored) != raw->load())
                return true;
            break;
        }
    }
    return false;
}
} // namespace zr::tz
