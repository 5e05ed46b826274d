/*
 * Checks which DynamicParameters blocks update accepts and that a refused block leaves no trace.
 * play runs decayingBass through an engine set to playing(), offers a block at kOfferedAt, and
 * plays on to the end. expectRefusedLeavingNoTrace compares that run, sample for sample and meter
 * for meter, with a run that was never offered a block. elsewhere differs from playing in every
 * field, and each bad case changes one field of it, so any partial application would show. Further
 * suites sweep the level fields (-100..12 dB, minus infinity only for mix gains), the 0..1 fields
 * and the corners of the controls.
 */
#include "EngineTestSupport.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace enginetest;

namespace
{
using Dyn = SubharmonicEngine::DynamicParameters;

constexpr int kRate = 48000;
constexpr std::size_t kHop = 1024;
constexpr std::size_t kLength = 24 * kHop;
/** Where the block under test is offered: mid-way through a note, with history behind it. */
constexpr std::size_t kOfferedAt = 6 * kHop + 300;

/** Two decaying bass notes with a few partials, a little different on each channel, so
    the band edges, the level rules and the harmonics path all shape what is heard. */
Signal decayingBass()
{
    Signal s (2, std::vector<float> (kLength));
    for (std::size_t c = 0; c < s.size(); ++c)
        for (std::size_t i = 0; i < kLength; ++i)
        {
            // The second half starts a new note, with its own restarted time and decay.
            const bool second = i >= kLength / 2;
            const double t = static_cast<double> (second ? i - kLength / 2 : i) / kRate;
            const double f = second ? 82.0 : 55.0;
            // The envelope falls to 1/e every 0.12 s.
            const double decay = std::exp (-t / 0.12);
            double x = 0.0;
            for (int partial = 1; partial <= 3; ++partial)
                x += std::sin (2.0 * kPi * f * partial * t + 0.3 * static_cast<double> (c)) / partial;
            s[c][i] = static_cast<float> (0.4 * decay * x);
        }
    return s;
}

/** What the engine plays before the block under test: every path open. */
Dyn playing()
{
    SubharmonicEngine::Controls c;
    c.subGainDb = {0.0f, -3.0f, -6.0f};
    c.subDrive = {1.0f, 2.0f, 3.0f};
    c.subAttack = {0.25f, 0.5f, 0.0f};
    c.subDynamics = {0.5f, 0.25f, 1.0f};
    c.subBody = {0.75f, 0.25f, 0.5f};
    c.satGainDb = -6.0f;
    c.satDrive = 4.0f;
    c.satColor = 0.3f;
    c.satLowpassHz = 400.0f;
    c.originalGainDb = -3.0f;
    c.outputGainDb = -6.0f;
    return SubharmonicEngine::makeDynamicParameters (c);
}

/** An acceptable block with every field moved away from playing(). */
Dyn elsewhere()
{
    SubharmonicEngine::Controls c;
    c.bandEdgesHz = {12.0f, 40.0f, 80.0f, 130.0f};
    c.subGainDb = {-6.0f, 0.0f, 3.0f};
    c.subDrive = {2.0f, 1.0f, 5.0f};
    c.subAttack = {0.75f, 0.0f, 0.5f};
    c.subDynamics = {0.0f, 1.0f, 0.5f};
    c.subBody = {0.25f, 1.0f, 0.0f};
    c.subMute = {false, false, true};
    c.satGainDb = 0.0f;
    c.satDrive = 8.0f;
    c.satColor = 0.7f;
    c.satLowpassHz = 250.0f;
    c.originalGainDb = 0.0f;
    c.outputGainDb = -3.0f;
    auto d = SubharmonicEngine::makeDynamicParameters (c);
    // These fields are set directly rather than derived from the controls, so every engine-side
    // field moves away from playing() as well.
    d.loudnessMatchAmount = 0.4f;
    d.thresholdRootMin = {0.2f, 0.15f, 0.05f};
    d.thresholdRootMax = {0.7f, 0.9f, 0.6f};
    d.ceilingRatio = {1.2f, 1.8f, 2.2f};
    d.combZones = 3;
    d.shaperSlope = 1.5f;
    d.shaperSlopeOffset = 0.05f;
    d.satInputGainDb = 3.0f;
    d.satEnvelopeHz = 60.0f;
    d.satEnvelopeQ = 0.9f;
    d.satBlendPositive = 0.3f;
    d.satBlendNegative = 0.2f;
    d.satLowpassQ = 1.0f;
    d.satHighpassQ = 0.7f;
    d.satHighShelfQ = 0.5f;
    d.satHighShelfGainDb = -12.0f;
    d.satLowShelfQ = 0.5f;
    d.satLowShelfGainDb = 6.0f;
    d.subEnvelopeLowpassQ = {0.6f, 0.7f, 0.8f};
    d.subOutputLowpassHz = {100.0f, 180.0f, 300.0f};
    d.subOutputLowpassQ = {2.0f, 1.5f, 1.0f};
    return d;
}

struct Played
{
    Signal output;
    MeterValues meters;
    bool offeredBlockTaken = false;
};

/** Plays decayingBass() through an engine set to playing(), offering `offered` (when
    given) at kOfferedAt. */
Played play (const Dyn* offered)
{
    // A fresh engine on every call, so two calls with the same offer produce identical output. The
    // update result is recorded rather than asserted, because most offers are meant to be refused.
    Played result;
    result.output = decayingBass();
    SubharmonicEngine engine;
    EXPECT_TRUE (engine.prepare (staticsFor (kRate, 2)));
    EXPECT_TRUE (engine.update (playing()));
    EXPECT_TRUE (processInBlocks (engine, result.output, 0, kOfferedAt, {512}));
    if (offered != nullptr)
        result.offeredBlockTaken = engine.update (*offered);
    EXPECT_TRUE (processInBlocks (engine, result.output, kOfferedAt, kLength, {512}));
    result.meters = *engine.getMeterValues();
    return result;
}

/** The first sample at which any channel of a and b differs, kLength when none does. */
std::size_t firstDifference (const Signal& a, const Signal& b)
{
    // The inner bound shrinks to the earliest difference found so far, so the result is the
    // minimum over all channels. Both signals must be kLength long.
    std::size_t first = kLength;
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < first; ++i)
            if (a[c][i] != b[c][i])
                first = i;
    return first;
}

