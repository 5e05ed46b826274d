#pragma once

#include "FactoryPresetTable.h"

namespace zr::tz::varnoth::v1
{
/** Turns a factory preset of the table into a preset file through the plug-in's own
    preset save, so that the file holds the state exactly as the plug-in stores it: a
    fresh plug-in takes the preset's parameter values and band flags (the mute parameters
    follow the flags, as the panel sets them) and saves its state. */
class FactoryPresetWriter
{
public:
    /** How far a stored value may lie from the table's after the round trip through the
        parameter's normalised range in single precision (well under a display step). */
    static constexpr float valueTolerance = 1.0e-3f;

    /** The preset's file below folder: its path with the preset extension. */
    static juce::File fileFor (const FactoryPreset& preset, const juce::File& folder);

    /** Writes the preset's file below folder, creating its folders and replacing an earlier
        file. Fails, naming the preset, when a value would not be stored as given (a gain
        between the 0.1 dB steps) or when the file cannot be written. */
    static juce::Result write (const FactoryPreset& preset, const juce::File& folder);
};
} // namespace zr::tz::varnoth::v1
