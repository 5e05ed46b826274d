/*
 * Tests the subharmonic engine's sub B path at 48 kHz. A sine bass goes through the engine in
 * fixed-size blocks. Subtracting the input delayed by four hops from the output leaves only what
 * the engine added. residualAt measures that residual at one frequency, and SubEngine prepares a
 * fresh engine with only sub B open. The cases cover the octave-down sub, muting, the bypass fade,
 * non-finite input, silence and antiphase stereo.
 */
#include "EngineTestSupport.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace enginetest;

namespace
{
constexpr int kRate = 48000;
constexpr std::size_t kHop = 1024;
// Four hops of 1024 samples, 4096 samples at 48 kHz. Every comparison lines the output up against
// the input delayed by this much.
constexpr std::size_t kLatency = 4 * kHop;

// Writes the same sine, starting at phase zero, into every channel. At 100 Hz and 48 kHz one
// period is 480 samples.
Signal bass (std::size_t channels, std::size_t samples, double hz, double amplitude)
{
    Signal s (channels, std::vector<float> (samples));
    for (auto& channel : s)
        for (std::size_t i = 0; i < samples; ++i)
            channel[i] = static_cast<float> (amplitude * std::sin (2.0 * kPi * hz * static_cast<double> (i) / kRate));
    return s;
}

/** Magnitude of the residual output - delayed input at hz over [from, to), per sample. */
double residualAt (const Signal& input, const Signal& output, std::size_t from, std::size_t to, double hz)
{
    // A single-bin DFT of the residual on channel 0. A residual of A·sin at hz makes |sum| close
    // to A·N/2, so the 2/N scaling returns A. from must be at least kLatency, or i - kLatency
    // wraps around.
    std::complex<double> sum;
    for (std::size_t i = from; i < to; ++i)
    {
        const double residual = static_cast<double> (output[0][i]) - static_cast<double> (input[0][i - kLatency]);
        sum += residual * std::polar (1.0, -2.0 * kPi * hz * static_cast<double> (i) / kRate);
    }
    return 2.0 * std::abs (sum) / static_cast<double> (to - from);
}

/** Sub B on at 0 dB, everything else transparent. */
SubharmonicEngine::DynamicParameters subBOn()
{
    // Only B's gain is at 0 dB. Sub A, sub C and the saturator gain are kOff, so any residual
    // comes from sub B.
    SubharmonicEngine::Controls c;
    c.subGainDb = {kOff, 0.0f, kOff};
    c.satGainDb = kOff;
    c.subDynamics = {1.0f, 1.0f, 1.0f};
    return SubharmonicEngine::makeDynamicParameters (c);
}

// Prepares, updates and resets in that order. EXPECT rather than ASSERT keeps a failed setup from
// aborting the constructor.
struct SubEngine
{
    explicit SubEngine (int channels = 1)
    {
        EXPECT_TRUE (engine.prepare (staticsFor (kRate, channels)));
        EXPECT_TRUE (engine.update (subBOn()));
        engine.reset();
    }
    // Reads one meter slot. The tests use slots 0, 2 and 4 as the RMS of subs A, B and C.
    float meter (std::size_t i) const { return (*engine.getMeterValues())[i]; }
    SubharmonicEngine engine;
};
} // namespace

TEST (SubharmonicEngineSubs, AddsASubOneOctaveBelowTheInputsPitch)
{
    SubEngine t;
    // Band B takes partials between twice crossover A and twice crossover B (72 .. 144 Hz
    // with the default crossovers), so a 100 Hz tone gets a 50 Hz sub.
    const Signal input = bass (1, 60 * kHop, 100.0, 0.5);
    Signal output = input;
    ASSERT_TRUE (processInBlocks (t.engine, output, 0, output[0].size(), {512}));
    // The window 30..60 hops skips the start-up hops. With a 0.5 input, a sub above 0.05 is at
    // least a tenth of the input level.
    const double sub = residualAt (input, output, 30 * kHop, 60 * kHop, 50.0);
    const double atInput = residualAt (input, output, 30 * kHop, 60 * kHop, 100.0);
    EXPECT_GT (sub, 0.05) << "sub amplitude at 50 Hz";
    // Below 10% of the sub at 100 Hz means the residual is not a scaled or delayed copy of the
    // tone.
    EXPECT_LT (atInput, sub * 0.1) << "the residual is the sub, not a copy of the input";
    EXPECT_GT (t.meter (2), -40.0f) << "sub B RMS";
    EXPECT_EQ (t.meter (0), kOff) << "sub A is off";
    EXPECT_EQ (t.meter (4), kOff) << "sub C is off";
}

