/*
 * Checks the sub-level helpers against fixed tables: the threshold, ceiling and mapping of
 * DynamicsCurve::make, LevelKnee::factorAt across its frequency range, and
 * SubLevelHistory::applyBody together with the two levels it keeps for the next call. Each table
 * is a parameterised gtest suite, and its PrintTo overload names the case in failure output.
 */
#include "SubLevel.h"

#include <gtest/gtest.h>

#include <ostream>

// One curve setting and its expected results. In every row the threshold is the root squared and
// the ceiling is threshold × ratio, where the root is rootMin at compression 0 and rootMax at
// compression 1. For example 0.85² = 0.7225 and 0.7225 × 1.4 = 1.0115.
struct CurveCase
{
    double compression;
    double rootMin;
    double rootMax;
    double ratio;
    double threshold;
    double ceiling;
};

void PrintTo (const CurveCase& c, std::ostream* os)
{
    *os << "compression " << c.compression << ", roots " << c.rootMin << " to " << c.rootMax << ", ratio " << c.ratio;
}

class DynamicsCurves : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P (DynamicsCurves, ThresholdAndCeilingFollowTheCompression)
{
    const auto& p = GetParam();
    const auto curve = DynamicsCurve::make (p.compression, p.rootMin, p.rootMax, p.ratio);
    EXPECT_NEAR (curve.ceiling, p.ceiling, 1e-4);
    // The curve stores the ceiling and the gap down to the threshold, so the threshold is
    // recovered as their difference.
    EXPECT_NEAR (curve.ceiling - curve.ceilingMinusThreshold, p.threshold, 1e-4);
    if (p.compression == 1.0)
    {
        // The fully compressed curve maps the threshold to itself and stays below the ceiling.
        EXPECT_NEAR (curve.apply (p.threshold), p.threshold, 1e-12);
        // A huge input must come within 0.1 % of the ceiling without reaching it.
        EXPECT_LT (curve.apply (1e6), p.ceiling);
        EXPECT_GT (curve.apply (1e6), p.ceiling * 0.999);
    }
}

INSTANTIATE_TEST_SUITE_P (DefaultRoots, DynamicsCurves,
                          ::testing::Values (CurveCase {0.0, 0.1, 0.85, 1.4, 0.01, 0.014},
                                             CurveCase {1.0, 0.1, 0.85, 1.4, 0.7225, 1.0115},
                                             CurveCase {1.0, 0.1, 0.825, 1.6, 0.680625, 1.089},
                                             CurveCase {1.0, 0.1, 0.8, 1.9, 0.64, 1.216}));

TEST (DynamicsCurve, UncompressedCurveIsIdentityAndZeroStaysZero)
{
    const auto curve = DynamicsCurve::make (0.0, 0.1, 0.85, 1.4);
    for (double level : {0.0, 0.01, 0.3, 2.0})
        EXPECT_DOUBLE_EQ (curve.apply (level), level);
    // Exact comparison: at full compression a zero level must stay exactly zero.
    EXPECT_EQ (DynamicsCurve::make (1.0, 0.1, 0.85, 1.4).apply (0.0), 0.0);
}

struct KneeCase
{
    double frequencyHz;
    double factor;
};

void PrintTo (const KneeCase& c, std::ostream* os)
{
    *os << c.frequencyHz << " Hz";
}

class LevelKneeFactors : public ::testing::TestWithParam<KneeCase>
{
};

TEST_P (LevelKneeFactors, FlatBelowAndAboveLinearBetween)
{
    // The factor is 1 up to 120 Hz and 0.04 from 300 Hz, on a straight line between. At 210 Hz,
    // halfway, it is (1 + 0.04) / 2 = 0.52.
    const LevelKnee knee {120.0, 300.0, 1.0, 0.04};
    EXPECT_NEAR (knee.factorAt (GetParam().frequencyHz), GetParam().factor, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (ProcessorKnee, LevelKneeFactors,
                          ::testing::Values (KneeCase {0.0, 1.0}, KneeCase {120.0, 1.0}, KneeCase {210.0, 0.52},
                                             KneeCase {300.0, 0.04}, KneeCase {1000.0, 0.04}));

struct BodyCase
{
    const char* name;
    double previousRaw;
    double previous;
    double raw;
    double balance;
    double expected;
};

void PrintTo (const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubLevelBody : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P (SubLevelBody, AppliesTheBodyRuleAndRemembersBothLevels)
{
    const auto& p = GetParam();
    // Braces set previousRaw, then previous, in declaration order.
    SubLevelHistory history {p.previousRaw, p.previous};
    EXPECT_NEAR (history.applyBody (p.raw, p.balance), p.expected, 1e-12);
    // applyBody keeps the raw input and its own result for the next call.
    EXPECT_EQ (history.previousRaw, p.raw);
    EXPECT_NEAR (history.previous, p.expected, 1e-12);
}

// A rising level is taken as it is. A falling one with non-negative balance gives raw + (previous
// − raw) × balance, e.g. 0.2 + 0.6 × 0.5 = 0.5. A negative balance gives a fraction of raw: 0.5 of
// 0.4 at −0.25, and 0.1 of it at −1.
INSTANTIATE_TEST_SUITE_P (Cases, SubLevelBody,
                          ::testing::Values (BodyCase {"rising", 0.1, 0.1, 0.5, 0.5, 0.5},
                                             BodyCase {"bodyHoldsFallingLevel", 0.8, 0.8, 0.2, 0.5, 0.5},
                                             BodyCase {"vanishedPartialKeepsShare", 0.8, 0.6, 0.0, 0.25, 0.15},
                                             BodyCase {"negativeBalanceDropsFaster", 0.8, 0.8, 0.4, -0.25, 0.2},
                                             BodyCase {"negativeBalanceFloorsAtTenth", 0.8, 0.8, 0.4, -1.0, 0.04},
                                             BodyCase {"vanishedWithNegativeBalance", 0.8, 0.8, 0.0, -0.5, 0.0}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
