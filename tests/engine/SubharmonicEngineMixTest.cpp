/*
 * Checks the engine's mix stage at 48 kHz: how gain, mute and bypass changes ramp, what the dry,
 * output, sub and saturation meters read, and what reset does to ramps. Most tests start from a
 * TransparentEngine, which passes the dry signal alone at unity. They feed it constant, sine or
 * noise input through processInBlocks, then compare output samples with the input delayed by four
 * hops or read meter entries in dB. Each channel's meters are read as base + 2 × channel for RMS
 * and one entry more for peak.
 */
#include "EngineTestSupport.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

using namespace enginetest;

namespace
{
constexpr int kRate = 48000;
constexpr std::size_t kHop = 1024;
// Four hops of staging delay: output sample i carries input sample i − 4096, so the first 4096
// output samples carry no input.
constexpr std::size_t kLatency = 4 * kHop;

// Linear amplitude of a dB value, 10^(dB/20), computed with float pow and then widened: −6.0206 dB
// gives about 0.5 and 12 dB about 3.98.
double gainOf (float db)
{
    return static_cast<double> (std::pow (10.0f, db * 0.05f));
}

/** A 48 kHz engine passing the dry signal alone at unity. */
struct TransparentEngine
{
    explicit TransparentEngine (int channels = 1)
    {
        EXPECT_TRUE (engine.prepare (staticsFor (kRate, channels)));
        EXPECT_TRUE (engine.update (transparent()));
        // Reset comes after update so the first hop starts at the transparent settings instead of
        // ramping from the prepared defaults of −100 dB for subs and saturation.
        engine.reset();
    }
    float meter (std::size_t index) const { return (*engine.getMeterValues())[index]; }
    SubharmonicEngine engine;
};
} // namespace

// One ramp scenario: change edits the transparent parameters at sample changeAt, before and after
// are the output levels expected for a constant 1.0 input on either side of the ramp, and
// blockSize is the length of every block processed.
struct EngineRampCase
{
    const char* name;
    std::function<void (SubharmonicEngine::DynamicParameters&)> change;
    double before;
    double after;
    std::size_t changeAt;
    std::size_t blockSize;
};

void PrintTo (const EngineRampCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubharmonicEngineRamps : public ::testing::TestWithParam<EngineRampCase>
{
};

TEST_P (SubharmonicEngineRamps, ChangeRampsOverOneHopFromFirstBoundaryAfterItsBlock)
{
    const auto& p = GetParam();
    TransparentEngine t;
    Signal s = constant (1, 12 * kHop, 1.0f);
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, p.changeAt, {p.blockSize}));
    auto d = transparent();
    p.change (d);
    ASSERT_TRUE (t.engine.update (d));
    ASSERT_TRUE (processInBlocks (t.engine, s, p.changeAt, s[0].size(), {p.blockSize}));

    // The hop grid starts at the first sample. The hop that ends at or before the change
    // was processed with the old setting; the next one ends at boundary b and comes out
    // ramping from b on.
    const std::size_t b = (p.changeAt / kHop + 1) * kHop;
    // Worked: changeAt = 5 × 1024 + 300 = 5420 gives b = 6 × 1024 = 6144, and so do 5120 and 6143.
    // The loop starts at kLatency because earlier output holds only the staging delay's zeros.
    for (std::size_t i = kLatency; i < s[0].size(); ++i)
    {
        double expected = p.before;
        // The ramp is linear across one hop: with before 1 and after 0, sample b + 512 expects
        // 0.5.
        if (i >= b + kHop)
            expected = p.after;
        else if (i >= b)
            expected = p.before + static_cast<double> (i - b) * ((p.after - p.before) / static_cast<double> (kHop));
        // The output is narrowed to float: half an ulp of values up to 4.
        ASSERT_NEAR (s[0][i], expected, 5e-7) << "sample " << i << ", ramp starts at " << b;
    }
}

