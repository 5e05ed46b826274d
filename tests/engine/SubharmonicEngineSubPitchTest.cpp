#include "Biquad.h"
#include "EngineTestSupport.h"
#include "EqualLoudness.h"
#include "FrameAnalysisHelpers.h"
#include "MathConstants.h"
#include "PitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace enginetest;

namespace
{
constexpr std::size_t kHop = 1024;
constexpr std::size_t kLatency = 4 * kHop;

double sineAt (double hz, double amplitude, int rate, std::size_t n)
{
    return amplitude * std::sin (2.0 * kPi * hz * static_cast<double> (n) / rate + 0.3);
}

Signal sine (std::size_t channels, std::size_t samples, double hz, double amplitude, int rate)
{
    Signal s (channels, std::vector<float> (samples));
    for (auto& channel : s)
        for (std::size_t i = 0; i < samples; ++i)
            channel[i] = static_cast<float> (sineAt (hz, amplitude, rate, i));
    return s;
}

/** Complex amplitude at hz of output minus the delayed input over [from, from + n). */
std::complex<double> subPhasor (const Signal& input, const Signal& output, std::size_t from, std::size_t n, double hz,
                                int rate)
{
    std::complex<double> sum;
    for (std::size_t i = from; i < from + n; ++i)
    {
        const double residual = static_cast<double> (output[0][i]) - static_cast<double> (input[0][i - kLatency]);
        sum += residual * std::polar (1.0, -2.0 * kPi * hz * static_cast<double> (i) / rate);
    }
    return 2.0 * sum / static_cast<double> (n);
}

/** Only sub k on, at 0 dB, with full dynamics (no compression), no attack or body; the
    saturation path off. */
SubharmonicEngine::DynamicParameters onlySub (std::size_t k)
{
    SubharmonicEngine::Controls c;
    c.subGainDb = {kOff, kOff, kOff};
    c.subGainDb[k] = 0.0f;
    c.satGainDb = kOff;
    c.subDynamics = {1.0f, 1.0f, 1.0f};
    return SubharmonicEngine::makeDynamicParameters (c);
}

/** The partial's amplitude as the engine's analysis sees it, averaged over steady frames. */
double partialAmplitude (double hz, int rate, std::size_t band)
{
    PitchTracker tracker;
    PitchTracker::Settings settings;
    settings.sampleRate = static_cast<std::uint32_t> (rate);
    settings.frameSize = 4 * kHop;
    settings.hop = kHop;
    EXPECT_TRUE (tracker.prepare (settings));
    tracker.setBandEdges ({10.0, 36.0, 72.0, 114.0});
    FrameAnalysis frames (static_cast<std::uint32_t> (rate), kHop);
    const auto signal = [&] (std::uint64_t n) { return sineAt (hz, 0.5, rate, n); };
    std::array<BandPartial, 3> out;
    double sum = 0.0;
    constexpr int first = 4, last = 20;
    for (int h = 0; h <= last; ++h)
    {
        EXPECT_TRUE (frames.analyse (signal, static_cast<std::uint64_t> (h)));
        EXPECT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
        if (h >= first)
            sum += out[band].weightedAmplitude;
    }
    return sum / (last - first + 1);
}

/** |H| of the output low-pass of sub k at hz. */
double outputFilterGain (std::size_t k, double hz, int rate)
{
    const double cornerHz[] = {90.0, 160.0, 320.0};
    BiquadCoefficients c;
    EXPECT_TRUE (designLowPass (c, static_cast<std::uint32_t> (rate), cornerHz[k], 2.4, 0.0));
    const std::complex<double> z1 = std::polar (1.0, -2.0 * kPi * hz / rate);
    return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1));
}

struct BandCase
{
    int rate;
    double partialHz;
    std::size_t band;
};

void PrintTo (const BandCase& c, std::ostream* os)
{
    *os << c.partialHz << " Hz at " << c.rate << " Hz";
}

class SubharmonicEngineSubPitch : public ::testing::TestWithParam<BandCase>
{
};
} // namespace

