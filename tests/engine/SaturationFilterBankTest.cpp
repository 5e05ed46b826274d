#include "SaturationFilterBank.h"

#include "BiquadDesigns.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kHop = 1024;

using Design = SaturationFilterBank::Design;

/** The bank's settings with crossover C at 114 Hz and the sat low-pass at 300 Hz. */
Design engineDesign()
{
    return Design {300.0, 0.8, 94.0, 0.8, 342.0, 0.35, -20.0, 342.0, 0.35, 12.0};
}

/** A stereo block of channels x samples doubles with its view. */
struct Block
{
    Block (std::uint32_t numChannels, std::size_t samples) { view = makeContiguousView (data, numChannels, samples); }

    double* channel (std::uint32_t c) { return view.channels[c]; }

    std::vector<double> data;
    DoubleBufferView view;
};

std::vector<double> noise (std::size_t n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> sample (-1.0, 1.0);
    std::vector<double> x (n);
    for (auto& v : x)
        v = sample (random);
    return x;
}

/** Runs input through the bank hop by hop (mono) and returns the output. */
std::vector<double> runMono (SaturationFilterBank& bank, const std::vector<double>& input, std::size_t hop = kHop)
{
    std::vector<double> output;
    Block block (1, hop);
    for (std::size_t start = 0; start + hop <= input.size(); start += hop)
    {
        std::copy (input.begin() + static_cast<std::ptrdiff_t> (start),
                   input.begin() + static_cast<std::ptrdiff_t> (start + hop), block.channel (0));
        EXPECT_TRUE (bank.process (block.view));
        output.insert (output.end(), block.channel (0), block.channel (0) + hop);
    }
    return output;
}

SaturationFilterBank preparedBank (const Design& design, std::uint32_t channels = 1)
{
    SaturationFilterBank bank;
    EXPECT_TRUE (bank.prepare (kRate, channels, design));
    return bank;
}

/** Amplitude of a steady sine through the bank, in dB. */
double sineGainDb (const Design& design, double frequencyHz)
{
    auto bank = preparedBank (design);
    std::vector<double> input (48 * kHop);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (2.0 * kPi * frequencyHz * static_cast<double> (i) / kRate);
    const auto output = runMono (bank, input);
    // The last 9600 samples hold a whole number of periods of every tested frequency.
    double sumSquares = 0.0;
    for (std::size_t i = output.size() - 9600; i < output.size(); ++i)
        sumSquares += output[i] * output[i];
    return 20.0 * std::log10 (std::sqrt (2.0 * sumSquares / 9600.0));
}
} // namespace

TEST (SaturationFilterBank, ShelvesForCrossoverAt114HzStepBy32Db)
{
    // Low-pass and high-pass moved out of the way so only the shelves shape the ends.
    Design d = engineDesign();
    d.lowPassHz = 20000.0;
    d.lowPassQ = 0.7071;
    d.highPassHz = 5.0;
    d.highPassQ = 0.7071;
    const double lowDb = sineGainDb (d, 20.0);
    const double highDb = sineGainDb (d, 12000.0);
    // Shelves of Q 0.35 are gentle: at 20 Hz the low shelf is still 0.4 dB short of +12 dB.
    EXPECT_NEAR (lowDb, 12.0, 0.5);
    EXPECT_NEAR (highDb, -20.0, 0.1);
    EXPECT_NEAR (lowDb - highDb, 32.0, 0.5);
}

TEST (SaturationFilterBank, NewLowPassGlidesOverExactlyOneHop)
{
    auto bank = preparedBank (engineDesign());
    Design moved = engineDesign();
    moved.lowPassHz = 1000.0;

    // The same chain, built from the designs, with the low-pass coefficients interpolated
    // linearly across the second hop: 300 Hz on hop 1, the glide on hop 2, 1000 Hz after.
    BiquadCoefficients from;
    BiquadCoefficients to;
    BiquadCoefficients highPass;
    BiquadCoefficients highShelf;
    BiquadCoefficients lowShelf;
    ASSERT_TRUE (designLowPass (from, kRate, 300.0, 0.8, 0.0));
    ASSERT_TRUE (designLowPass (to, kRate, 1000.0, 0.8, 0.0));
    ASSERT_TRUE (designHighPass (highPass, kRate, 94.0, 0.8));
    ASSERT_TRUE (designHighShelf (highShelf, kRate, 342.0, 0.35, -20.0));
    ASSERT_TRUE (designLowShelf (lowShelf, kRate, 342.0, 0.35, 12.0));
    BiquadState states[4];
    const auto lerp = [] (double a, double b, double t) { return a + t * (b - a); };

    const auto input = noise (3 * kHop, 7);
    std::vector<double> output = runMono (bank, {input.begin(), input.begin() + kHop});
    ASSERT_TRUE (bank.design (moved, false));
    const auto rest = runMono (bank, {input.begin() + kHop, input.end()});
    output.insert (output.end(), rest.begin(), rest.end());

    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const double t = i < kHop ? 0.0 : i < 2 * kHop ? static_cast<double> (i - kHop) / kHop : 1.0;
        const BiquadCoefficients lowPass {lerp (from.b0, to.b0, t), lerp (from.b1, to.b1, t), lerp (from.b2, to.b2, t),
                                          lerp (from.a1, to.a1, t), lerp (from.a2, to.a2, t)};
        double y = processBiquadSample (lowPass, states[0], input[i]);
        y = processBiquadSample (highPass, states[1], y);
        y = processBiquadSample (highShelf, states[2], y);
        y = processBiquadSample (lowShelf, states[3], y);
        // The bank steps its coefficients by repeated addition: rounding of order 1e-13.
        ASSERT_NEAR (output[i], y, 1e-10) << "sample " << i;
    }
}

