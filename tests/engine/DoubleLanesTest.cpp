/*
 * Checks that absolute on a two-lane DoubleLanes matches std::abs in each lane and clears the sign
 * bit, including for negative zero, minus infinity and the subnormal -1e-310. A NaN must stay NaN.
 */
#include "DoubleLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (DoubleLanesAbsolute, ClearsOnlyTheSignAsStdAbsDoes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DoubleLanes values[] = {{-0.0, 0.0}, {-2.5, 3.0}, {-std::numeric_limits<double>::infinity(), -1e-310}};
    for (const auto& v : values)
    {
        const DoubleLanes a = absolute (v);
        for (int lane = 0; lane < 2; ++lane)
        {
            EXPECT_EQ (a[lane], std::abs (v[lane]));
            EXPECT_FALSE (std::signbit (a[lane]));
        }
    }
    EXPECT_TRUE (std::isnan (absolute (DoubleLanes {nan, -nan})[1]));
}
