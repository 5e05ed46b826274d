#pragma once

#include "RealFft.h"

#include <complex>
#include <cstdint>
#include <vector>

/** The pitch tracker's second transform together with the buffers it works on: the
    forward real transform, scaled by 1/L, of a mirrored log-magnitude spectrum of L
    doubles into L/2 + 1 complex values. logBins = round (limitHz / binHz) is the number
    of low bins the caller fills (167 at the 44.1 kHz family and 154 at the 48 kHz family
    with L = 4 hops and a limit of 1800 Hz). Everything is allocated by init. */
class LogSpectrumFft
{
public:
    LogSpectrumFft() = default;
    LogSpectrumFft (const LogSpectrumFft&) = delete;
    LogSpectrumFft& operator= (const LogSpectrumFft&) = delete;

    /** False for a length that is not a power of two above 1, a limit outside
        (0, sampleRate / 2) or a logBins that is not below L/2. */
    [[nodiscard]] bool init (std::uint32_t sampleRate, std::uint64_t length, double limitHz);

    /** logSpectrum -> transform, scaled by 1/L. False when init has not succeeded or a
        buffer was resized. Allocates nothing. */
    [[nodiscard]] bool forward() noexcept { return fft.forward (logSpectrum, transform); }

    /** The input frame: L doubles the caller fills before forward. */
    std::vector<double>& getLogSpectrum() noexcept { return logSpectrum; }
    const std::vector<double>& getLogSpectrum() const noexcept { return logSpectrum; }

    /** The output of the last forward: L/2 + 1 complex values. */
    const std::vector<std::complex<double>>& getTransform() const noexcept { return transform; }

    std::uint64_t getOrder() const noexcept { return fft.getOrder(); }
    std::size_t getLength() const noexcept { return logSpectrum.size(); }
    std::uint32_t getSampleRate() const noexcept { return sampleRate; }
    std::uint32_t getLogBins() const noexcept { return logBins; }
    double getBinHz() const noexcept { return binHz; }

private:
    std::vector<double> logSpectrum;
    std::vector<std::complex<double>> transform;
    RealFft fft;
    std::uint32_t sampleRate = 0;
    std::uint32_t logBins = 0;
    double binHz = 0.0;
};