struct ChangeCase
{
    std::string name;
    std::function<void (Design&)> change;
    bool force;
};

std::ostream& operator<< (std::ostream& os, const ChangeCase& c)
{
    return os << c.name;
}

class SaturationFilterBankChange : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P (SaturationFilterBankChange, TakesEffectAtOnceOnTheNextHop)
{
    Design changed = engineDesign();
    GetParam().change (changed);
    auto bank = preparedBank (engineDesign(), 2);
    ASSERT_TRUE (bank.design (changed, GetParam().force));
    EXPECT_EQ (bank.getDesign(), changed);
    auto fresh = preparedBank (changed, 2);

    Block a (2, kHop);
    Block b (2, kHop);
    const auto input = noise (2 * kHop, 11);
    a.data = b.data = input;
    ASSERT_TRUE (bank.process (a.view));
    ASSERT_TRUE (fresh.process (b.view));
    EXPECT_EQ (a.data, b.data);
}

INSTANTIATE_TEST_SUITE_P (
    Designs, SaturationFilterBankChange,
    ::testing::Values (ChangeCase {"ForcedLowPass", [] (Design& d) { d.lowPassHz = 1000.0; }, true},
                       ChangeCase {"HighPass", [] (Design& d) { d.highPassHz = 60.0; }, false},
                       ChangeCase {"HighShelf", [] (Design& d) { d.highShelfGainDb = -6.0; }, false},
                       ChangeCase {"LowShelf", [] (Design& d) { d.lowShelfHz = 500.0; }, false}),
    [] (const auto& testInfo) { return testInfo.param.name; });

TEST (SaturationFilterBank, ResetClearsStatesAndEndsAPendingGlide)
{
    auto bank = preparedBank (engineDesign());
    Design moved = engineDesign();
    moved.lowPassHz = 800.0;
    const auto input = noise (2 * kHop, 3);
    runMono (bank, input);
    ASSERT_TRUE (bank.design (moved, false));
    bank.reset();
    auto fresh = preparedBank (moved);
    EXPECT_EQ (runMono (bank, input), runMono (fresh, input));
}

TEST (SaturationFilterBank, DesignRefusedPartWayChangesNoSectionAndIsRetried)
{
    auto bank = preparedBank (engineDesign());
    Design bad = engineDesign();
    bad.lowPassHz = 500.0; // comes before the refused section
    bad.highShelfHz = 0.0; // refused
    EXPECT_FALSE (bank.design (bad, false));
    EXPECT_EQ (bank.getDesign(), engineDesign());
    // No section took its part of the refused design: the bank filters as one that never saw it.
    auto untouched = preparedBank (engineDesign());
    const auto input = noise (2 * kHop, 4);
    EXPECT_EQ (runMono (bank, input), runMono (untouched, input));
    // Not remembered as applied: the same request is designed, and refused, again.
    EXPECT_FALSE (bank.design (bad, false));

    Design fixed = bad;
    fixed.highShelfHz = 342.0;
    ASSERT_TRUE (bank.design (fixed, false));
    EXPECT_EQ (bank.getDesign(), fixed);

    for (const auto& change :
         std::vector<std::function<void (Design&)>> {
             [] (Design& d) { d.lowPassQ = 0.0; }, [] (Design& d) { d.lowPassHz = std::nan (""); },
             [] (Design& d) { d.highPassHz = 24001.0; }, [] (Design& d) { d.lowShelfQ = -1.0; },
             [] (Design& d) { d.highShelfGainDb = std::nan (""); }})
    {
        Design refused = fixed;
        change (refused);
        EXPECT_FALSE (bank.design (refused, true));
        EXPECT_EQ (bank.getDesign(), fixed);
    }
}

