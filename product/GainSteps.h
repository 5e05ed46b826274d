#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace zr::tz::varnoth::v1
{
/** The nine decibel steps of the gain parameters, shared by every processor of the loaded
    library: built on first use, never changed afterwards, so the range conversions may
    read it from any thread. */
const std::vector<float>& gainStepsDb();

/** Normalised 0..1 to dB: eight equal steps, each mapped linearly between neighbouring
    entries of the list, so -100, -48, -24, -12, -6, -3, 0, +6, +12 dB sit at 0, 1/8 ... 1. */
float gainNormalisedToDb (const std::vector<float>& steps, float normalised);

/** dB to normalised, the inverse of gainNormalisedToDb; NaN and values at or below the
    first step give 0, values at or above the last give 1. */
float gainDbToNormalised (const std::vector<float>& steps, float db);

/** A range from the first to the last step with the two conversions above and an interval
    of 0.1 dB, so the framework snaps values to multiples of 0.1 dB counted from -100. */
juce::NormalisableRange<float> makeSteppedRange();
} // namespace zr::tz::varnoth::v1
