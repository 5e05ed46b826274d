/*
 * Checks GainRamp's linear gain step. The static apply scales sample i of an n-sample buffer by
 * current + (target - current) i / n, so the gain would reach target one sample past the end. A
 * unity ramp must leave samples bit-exact. The instance form ramps every channel of a view, and
 * settle then moves current onto target.
 */
#include "GainRamp.h"

#include <gtest/gtest.h>

#include <ostream>

struct GainRampCase
{
    double current;
    double target;
};

void PrintTo (const GainRampCase& c, std::ostream* os)
{
    *os << "from " << c.current << " to " << c.target;
}

class GainRampCases : public ::testing::TestWithParam<GainRampCase>
{
};

TEST_P (GainRampCases, ScalesLinearlyAndReachesTargetAtNextHop)
{
    // Eight ones make the output the gain curve itself: from 0.5 to 2.0 the step is 1.5 / 8 =
    // 0.1875, so the samples run 0.5, 0.6875, ... up to 1.8125 at i = 7.
    const auto [current, target] = GetParam();
    const std::size_t n = 8;
    std::vector<double> ones (n, 1.0);
    GainRamp::apply (ones, current, target);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_NEAR (ones[i], current + (target - current) * static_cast<double> (i) / 8.0, 1e-15) << i;
    // The step continues to the target exactly one hop later.
    EXPECT_NEAR (ones[n - 1] + (target - current) / 8.0, target, 1e-15);
}

INSTANTIATE_TEST_SUITE_P (Cases, GainRampCases,
                          ::testing::Values (GainRampCase {1.0, 0.0}, GainRampCase {0.0, 1.0}, GainRampCase {0.5, 2.0},
                                             GainRampCase {1.0, 1.0}, GainRampCase {0.00001, 3.98}));

TEST (GainRamp, UnityRampLeavesSamplesBitForBit)
{
    // EXPECT_EQ on the whole vector demands identical bits rather than closeness, and the tiny
    // 1e-300 would show any arithmetic that is not an exact multiply by 1.
    std::vector<double> samples {0.1, -0.3, 1e-300, 7.25};
    const auto kept = samples;
    GainRamp::apply (samples, 1.0, 1.0);
    EXPECT_EQ (samples, kept);
}

TEST (GainRamp, ApplyToViewScalesEveryChannel)
{
    std::vector<double> storage;
    // The fill comes after the view is made, and the checks read through view.channels, so the
    // test relies on the view pointing into storage.
    auto view = makeContiguousView (storage, 2, 4);
    std::fill (storage.begin(), storage.end(), 2.0);
    GainRamp ramp {0.0, 1.0};
    ramp.applyToView (view);
    // A ramp from 0 to 1 over 4 samples on a constant 2.0 gives 0, 0.5, 1.0, 1.5 in each of the
    // two channels.
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ (view.channels[c][i], 2.0 * static_cast<double> (i) / 4.0);
    // Only after settle does current equal the target exactly.
    ramp.settle();
    EXPECT_EQ (ramp.current, 1.0);
}
