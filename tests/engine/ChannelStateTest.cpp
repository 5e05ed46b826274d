#include "ChannelState.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
std::vector<double> ramp (std::size_t n, double start)
{
    std::vector<double> x (n);
    std::iota (x.begin(), x.end(), start);
    return x;
}
} // namespace

TEST (ChannelState, DryDelayIsExactlyThreeHops)
{
    const std::size_t hop = 8;
    ChannelState state;
    ASSERT_TRUE (state.prepare (hop, 48000.0, 1.0));
    for (std::size_t h = 0; h < 10; ++h)
    {
        ASSERT_TRUE (state.delayDry (ramp (hop, 1.0 + static_cast<double> (h * hop))));
        for (std::size_t i = 0; i < hop; ++i)
        {
            const double expected = h < 3 ? 0.0 : 1.0 + static_cast<double> ((h - 3) * hop + i);
            ASSERT_EQ (state.dryBuffer[i], expected) << "hop " << h << " sample " << i;
        }
    }
    state.reset();
    ASSERT_TRUE (state.delayDry (ramp (hop, 1.0)));
    EXPECT_EQ (state.dryBuffer, std::vector<double> (hop, 0.0)) << "reset clears the delay line";
}

TEST (ChannelState, FrameIsTheLastFourHopsWindowed)
{
    const std::size_t hop = 4;
    ChannelState state;
    ASSERT_TRUE (state.prepare (hop, 48000.0, 1.0));
    const std::vector<double> window (4 * hop, 2.0);
    std::vector<double> frame (4 * hop);
    for (std::size_t h = 0; h < 5; ++h)
        ASSERT_TRUE (state.assembleFrame (ramp (hop, static_cast<double> (h * hop)), window, frame));
    // After hops 0 .. 4 the frame holds hops 1 .. 4, oldest first.
    for (std::size_t j = 0; j < frame.size(); ++j)
        EXPECT_EQ (frame[j], 2.0 * static_cast<double> (hop + j)) << j;
}

TEST (ChannelState, RefusesWrongSizes)
{
    ChannelState state;
    EXPECT_FALSE (state.prepare (0, 48000.0, 1.0));
    ASSERT_TRUE (state.prepare (4, 48000.0, 1.0));
    std::vector<double> frame (16), window (16, 1.0);
    EXPECT_FALSE (state.delayDry (std::vector<double> (5)));
    EXPECT_FALSE (state.assembleFrame (std::vector<double> (3), window, frame));
    EXPECT_FALSE (state.assembleFrame (std::vector<double> (4), std::vector<double> (15), frame));
}
