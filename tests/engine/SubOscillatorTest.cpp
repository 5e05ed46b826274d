/*
 * Drives SubOscillator one hop at a time and checks its silent, running and decaying states with
 * their hop counts. It also checks how a hop's end phase is pulled toward the caller's target
 * within frequency-dependent limits, the quintic phase law inside a hop, the envelope and output
 * low-passes, phase reduction over long runs, and behaviour when fed by PitchTracker output for
 * several inputs. A last group checks that renderTogether over three oscillators matches three
 * separate portable renders bit for bit on each available kernel. It also checks that mismatched
 * set-ups are refused without writing. Most tests share a fixture prepared at 48 kHz with
 * 1024-sample hops.
 */
#include "SubOscillator.h"

#include "EqualLoudness.h"
#include "FrameAnalysisHelpers.h"
#include "MathConstants.h"
#include "PitchTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{
// These are the rate and hop of the shared fixture. kAdvance × f is the phase one hop adds at f
// Hz; at 40 Hz that is about 5.36 rad.
constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kHop = 1024;
/** Radians per hop per Hz at kRate and kHop. */
constexpr double kAdvance = 2.0 * kPi * kHop / kRate;

// Largest absolute sample, used to follow a hop's level through rises and fades.
double peakOf (const std::vector<double>& x)
{
    double peak = 0.0;
    for (double v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}

class SubOscillatorFixture : public ::testing::Test
{
protected:
    // A failed prepare stops the test before any render.
    void SetUp() override { ASSERT_TRUE (osc.prepare (kRate, kHop)); }

    // Renders one hop into buffer. phase is the target phase for the hop's end, and amplitude the
    // target level.
    void render (double frequencyHz, double phase, double amplitude)
    {
        ASSERT_TRUE (osc.render (buffer, frequencyHz, phase, amplitude));
    }

    SubOscillator osc;
    // Exactly one hop long; a shorter buffer is refused.
    std::vector<double> buffer = std::vector<double> (kHop);
};

// --- State machine -------------------------------------------------------------------

struct Step
{
    double frequencyHz;
    double amplitude;
    SubOscillator::State state;
    // Hops spent in the current state, checked after the hop: 0 on the hop that enters running or
    // decaying. A fresh oscillator's first silent hop already counts 1.
    std::uint32_t stateHops;
};

struct StateCase
{
    std::string name;
    std::vector<Step> steps;
};

void PrintTo (const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubOscillatorStates : public SubOscillatorFixture, public ::testing::WithParamInterface<StateCase>
{
};

using S = SubOscillator::State;
// Amplitude NaN, which the state table treats as a present partial.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST_P (SubOscillatorStates, FollowsTransitionTable)
{
    int index = 0;
    for (const auto& step : GetParam().steps)
    {
        render (step.frequencyHz, 0.0, step.amplitude);
        EXPECT_EQ (osc.getState(), step.state) << "step " << index;
        EXPECT_EQ (osc.getStateHops(), step.stateHops) << "step " << index;
        ++index;
    }
}

// A partial needs both a nonzero frequency and a nonzero amplitude to start. Once running, decay
// lasts seven hops (counts 0 to 6), and a frequency without amplitude does not end it. A partial
// that comes back during decay, even on the last decaying hop, runs again from count 0.
INSTANTIATE_TEST_SUITE_P (
    Sequences, SubOscillatorStates,
    ::testing::Values (
        StateCase {"SilenceCountsHops", {{0, 0, S::silent, 1}, {40, 0, S::silent, 2}, {0, 1, S::silent, 3}}},
        StateCase {"PartialStartsAndRuns", {{40, 1, S::running, 0}, {41, 1, S::running, 1}, {42, 0.5, S::running, 2}}},
        StateCase {"VanishedPartialDecaysSevenHopsThenSilent",
                   {{40, 1, S::running, 0},
                    {0, 0, S::decaying, 0},
                    {0, 0, S::decaying, 1},
                    {40, 0, S::decaying, 2},
                    {0, 0, S::decaying, 3},
                    {0, 0, S::decaying, 4},
                    {0, 0, S::decaying, 5},
                    {0, 0, S::decaying, 6},
                    {0, 0, S::silent, 0},
                    {0, 0, S::silent, 1}}},
        StateCase {"PartialReturningDuringDecayRunsAtOnce",
                   {{40, 1, S::running, 0},
                    {0, 0, S::decaying, 0},
                    {0, 0, S::decaying, 1},
                    {45, 1, S::running, 0},
                    {45, 1, S::running, 1}}},
        StateCase {"PartialReturningOnFadingHopRuns",
                   {{40, 1, S::running, 0},
                    {0, 0, S::decaying, 0},
                    {0, 0, S::decaying, 1},
                    {0, 0, S::decaying, 2},
                    {0, 0, S::decaying, 3},
                    {0, 0, S::decaying, 4},
                    {0, 0, S::decaying, 5},
                    {0, 0, S::decaying, 6},
                    {40, 1, S::running, 0}}},
        StateCase {"NanAmplitudeCountsAsPresent", {{40, kNan, S::running, 0}}}),
    [] (const auto& param) { return param.param.name; });

TEST_F (SubOscillatorFixture, DecayHalvesTargetsThenFadesWithLinearPhase)
{
    const double f0 = 40.0;
    render (f0, 0.0, 1.0);
    // Each decaying hop divides the previous target by 2, 4, 8, 16, 32, 64.
    const double expected[] = {1.0 / 2, 1.0 / 8, 1.0 / 64, 1.0 / 1024, 1.0 / 32768, 1.0 / 2097152};
    // While decaying, the frequency holds the last running value and the phase moves on linearly
    // by one hop of advance at f0.
    for (double target : expected)
    {
        const double phaseBefore = osc.getPhase();
        render (0.0, 0.0, 0.0);
        // Exact comparison holds because every target is a power of two.
        EXPECT_EQ (osc.getAmplitude(), target);
        EXPECT_EQ (osc.getFrequencyHz(), f0);
        EXPECT_NEAR (osc.getPhase(), phaseBefore + kAdvance * f0, 1e-9);
    }
    // The fading hop steers the phase to a multiple of pi at amplitude 0.
    render (0.0, 0.0, 0.0);
    EXPECT_EQ (osc.getAmplitude(), 0.0);
    EXPECT_NEAR (std::remainder (osc.getPhase(), kPi), 0.0, 1e-9);
    // The next hop goes silent and clears both phase and frequency to 0.
    render (0.0, 0.0, 0.0);
    EXPECT_EQ (osc.getState(), S::silent);
    EXPECT_EQ (osc.getPhase(), 0.0);
    EXPECT_EQ (osc.getFrequencyHz(), 0.0);
}

TEST_F (SubOscillatorFixture, DecayFadesOutputToSilence)
{
    // Six running hops let the envelope settle before the fade is measured.
    for (int i = 0; i < 6; ++i)
        render (40.0, 0.0, 1.0);
    const double runningPeak = peakOf (buffer);
    ASSERT_GT (runningPeak, 0.5);
    std::vector<double> hopPeaks;
    // Of the nine silent inputs, indices 0 to 5 are the halving hops, 6 is the fading hop, and 7
    // and 8 are silent.
    for (int i = 0; i < 9; ++i)
    {
        render (0.0, 0.0, 0.0);
        hopPeaks.push_back (peakOf (buffer));
    }
    // The 12 Hz envelope low-pass, not the halving targets, sets the pace of the fade:
    // it loses about a factor of 3 per hop.
    EXPECT_LT (hopPeaks[6], 1e-2 * runningPeak) << "fading hop";
    EXPECT_LT (hopPeaks[7], 1e-4 * runningPeak) << "first silent hop";
    EXPECT_LT (hopPeaks[8], 1e-8 * runningPeak) << "second silent hop";
    // The peak must drop on every hop, with no rebound.
    for (std::size_t i = 1; i < hopPeaks.size(); ++i)
        EXPECT_LT (hopPeaks[i], hopPeaks[i - 1]) << "hop " << i;
}

TEST_F (SubOscillatorFixture, ReturningPartialGlidesFromDecayingFrequencyAndPhase)
{
    render (40.0, 0.0, 1.0);
    // The decaying hop keeps 40 Hz, so the next hop starts its glide from there.
    render (0.0, 0.0, 0.0);
    const double phaseBefore = osc.getPhase();
    // The first running hop after a decay is not limited: a target 1.2 rad ahead of the
    // prediction is reached even though it is beyond the limit of -0.2 k f.
    const double predicted = phaseBefore + kAdvance * 0.5 * (40.0 + 50.0);
    render (50.0, predicted + 1.2, 1.0);
    EXPECT_EQ (osc.getState(), S::running);
    EXPECT_NEAR (osc.getPhase(), predicted + 1.2, 1e-9);
    EXPECT_EQ (osc.getFrequencyHz(), 50.0);
}

// --- Phase error and its limits --------------------------------------------------------

namespace
{
// How the oscillator is set up before the hop under test.
enum class Start
{
    fromSilence,
    afterRunning,
    afterDecay
};

struct PhaseCase
{
    std::string name;
    Start start;
    double startHz; ///< frequency of the hop before (ignored from silence)
    double endHz;
    double offset;   ///< target minus the phase the mean frequency reaches
    double expected; ///< end phase minus that prediction
};

void PrintTo (const PhaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubOscillatorPhase : public SubOscillatorFixture, public ::testing::WithParamInterface<PhaseCase>
{
};
} // namespace

TEST_P (SubOscillatorPhase, EndPhaseIsNearestTargetWithinLimits)
{
    const auto& p = GetParam();
    // A running start is one hop at startHz toward phase 0.7. A decaying start adds a silent
    // input, which leaves the oscillator decaying at startHz.
    if (p.start != Start::fromSilence)
        render (p.startHz, 0.7, 1.0);
    if (p.start == Start::afterDecay)
        render (0.0, 0.0, 0.0);
    // The prediction assumes the frequency glides linearly from its current value to endHz. A
    // silent oscillator reports 0 Hz, so from silence the mean is endHz / 2.
    const double predicted = osc.getPhase() + kAdvance * 0.5 * (osc.getFrequencyHz() + p.endHz);
    render (p.endHz, predicted + p.offset, 1.0);
    // With k × 40 ≈ 5.36 rad, a 1.2 rad lead ends at 0.2 × 5.36 ≈ 1.07 rad while a −1.5 rad lag is
    // kept. k × 12 ≈ 1.61 caps a 0.5 lead at about 0.32, and k × 10 ≈ 1.34 caps a −1.0 lag at
    // about −0.54. Because the target counts only modulo π, an offset of π needs nothing and π +
    // 0.3 acts as 0.3.
    EXPECT_NEAR (osc.getPhase() - predicted, p.expected, 1e-9);
}

// With f0 = f1 = 40 Hz the limits are -0.2 k 40 (about -1.072 rad behind) and +0.4 k 40
// (beyond pi/2, so never reached); with 10 Hz -> 12 Hz they are -0.2 k 12 and +0.4 k 10.
INSTANTIATE_TEST_SUITE_P (
    Cases, SubOscillatorPhase,
    ::testing::Values (
        PhaseCase {"SmallLeadIsReached", Start::afterRunning, 40, 40, 0.3, 0.3},
        PhaseCase {"SmallLagIsReached", Start::afterRunning, 40, 40, -1.5, -1.5},
        PhaseCase {"LeadBeyondLimitIsClamped", Start::afterRunning, 40, 40, 1.2, 0.2 * kAdvance * 40},
        PhaseCase {"ExactlyPiNeedsNoCorrection", Start::afterRunning, 40, 40, kPi, 0.0},
        PhaseCase {"TargetIsKnownModuloPi", Start::afterRunning, 40, 40, kPi + 0.3, 0.3},
        PhaseCase {"LeadClampedByHigherEndFrequency", Start::afterRunning, 10, 12, 0.5, 0.2 * kAdvance * 12},
        PhaseCase {"LagClampedByLowerEndFrequency", Start::afterRunning, 10, 12, -1.0, -0.4 * kAdvance * 10},
        PhaseCase {"FirstHopFromSilenceIsNotLimited", Start::fromSilence, 0, 10, -1.0, -1.0},
        PhaseCase {"FirstHopAfterDecayIsNotLimited", Start::afterDecay, 40, 12, 1.2, 1.2}),
    [] (const auto& param) { return param.param.name; });

// --- Quintic law -----------------------------------------------------------------------

namespace
{
// Phase and per-hop advance at u = 0 and u = 1, in radians. The advance is the slope of phase over
// one hop.
struct QuinticCase
{
    double startPhase;
    double endPhase;
    double startAdvance;
    double endAdvance;
};

void PrintTo (const QuinticCase& c, std::ostream* os)
{
    *os << "phase " << c.startPhase << " to " << c.endPhase << ", advance " << c.startAdvance << " to " << c.endAdvance;
}

class SubOscillatorQuintic : public ::testing::TestWithParam<QuinticCase>
{
};
} // namespace

TEST_P (SubOscillatorQuintic, MatchesPhaseAndFrequencyAtBothEndsWithZeroSlopeOfFrequency)
{
    const auto& p = GetParam();
    // The law maps u from 0 to 1 across a hop. Its slope in u must equal startAdvance and
    // endAdvance at the two ends.
    const auto law = SubOscillator::PhaseLaw::quintic (p.startPhase, p.endPhase, p.startAdvance, p.endAdvance);
    EXPECT_NEAR (law.at (0.0), p.startPhase, 1e-12);
    EXPECT_NEAR (law.at (1.0), p.endPhase, 1e-9);
    // One-sided differences of step h: first derivative error O(h^3) since the second
    // derivative vanishes at the ends; second derivative error O(h).
    const double h = 1e-4;
    const auto first = [&] (double u, double s) { return (law.at (u + s * h) - law.at (u)) / (s * h); };
    const auto second = [&] (double u, double s)
    { return (law.at (u + 2 * s * h) - 2 * law.at (u + s * h) + law.at (u)) / (h * h); };
    // Tolerances grow with the phase swing and the advances, because larger values give larger
    // rounding and truncation errors in the differences.
    const double scale =
        1.0 + std::abs (p.endPhase - p.startPhase) + std::abs (p.startAdvance) + std::abs (p.endAdvance);
    EXPECT_NEAR (first (0.0, 1.0), p.startAdvance, 1e-5 * scale);
    EXPECT_NEAR (first (1.0, -1.0), p.endAdvance, 1e-5 * scale);
    // A zero second derivative in u means zero slope of frequency at each end.
    EXPECT_NEAR (second (0.0, 1.0), 0.0, 1e-2 * scale);
    EXPECT_NEAR (second (1.0, -1.0), 0.0, 1e-2 * scale);
}

TEST (SubOscillatorQuinticLaw, IsLinearWhenEndPhaseMatchesConstantFrequency)
{
    const double advance = 5.0;
    const auto law = SubOscillator::PhaseLaw::quintic (2.0, 2.0 + advance, advance, advance);
    for (double u = 0.0; u <= 1.0; u += 0.125)
        EXPECT_NEAR (law.at (u), 2.0 + u * advance, 1e-12) << u;
}

// The last case starts at phase 1000 and ends one hop of 5.36 later, checking accuracy away from
// zero.
INSTANTIATE_TEST_SUITE_P (Cases, SubOscillatorQuintic,
                          ::testing::Values (QuinticCase {0.0, 2.7, 0.0, 5.4}, QuinticCase {1.0, 7.0, 5.4, 6.4},
                                             QuinticCase {-3.0, -1.0, 10.0, 1.0},
                                             QuinticCase {1000.0, 1005.36, 5.36, 5.36}));

// --- Amplitude, filters and long runs ----------------------------------------------------

TEST_F (SubOscillatorFixture, NewSubRisesFromZeroOverSeveralHops)
{
    // The first pair sets the 10 Hz envelope low-pass and the second the 90 Hz output low-pass.
    // These are the same pairs the analysis test designs separately with designLowPass.
    ASSERT_TRUE (osc.setFilters (10.0, 0.5, 90.0, 2.4));
    std::vector<double> hopPeaks;
    for (int i = 0; i < 8; ++i)
    {
        render (40.0, 0.0, 1.0);
        hopPeaks.push_back (peakOf (buffer));
        if (i == 0)
        {
            // The first sample of a new sub is exactly zero, because its level rises from nothing.
            EXPECT_EQ (buffer[0], 0.0);
        }
    }
    // The 10 Hz envelope low-pass lags the raised cosine: well below the final level after
    // one hop, settled after several.
    EXPECT_LT (hopPeaks[0], 0.5 * hopPeaks.back());
    // Hops 7 and 8 agree within 1 %, so the level has settled.
    EXPECT_NEAR (hopPeaks[6], hopPeaks[7], 0.01 * hopPeaks[7]);
}

TEST_F (SubOscillatorFixture, RefusedFilterDesignKeepsPreviousFilters)
{
    SubOscillator twin;
    ASSERT_TRUE (twin.prepare (kRate, kHop));
    ASSERT_TRUE (osc.setFilters (10.0, 0.5, 90.0, 2.4));
    ASSERT_TRUE (twin.setFilters (10.0, 0.5, 90.0, 2.4));
    // The call is refused because of the zero second argument. osc must keep its earlier filters,
    // so its output still equals twin's exactly.
    EXPECT_FALSE (osc.setFilters (20.0, 0.0, 90.0, 2.4));
    std::vector<double> twinBuffer (kHop);
    for (int i = 0; i < 3; ++i)
    {
        render (40.0, 0.0, 1.0);
        ASSERT_TRUE (twin.render (twinBuffer, 40.0, 0.0, 1.0));
        // Vector equality compares every sample exactly.
        EXPECT_EQ (buffer, twinBuffer);
    }
}

TEST_F (SubOscillatorFixture, RefusesShortBufferAndUnpreparedUse)
{
    std::vector<double> shortBuffer (kHop - 1, 7.0);
    EXPECT_FALSE (osc.render (shortBuffer, 40.0, 0.0, 1.0));
    // A refused render leaves both the buffer and the state untouched.
    EXPECT_EQ (shortBuffer, std::vector<double> (kHop - 1, 7.0));
    EXPECT_EQ (osc.getState(), S::silent);

    SubOscillator unprepared;
    EXPECT_FALSE (unprepared.render (buffer, 40.0, 0.0, 1.0));
    // prepare refuses a zero rate and a one-sample hop.
    EXPECT_FALSE (unprepared.prepare (0, kHop));
    EXPECT_FALSE (unprepared.prepare (kRate, 1));
}

TEST (SubOscillatorLongRun, StaysInPhaseWithASteadyToneAfterDaysOfPhase)
{
    // A short hop and a high frequency run through a large phase quickly: 150000 hops of
    // 3.35 rad pass the point where the stored phase is brought back by whole turns.
    constexpr std::uint32_t rate = 48000, hop = 64;
    constexpr double f = 400.0;
    SubOscillator osc;
    ASSERT_TRUE (osc.prepare (rate, hop));
    ASSERT_TRUE (osc.setFilters (10.0, 0.5, 300.0, 0.7));
    std::vector<double> buffer (hop);
    ASSERT_TRUE (osc.render (buffer, f, 0.0, 1.0));
    // Phase at the end of the first hop. Every later target is counted from here in long double,
    // so the reference keeps its precision.
    const long double startPhase = osc.getPhase();
    const long double twoPi = 2.0L * 3.14159265358979323846264338L;
    const long double perSample = twoPi * f / rate;
    // Each hop adds 2π × 400 × 64 / 48000 ≈ 3.35 rad, so 150000 hops cover about 5.0e5 rad, more
    // than 2π × 65536 ≈ 4.1e5.
    constexpr long hops = 150000;
    double largestPhase = 0.0;
    for (long h = 1; h <= hops; ++h)
    {
        // The caller's target is the reference phase at the hop's end, reduced to one turn.
        const long double target = std::fmod (startPhase + perSample * static_cast<long double> (h * hop), twoPi);
        ASSERT_TRUE (osc.render (buffer, f, static_cast<double> (target), 1.0));
        largestPhase = std::max (largestPhase, std::abs (osc.getPhase()));
    }
    // The stored phase never grows much past 2π × 65536, even though the total run goes further.
    EXPECT_LT (largestPhase, kTwoPi * 65536.0 + 10.0);

    // Settled output: the tone through the output low-pass, |H| and arg H at f.
    BiquadCoefficients c;
    ASSERT_TRUE (designLowPass (c, rate, 300.0, 0.7, 0.0));
    // z1 is e^(−jω) at 400 Hz and stands for z⁻¹ in the section's transfer function.
    const std::complex<double> z1 = std::polar (1.0, -kTwoPi * f / rate);
    const auto response = (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1);
    for (std::uint32_t n = 0; n < hop; ++n)
    {
        // Sample n of the last hop should carry the phase (hops − 1) × hop + n samples after
        // startPhase, so a hop's first sample continues from the previous hop's end.
        const long double reference =
            std::fmod (startPhase + perSample * static_cast<long double> ((hops - 1) * hop + n), twoPi);
        // The steady tone after the output low-pass: scaled by |H| and shifted by arg H.
        const double expected = std::abs (response) * std::sin (static_cast<double> (reference) + std::arg (response));
        EXPECT_NEAR (buffer[n], expected, 1e-6) << n;
    }
}

// --- Fed from the pitch analysis -------------------------------------------------------

namespace
{
/** Sum of |h[n]| of a section's impulse response: the largest factor by which it can
    scale a signal bounded by 1. */
double impulseResponseL1 (const BiquadCoefficients& c, std::uint32_t rate)
{
    BiquadState s;
    double sum = 0.0;
    // Feeds a unit impulse for four seconds of samples and sums the magnitudes.
    for (std::uint32_t n = 0; n < 4 * rate; ++n)
        sum += std::abs (processBiquadSample (c, s, n == 0 ? 1.0 : 0.0));
    return sum;
}

struct InputCase
{
    std::string name;
    std::function<double (std::uint64_t)> signal;
    // Whether at least one oscillator must produce a nonzero sample.
    bool makesSub;
};

void PrintTo (const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubOscillatorFromAnalysis : public ::testing::TestWithParam<InputCase>
{
};

std::function<double (std::uint64_t)> whiteNoise()
{
    // The samples are held by a shared_ptr, so copies of the returned std::function share one
    // buffer. The fixed seed gives the same noise on every run.
    auto samples = std::make_shared<std::vector<double>> (80 * kHop);
    std::mt19937 generator (1234);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    for (auto& x : *samples)
        x = uniform (generator);
    return [samples] (std::uint64_t n) { return (*samples)[n]; };
}

double sweep (std::uint64_t n)
{
    // Exponential sweep from 10 Hz to 20 kHz over 64 hops.
    const double duration = 64.0 * kHop / kRate, t = static_cast<double> (n) / kRate;
    // The instantaneous frequency 10 × e^(rate t) reaches 10 × 2000 = 20 kHz at t = duration ≈
    // 1.37 s; the sine's argument is its integral.
    const double rate = std::log (2000.0) / duration;
    return std::sin (2.0 * kPi * 10.0 * (std::exp (rate * t) - 1.0) / rate);
}
} // namespace

TEST_P (SubOscillatorFromAnalysis, OutputStaysFiniteAndWithinItsCap)
{
    PitchTracker::Settings settings;
    settings.sampleRate = kRate;
    settings.frameSize = 4 * kHop;
    settings.hop = kHop;
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settings));
    // Four edges give three bands, matching the three partials and oscillators.
    tracker.setBandEdges ({10.0, 36.0, 72.0, 114.0});
    FrameAnalysis frames (kRate, kHop);

    // Output low-pass cutoff for each band's oscillator.
    const double outputHz[] = {90.0, 160.0, 320.0};
    SubOscillator oscillators[3];
    double filterGain[3];
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_TRUE (oscillators[k].prepare (kRate, kHop));
        ASSERT_TRUE (oscillators[k].setFilters (10.0, 0.5, outputHz[k], 2.4));
        BiquadCoefficients envelope, output;
        ASSERT_TRUE (designLowPass (envelope, kRate, 10.0, 0.5, 0.0));
        ASSERT_TRUE (designLowPass (output, kRate, outputHz[k], 2.4, 0.0));
        // The product of the two sections' L1 norms bounds how much both together can scale a
        // unit-bounded waveform.
        filterGain[k] = impulseResponseL1 (envelope, kRate) * impulseResponseL1 (output, kRate);
    }

    // The level of the frame step with the loudness match at 0.7, full dynamics, no knee
    // reduction and the highest sub gain (+12 dB): at most (0.7 x (10 - 1) + 1) x RMS x 3.98.
    constexpr double matchAmount = 0.7, subGain = 3.981071705534972;
    std::vector<double> buffer (kHop);
    std::array<BandPartial, 3> partials;
    double largestLevel = 0.0;
    double largestOutput = 0.0;
    for (std::uint64_t h = 0; h < 64; ++h)
    {
        ASSERT_TRUE (frames.analyse (GetParam().signal, h));
        ASSERT_TRUE (tracker.analyse (partials, frames.spectrum, frames.frameRms));
        for (int k = 0; k < 3; ++k)
        {
            const auto& r = partials[k];
            ASSERT_TRUE (std::isfinite (r.frequency) && std::isfinite (r.phase) && std::isfinite (r.score))
                << "hop " << h << " band " << k;
            const double gain = equalLoudnessGain (r.frequency, r.weightedAmplitude, 0.5 * r.frequency);
            ASSERT_TRUE (gain <= 10.0) << gain;
            // Pulls the loudness gain toward 1 by matchAmount: a gain of 10 gives 0.7 × 9 + 1 =
            // 7.3. subGain is 10^(12/20) ≈ 3.981.
            const double level =
                ((gain - 1.0) * matchAmount + 1.0) * std::min (frames.frameRms, r.weightedAmplitude) * subGain;
            // Holds because the gain is at most 10 and the min never exceeds frameRms.
            ASSERT_LE (level, (matchAmount * 9.0 + 1.0) * frames.frameRms * subGain + 1e-12);
            largestLevel = std::max (largestLevel, level);
            // Half the wrapped partial phase, since the sub runs at half the frequency, moved on
            // by three hops of advance at that half frequency.
            const double halfPhase = 0.5 * std::fmod (r.phase, 2.0 * kPi) + 3.0 * kAdvance * 0.5 * r.frequency;
            ASSERT_TRUE (oscillators[k].render (buffer, 0.5 * r.frequency, halfPhase, level));
            for (double y : buffer)
            {
                ASSERT_TRUE (std::isfinite (y)) << "hop " << h << " band " << k;
                // The bound uses the largest level so far, because an earlier, larger level can
                // still be ringing through the filters.
                ASSERT_LE (std::abs (y), filterGain[k] * largestLevel + 1e-12) << "hop " << h << " band " << k;
                largestOutput = std::max (largestOutput, std::abs (y));
            }
        }
    }
    // Silence and DC hold no partial; the others drive at least one sub.
    EXPECT_EQ (largestOutput > 0.0, GetParam().makesSub);
}

INSTANTIATE_TEST_SUITE_P (
    Inputs, SubOscillatorFromAnalysis,
    ::testing::Values (
        InputCase {"Silence", [] (std::uint64_t) { return 0.0; }, false},
        InputCase {"Dc", [] (std::uint64_t) { return 0.5; }, false},
        InputCase {"FullScaleSquare", [] (std::uint64_t n) { return (n / 400) % 2 == 0 ? 1.0 : -1.0; }, true},
        InputCase {"WhiteNoise", whiteNoise(), true}, InputCase {"Sweep", sweep, true},
        InputCase {"LowSine",
                   [] (std::uint64_t n) { return std::sin (2.0 * kPi * 30.0 * static_cast<double> (n) / kRate); },
                   true}),
    [] (const auto& param) { return param.param.name; });

// --- Three oscillators in one pass ---------------------------------------------------

void PrintTo (InstructionSet set, std::ostream* out)
{
    *out << (set == InstructionSet::avx2 ? "Avx2" : "Portable");
}

class SubOscillatorTogether : public testing::TestWithParam<InstructionSet>
{
};

TEST_P (SubOscillatorTogether, MatchesThreeSeparateRendersBitForBit)
{
    if (! isAvailable (GetParam()))
        GTEST_SKIP() << "this processor cannot run these kernels";
    // The separate renders always use the portable kernel, the pass together the kernels
    // under test. Per hop and oscillator: frequency, phase target and amplitude. Sub A
    // stays silent throughout (the pass only writes its zeros), B starts, glides and stops,
    // so the pass renders three, two and one sounding subs; C starts late, runs on a NaN
    // amplitude, which counts as present, and ends on a NaN phase target.
    using Target = SubOscillator::Target;
    const std::vector<std::array<Target, 3>> hops {
        {Target {0.0, 0.0, 0.0}, Target {27.5, 0.3, 0.4}, Target {0.0, 0.0, 0.0}},
        {Target {0.0, 0.0, 0.0}, Target {28.0, 4.1, 0.5}, Target {60.0, 1.0, 0.2}},
        {Target {0.0, 0.0, 0.0}, Target {29.0, 8.0, 0.3}, Target {61.0, 9.5, 0.25}},
        {Target {0.0, 0.0, 0.0}, Target {0.0, 0.0, 0.0}, Target {62.0, 18.0, 0.25}},
        {Target {0.0, 0.0, 0.0}, Target {0.0, 0.0, 0.0}, Target {62.0, 27.0, std::nan ("")}},
        {Target {0.0, 0.0, 0.0}, Target {0.0, 0.0, 0.0}, Target {62.0, std::nan (""), 0.25}},
    };
    const std::array<std::uint32_t, 2> hopSizes {kHop, 7}; // 7: the tail after the four-sample steps
    for (std::uint32_t hop : hopSizes)
    {
        std::array<SubOscillator, 3> together;
        std::array<SubOscillator, 3> alone;
        std::array<std::vector<double>, 3> outTogether;
        std::array<std::vector<double>, 3> outAlone;
        for (std::size_t k = 0; k < 3; ++k)
        {
            // together uses the kernel under test and alone the portable one. Each sub gets its
            // own cutoffs, so mixing up subs would show.
            ASSERT_TRUE (together[k].prepare (kRate, hop, GetParam()));
            ASSERT_TRUE (alone[k].prepare (kRate, hop, InstructionSet::portable));
            const double index = static_cast<double> (k);
            ASSERT_TRUE (together[k].setFilters (10.0 + 5.0 * index, 0.5, 90.0 * (index + 1.0), 2.4));
            ASSERT_TRUE (alone[k].setFilters (10.0 + 5.0 * index, 0.5, 90.0 * (index + 1.0), 2.4));
            // Filled with −1 so that any sample the render leaves unwritten shows up in the
            // comparison.
            outTogether[k].assign (hop, -1.0);
            outAlone[k].assign (hop, -1.0);
        }
        for (std::size_t h = 0; h < hops.size(); ++h)
        {
            ASSERT_TRUE (SubOscillator::renderTogether (together, outTogether, hops[h]));
            for (std::size_t k = 0; k < 3; ++k)
            {
                ASSERT_TRUE (
                    alone[k].render (outAlone[k], hops[h][k].frequencyHz, hops[h][k].phase, hops[h][k].amplitude));
                for (std::uint32_t n = 0; n < hop; ++n)
                    ASSERT_EQ (std::memcmp (&outTogether[k][n], &outAlone[k][n], sizeof (double)), 0)
                        << "hop size " << hop << ", hop " << h << ", sub " << k << ", sample " << n << ": "
                        << outTogether[k][n] << " vs " << outAlone[k][n];
                EXPECT_EQ (together[k].getState(), alone[k].getState());
                const double phases[] = {together[k].getPhase(), alone[k].getPhase()};
                // Phases are compared bitwise too, since sub C ends on a NaN phase target.
                EXPECT_EQ (std::memcmp (&phases[0], &phases[1], sizeof (double)), 0);
            }
        }
        for (double x : outTogether[0])
            ASSERT_TRUE (x == 0.0 && ! std::signbit (x)) << "a silent sub writes +0";
    }
}

INSTANTIATE_TEST_SUITE_P (Kernels, SubOscillatorTogether,
                          testing::Values (InstructionSet::portable, InstructionSet::avx2),
                          [] (const auto& param) { return param.param == InstructionSet::avx2 ? "Avx2" : "Portable"; });

TEST (SubOscillatorTogetherSetUp, RefusesMismatchedHopsOrKernelsAndWritesNothing)
{
    std::array<SubOscillator, 3> oscillators;
    std::array<std::vector<double>, 3> outputs;
    for (std::size_t k = 0; k < 3; ++k)
    {
        // The third oscillator gets half the hop, so the set-up is mismatched.
        ASSERT_TRUE (oscillators[k].prepare (kRate, k == 2 ? kHop / 2 : kHop));
        outputs[k].assign (kHop, 5.0);
    }
    const std::array<SubOscillator::Target, 3> targets {SubOscillator::Target {30.0, 0.0, 0.5},
                                                        SubOscillator::Target {40.0, 0.0, 0.5},
                                                        SubOscillator::Target {50.0, 0.0, 0.5}};
    EXPECT_FALSE (SubOscillator::renderTogether (oscillators, outputs, targets));
    if (isAvailable (InstructionSet::avx2))
    {
        // The same hop but different kernels is also refused.
        ASSERT_TRUE (oscillators[2].prepare (kRate, kHop, InstructionSet::avx2));
        ASSERT_TRUE (oscillators[0].prepare (kRate, kHop, InstructionSet::portable));
        EXPECT_FALSE (SubOscillator::renderTogether (oscillators, outputs, targets));
    }
    for (auto& oscillator : oscillators)
        ASSERT_TRUE (oscillator.prepare (kRate, kHop));
    // A matching set-up, but one output is a sample short.
    outputs[1].resize (kHop - 1);
    EXPECT_FALSE (SubOscillator::renderTogether (oscillators, outputs, targets));
    // None of the refused calls wrote any output or moved the first oscillator out of silence.
    for (const auto& output : outputs)
        for (double x : output)
            ASSERT_EQ (x, 5.0);
    EXPECT_EQ (oscillators[0].getState(), SubOscillator::State::silent);
}
