#include "IncomingParameterValues.h"

#include "StateIds.h"

namespace zr::tz
{
namespace
{
/** The value the parameter holds, and the value-tree state writes back into the tree,
    once the parameter is set to value: clamped into the range and snapped to the range's
    interval, in the parameter's float precision. */
double landingValue (const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    const auto clamped = juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), value);
    return static_cast<double> (parameter.convertFrom0to1 (parameter.convertTo0to1 (static_cast<float> (clamped))));
}

/** Puts the values of every child that names the parameter where the parameter would put
    them and gives the last of them, the one the value-tree state keeps; an invalid tree
    when none names it. */
juce::ValueTree placeBoundValues (juce::ValueTree& root, const juce::RangedAudioParameter& parameter)
{
    juce::ValueTree last;
    for (auto child : root)
    {
        // The same conversion of the id to text that the value-tree state binds by.
        if (! child.hasProperty (ids::id) || child[ids::id].toString() != parameter.paramID)
            continue;
        last = child;
        if (! child.hasProperty (ids::value))
            continue;
        const auto value = static_cast<double> (child[ids::value]);
        const auto landing = landingValue (parameter, value);
        if (landing != value)
            child.setProperty (ids::value, landing, nullptr);
    }
    return last;
}
} // namespace

void IncomingParameterValues::fit (juce::ValueTree& root, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    if (! root.isValid())
        return;
    for (const auto* anyParameter : parameters)
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (anyParameter);
        if (parameter == nullptr)
            continue;

        auto bound = placeBoundValues (root, *parameter);
        if (! bound.isValid())
        {
            const auto liveValue = parameter->convertFrom0to1 (parameter->getValue());
            root.appendChild (juce::ValueTree (ids::param)
                                  .setProperty (ids::id, parameter->paramID, nullptr)
                                  .setProperty (ids::value, static_cast<double> (liveValue), nullptr),
                              nullptr);
        }
        else if (! bound.hasProperty (ids::value))
        {
            const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
            bound.setProperty (ids::value, static_cast<double> (defaultValue), nullptr);
        }
    }
}
} // namespace zr::tz
