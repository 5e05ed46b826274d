#include "SubharmonicEngine.h"
#include "EngineTestSupport.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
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

struct RateCase
{
    int rate;
    int latency;
};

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
    for (int rate : {32000, 50000, 0, -44100})
    {
        SubharmonicEngine engine;
        EXPECT_FALSE (engine.prepare (staticsFor (rate))) << rate;
    }
}

TEST (SubharmonicEngine, RefusesInvalidStaticFields)
{
    std::vector<SubharmonicEngine::StaticParameters> bad;
    auto add = [&] (auto change)
    {
        auto s = staticsFor (48000);
        change (s);
        bad.push_back (s);
    };
    add ([] (auto& s) { s.numChannels = 0; });
    add ([] (auto& s) { s.numChannels = 17; });
    add ([] (auto& s) { s.peakThresholdRatio = 1.5f; });
    add ([] (auto& s) { s.peakThresholdRatio = std::nanf (""); });
    add ([] (auto& s) { s.logSpectrumLimitHz = 0; });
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
    EXPECT_EQ (sample, 0.25f);
}

TEST (SubharmonicEngine, FreshMetersReadMinusInfinity)
{
    SubharmonicEngine engine;
    for (float v : engine.getMeterValues()->values)
        EXPECT_TRUE (std::isinf (v) && v < 0.0f);
    ASSERT_TRUE (engine.prepare (staticsFor (44100, 1)));
    for (float v : engine.getMeterValues()->values)
        EXPECT_TRUE (std::isinf (v) && v < 0.0f);
}

namespace
{
using Dyn = SubharmonicEngine::DynamicParameters;

/** An engine set to half gain refuses bad, and still plays at half gain afterwards. */
void expectRefusedAtHalfGain (const Dyn& bad)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 1)));
    auto d = enginetest::transparent();
    d.outputGainDb = -6.0206f;
    ASSERT_TRUE (engine.update (d));

    EXPECT_FALSE (engine.update (bad));

    // Still at half gain: the refused block changed nothing.
    auto s = enginetest::constant (1, 8 * 1024, 1.0f);
    ASSERT_TRUE (enginetest::processInBlocks (engine, s, 0, s[0].size(), {512}));
    EXPECT_NEAR (s[0].back(), 0.5f, 1e-4f);
}

struct BadUpdateCase
{
    const char* name;
    void (*change) (Dyn&);
};

void PrintTo (const BadUpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

float nan()
{
    return std::numeric_limits<float>::quiet_NaN();
}
} // namespace

class SubharmonicEngineBadUpdate : public ::testing::TestWithParam<BadUpdateCase>
{
};

TEST_P (SubharmonicEngineBadUpdate, IsRefusedAndKeepsThePreviousSetting)
{
    auto bad = enginetest::transparent();
    GetParam().change (bad);
    expectRefusedAtHalfGain (bad);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, SubharmonicEngineBadUpdate,
    ::testing::Values (BadUpdateCase {"nanOutputGain", [] (Dyn& d) { d.outputGainDb = nan(); }},
                       BadUpdateCase {"plusInfOriginalGain", [] (Dyn& d) { d.originalGainDb = INFINITY; }},
                       BadUpdateCase {"nanSubDrive", [] (Dyn& d) { d.subDrive[1] = nan(); }},
                       BadUpdateCase {"infSatDrive", [] (Dyn& d) { d.satDrive = INFINITY; }},
                       BadUpdateCase {"nanMakeup", [] (Dyn& d) { d.satMakeupGainDb = nan(); }},
                       BadUpdateCase {"zeroBandEdge", [] (Dyn& d) { d.bandEdgesHz[0] = 0.0f; }},
                       BadUpdateCase {"bandEdgeAtNyquist", [] (Dyn& d) { d.bandEdgesHz[3] = 24000.0f; }},
                       BadUpdateCase {"negativeLowpass", [] (Dyn& d) { d.satLowpassHz = -300.0f; }},
                       BadUpdateCase {"highpassAboveNyquist", [] (Dyn& d) { d.satHighpassHz = 30000.0f; }},
                       BadUpdateCase {"nanShelf", [] (Dyn& d) { d.satLowShelfHz = nan(); }},
                       BadUpdateCase {"zeroQ", [] (Dyn& d) { d.satLowpassQ = 0.0f; }},
                       BadUpdateCase {"nanSubQ", [] (Dyn& d) { d.subOutputLowpassQ[2] = nan(); }},
                       BadUpdateCase {"subEnvelopeAtNyquist", [] (Dyn& d) { d.subEnvelopeLowpassHz[0] = 24000.0f; }},
                       BadUpdateCase {"nanShaperCutoff", [] (Dyn& d) { d.shaperCutoffHz = nan(); }},
                       BadUpdateCase {"negativeCombZones", [] (Dyn& d) { d.combZones = -1; }},
                       BadUpdateCase {"infColor", [] (Dyn& d) { d.satColor = -INFINITY; }}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SubharmonicEngine, MakeupGainArgumentAtOrBelowZeroIsRefusedByUpdate)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 1)));
    for (float satDrive : {-0.6f / 0.35f, -10.0f})
    {
        SubharmonicEngine::Controls c;
        c.satDrive = satDrive;
        const auto d = SubharmonicEngine::makeDynamicParameters (c);
        EXPECT_FALSE (std::isfinite (d.satMakeupGainDb)) << satDrive;
        EXPECT_FALSE (engine.update (d)) << satDrive;
    }
}