TEST_P (SubharmonicEngineSubPitch, SineGivesPhaseLockedHalfFrequencySubAtTheFormulaLevel)
{
    const auto p = GetParam();
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (p.rate, 1)));
    ASSERT_TRUE (engine.update (onlySub (p.band)));
    engine.reset();

    const double subHz = 0.5 * p.partialHz;
    const Signal input = sine (1, 72 * kHop, p.partialHz, 0.5, p.rate);
    Signal output = input;
    ASSERT_TRUE (processInBlocks (engine, output, 0, output[0].size(), {480}));

    // Whole sub periods per window, so the sine's own image does not leak into the measure.
    const auto period = static_cast<std::size_t> (std::lround (p.rate / subHz));
    const std::size_t window = (8 * kHop / period) * period;
    const std::size_t start = 30 * kHop;
    std::vector<std::complex<double>> phasors;
    for (std::size_t from = start; from + window <= output[0].size(); from += window)
        phasors.push_back (subPhasor (input, output, from, window, subHz, p.rate));
    ASSERT_GE (phasors.size(), 4u);

    // Phase-locked: the same phase against an absolute clock in every window (a sub off
    // by 0.01 Hz would drift by about 0.01 rad per window, piling up window by window).
    for (const auto& z : phasors)
        EXPECT_NEAR (std::remainder (std::arg (z) - std::arg (phasors.front()), 2.0 * kPi), 0.0, 0.01);

    // The residual is the sub alone: nothing left at the partial's frequency.
    const double atPartial = std::abs (subPhasor (input, output, start, 4 * window, p.partialHz, p.rate));
    EXPECT_LT (atPartial, 0.01 * std::abs (phasors.front()));

    // Level: I = ((g - 1) x 0.7 + 1) x knee x min (frame RMS, w); with no compression,
    // body or attack the sub's target is I, and the output low-pass scales it at subHz.
    const double w = partialAmplitude (p.partialHz, p.rate, p.band);
    const double frameRms = static_cast<float> (0.5 / std::sqrt (2.0));
    const double knee = p.partialHz <= 120.0 ? 1.0 : 1.0 + (0.04 - 1.0) * (p.partialHz - 120.0) / (300.0 - 120.0);
    const double g = equalLoudnessGain (p.partialHz, w, subHz);
    const double level = ((g - 1.0) * 0.7 + 1.0) * knee * std::min (frameRms, w);
    const double expected = level * outputFilterGain (p.band, subHz, p.rate);
    // The partial's amplitude varies by about 1 % with the frame's alignment.
    for (const auto& z : phasors)
        EXPECT_NEAR (std::abs (z), expected, 0.02 * expected) << "partial amplitude " << w << ", gain " << g;
}

// Partials at 50, 100 and 200 Hz fall in bands A, B and C with the default crossovers.
INSTANTIATE_TEST_SUITE_P (Bands, SubharmonicEngineSubPitch,
                          ::testing::Values (BandCase {48000, 50.0, 0}, BandCase {48000, 100.0, 1},
                                             BandCase {48000, 200.0, 2}, BandCase {44100, 50.0, 0},
                                             BandCase {44100, 100.0, 1}, BandCase {44100, 200.0, 2}));

TEST (SubharmonicEngineSubPitchStereo, IdenticalChannelsGiveTheMonoOutput)
{
    constexpr int rate = 48000;
    SubharmonicEngine::Controls c;
    c.subGainDb = {0.0f, 0.0f, 0.0f};
    c.subDrive = {1.0f, 1.0f, 1.0f};
    c.satGainDb = 0.0f;
    const auto settings = SubharmonicEngine::makeDynamicParameters (c);

    SubharmonicEngine mono, stereo;
    ASSERT_TRUE (mono.prepare (staticsFor (rate, 1)));
    ASSERT_TRUE (stereo.prepare (staticsFor (rate, 2)));
    ASSERT_TRUE (mono.update (settings));
    ASSERT_TRUE (stereo.update (settings));

    Signal monoSignal = concat (sine (1, 20 * kHop, 60.0, 0.4, rate), noise (1, 20 * kHop, 7));
    for (std::size_t i = 0; i < monoSignal[0].size(); ++i)
        monoSignal[0][i] += static_cast<float> (sineAt (130.0, 0.2, rate, i));
    Signal stereoSignal {monoSignal[0], monoSignal[0]};
    ASSERT_TRUE (processInBlocks (mono, monoSignal, 0, monoSignal[0].size(), {300}));
    ASSERT_TRUE (processInBlocks (stereo, stereoSignal, 0, stereoSignal[0].size(), {300}));
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < monoSignal[0].size(); ++i)
            ASSERT_NEAR (stereoSignal[ch][i], monoSignal[0][i], 1e-6f) << "channel " << ch << " sample " << i;
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR ((*stereo.getMeterValues())[k], (*mono.getMeterValues())[k], 1e-3f) << "sub meter " << k;
}
