/*
 * Tests OverlapAdd, which takes frames four hops long and writes one hop of output per call.
 * UnitRoundTrip stands in for the engine: it keeps the last four hops, applies the sine window and
 * hands the frame straight to add. With it the tests show that unit gains return the input three
 * hops late and that reset clears pending tails. They also show that a frame gain equals scaling
 * the frames first, and that wrong-sized or unprepared calls fail without changing the output or
 * the state.
 */
#include "OverlapAdd.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
/** Builds the analysis frames the engine makes (the last four hops under a sine window)
    and passes them through unchanged, as a spectrum with unit gains would. */
class UnitRoundTrip
{
public:
    // History starts as four hops of zeros, so the first frames hold silence ahead of the input;
    // this is what makes the first three hops of output zero.
    explicit UnitRoundTrip (std::uint32_t hopSamples)
        : hop (hopSamples), history (4 * hopSamples, 0.0), frame (4 * hopSamples)
    {
        EXPECT_TRUE (overlapAdd.prepare (hop, 1.0));
    }

    std::vector<double> process (const std::vector<double>& input)
    {
        // Sliding by exactly one hop keeps history at 4 x hop samples, so each input block must be
        // hop samples long.
        history.erase (history.begin(), history.begin() + hop);
        history.insert (history.end(), input.begin(), input.end());
        const double length = static_cast<double> (frame.size());
        for (std::size_t n = 0; n < frame.size(); ++n)
            frame[n] = history[n] * std::sin (kPi * (static_cast<double> (n) + 0.5) / length);
        std::vector<double> output (hop);
        EXPECT_TRUE (overlapAdd.add (output.data(), output.size(), frame.data(), frame.size()));
        return output;
    }

    OverlapAdd overlapAdd;

private:
    std::uint32_t hop;
    std::vector<double> history;
    std::vector<double> frame;
};
} // namespace

class OverlapAddRoundTrip : public ::testing::TestWithParam<std::uint32_t>
{
};

TEST_P (OverlapAddRoundTrip, UnitGainsReturnTheInputDelayedByThreeHops)
{
    const std::uint32_t hop = GetParam();
    UnitRoundTrip roundTrip (hop);
    std::mt19937 random (1234);
    std::uniform_real_distribution<double> sample (-1.0, 1.0);

    constexpr int kHops = 10;
    std::vector<double> input;
    std::vector<double> output;
    for (int h = 0; h < kHops; ++h)
    {
        std::vector<double> block (hop);
        for (auto& x : block)
            x = sample (random);
        input.insert (input.end(), block.begin(), block.end());
        const auto out = roundTrip.process (block);
        output.insert (output.end(), out.begin(), out.end());
    }

    // A sample entering in hop h comes back in output hop h + 3, so the first 3 x hop outputs come
    // only from the zeroed history.
    const std::size_t delay = 3 * hop;
    for (std::size_t i = 0; i < delay; ++i)
        ASSERT_NEAR (output[i], 0.0, 1e-15) << "sample " << i;
    // Four squared sines summing to 2 is exact only up to rounding of a few products.
    for (std::size_t i = delay; i < output.size(); ++i)
        ASSERT_NEAR (output[i], input[i - delay], 1e-12) << "sample " << i;
}

// A hop of 1 makes four-sample frames, the smallest framing; names read Hop1, Hop8 and so on.
INSTANTIATE_TEST_SUITE_P (Hops, OverlapAddRoundTrip, ::testing::Values (1u, 8u, 1024u, 2048u),
                          [] (const auto& paramInfo) { return "Hop" + std::to_string (paramInfo.param); });

TEST (OverlapAdd, ResetDropsTheTailsOfEarlierFrames)
{
    UnitRoundTrip roundTrip (16);
    // One hop of ones leaves tails that would reach the next three outputs. After reset, silent
    // frames must give exact zeros for those three hops, and the 5.0 fill shows add overwrites the
    // output rather than adding to it.
    roundTrip.process (std::vector<double> (16, 1.0));
    roundTrip.overlapAdd.reset();

    std::vector<double> silentFrame (64, 0.0);
    std::vector<double> output (16, 5.0);
    for (int h = 0; h < 3; ++h)
    {
        ASSERT_TRUE (roundTrip.overlapAdd.add (output.data(), output.size(), silentFrame.data(), silentFrame.size()));
        for (double x : output)
            ASSERT_EQ (x, 0.0);
    }
}

TEST (OverlapAdd, FrameGainGivesExactlyWhatScalingTheFramesFirstGives)
{
    constexpr std::uint32_t kHop = 16;
    // A power-of-two gain scales without rounding, so applying it inside add or beforehand can
    // give identical bits, which the ASSERT_EQ below demands.
    constexpr double kGain = 1.0 / 64.0;
    OverlapAdd withGain;
    OverlapAdd plain;
    ASSERT_TRUE (withGain.prepare (kHop, kGain));
    ASSERT_TRUE (plain.prepare (kHop, 1.0));
    std::mt19937 random (99);
    std::uniform_real_distribution<double> sample (-100.0, 100.0);
    std::vector<double> frame (4 * kHop), scaledFrame (4 * kHop), a (kHop), b (kHop);
    for (int h = 0; h < 8; ++h)
    {
        for (std::size_t n = 0; n < frame.size(); ++n)
        {
            frame[n] = sample (random);
            scaledFrame[n] = frame[n] * kGain;
        }
        ASSERT_TRUE (withGain.add (a.data(), a.size(), frame.data(), frame.size()));
        ASSERT_TRUE (plain.add (b.data(), b.size(), scaledFrame.data(), scaledFrame.size()));
        for (std::uint32_t j = 0; j < kHop; ++j)
            ASSERT_EQ (a[j], b[j]) << "hop " << h << " sample " << j;
    }
}

TEST (OverlapAdd, RefusesBuffersOfTheWrongSizeAndChangesNothing)
{
    OverlapAdd overlapAdd;
    std::vector<double> output (8, 7.0);
    std::vector<double> frame (32, 1.0);
    // Add fails before prepare, and prepare refuses a hop of 0. After prepare (8), the output must
    // be exactly 8 samples, the frame exactly 32, and the output pointer non-null.
    EXPECT_FALSE (overlapAdd.add (output.data(), output.size(), frame.data(), frame.size())); // unprepared
    EXPECT_FALSE (overlapAdd.prepare (0, 1.0));
    ASSERT_TRUE (overlapAdd.prepare (8, 1.0));

    EXPECT_FALSE (overlapAdd.add (output.data(), 7, frame.data(), frame.size()));
    EXPECT_FALSE (overlapAdd.add (output.data(), output.size(), frame.data(), 31));
    EXPECT_FALSE (overlapAdd.add (nullptr, output.size(), frame.data(), frame.size()));
    for (double x : output)
        EXPECT_EQ (x, 7.0);

    // The refused calls left no tail behind: a silent frame now gives silence.
    std::vector<double> silentFrame (32, 0.0);
    ASSERT_TRUE (overlapAdd.add (output.data(), output.size(), silentFrame.data(), silentFrame.size()));
    for (double x : output)
        EXPECT_EQ (x, 0.0);
}