// Cases put the change mid-hop, right on a boundary, one sample after and one before a boundary,
// with blocks of one sample and blocks longer than a hop. satMuteAlone expects no step because the
// transparent settings already leave the saturation path off.
INSTANTIATE_TEST_SUITE_P (
    Changes, SubharmonicEngineRamps,
    ::testing::Values (
        EngineRampCase {"outputHalf", [] (auto& d) { d.outputGainDb = -6.0206f; }, 1.0, gainOf (-6.0206f),
                        5 * kHop + 300, 512},
        EngineRampCase {"outputOffAtBoundary", [] (auto& d) { d.outputGainDb = kOff; }, 1.0, 0.0, 5 * kHop, 256},
        EngineRampCase {"originalUp", [] (auto& d) { d.originalGainDb = 12.0f; }, 1.0, gainOf (12.0f), 5 * kHop + 1,
                        100},
        EngineRampCase {"dryMute", [] (auto& d) { d.dryMute = true; }, 1.0, 0.0, 6 * kHop - 1, 1},
        EngineRampCase {"dryMuteLongBlocks", [] (auto& d) { d.dryMute = true; }, 1.0, 0.0, 5 * kHop + 7, 3 * kHop + 5},
        EngineRampCase {"satMuteAlone", [] (auto& d) { d.satMute = true; }, 1.0, 1.0, 5 * kHop, 333}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The dry meter reads after the original gain but before the mute: a constant 1.0 at −6.0206 dB
// shows −6.0206 dB on both dry entries, while the muted output reads kOff.
TEST (SubharmonicEngineMix, DryMuteKeepsDryMeterShowingTheLevelBeforeTheMute)
{
    TransparentEngine t;
    auto d = transparent();
    d.originalGainDb = -6.0206f;
    d.dryMute = true;
    ASSERT_TRUE (t.engine.update (d));
    Signal s = constant (1, 10 * kHop, 1.0f);
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {700}));
    EXPECT_NEAR (t.meter (MeterValues::kDryBase), -6.0206, 1e-3);
    EXPECT_NEAR (t.meter (MeterValues::kDryBase + 1), -6.0206, 1e-3);
    EXPECT_EQ (t.meter (MeterValues::kOutputBase), kOff) << "the mute removes the path from the output";
    EXPECT_EQ (s[0].back(), 0.0f);
}

struct EngineMeterCase
{
    const char* name;
    std::function<float (std::size_t)> signal;
    double rmsDb;
    double peakDb;
};

void PrintTo (const EngineMeterCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubharmonicEngineMeters : public ::testing::TestWithParam<EngineMeterCase>
{
};

TEST_P (SubharmonicEngineMeters, DryAndOutputMetersReadTheSignal)
{
    TransparentEngine t (2);
    Signal s = constant (2, 12 * kHop, 0.0f);
    for (std::size_t i = 0; i < s[0].size(); ++i)
        s[0][i] = s[1][i] = GetParam().signal (i);
    // Blocks of 480 do not divide a 1024-sample hop, so the levels are also checked with blocks
    // that straddle hop boundaries.
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {480}));
    for (std::size_t base : {MeterValues::kDryBase, MeterValues::kOutputBase})
        for (std::size_t c = 0; c < 2; ++c)
        {
            EXPECT_NEAR (t.meter (base + 2 * c), GetParam().rmsDb, 1e-3) << base << " channel " << c;
            EXPECT_NEAR (t.meter (base + 2 * c + 1), GetParam().peakDb, 1e-3) << base << " channel " << c;
        }
    // Subs and saturation are off. (Their peaks may still hold a trace of the first hop,
    // which ramps from the prepared defaults of -100 dB.)
    for (std::size_t i = MeterValues::kSubBase; i < MeterValues::kDryBase; i += 2)
        EXPECT_EQ (t.meter (i), kOff) << "entry " << i;
}

