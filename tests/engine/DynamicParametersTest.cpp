/*
 * Tests makeDynamicParameters, which turns user Controls into the engine's DynamicParameters. The
 * tests cover the envelope defaults, the filter frequencies derived from the top band edge, the
 * saturation make-up gain derived from the drives, and bypass. Each test starts from
 * defaultControls and changes only the fields it is about.
 */
#include "SubharmonicEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
// A gain of minus infinity dB is how a sub or the saturation is switched off.
constexpr float kOff = -std::numeric_limits<float>::infinity();

/** The processor's default parameters in engine units. */
SubharmonicEngine::Controls defaultControls()
{
    SubharmonicEngine::Controls c;
    c.bandEdgesHz = {10.0f, 36.0f, 72.0f, 114.0f};
    c.subGainDb = {kOff, kOff, kOff};
    c.subDynamics = {1.0f, 1.0f, 1.0f};
    c.satGainDb = kOff;
    c.satDrive = 1.0f;
    c.satLowpassHz = 300.0f;
    return c;
}
} // namespace

TEST (DynamicParameters, DefaultsGiveTheWorkedNumbers)
{
    const auto d = SubharmonicEngine::makeDynamicParameters (defaultControls());
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ (d.subCompression[k], 0.0f);
        EXPECT_FLOAT_EQ (d.subBodyBalance[k], 0.0f);
        EXPECT_FLOAT_EQ (d.subEnvelopeLowpassHz[k], 10.0f);
    }
    // The cases fit these rules: high-pass = crossover - 20, shelves = 3 x crossover, and shaper
    // cutoff = 52.5 + crossover / 2. With a crossover of 114 Hz that gives 94, 342 and 109.5 Hz.
    EXPECT_FLOAT_EQ (d.shaperCutoffHz, 109.5f);
    EXPECT_FLOAT_EQ (d.satHighpassHz, 94.0f);
    EXPECT_FLOAT_EQ (d.satHighShelfHz, 342.0f);
    EXPECT_FLOAT_EQ (d.satLowShelfHz, 342.0f);
    // No drive term reaches 1, so x = 0.6 + 0.35 x 1.
    EXPECT_NEAR (d.satMakeupGainDb, -20.0 * std::log10 (0.95), 1e-5);
    // -20 log10 (0.95) is about 0.4455 dB.
    EXPECT_NEAR (d.satMakeupGainDb, 0.4455, 1e-4);
}

struct CrossoverCase
{
    float crossoverC, highpassHz, shelfHz, shaperCutoffHz;
};

void PrintTo (const CrossoverCase& c, std::ostream* os)
{
    *os << "crossover C " << c.crossoverC << " Hz";
}

class DynamicParametersCrossover : public ::testing::TestWithParam<CrossoverCase>
{
};

TEST_P (DynamicParametersCrossover, DerivesFiltersFromCrossoverC)
{
    auto c = defaultControls();
    c.bandEdgesHz[3] = GetParam().crossoverC;
    const auto d = SubharmonicEngine::makeDynamicParameters (c);
    EXPECT_FLOAT_EQ (d.satHighpassHz, GetParam().highpassHz);
    EXPECT_FLOAT_EQ (d.satHighShelfHz, GetParam().shelfHz);
    EXPECT_FLOAT_EQ (d.satLowShelfHz, GetParam().shelfHz);
    EXPECT_FLOAT_EQ (d.shaperCutoffHz, GetParam().shaperCutoffHz);
}

// The two range ends check the same rules: 110 Hz gives 90, 330 and 107.5 Hz, and 196 Hz gives
// 176, 588 and 150.5 Hz.
INSTANTIATE_TEST_SUITE_P (RangeEnds, DynamicParametersCrossover,
                          ::testing::Values (CrossoverCase {110.0f, 90.0f, 330.0f, 107.5f},
                                             CrossoverCase {196.0f, 176.0f, 588.0f, 150.5f}));

TEST (DynamicParameters, MakeupGainWithAllDrivesZeroDependsOnSatDriveOnly)
{
    for (float satDrive : {1.0f, 5.0f, 18.0f})
    {
        auto c = defaultControls();
        c.subGainDb = {12.0f, 0.0f, -6.0f};
        c.satDrive = satDrive;
        const auto d = SubharmonicEngine::makeDynamicParameters (c);
        // Sub gains here are finite but the drives are left at their defaults, so only satDrive
        // moves the gain. For example, satDrive 5 gives 0.6 + 1.75 = 2.35, about -7.42 dB.
        EXPECT_NEAR (d.satMakeupGainDb, -20.0 * std::log10 (0.6 + 0.35 * satDrive), 1e-5) << satDrive;
    }
}

TEST (DynamicParameters, DriveSumAboveOneRaisesMakeupAndOffSubsAddNothing)
{
    auto c = defaultControls();
    c.subGainDb = {kOff, 0.0f, kOff};
    c.subDrive = {3.0f, 4.0f, 10.0f};
    const auto d = SubharmonicEngine::makeDynamicParameters (c);
    EXPECT_TRUE (std::isfinite (d.satMakeupGainDb));
    // Only sub B is on, so only its drive of 4 counts: 4 x 0.6 + 0.35 = 2.75, about -8.79 dB.
    EXPECT_NEAR (d.satMakeupGainDb, -20.0 * std::log10 (4.0 * 0.6 + 0.35), 1e-5);

    c.subGainDb = {0.0f, kOff, kOff};
    c.subDrive = {3.0f, 0.0f, 0.0f}; // sub A counts half: 1.5
    // 1.5 x 0.6 + 0.35 = 1.25, about -1.94 dB.
    EXPECT_NEAR (SubharmonicEngine::makeDynamicParameters (c).satMakeupGainDb, -20.0 * std::log10 (1.5 * 0.6 + 0.35),
                 1e-5);
}

// Under bypass, sub and saturation gains become off, the original and output gains become 0 dB and
// the dry mute is cleared. Mute flags and drives pass through unchanged.
TEST (DynamicParameters, BypassSilencesSubsAndSaturationAndOpensTheDryPath)
{
    auto c = defaultControls();
    c.bypass = true;
    c.subGainDb = {6.0f, 0.0f, -3.0f};
    c.subDrive = {1.0f, 2.0f, 3.0f};
    c.subMute = {true, false, true};
    c.satGainDb = 12.0f;
    c.satMute = true;
    c.originalGainDb = -12.0f;
    c.outputGainDb = 6.0f;
    c.dryMute = true;
    const auto d = SubharmonicEngine::makeDynamicParameters (c);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (d.subGainDb[k], kOff);
    EXPECT_EQ (d.satGainDb, kOff);
    EXPECT_EQ (d.originalGainDb, 0.0f);
    EXPECT_EQ (d.outputGainDb, 0.0f);
    EXPECT_FALSE (d.dryMute);
    EXPECT_TRUE (d.satMute);
    EXPECT_EQ (d.subMute, (std::array<bool, 3> {true, false, true}));
    EXPECT_EQ (d.subDrive, (std::array<float, 3> {1.0f, 2.0f, 3.0f}));
    // The make-up gain is computed from the unbypassed gains.
    EXPECT_EQ (d.satMakeupGainDb, SubharmonicEngine::makeDynamicParameters (
                                      [&]
                                      {
                                          auto u = c;
                                          u.bypass = false;
                                          return u;
                                      }())
                                      .satMakeupGainDb);
}