/** The engine refuses bad and then plays on, sample for sample and meter for meter, as an
    engine that was never offered it. */
void expectRefusedLeavingNoTrace (const Dyn& bad)
{
    // Static, so the reference run is computed once and reused by every refusal case.
    static const Played untouched = play (nullptr);
    const Played offered = play (&bad);
    EXPECT_FALSE (offered.offeredBlockTaken);
    EXPECT_EQ (firstDifference (offered.output, untouched.output), kLength) << "first sample that differs";
    EXPECT_EQ (offered.meters.values, untouched.meters.values);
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

TEST (SubharmonicEngineUpdate, TheOtherSettingIsAcceptedAndHeard)
{
    // The refusal tests below start from this block; were any part of it applied, it would show.
    const auto other = elsewhere();
    // If elsewhere() were refused or made no audible change, the refusal tests built on it would
    // pass without proving anything.
    const Played offered = play (&other);
    EXPECT_TRUE (offered.offeredBlockTaken);
    EXPECT_LT (firstDifference (offered.output, play (nullptr).output), kLength);
}

class SubharmonicEngineBadUpdate : public ::testing::TestWithParam<BadUpdateCase>
{
};

TEST_P (SubharmonicEngineBadUpdate, IsRefusedAndLeavesNoTrace)
{
    auto bad = elsewhere();
    GetParam().change (bad);
    expectRefusedLeavingNoTrace (bad);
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
                       BadUpdateCase {"negativeEnvelopeQ", [] (Dyn& d) { d.satEnvelopeQ = -0.5f; }},
                       BadUpdateCase {"nanSubQ", [] (Dyn& d) { d.subOutputLowpassQ[2] = nan(); }},
                       BadUpdateCase {"subEnvelopeAtNyquist", [] (Dyn& d) { d.subEnvelopeLowpassHz[0] = 24000.0f; }},
                       BadUpdateCase {"nanShaperCutoff", [] (Dyn& d) { d.shaperCutoffHz = nan(); }},
                       BadUpdateCase {"negativeCombZones", [] (Dyn& d) { d.combZones = -1; }},
                       BadUpdateCase {"infColor", [] (Dyn& d) { d.satColor = -INFINITY; }},
                       // The weighting's steepness is slope / cutoff + slope offset; it must stay above 0.
                       BadUpdateCase {"steepnessExactlyZero",
                                      [] (Dyn& d)
                                      {
                                          // Steepness = slope/cutoff + offset. With slope =
                                          // -0.0625·cutoff, slope/cutoff is exactly -0.0625
                                          // because 0.0625 is a power of two, so the steepness is
                                          // exactly 0.
                                          d.shaperSlopeOffset = 0.0625f;
                                          d.shaperSlope = -d.shaperSlopeOffset * d.shaperCutoffHz;
                                      }},
                       BadUpdateCase {"negativeSlope", [] (Dyn& d) { d.shaperSlope = -200.0f; }},
                       BadUpdateCase {"negativeSlopeOffset", [] (Dyn& d) { d.shaperSlopeOffset = -1.0f; }},
                       // Body minus attack: the controls never leave -1..1.
                       BadUpdateCase {"bodyBalanceJustAboveOne",
                                      [] (Dyn& d) { d.subBodyBalance[0] = std::nextafter (1.0f, 2.0f); }},
                       BadUpdateCase {"bodyBalanceTwo", [] (Dyn& d) { d.subBodyBalance[1] = 2.0f; }},
                       BadUpdateCase {"bodyBalanceLargestFloat",
                                      [] (Dyn& d) { d.subBodyBalance[2] = std::numeric_limits<float>::max(); }},
                       BadUpdateCase {"bodyBalanceJustBelowMinusOne",
                                      [] (Dyn& d) { d.subBodyBalance[2] = std::nextafter (-1.0f, -2.0f); }},
                       BadUpdateCase {"bodyBalanceMinusTen", [] (Dyn& d) { d.subBodyBalance[0] = -10.0f; }},
                       BadUpdateCase {"nanBodyBalance", [] (Dyn& d) { d.subBodyBalance[1] = nan(); }}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SubharmonicEngineUpdate, MakeupGainArgumentAtOrBelowZeroIsRefused)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (kRate, 1)));
    // Both drives put the make-up gain's argument at or below zero. makeDynamicParameters then
    // gives a non-finite make-up gain, which update must refuse.
    for (float satDrive : {-0.6f / 0.35f, -10.0f})
    {
        SubharmonicEngine::Controls c;
        c.satDrive = satDrive;
        const auto d = SubharmonicEngine::makeDynamicParameters (c);
        EXPECT_FALSE (std::isfinite (d.satMakeupGainDb)) << satDrive;
        EXPECT_FALSE (engine.update (d)) << satDrive;
    }
}