// 0.5 gives 20·log10(0.5) = −6.0206 dB for both RMS and peak. A full-scale sine has RMS 1/√2,
// which is −3.0103 dB, and peak 1, which is 0 dB.
INSTANTIATE_TEST_SUITE_P (Signals, SubharmonicEngineMeters,
                          ::testing::Values (EngineMeterCase {"constantHalf", [] (std::size_t) { return 0.5f; },
                                                              -6.0206, -6.0206},
                                             // 64 samples per period: every hop holds whole periods.
                                             EngineMeterCase {"fullScaleSine",
                                                              [] (std::size_t i) {
                                                                  return static_cast<float> (std::sin (
                                                                      kTwoPi * static_cast<double> (i % 64) / 64.0));
                                                              },
                                                              -3.0103, 0.0}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// Each channel is metered on its own: 0.5 gives −6.0206 dB and 0.25 gives −12.0412 dB. kOutputBase
// + 2 is channel 1's output RMS and kDryBase + 3 its dry peak.
TEST (SubharmonicEngineMix, StereoMetersFollowEachChannel)
{
    TransparentEngine t (2);
    Signal s = constant (2, 10 * kHop, 0.5f);
    std::fill (s[1].begin(), s[1].end(), 0.25f);
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {1000}));
    EXPECT_NEAR (t.meter (MeterValues::kOutputBase), -6.0206, 1e-3);
    EXPECT_NEAR (t.meter (MeterValues::kOutputBase + 2), -12.0412, 1e-3);
    EXPECT_NEAR (t.meter (MeterValues::kDryBase + 3), -12.0412, 1e-3);
}

TEST (SubharmonicEngineMix, MonoEngineNeverWritesChannelOneEntries)
{
    TransparentEngine t (1);
    Signal s = noise (1, 20 * kHop, 12);
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {512}));
    // The output meter must show the noise, so kOff in the listed entries cannot come from a
    // silent engine.
    EXPECT_GT (t.meter (MeterValues::kOutputBase), -20.0f);
    for (std::size_t i : {8u, 9u, 12u, 13u, 16u, 17u})
        EXPECT_EQ (t.meter (i), kOff) << "entry " << i;
}

TEST (SubharmonicEngineMix, PeakReadingHoldsFourSecondsFromTheHopThatSetIt)
{
    TransparentEngine t;
    // Eight hops at 0.5, then 0.1. Frame f meters the dry hop that entered three hops
    // earlier; the loud peak is set by frame 3 and, with hops of 1024 / 48000 s, holds
    // while frames 3 .. f span less than 4 s: up to frame 189.
    Signal s = constant (1, 200 * kHop, 0.1f);
    std::fill (s[0].begin(), s[0].begin() + 8 * kHop, 0.5f);
    for (std::size_t f = 0; f < 200; ++f)
    {
        ASSERT_TRUE (t.engine.process (viewOf (s, f * kHop, kHop)));
        const float peak = t.meter (MeterValues::kDryBase + 1);
        // Worked: frames 3 to f span f − 2 hops. At f = 189 that is 187 × 1024 / 48000 ≈ 3.989 s,
        // still under 4 s. At f = 190 it is 188 hops ≈ 4.011 s, so the held peak drops to the
        // current 0.1, which is −20 dB.
        if (f < 3)
            ASSERT_EQ (peak, kOff) << f;
        else if (f < 190)
            ASSERT_NEAR (peak, -6.0206, 1e-3) << f;
        else
            ASSERT_NEAR (peak, -20.0, 1e-3) << f;
    }
}

