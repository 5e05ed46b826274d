/*
 * Sizes the transform and its buffers for a power-of-two length and works out how many low bins
 * the frequency limit covers.
 */
#include "LogSpectrumFft.h"

#include <cmath>

bool LogSpectrumFft::init (std::uint32_t newSampleRate, std::uint64_t length, double limitHz)
{
    // This is cleared first, so any refusal below leaves logBins at 0.
    logBins = 0;
    if (length <= 1 || (length & (length - 1)) != 0)
        return false;

    std::uint64_t order = 0;
    while ((std::uint64_t {1} << order) < length)
        ++order;

    if (! fft.init (order, RealFft::Scaling::divideForward))
        return false;

    logSpectrum.assign (static_cast<std::size_t> (length), 0.0);
    transform.assign (static_cast<std::size_t> (length / 2 + 1), {});
    sampleRate = newSampleRate;
    binHz = static_cast<double> (sampleRate) / static_cast<double> (length);

    if (! (limitHz > 0.0 && limitHz < static_cast<double> (sampleRate >> 1)))
        return false;

    // For example, at 48000 Hz with a length of 4096, binHz is about 11.72 and a limit of 1800 Hz
    // rounds to 154 bins.
    const double bins = std::round (limitHz / binHz);
    if (! (bins < static_cast<double> (length / 2)))
        return false;
    logBins = static_cast<std::uint32_t> (bins);
    return true;
}