TEST (SubharmonicEngineSubs, MutedSubLeavesOutputButKeepsItsMeter)
{
    SubEngine t;
    auto d = subBOn();
    // Mutes sub B only. Its meter still reads, but it adds nothing to the output.
    d.subMute[1] = true;
    ASSERT_TRUE (t.engine.update (d));
    t.engine.reset();
    const Signal input = bass (1, 40 * kHop, 100.0, 0.5);
    Signal output = input;
    // A 700-sample block does not divide the 1024-sample hop, so hops straddle block boundaries.
    ASSERT_TRUE (processInBlocks (t.engine, output, 0, output[0].size(), {700}));
    EXPECT_GT (t.meter (2), -40.0f) << "measured before the mute";
    // Exact equality: with the only open sub muted, the output must be the bit-exact delayed input
    // from the first delayed sample on.
    for (std::size_t i = kLatency; i < output[0].size(); ++i)
        ASSERT_EQ (output[0][i], input[0][i - kLatency]) << i;
}

TEST (SubharmonicEngineSubs, BypassFadesTheSubsOutAndLeavesTheDelayedInput)
{
    SubEngine t (2);
    const Signal input = bass (2, 80 * kHop, 100.0, 0.5);
    Signal output = input;
    // Runs 30 hops with the sub and checks it is present over the last 10 before switching to
    // bypass.
    ASSERT_TRUE (processInBlocks (t.engine, output, 0, 30 * kHop, {256}));
    ASSERT_GT (residualAt (input, output, 20 * kHop, 30 * kHop, 50.0), 0.05);

    // A fresh Controls with bypass set and everything else left at its defaults.
    SubharmonicEngine::Controls c;
    c.bypass = true;
    ASSERT_TRUE (t.engine.update (SubharmonicEngine::makeDynamicParameters (c)));
    // Resumes at sample 30·kHop, so the engine state carries across the switch. The check below
    // starts 30 hops later.
    ASSERT_TRUE (processInBlocks (t.engine, output, 30 * kHop, output[0].size(), {256}));
    // The sub decays over seven hops; its low-passes then ring out exponentially.
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 60 * kHop; i < output[ch].size(); ++i)
            ASSERT_NEAR (output[ch][i], input[ch][i - kLatency], 1e-6) << "channel " << ch << " sample " << i;
}

TEST (SubharmonicEngineSubs, NonFiniteInputNeverReachesTheOutput)
{
    SubEngine t (2);
    auto d = subBOn();
    d.satGainDb = 0.0f;
    d.subDrive = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE (t.engine.update (d));
    // Bass, then seeded noise, on both channels. A 300-sample NaN run hits channel 0 in the bass
    // part and a single infinity hits channel 1 in the noise part.
    Signal s = concat (bass (2, 20 * kHop, 100.0, 0.5), noise (2, 20 * kHop, 21));
    for (std::size_t i = 5 * kHop; i < 5 * kHop + 300; ++i)
        s[0][i] = std::numeric_limits<float>::quiet_NaN();
    s[1][25 * kHop] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {333}));
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < s[ch].size(); ++i)
            ASSERT_TRUE (std::isfinite (s[ch][i])) << "channel " << ch << " sample " << i;
    // Meters may read minus infinity, but never NaN.
    for (float v : t.engine.getMeterValues()->values)
        EXPECT_FALSE (std::isnan (v));
}

TEST (SubharmonicEngineSubs, SilenceInGivesSilenceOut)
{
    SubEngine t (2);
    auto d = subBOn();
    d.satGainDb = 0.0f;
    ASSERT_TRUE (t.engine.update (d));
    // A single click starts the engine; the rest is digital silence.
    Signal s = constant (2, 60 * kHop, 0.0f);
    s[0][10] = 0.5f;
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {1000}));
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 30 * kHop; i < s[ch].size(); ++i)
            ASSERT_NEAR (s[ch][i], 0.0f, 1e-6f) << "channel " << ch << " sample " << i;
}

TEST (SubharmonicEngineSubs, AntiphaseStereoWithEmptyAveragedSpectrumStaysFinite)
{
    // The channels cancel in the averaged spectrum: every bin is exactly 0 while the frame
    // RMS is not, so the log spectrum sees only zeros.
    SubEngine t (2);
    // Channel 1 is negated, so left plus right is exactly zero at every sample.
    Signal s = bass (2, 30 * kHop, 100.0, 0.5);
    for (auto& x : s[1])
        x = -x;
    const Signal input = s;
    // Exact equality after the latency: with no partial found, no sub is added and the sub B meter
    // stays off.
    ASSERT_TRUE (processInBlocks (t.engine, s, 0, s[0].size(), {512}));
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = kLatency; i < s[ch].size(); ++i)
            ASSERT_EQ (s[ch][i], input[ch][i - kLatency]) << "no partial, no sub: channel " << ch << " sample " << i;
    EXPECT_EQ (t.meter (2), kOff);
}
