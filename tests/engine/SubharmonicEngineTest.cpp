/*
 * Checks the engine's lifecycle rules. The latency depends on the sample rate, and bad static
 * fields are refused. update and process are refused before prepare. Meters start at minus
 * infinity and keep their last reading, and process restores the caller's floating-point mode.
 * staticsFor sets only the rate and channel count, leaving every other static field at its
 * default.
 */
#include "SubharmonicEngine.h"
#include "EngineTestSupport.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace
{
SubharmonicEngine::StaticParameters staticsFor (int rate, int channels = 2)
{
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = rate;
    s.numChannels = channels;
    return s;
}
} // namespace

// One supported rate and the latency prepare must report for it.
struct RateCase
{
    int rate;
    int latency;
};

// Makes gtest name each parameterised case by its rate.
void PrintTo (const RateCase& c, std::ostream* os)
{
    *os << c.rate << " Hz";
}

class SubharmonicEngineRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (SubharmonicEngineRates, PreparesAtSupportedRatesWithFourHopsOfLatency)
{
    SubharmonicEngine engine;
    // An engine that has not been prepared reports zero latency.
    EXPECT_EQ (engine.getLatencySamples(), 0);
    ASSERT_TRUE (engine.prepare (staticsFor (GetParam().rate)));
    EXPECT_EQ (engine.getLatencySamples(), GetParam().latency);
}

INSTANTIATE_TEST_SUITE_P (AllRates, SubharmonicEngineRates,
                          ::testing::Values (RateCase {44100, 4096}, RateCase {48000, 4096}, RateCase {88200, 8192},
                                             RateCase {96000, 8192}, RateCase {176400, 16384}, RateCase {192000, 16384},
                                             RateCase {352800, 32768}, RateCase {384000, 32768}));

TEST (SubharmonicEngine, RefusesUnsupportedSampleRate)
{
    // Covers a rate outside the list, a rate between supported ones, zero and a negative rate.
    for (int rate : {32000, 50000, 0, -44100})
    {
        SubharmonicEngine engine;
        EXPECT_FALSE (engine.prepare (staticsFor (rate))) << rate;
    }
}

TEST (SubharmonicEngine, RefusesInvalidStaticFields)
{
    std::vector<SubharmonicEngine::StaticParameters> bad;
    // Each case starts from valid statics at 48 kHz and breaks exactly one field, so a refusal can
    // only come from that field.
    auto add = [&] (auto change)
    {
        auto s = staticsFor (48000);
        change (s);
        bad.push_back (s);
    };
    add ([] (auto& s) { s.numChannels = 0; });
    // Zero and 17 channels are refused.
    add ([] (auto& s) { s.numChannels = 17; });
    add ([] (auto& s) { s.peakThresholdRatio = 1.5f; });
    add ([] (auto& s) { s.peakThresholdRatio = std::nanf (""); });
    add ([] (auto& s) { s.logSpectrumLimitHz = 0; });
    // 24000 Hz is Nyquist at 48 kHz, so both frequency limits are refused at zero and at or above
    // Nyquist.
    add ([] (auto& s) { s.logSpectrumLimitHz = 24000; });
    add ([] (auto& s) { s.peakSearchLimitHz = 0; });
    add ([] (auto& s) { s.peakSearchLimitHz = 30000; });
    add ([] (auto& s) { s.levelKneeHighHz = INFINITY; });
    for (std::size_t i = 0; i < bad.size(); ++i)
    {
        SubharmonicEngine engine;
        EXPECT_FALSE (engine.prepare (bad[i])) << "case " << i;
    }
}

TEST (SubharmonicEngine, RefusesUpdateAndProcessBeforePrepare)
{
    SubharmonicEngine engine;
    float sample = 0.25f;
    AudioBufferView view;
    view.channels[0] = &sample;
    view.numChannels = 1;
    view.numSamples = 1;
    EXPECT_FALSE (engine.update (SubharmonicEngine::DynamicParameters {}));
    EXPECT_FALSE (engine.process (view));
    // The refused process call must leave the buffer untouched.
    EXPECT_EQ (sample, 0.25f);
}

TEST (SubharmonicEngine, FreshMetersReadMinusInfinity)
{
    SubharmonicEngine engine;
    // All meters read minus infinity before prepare and again right after it.
    for (float v : engine.getMeterValues()->values)
        EXPECT_TRUE (std::isinf (v) && v < 0.0f);
    ASSERT_TRUE (engine.prepare (staticsFor (44100, 1)));
    for (float v : engine.getMeterValues()->values)
        EXPECT_TRUE (std::isinf (v) && v < 0.0f);
}

TEST (SubharmonicEngine, MeterValuesKeepTheirLastReadingWhileWaiting)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 1)));
    ASSERT_TRUE (engine.update (enginetest::transparent()));
    // Eight hops of constant 0.5 followed by 100000 zeros, in 4096-sample blocks.
    auto s = enginetest::concat (enginetest::constant (1, 8 * 1024, 0.5f), enginetest::constant (1, 100000, 0.0f));
    ASSERT_TRUE (enginetest::processInBlocks (engine, s, 0, s[0].size(), {4096}));
    // The last hops before the reset measured silence (RMS), the peak still holds.
    EXPECT_EQ ((*engine.getMeterValues())[MeterValues::kDryBase], enginetest::kOff);
    // The held peak of 0.5 is 20·log10(0.5) = -6.0206 dB.
    EXPECT_NEAR ((*engine.getMeterValues())[MeterValues::kDryBase + 1], -6.0206f, 1e-3f);
}

TEST (SubharmonicEngine, ProcessHandsBackTheCallersFloatingPointMode)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 2)));
    auto signal = enginetest::noise (2, 5000, 3);
    // The mode is read before process so both the accepted and the refused calls can be compared
    // against it.
    const auto before = ScopedFlushToZero::read();
    AudioBufferView view;
    view.numChannels = 2;
    view.numSamples = signal[0].size();
    view.channels[0] = signal[0].data();
    view.channels[1] = signal[1].data();
    EXPECT_TRUE (engine.process (view));
    EXPECT_EQ (ScopedFlushToZero::read(), before);
    view.numChannels = 1; // refused: the mode comes back on that path too
    EXPECT_FALSE (engine.process (view));
    EXPECT_EQ (ScopedFlushToZero::read(), before);
}
