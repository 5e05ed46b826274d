/*
 * Implements the checks shared by the state fuzz targets. Observable snapshots what a host or user
 * could see of a processor, so a target can compare the state before and after a refused input.
 * The two require functions stop the run through failInvariant when an accepted input leaves a
 * parameter out of range, or when two processors disagree after saving and loading.
 */
#include "ProcessorChecks.h"

#include "FuzzEnvironment.h"

#include <cmath>

namespace fuzzchecks
{
using zr::tz::varnoth::v1::numParameters;

Observable Observable::of (VarnothProcessor& plugin)
{
    Observable o;
    plugin.getStateInformation (o.block);
    o.presetName = plugin.getPresetCurrent();
    o.modified = plugin.isModified();
    o.compareIndicator = plugin.getCompareIndicator();
    return o;
}

bool Observable::operator== (const Observable& other) const
{
    return block == other.block && presetName == other.presetName && modified == other.modified &&
           compareIndicator == other.compareIndicator;
}

void requireParametersInRange (VarnothProcessor& plugin)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& parameter = *plugin.findParameter (index);
        const float value = parameter.get();
        // isfinite rejects NaN and infinities first. The range comparisons would both be false for
        // NaN and would let it through.
        if (! std::isfinite (value) || value < parameter.range.start || value > parameter.range.end)
            failInvariant ("an accepted input left a parameter outside its range");
        const float normalised = static_cast<const juce::AudioProcessorParameter&> (parameter).getValue();
        // The negated form also fails on a NaN normalised value, because both comparisons are
        // false for NaN.
        if (! (normalised >= 0.0f && normalised <= 1.0f))
            failInvariant ("an accepted input left a parameter's normalised value outside 0..1");
    }
}

void requireSameState (VarnothProcessor& a, VarnothProcessor& b)
{
    for (int index = 0; index < numParameters; ++index)
        if (a.findParameter (index)->get() != b.findParameter (index)->get())
            failInvariant ("a parameter differs after saving and loading again");

    // Only the children are compared, not the root's own properties. Children are matched by
    // position, so a reordering counts as a difference.
    const auto stateA = a.getValueTreeState().copyState();
    const auto stateB = b.getValueTreeState().copyState();
    if (stateA.getNumChildren() != stateB.getNumChildren())
        failInvariant ("the state lost or gained children after saving and loading again");
    for (int i = 0; i < stateA.getNumChildren(); ++i)
        if (! stateA.getChild (i).isEquivalentTo (stateB.getChild (i)))
            failInvariant ("a child of the state differs after saving and loading again");
}
} // namespace fuzzchecks