TEST (SubharmonicEngineMix, BypassGivesInputDelayedAtUnityOnceRampsHaveRun)
{
    TransparentEngine t (2);
    SubharmonicEngine::Controls c;
    c.subGainDb = {kOff, kOff, kOff};
    c.satGainDb = -6.0f;
    c.originalGainDb = 6.0f;
    c.outputGainDb = -12.0f;
    c.dryMute = true;
    ASSERT_TRUE (t.engine.update (SubharmonicEngine::makeDynamicParameters (c)));
    const Signal input = noise (2, 20 * kHop, 13);
    Signal s = input;
    // Six hops run with non-unity gains and the dry mute, so the bypass has to ramp away from
    // settings that change the signal.
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, 6 * kHop, {300}));
    c.bypass = true;
    ASSERT_TRUE (t.engine.update (SubharmonicEngine::makeDynamicParameters (c)));
    // Bypass must not change the reported latency, so the value from before the change is kept for
    // comparison.
    const auto latency = t.engine.getLatencySamples();
    ASSERT_TRUE (processInBlocks (t.engine, s, 6 * kHop, s[0].size(), {300}));
    EXPECT_EQ (t.engine.getLatencySamples(), latency);
    // The change reaches the boundary at 7 hops and has ramped by 8.
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 8 * kHop; i < s[ch].size(); ++i)
            ASSERT_EQ (s[ch][i], input[ch][i - kLatency]) << "channel " << ch << " sample " << i;
}

TEST (SubharmonicEngineMix, SaturationPathIsHeardAndItsMuteKeepsItsMeter)
{
    TransparentEngine t;
    auto d = transparent();
    d.satGainDb = 0.0f;
    d.satDrive = 4.0f;
    // With the dry path muted, the saturation harmonics of the 80 Hz sine are the only output. At
    // 0 dB saturation gain, the output meter and the saturation meter must then agree within 1e-3
    // dB.
    d.dryMute = true;
    ASSERT_TRUE (t.engine.update (d));
    Signal s = constant (1, 40 * kHop, 0.0f);
    for (std::size_t i = 0; i < s[0].size(); ++i)
        s[0][i] = static_cast<float> (0.5 * std::sin (kTwoPi * 80.0 * static_cast<double> (i) / kRate));
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, 20 * kHop, {512}));
    const float heard = t.meter (MeterValues::kOutputBase);
    EXPECT_GT (heard, -40.0f) << "the saturated harmonics reach the output";
    EXPECT_NEAR (t.meter (MeterValues::kSaturationBase), heard, 1e-3f);

    d.satMute = true;
    ASSERT_TRUE (t.engine.update (d));
    // The mute ramps at the first hop boundary after sample 20 × 1024. The zero check begins at 30
    // hops, well past that ramp.
    ASSERT_TRUE (processInBlocks (t.engine, s, 20 * kHop, s[0].size(), {512}));
    EXPECT_EQ (t.meter (MeterValues::kOutputBase), kOff);
    EXPECT_GT (t.meter (MeterValues::kSaturationBase), -40.0f) << "measured before the mute";
    for (std::size_t i = 30 * kHop; i < s[0].size(); ++i)
        ASSERT_EQ (s[0][i], 0.0f) << i;
}

TEST (SubharmonicEngineMix, ResetLetsRampsStartAtTheirTargets)
{
    TransparentEngine t;
    Signal s = constant (1, 8 * kHop, 1.0f);
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, 3 * kHop, {512}));
    auto d = transparent();
    d.outputGainDb = -6.0206f;
    ASSERT_TRUE (t.engine.update (d));
    // Reset comes after update, and the test expects the new −6.0206 dB target, not the old unity
    // gain, to be where the ramp starts.
    t.engine.reset();
    ASSERT_TRUE (processInBlocks (t.engine, s, 3 * kHop, s[0].size(), {512}));
    // After the reset the history is empty: four hops of zeros, then the input at the new
    // gain from its first sample, with no fade from the old one.
    for (std::size_t i = 3 * kHop; i < 7 * kHop; ++i)
        ASSERT_EQ (s[0][i], 0.0f) << i;
    // Three hops processed before the reset plus four hops of staging: the first input sample
    // after the reset comes out at 7 × 1024.
    for (std::size_t i = 7 * kHop; i < s[0].size(); ++i)
        ASSERT_NEAR (s[0][i], gainOf (-6.0206f), 1e-7) << i;
}