TEST (SubharmonicEngineUpdate, MinusInfinityGainsAreAccepted)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (44100, 2)));
    SubharmonicEngine::Controls c;
    // Minus infinity (kOff) on every mix gain at once is accepted.
    c.subGainDb = {kOff, kOff, kOff};
    c.satGainDb = c.originalGainDb = c.outputGainDb = kOff;
    EXPECT_TRUE (engine.update (SubharmonicEngine::makeDynamicParameters (c)));
}

namespace
{
struct ControlsCase
{
    const char* name;
    SubharmonicEngine::Controls controls;
};

void PrintTo (const ControlsCase& c, std::ostream* os)
{
    *os << c.name;
}

/** Every control at the low end of its range; body at its top and attack at its bottom,
    so each sub's body balance is 1. */
SubharmonicEngine::Controls lowestControls()
{
    SubharmonicEngine::Controls c;
    // 8..110 Hz are the lowest edges the controls send. A gain of -99.9 dB stays just inside the
    // -100 dB floor.
    c.bandEdgesHz = {8.0f, 32.0f, 62.0f, 110.0f};
    c.subGainDb = {-99.9f, -99.9f, -99.9f};
    c.subBody = {1.0f, 1.0f, 1.0f};
    c.satGainDb = c.originalGainDb = c.outputGainDb = -99.9f;
    c.satDrive = 1.0f;
    c.satLowpassHz = 100.0f;
    return c;
}

/** Every control at the high end of its range; body at its bottom and attack at its top,
    so each sub's body balance is -1. */
SubharmonicEngine::Controls highestControls()
{
    SubharmonicEngine::Controls c;
    // The highest band edges, gains at the 12 dB top, and drives at their maxima.
    c.bandEdgesHz = {30.0f, 56.0f, 104.0f, 196.0f};
    c.subGainDb = {12.0f, 12.0f, 12.0f};
    c.subDrive = {3.0f, 5.0f, 10.0f};
    c.subAttack = {1.0f, 1.0f, 1.0f};
    c.subDynamics = {1.0f, 1.0f, 1.0f};
    c.satGainDb = c.originalGainDb = c.outputGainDb = 12.0f;
    c.satDrive = 18.0f;
    c.satColor = 1.0f;
    c.satLowpassHz = 1000.0f;
    return c;
}

SubharmonicEngine::Controls bypassed (SubharmonicEngine::Controls c)
{
    c.bypass = true;
    return c;
}
} // namespace

