#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz
{
/** Makes the parameter values of a state read from outside (a host block, a preset file)
    say what this build's parameters will hold once the state is installed.

    JUCE's value-tree state gives a parameter the "value" of every direct child of the root
    whose "id" names it, in turn, whatever the child's type, and keeps the last such child as
    the parameter's place in the tree. Left alone, that has four faults: a value outside the
    range stays in the tree, is saved back as it came and passes through a custom range
    mapping that need not cope with it; a value between the range's steps (a gain off its
    0.1 dB grid) is snapped by the parameter but, when the parameter already held the
    snapped value, stays unsnapped in the tree, so the same state read again from a file
    compares unequal to it; a bound child without a "value" gives the parameter its default
    but leaves the tree without the value; and a parameter that no child names keeps its
    live value while JUCE appends a child without one. In the last two cases the plug-in's
    next save would not hold what the parameter holds. */
class IncomingParameterValues
{
public:
    /** Puts every bound value, which must already be finite, where its parameter would put
        it (clamped into the range, snapped to its interval, in float precision); gives the
        last bound child without a value the parameter's default, and appends a "PARAM"
        child holding the live value for a parameter that no child names. */
    static void fit (juce::ValueTree& root, const juce::Array<juce::AudioProcessorParameter*>& parameters);
};
} // namespace zr::tz
