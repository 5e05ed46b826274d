#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** A number in its shortest plain form: 32 reads "32", 0.5 reads "0.5", -100 reads "-100". */
inline juce::String shortestNumberText (double value)
{
    return juce::String::formatted ("%g", value);
}
} // namespace zr::tz