TEST (SaturationFilterBank, SilenceStaysSilentAndDcDiesAway)
{
    auto bank = preparedBank (engineDesign());
    for (double x : runMono (bank, std::vector<double> (4 * kHop, 0.0)))
        ASSERT_EQ (x, 0.0);

    // The 94 Hz high-pass removes DC; after half a second only rounding noise is left.
    const auto output = runMono (bank, std::vector<double> (48 * kHop, 1.0));
    for (std::size_t i = output.size() - kHop; i < output.size(); ++i)
        ASSERT_NEAR (output[i], 0.0, 1e-9) << "sample " << i;
}

TEST (SaturationFilterBank, StaysFiniteAndRecoversFromANonFiniteHop)
{
    auto bank = preparedBank (engineDesign());
    std::vector<double> square (32 * kHop);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 24) % 2 == 0 ? 1.0 : -1.0; // 1 kHz full-scale square
    for (double x : runMono (bank, square))
        ASSERT_TRUE (std::isfinite (x));

    std::vector<double> poisoned (kHop, 0.5);
    poisoned[10] = std::numeric_limits<double>::quiet_NaN();
    poisoned[20] = std::numeric_limits<double>::infinity();
    runMono (bank, poisoned);
    for (double x : runMono (bank, noise (kHop, 5)))
        ASSERT_TRUE (std::isfinite (x));
}

TEST (SaturationFilterBank, RefusesWrongChannelCountsAndUnusableSetUps)
{
    SaturationFilterBank bank;
    Block stereo (2, kHop);
    EXPECT_FALSE (bank.process (stereo.view)); // unprepared
    EXPECT_FALSE (bank.prepare (0, 2, engineDesign()));
    EXPECT_FALSE (bank.prepare (kRate, 0, engineDesign()));
    Design refused = engineDesign();
    refused.highPassQ = 0.0;
    EXPECT_FALSE (bank.prepare (kRate, 2, refused));

    ASSERT_TRUE (bank.prepare (kRate, 2, engineDesign()));
    Block mono (1, kHop);
    std::fill (mono.data.begin(), mono.data.end(), 0.25);
    EXPECT_FALSE (bank.process (mono.view));
    for (double x : mono.data)
        ASSERT_EQ (x, 0.25);
}

// --- The wide kernel against the portable one ------------------------------------------

class SaturationFilterBankKernels : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P (SaturationFilterBankKernels, WideKernelMatchesThePortableOneBitForBit)
{
    if (! isAvailable (InstructionSet::avx2))
        GTEST_SKIP() << "this processor has no AVX2";
    // Three channels (a pair and a single one), blocks shorter and longer than the wide
    // kernel's two-sample lag and of both parities, steady designs and gliding low-passes,
    // and a block with NaN and infinity, which the states must recover from alike.
    constexpr std::uint32_t channels = 3;
    const std::uint32_t samples = GetParam();
    SaturationFilterBank portable;
    SaturationFilterBank wide;
    ASSERT_TRUE (portable.prepare (kRate, channels, engineDesign(), InstructionSet::portable));
    ASSERT_TRUE (wide.prepare (kRate, channels, engineDesign(), InstructionSet::avx2));
    Block a (channels, samples);
    Block b (channels, samples);
    for (unsigned block = 0; block < 8; ++block)
    {
        if (block % 3 == 1)
        {
            auto design = engineDesign();
            design.lowPassHz = 200.0 + 150.0 * block;
            design.lowShelfGainDb = 2.0 * block;
            ASSERT_TRUE (portable.design (design, false));
            ASSERT_TRUE (wide.design (design, false));
        }
        const auto input = noise (a.data.size(), block + 1);
        std::copy (input.begin(), input.end(), a.data.begin());
        if (block == 5)
        {
            a.data.front() = std::numeric_limits<double>::quiet_NaN();
            a.data.back() = std::numeric_limits<double>::infinity();
        }
        std::copy (a.data.begin(), a.data.end(), b.data.begin());
        ASSERT_TRUE (portable.process (a.view));
        ASSERT_TRUE (wide.process (b.view));
        // Bit for bit, so that NaN matches NaN.
        const auto bits = [] (double x)
        {
            std::uint64_t pattern = 0;
            std::memcpy (&pattern, &x, sizeof (pattern));
            return pattern;
        };
        for (std::size_t i = 0; i < a.data.size(); ++i)
            ASSERT_EQ (bits (a.data[i]), bits (b.data[i]))
                << "block " << block << ", channel " << i / samples << ", sample " << i % samples << ": " << a.data[i]
                << " vs " << b.data[i];
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, SaturationFilterBankKernels, testing::Values (1u, 2u, 3u, 4u, 5u, 1023u, 1024u));
