/*
 * Creates the peak and RMS holders and wraps a raw one-channel buffer as a view.
 */
#include "LevelMeterPair.h"

bool LevelMeterPair::prepare (double sampleRateHz)
{
    using namespace zr::audio::measure;
    // The && skips the RMS prepare when the peak holder refuses, so the RMS holder stays as it
    // was.
    return peak.prepare (std::make_unique<Peak<double>>(), kPeakHoldSeconds, sampleRateHz) &&
           rms.prepare (std::make_unique<RMS<double>>(), 0.0, sampleRateHz);
}

bool LevelMeterPair::process (const double* samples, std::uint64_t n) noexcept
{
    DoubleBufferView view;
    view.channels[0] = const_cast<double*> (samples);
    view.numChannels = 1;
    view.numSamples = n;
    return process (view);
}
