/*
 * Checks the high-pass and both shelf designs by their magnitude in dB at DC, at the design
 * frequency and at Nyquist. It also checks that each design refuses unusable arguments without
 * touching its output. designFor sends a Kind to the matching design function, so the
 * parameterised suites share one case list. responseDb converts the magnitude from
 * biquadMagnitudeAt to dB at a fixed 48 kHz rate.
 */
#include "BiquadDesigns.h"
#include "BiquadResponse.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
// At this rate Nyquist is 24000 Hz. That is why 24000.5 Hz is refused below while 24000 Hz is
// accepted.
constexpr std::uint32_t kRate = 48000;

/** |H(e^jw)| in dB of a section at frequencyHz. */
double responseDb (const BiquadCoefficients& c, double frequencyHz)
{
    // log10 of an exact zero magnitude gives minus infinity, which the high-pass DC check depends
    // on.
    return 20.0 * std::log10 (biquadMagnitudeAt (c, frequencyHz, kRate));
}

enum class Kind
{
    highPass,
    highShelf,
    lowShelf
};

void PrintTo (Kind kind, std::ostream* os)
{
    *os << (kind == Kind::highPass ? "high-pass" : kind == Kind::highShelf ? "high shelf" : "low shelf");
}

// The three expected dB values are compared with a tolerance of 1e-9 dB, except a minus-infinity
// DC value, which must match exactly.
struct DesignCase
{
    Kind kind;
    double frequencyHz;
    double q;
    double gainDb;    ///< shelves only
    double dcDb;      ///< expected response at 0 Hz (minus infinity for a zero)
    double cornerDb;  ///< expected at frequencyHz
    double nyquistDb; ///< expected at half the rate
};

std::ostream& operator<< (std::ostream& os, const DesignCase& c)
{
    // Indexed by the enum's value, so this order must stay the same as Kind's declaration order.
    const char* names[] = {"highPass", "highShelf", "lowShelf"};
    return os << names[static_cast<int> (c.kind)] << "_" << c.frequencyHz << "Hz_q" << c.q << "_" << c.gainDb << "dB";
}

bool designFor (BiquadCoefficients& c, Kind kind, std::uint32_t rate, double hz, double q, double gainDb)
{
    switch (kind)
    {
    case Kind::highPass:
        return designHighPass (c, rate, hz, q);
    case Kind::highShelf:
        return designHighShelf (c, rate, hz, q, gainDb);
    case Kind::lowShelf:
        return designLowShelf (c, rate, hz, q, gainDb);
    }
    // Reached only for a value outside the three enumerators. It gives the function a return on
    // every path.
    return false;
}

constexpr double kMinusInf = -std::numeric_limits<double>::infinity();
} // namespace

class BiquadDesignResponse : public ::testing::TestWithParam<DesignCase>
{
};

TEST_P (BiquadDesignResponse, HasItsGainAtDcCornerAndNyquist)
{
    const auto p = GetParam();
    BiquadCoefficients c;
    ASSERT_TRUE (designFor (c, p.kind, kRate, p.frequencyHz, p.q, p.gainDb));
    // At DC a high-pass has an exact zero: the numerator 1 - 2 + 1 vanishes.
    if (p.dcDb == kMinusInf)
        EXPECT_EQ (responseDb (c, 0.0), kMinusInf);
    else
        EXPECT_NEAR (responseDb (c, 0.0), p.dcDb, 1e-9);
    EXPECT_NEAR (responseDb (c, p.frequencyHz), p.cornerDb, 1e-9);
    EXPECT_NEAR (responseDb (c, kRate / 2.0), p.nyquistDb, 1e-9);
}

