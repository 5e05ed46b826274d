#include "IncomingParameterValues.h"

#include "StateIds.h"

namespace zr::tz
{
namespace
{
/** Clamps the values of every child that names the parameter and gives the last of them,
    the one the value-tree state keeps; an invalid tree when none names it. */
juce::ValueTree clampBoundValues (juce::ValueTree& root, const juce::RangedAudioParameter& parameter)
{
    const auto low = static_cast<double> (parameter.getNormalisableRange().start);
    const auto high = static_cast<double> (parameter.getNormalisableRange().end);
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
        if (value < low || value > high)
            child.setProperty (ids::value, juce::jlimit (low, high, value), nullptr);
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

        auto bound = clampBoundValues (root, *parameter);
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