class SubharmonicEngineControlsRange : public ::testing::TestWithParam<ControlsCase>
{
};

TEST_P (SubharmonicEngineControlsRange, EverySettingTheControlsCanSendIsAccepted)
{
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (44100, 2)));
    EXPECT_TRUE (engine.update (SubharmonicEngine::makeDynamicParameters (GetParam().controls)));
}

INSTANTIATE_TEST_SUITE_P (Corners, SubharmonicEngineControlsRange,
                          ::testing::Values (ControlsCase {"lowest", lowestControls()},
                                             ControlsCase {"highest", highestControls()},
                                             ControlsCase {"lowestBypassed", bypassed (lowestControls())},
                                             ControlsCase {"highestBypassed", bypassed (highestControls())}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SubharmonicEngineUpdate, BodyBalanceCoversMinusOneToOne)
{
    // Body balance is body minus attack: 1 - 0 = 1 at the lowest corner and 0 - 1 = -1 at the
    // highest.
    EXPECT_EQ (SubharmonicEngine::makeDynamicParameters (lowestControls()).subBodyBalance,
               (std::array<float, 3> {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ (SubharmonicEngine::makeDynamicParameters (highestControls()).subBodyBalance,
               (std::array<float, 3> {-1.0f, -1.0f, -1.0f}));
}

namespace
{
// field returns a reference, so one table serves every test that writes a level. mayBeOff marks
// the mix gains, which also accept kOff.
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

// The accepted range is -100..12 dB. The entries step just past each end and out to the extremes
// of float.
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

TEST_P (SubharmonicEngineLevelRange, RefusesALevelOutsideTheRangeAndLeavesNoTrace)
{
    // Ten fields times five values gives fifty cases. Each writes one bad level into elsewhere().
    const auto& [level, value] = GetParam();
    auto bad = elsewhere();
    level.field (bad) = value.db;
    expectRefusedLeavingNoTrace (bad);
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
    ASSERT_TRUE (engine.prepare (staticsFor (kRate, 1)));
    // Both ends of the range, -100 and 12 dB, are accepted on a transparent base. The same engine
    // takes every update.
    for (float db : {-100.0f, 12.0f})
    {
        auto d = transparent();
        GetParam().field (d) = db;
        EXPECT_TRUE (engine.update (d)) << db;
    }
    auto off = transparent();
    GetParam().field (off) = kOff;
    // kOff is accepted exactly for the mix gains. The saturator's internal gains refuse it.
    EXPECT_EQ (engine.update (off), GetParam().mayBeOff);
}

INSTANTIATE_TEST_SUITE_P (Fields, SubharmonicEngineLevelEnds, ::testing::ValuesIn (levelFields),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
struct UnitField
{
    const char* name;
    float& (*field) (Dyn&);
};

/** Fields whose rules hold for 0..1 only: the controls send 0..1 for compression
    (1 - dynamics) and attack, and the fixed blends, loudness share and threshold roots lie
    there too. */
const UnitField unitFields[] = {
    {"compressionA", [] (Dyn& d) -> float& { return d.subCompression[0]; }},
    {"compressionB", [] (Dyn& d) -> float& { return d.subCompression[1]; }},
    {"compressionC", [] (Dyn& d) -> float& { return d.subCompression[2]; }},
    {"attackA", [] (Dyn& d) -> float& { return d.subAttack[0]; }},
    {"attackB", [] (Dyn& d) -> float& { return d.subAttack[1]; }},
    {"attackC", [] (Dyn& d) -> float& { return d.subAttack[2]; }},
    {"satBlendPositive", [] (Dyn& d) -> float& { return d.satBlendPositive; }},
    {"satBlendNegative", [] (Dyn& d) -> float& { return d.satBlendNegative; }},
    {"loudnessMatchAmount", [] (Dyn& d) -> float& { return d.loudnessMatchAmount; }},
    {"thresholdRootMinA", [] (Dyn& d) -> float& { return d.thresholdRootMin[0]; }},
    {"thresholdRootMinB", [] (Dyn& d) -> float& { return d.thresholdRootMin[1]; }},
    {"thresholdRootMinC", [] (Dyn& d) -> float& { return d.thresholdRootMin[2]; }},
    {"thresholdRootMaxA", [] (Dyn& d) -> float& { return d.thresholdRootMax[0]; }},
    {"thresholdRootMaxB", [] (Dyn& d) -> float& { return d.thresholdRootMax[1]; }},
    {"thresholdRootMaxC", [] (Dyn& d) -> float& { return d.thresholdRootMax[2]; }},
};

void PrintTo (const UnitField& f, std::ostream* os)
{
    *os << f.name;
}

struct OutOfRangeValue
{
    const char* name;
    float value;
};

void PrintTo (const OutOfRangeValue& v, std::ostream* os)
{
    *os << v.name;
}

// nextafter gives the nearest float just past each bound. Together with the float extremes and
// NaN, these cover both sides and the unordered case.
const OutOfRangeValue outOfRangeValues[] = {
    {"justAboveOne", std::nextafter (1.0f, 2.0f)},    {"largestFloat", std::numeric_limits<float>::max()},
    {"justBelowZero", std::nextafter (0.0f, -1.0f)},  {"lowestFloat", std::numeric_limits<float>::lowest()},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
};

using UnitCase = std::tuple<UnitField, OutOfRangeValue>;
} // namespace

class SubharmonicEngineUnitRange : public ::testing::TestWithParam<UnitCase>
{
};

TEST_P (SubharmonicEngineUnitRange, RefusesAValueOutsideZeroToOneAndLeavesNoTrace)
{
    const auto& [field, value] = GetParam();
    auto bad = elsewhere();
    field.field (bad) = value.value;
    expectRefusedLeavingNoTrace (bad);
}

INSTANTIATE_TEST_SUITE_P (FieldsAndValues, SubharmonicEngineUnitRange,
                          ::testing::Combine (::testing::ValuesIn (unitFields), ::testing::ValuesIn (outOfRangeValues)),
                          [] (const auto& testCase) {
                              return std::string (std::get<0> (testCase.param).name) + "_" +
                                     std::get<1> (testCase.param).name;
                          });

class SubharmonicEngineUnitEnds : public ::testing::TestWithParam<UnitField>
{
};

TEST_P (SubharmonicEngineUnitEnds, AcceptsZeroAndOneAndStaysFiniteAtFullLevel)
{
    // Every gain at the top of its range (12 dB), the saturator's make-up gain included,
    // and a ceiling ratio of 1, where the dynamics curve gives its whole ceiling at once:
    // where a value far past its range ran off to infinity within a few hops.
    for (float value : {0.0f, 1.0f})
    {
        auto d = SubharmonicEngine::makeDynamicParameters (highestControls());
        // Set directly, so the make-up gain sits at the 12 dB top whatever the controls would
        // derive.
        d.satMakeupGainDb = 12.0f;
        d.ceilingRatio = {1.0f, 1.0f, 1.0f};
        // Only the field under test is changed, to 0 or 1. A fresh engine per value keeps one
        // run's state out of the other.
        GetParam().field (d) = value;
        SubharmonicEngine engine;
        ASSERT_TRUE (engine.prepare (staticsFor (kRate, 2)));
        EXPECT_TRUE (engine.update (d)) << value;
        auto output = decayingBass();
        ASSERT_TRUE (processInBlocks (engine, output, 0, kLength, {512}));
        for (const auto& channel : output)
            for (float x : channel)
                ASSERT_TRUE (std::isfinite (x)) << value;
    }
}

INSTANTIATE_TEST_SUITE_P (Fields, SubharmonicEngineUnitEnds, ::testing::ValuesIn (unitFields),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
