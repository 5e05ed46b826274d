#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz
{
/** Makes the parameter values of a state read from outside (a host block, a preset file)
    say what this build's parameters will hold once the state is installed.

    JUCE's value-tree state gives a parameter the "value" of every direct child of the root
    whose "id" names it, in turn, whatever the child's type, and keeps the last such child as
    the parameter's place in the tree. Left alone, that has three faults: a value outside the
    range stays in the tree, is saved back as it came and passes through a custom range
    mapping that need not cope with it; a bound child without a "value" gives the parameter
    its default but leaves the tree without the value; and a parameter that no child names
    keeps its live value while JUCE appends a child without one. In the last two cases the
    plug-in's next save would not hold what the parameter holds. */
class IncomingParameterValues
{
public:
    /** Clamps every bound value, which must already be finite, into its parameter's range;
        gives the last bound child without a value the parameter's default, and appends a
        "PARAM" child holding the live value for a parameter that no child names. */
    static void fit (juce::ValueTree& root, const juce::Array<juce::AudioProcessorParameter*>& parameters);
};
} // namespace zr::tz
