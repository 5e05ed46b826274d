#pragma once

#include <VarnothProcessor.h>

/** The invariants the state fuzz targets hold the product's processor to. */
namespace fuzzchecks
{
using zr::tz::varnoth::v1::VarnothProcessor;

/** Everything a host or the user could tell apart: the host's state block (with the latest
    parameter values), the current preset's name, the modified flag and the compare slot. */
struct Observable
{
    juce::MemoryBlock block;
    juce::String presetName;
    bool modified = false;
    int compareIndicator = 0;

    static Observable of (VarnothProcessor& plugin);
    bool operator== (const Observable& other) const;
    bool operator!= (const Observable& other) const { return ! (*this == other); }
};

/** Every parameter's value is finite and inside its range. */
void requireParametersInRange (VarnothProcessor& plugin);

/** Both processors hold the same parameter values and the same children in their state. */
void requireSameState (VarnothProcessor& a, VarnothProcessor& b);
} // namespace fuzzchecks
