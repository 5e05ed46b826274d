/*
 * Tests ChannelState's input ring. Each assembleFrame call pushes one hop and fills a four-hop
 * frame multiplied by the window. dry() then exposes the hop from three hops earlier. ramp
 * produces consecutive numbers, so each sample's value tells where it arrived in the stream.
 */
#include "ChannelState.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
std::vector<double> ramp (std::size_t n, double start)
{
    std::vector<double> x (n);
    // For example, ramp (4, 0.0) gives 0, 1, 2, 3.
    std::iota (x.begin(), x.end(), start);
    return x;
}
} // namespace

TEST (ChannelState, DryDelayIsExactlyThreeHopsAndChangingItSparesTheFrames)
{
    // The engine scales and mutes the dry hop in place; the input ring it lives in must
    // still give every later frame the samples as they came in.
    const std::size_t hop = 8;
    ChannelState state;
    ASSERT_TRUE (state.prepare (hop, 48000.0, 1.0));
    const std::vector<double> window (4 * hop, 1.0);
    std::vector<double> frame (4 * hop);
    for (std::size_t h = 0; h < 10; ++h)
    {
        // Hop 0 carries 1 to 8 and hop 1 carries 9 to 16, so a value of v is the v-th sample ever
        // pushed.
        const double first = 1.0 + static_cast<double> (h * hop);
        ASSERT_TRUE (state.assembleFrame (ramp (hop, first), window, frame));
        for (std::size_t j = 0; j < frame.size(); ++j)
        {
            const double age = static_cast<double> (frame.size() - j); // samples back from the newest, plus 1
            const double expected = first + static_cast<double> (hop) - age;
            // At hop 0, j = 31 has age 1 and expects 8, the newest sample. j = 0 has age 32, so
            // its expected value 1 + 8 - 32 is below 1 and the sample must be the zero fill.
            ASSERT_EQ (frame[j], expected < 1.0 ? 0.0 : expected) << "hop " << h << " frame sample " << j;
        }
        for (std::size_t i = 0; i < hop; ++i)
        {
            // The dry hop at hop h is input hop h - 3. At h = 3 it starts at 1, and the first
            // three hops give zeros.
            const double expected = h < 3 ? 0.0 : 1.0 + static_cast<double> ((h - 3) * hop + i);
            ASSERT_EQ (state.dry()[i], expected) << "hop " << h << " sample " << i;
        }
        // Scaling the dry hop in place by -7 mimics the engine. The exact frame checks in later
        // hops prove the stored input stays unscaled.
        for (auto& x : state.dry())
            x *= -7.0;
    }
    state.reset();
    ASSERT_TRUE (state.assembleFrame (ramp (hop, 1.0), window, frame));
    EXPECT_EQ (state.dry(), std::vector<double> (hop, 0.0)) << "reset clears the delay line";
}

TEST (ChannelState, FrameIsTheLastFourHopsWindowed)
{
    const std::size_t hop = 4;
    ChannelState state;
    ASSERT_TRUE (state.prepare (hop, 48000.0, 1.0));
    // A window of 2 doubles every sample, so the frame shows both the samples it holds and that it
    // applies the window.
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
    // A hop of 0 is refused.
    EXPECT_FALSE (state.prepare (0, 48000.0, 1.0));
    ASSERT_TRUE (state.prepare (4, 48000.0, 1.0));
    std::vector<double> frame (16), window (16, 1.0);
    // An input of 3 samples does not match the hop of 4, and a window of 15 does not match the
    // 16-sample frame.
    EXPECT_FALSE (state.assembleFrame (std::vector<double> (3), window, frame));
    EXPECT_FALSE (state.assembleFrame (std::vector<double> (4), std::vector<double> (15), frame));
}
