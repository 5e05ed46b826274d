#include "EngineTestSupport.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace enginetest;

namespace
{
constexpr int kRate = 48000;
constexpr std::size_t kHop = 1024;
constexpr std::size_t kBlock = 512;

/** Every path active: loud subs feeding the saturator hard, the harmonics path at +6 dB. */
SubharmonicEngine::Controls allPathsActive()
{
    SubharmonicEngine::Controls c;
    c.subGainDb = {0.0f, 0.0f, 0.0f};
    c.subDrive = {3.0f, 5.0f, 10.0f};
    c.subDynamics = {1.0f, 1.0f, 1.0f};
    c.satGainDb = 6.0f;
    c.satDrive = 18.0f;
    c.satColor = 0.5f;
    c.satLowpassHz = 1000.0f;
    return c;
}

/** Two low partials and a little noise, so every band and the comb have work to do. */
Signal music (std::size_t channels, std::size_t samples)
{
    Signal s = noise (channels, samples, 42);
    for (auto& channel : s)
        for (std::size_t i = 0; i < samples; ++i)
        {
            const double t = static_cast<double> (i) / kRate;
            channel[i] = static_cast<float> (0.4 * std::sin (2.0 * kPi * 55.0 * t) +
                                             0.3 * std::sin (2.0 * kPi * 150.0 * t) + 0.05 * channel[i]);
        }
    return s;
}

Signal run (const SubharmonicEngine::Controls& controls, Signal input)
{
    SubharmonicEngine engine;
    EXPECT_TRUE (engine.prepare (staticsFor (kRate, static_cast<int> (input.size()))));
    EXPECT_TRUE (engine.update (SubharmonicEngine::makeDynamicParameters (controls)));
    EXPECT_TRUE (processInBlocks (engine, input, 0, input[0].size(), {kBlock}));
    return input;
}
} // namespace

TEST (SubharmonicEngineHarmonics, SaturationGainOffGivesTheOutputWithoutTheHarmonicsPath)
{
    auto off = allPathsActive();
    off.satGainDb = kOff;
    // With every drive at 0 nothing enters the harmonics path: the output is dry plus subs.
    auto withoutPath = off;
    withoutPath.satDrive = 0.0f;
    withoutPath.subDrive = {0.0f, 0.0f, 0.0f};

    const auto input = music (2, 40 * kHop);
    const auto a = run (off, input);
    const auto b = run (withoutPath, input);
    // The first hop (out after one hop of staging) still ramps the saturation gain down
    // from the -100 dB of the set-up block; from the next one on the gain is exactly 0.
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 2 * kHop; i < input[c].size(); ++i)
            ASSERT_EQ (a[c][i], b[c][i]) << "channel " << c << ", sample " << i;
}

TEST (SubharmonicEngineHarmonics, SaturationMetersReadBeforeTheMute)
{
    auto open = allPathsActive();
    auto muted = open;
    muted.satMute = true;
    auto off = open;
    off.satGainDb = kOff;

    const auto input = music (2, 40 * kHop);
    SubharmonicEngine engines[3];
    Signal outputs[3] = {input, input, input};
    const SubharmonicEngine::Controls controls[3] = {open, muted, off};
    for (int e = 0; e < 3; ++e)
    {
        ASSERT_TRUE (engines[e].prepare (staticsFor (kRate, 2)));
        ASSERT_TRUE (engines[e].update (SubharmonicEngine::makeDynamicParameters (controls[e])));
        ASSERT_TRUE (processInBlocks (engines[e], outputs[e], 0, input[0].size(), {kBlock}));
    }

    for (std::size_t m = MeterValues::kSaturationBase; m < MeterValues::kDryBase; ++m)
    {
        EXPECT_GT ((*engines[0].getMeterValues())[m], -60.0f) << "meter " << m;
        EXPECT_EQ ((*engines[1].getMeterValues())[m], (*engines[0].getMeterValues())[m]) << "meter " << m;
    }
    // Once the mute has ramped shut (one hop, plus one hop of staging) the muted output is
    // the output with the saturation path off.
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 2 * kHop; i < input[c].size(); ++i)
            ASSERT_EQ (outputs[1][c][i], outputs[2][c][i]) << "channel " << c << ", sample " << i;
    EXPECT_NE (outputs[0], outputs[1]);
}

TEST (SubharmonicEngineHarmonics, DcGivesNoHarmonicsInSteadyState)
{
    auto harmonicsOnly = allPathsActive();
    harmonicsOnly.originalGainDb = kOff;
    const auto output = run (harmonicsOnly, constant (1, 150 * kHop, 0.5f));
    // The saturated DC itself is removed by the high-pass below crossover C. What is left
    // is a ripple at the hop rate: weighting whole frames trims the far sidelobes of the
    // analysis window, so a constant input does not give back an exactly constant harmonics
    // buffer. It stays about 100 dB below full scale at these extreme drive settings.
    float peak = 0.0f;
    for (std::size_t i = output[0].size() - 4 * kHop; i < output[0].size(); ++i)
        peak = std::max (peak, std::abs (output[0][i]));
    EXPECT_LT (peak, 3e-5f);
}

struct InputCase
{
    std::string name;
    std::function<Signal()> make;
};

std::ostream& operator<< (std::ostream& os, const InputCase& c)
{
    return os << c.name;
}

class SubharmonicEngineHarmonicsInput : public ::testing::TestWithParam<InputCase>
{
};

TEST_P (SubharmonicEngineHarmonicsInput, NoInputMakesTheOutputNonFinite)
{
    const auto output = run (allPathsActive(), GetParam().make());
    for (const auto& channel : output)
        for (std::size_t i = 0; i < channel.size(); ++i)
            ASSERT_TRUE (std::isfinite (channel[i])) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Inputs, SubharmonicEngineHarmonicsInput,
                          ::testing::Values (InputCase {"FullScaleSquare",
                                                        []
                                                        {
                                                            Signal s (2, std::vector<float> (40 * kHop));
                                                            for (auto& channel : s)
                                                                for (std::size_t i = 0; i < channel.size(); ++i)
                                                                    channel[i] =
                                                                        (i / 480) % 2 == 0 ? 1.0f : -1.0f; // 50 Hz
                                                            return s;
                                                        }},
                                             InputCase {"FullScaleNoise", [] { return noise (2, 40 * kHop, 7); }},
                                             InputCase {"LowPartials", [] { return music (2, 40 * kHop); }}),
                          [] (const auto& testInfo) { return testInfo.param.name; });

TEST (SubharmonicEngineHarmonics, SilenceStaysSilentWithEveryPathActive)
{
    const auto output = run (allPathsActive(), constant (2, 20 * kHop, 0.0f));
    for (const auto& channel : output)
        for (float x : channel)
            ASSERT_EQ (x, 0.0f);
}