// High-pass corners sit at 20 log10 Q, for example -1.94 dB for Q 0.8. A high shelf is 0 dB at DC
// and has its full gain at Nyquist, and a low shelf is the reverse. The zero-gain shelf must be
// flat.
INSTANTIATE_TEST_SUITE_P (Sections, BiquadDesignResponse,
                          ::testing::Values (
                              // A resonant high-pass has the gain Q at its corner.
                              DesignCase {Kind::highPass, 94.0, 0.8, 0.0, kMinusInf, 20.0 * std::log10 (0.8), 0.0},
                              DesignCase {Kind::highPass, 1000.0, 2.0, 0.0, kMinusInf, 20.0 * std::log10 (2.0), 0.0},
                              // Cookbook shelves reach half their gain in dB at the shelf frequency.
                              DesignCase {Kind::highShelf, 342.0, 0.35, -20.0, 0.0, -10.0, -20.0},
                              DesignCase {Kind::highShelf, 1000.0, 0.7, 6.0, 0.0, 3.0, 6.0},
                              DesignCase {Kind::lowShelf, 342.0, 0.35, 12.0, 12.0, 6.0, 0.0},
                              DesignCase {Kind::lowShelf, 1000.0, 0.7, -6.0, -6.0, -3.0, 0.0},
                              DesignCase {Kind::lowShelf, 342.0, 0.35, 0.0, 0.0, 0.0, 0.0}));

// A -20 dB high shelf and a +12 dB low shelf sum to 0 + 12 = 12 dB at DC and to -20 + 0 = -20 dB
// at Nyquist, a step of 32 dB. The shelf frequency 342 Hz is three times 114 Hz.
TEST (BiquadDesigns, ShelvesForCrossoverAt114HzStepBy32Db)
{
    BiquadCoefficients high;
    BiquadCoefficients low;
    ASSERT_TRUE (designHighShelf (high, kRate, 342.0, 0.35, -20.0));
    ASSERT_TRUE (designLowShelf (low, kRate, 342.0, 0.35, 12.0));
    const double lowEndDb = responseDb (high, 0.0) + responseDb (low, 0.0);
    const double highEndDb = responseDb (high, kRate / 2.0) + responseDb (low, kRate / 2.0);
    EXPECT_NEAR (lowEndDb - highEndDb, 32.0, 1e-9);
}

class BiquadDesignRefusal : public ::testing::TestWithParam<Kind>
{
};

// The bad inputs are a zero rate, a zero, negative or NaN Q, and a zero, negative, above-Nyquist,
// NaN or infinite frequency. Each one must fail and leave the sentinel coefficients in place.
TEST_P (BiquadDesignRefusal, RefusesUnusableValuesAndWritesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad
    {
        std::uint32_t rate;
        double hz;
        double q;
        double gainDb;
    };
    for (const Bad& bad : {Bad {0, 100.0, 0.7, 0.0}, Bad {kRate, 100.0, 0.0, 0.0}, Bad {kRate, 100.0, -1.0, 0.0},
                           Bad {kRate, 100.0, nan, 0.0}, Bad {kRate, 0.0, 0.7, 0.0}, Bad {kRate, -5.0, 0.7, 0.0},
                           Bad {kRate, 24000.5, 0.7, 0.0}, Bad {kRate, nan, 0.7, 0.0}, Bad {kRate, inf, 0.7, 0.0}})
    {
        // Sentinel values that no successful design is expected to write. Only b0 and a2 are
        // compared afterwards.
        BiquadCoefficients c {7.0, 6.0, 5.0, 4.0, 3.0};
        EXPECT_FALSE (designFor (c, GetParam(), bad.rate, bad.hz, bad.q, bad.gainDb))
            << bad.rate << " " << bad.hz << " " << bad.q;
        EXPECT_EQ (c.b0, 7.0);
        EXPECT_EQ (c.a2, 3.0);
    }
    // Gain is checked only for the shelves, because the high-pass design takes no gain.
    if (GetParam() != Kind::highPass)
    {
        BiquadCoefficients c;
        EXPECT_FALSE (designFor (c, GetParam(), kRate, 100.0, 0.7, nan));
        EXPECT_FALSE (designFor (c, GetParam(), kRate, 100.0, 0.7, inf));
    }
    BiquadCoefficients atNyquist;
    // A frequency exactly at Nyquist is accepted, so the upper bound is inclusive.
    EXPECT_TRUE (designFor (atNyquist, GetParam(), kRate, kRate / 2.0, 0.7, 6.0));
}

INSTANTIATE_TEST_SUITE_P (Sections, BiquadDesignRefusal,
                          ::testing::Values (Kind::highPass, Kind::highShelf, Kind::lowShelf));
