#pragma once

#include "MathConstants.h"
#include "RealFft.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

/** Turns a test signal into the engine's analysis frames: frame h covers samples
    h N .. h N + 4N - 1, is windowed by sin (pi (j + 0.5) / 4N) and transformed without
    scaling into 2N + 1 bins; frameRms is the RMS of the frame's newest hop. */
class FrameAnalysis
{
public:
    FrameAnalysis (std::uint32_t sampleRateHz, std::uint64_t hopSamples)
        : sampleRate (sampleRateHz), hop (hopSamples), frame (4 * hopSamples), spectrum (2 * hopSamples + 1)
    {
        const auto order = static_cast<std::uint64_t> (std::lround (std::log2 (4.0 * static_cast<double> (hop))));
        ready = fft.init (order, RealFft::Scaling::divideInverse);
    }

    /** Analyses frame h of signal (a function of the sample index). */
    bool analyse (const std::function<double (std::uint64_t)>& signal, std::uint64_t h)
    {
        const std::uint64_t length = 4 * hop;
        double sumOfSquares = 0.0;
        for (std::uint64_t j = 0; j < length; ++j)
        {
            const double x = signal (h * hop + j);
            if (j >= 3 * hop)
                sumOfSquares += x * x;
            frame[j] = x * std::sin (kPi * (static_cast<double> (j) + 0.5) / static_cast<double> (length));
        }
        frameRms = static_cast<double> (static_cast<float> (std::sqrt (sumOfSquares / static_cast<double> (hop))));
        return ready && fft.forward (frame, spectrum);
    }

    std::uint32_t sampleRate;
    std::uint64_t hop;
    std::vector<double> frame;
    std::vector<std::complex<double>> spectrum;
    double frameRms = 0.0;

private:
    RealFft fft;
    bool ready = false;
};