TEST (SubharmonicEngine, MinusInfinityGainsAreAccepted)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (44100, 2)));
    SubharmonicEngine::Controls c;
    c.subGainDb = {enginetest::kOff, enginetest::kOff, enginetest::kOff};
    c.satGainDb = c.originalGainDb = c.outputGainDb = enginetest::kOff;
    EXPECT_TRUE (engine.update (SubharmonicEngine::makeDynamicParameters (c)));
}

TEST (SubharmonicEngine, MeterValuesKeepTheirLastReadingWhileWaiting)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 1)));
    ASSERT_TRUE (engine.update (enginetest::transparent()));
    auto s = enginetest::concat (enginetest::constant (1, 8 * 1024, 0.5f), enginetest::constant (1, 100000, 0.0f));
    ASSERT_TRUE (enginetest::processInBlocks (engine, s, 0, s[0].size(), {4096}));
    // The last hops before the reset measured silence (RMS), the peak still holds.
    EXPECT_EQ ((*engine.getMeterValues())[MeterValues::kDryBase], enginetest::kOff);
    EXPECT_NEAR ((*engine.getMeterValues())[MeterValues::kDryBase + 1], -6.0206f, 1e-3f);
}

TEST (SubharmonicEngine, ProcessHandsBackTheCallersFloatingPointMode)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 2)));
    auto signal = enginetest::noise (2, 5000, 3);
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

namespace
{
struct LevelField
{
    const char* name;
    float& (*field) (Dyn&);
    bool mayBeOff;
};

const LevelField levelFields[] = {
    {"subGainA", [] (Dyn& d) -> float& { return d.subGainDb[0]; }, true},
    {"subGainB", [] (Dyn& d) -> float& { return d.subGainDb[1]; }, true},
    {"subGainC", [] (Dyn& d) -> float& { return d.subGainDb[2]; }, true},
    {"satGain", [] (Dyn& d) -> float& { return d.satGainDb; }, true},
    {"originalGain", [] (Dyn& d) -> float& { return d.originalGainDb; }, true},
    {"outputGain", [] (Dyn& d) -> float& { return d.outputGainDb; }, true},
    {"satInputGain", [] (Dyn& d) -> float& { return d.satInputGainDb; }, false},
    {"satMakeupGain", [] (Dyn& d) -> float& { return d.satMakeupGainDb; }, false},
    {"satHighShelfGain", [] (Dyn& d) -> float& { return d.satHighShelfGainDb; }, false},
    {"satLowShelfGain", [] (Dyn& d) -> float& { return d.satLowShelfGainDb; }, false},
};

struct OutOfRangeLevel
{
    const char* name;
    float db;
};

const OutOfRangeLevel outOfRangeLevels[] = {
    {"justAboveTop", 12.5f},
    {"thousandDb", 1000.0f},
    {"largestFloat", std::numeric_limits<float>::max()},
    {"justBelowFloor", -100.5f},
    {"lowestFloat", std::numeric_limits<float>::lowest()},
};

using LevelCase = std::tuple<LevelField, OutOfRangeLevel>;
} // namespace

class SubharmonicEngineLevelRange : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (SubharmonicEngineLevelRange, RefusesALevelOutsideTheRangeAndKeepsThePreviousSetting)
{
    const auto& [level, value] = GetParam();
    auto bad = enginetest::transparent();
    level.field (bad) = value.db;
    expectRefusedAtHalfGain (bad);
}

INSTANTIATE_TEST_SUITE_P (
    FieldsAndValues, SubharmonicEngineLevelRange,
    ::testing::Combine (::testing::ValuesIn (levelFields), ::testing::ValuesIn (outOfRangeLevels)),
    [] (const auto& testCase)
    { return std::string (std::get<0> (testCase.param).name) + "_" + std::get<1> (testCase.param).name; });

class SubharmonicEngineLevelEnds : public ::testing::TestWithParam<LevelField>
{
};

TEST_P (SubharmonicEngineLevelEnds, AcceptsBothEndsOfTheRangeAndOffOnlyForMixGains)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (48000, 1)));
    for (float db : {-100.0f, 12.0f})
    {
        auto d = enginetest::transparent();
        GetParam().field (d) = db;
        EXPECT_TRUE (engine.update (d)) << db;
    }
    auto off = enginetest::transparent();
    GetParam().field (off) = enginetest::kOff;
    EXPECT_EQ (engine.update (off), GetParam().mayBeOff);
}

INSTANTIATE_TEST_SUITE_P (Fields, SubharmonicEngineLevelEnds, ::testing::ValuesIn (levelFields),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
