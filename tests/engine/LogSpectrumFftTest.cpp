/*
 * Tests LogSpectrumFft, which is set up with a sample rate, a transform length L and a frequency
 * limit. After init, the input buffer must hold L values and the transform L / 2 + 1 bins of rate
 * / L Hz each, with the count of bins below the limit reported. Init refuses lengths 0, 1, 3 and
 * 4095, non-positive limits, and limits at or above half the rate or whose bin reaches L / 2.
 * Forward scales by 1 / L and fails before init.
 */
#include "LogSpectrumFft.h"

#include <gtest/gtest.h>

#include <ostream>

struct LogBinsCase
{
    std::uint32_t sampleRate;
    std::uint64_t length;
    std::uint32_t logBins;
};

void PrintTo (const LogBinsCase& c, std::ostream* os)
{
    *os << "length " << c.length << " at " << c.sampleRate << " Hz";
}

class LogSpectrumFftRates : public ::testing::TestWithParam<LogBinsCase>
{
};

TEST_P (LogSpectrumFftRates, CoversTheBinsBelowTheLimit)
{
    const auto& p = GetParam();
    LogSpectrumFft fft;
    ASSERT_TRUE (fft.init (p.sampleRate, p.length, 1800.0));
    // At 48 kHz, 1800 Hz is 153.6 bins of 11.71875 Hz; at 44.1 kHz it is 167.2 bins of 10.77 Hz.
    // The expected 154 and 167 are these rounded to the nearest bin. Doubling or octupling both
    // rate and length keeps the bin width, so the counts repeat.
    EXPECT_EQ (fft.getLogBins(), p.logBins);
    EXPECT_DOUBLE_EQ (fft.getBinHz(), static_cast<double> (p.sampleRate) / static_cast<double> (p.length));
    EXPECT_EQ (fft.getLogSpectrum().size(), p.length);
    EXPECT_EQ (fft.getTransform().size(), p.length / 2 + 1);
}

INSTANTIATE_TEST_SUITE_P (EngineRates, LogSpectrumFftRates,
                          ::testing::Values (LogBinsCase {44100, 4096, 167}, LogBinsCase {48000, 4096, 154},
                                             LogBinsCase {88200, 8192, 167}, LogBinsCase {96000, 8192, 154},
                                             LogBinsCase {352800, 32768, 167}, LogBinsCase {384000, 32768, 154}));

TEST (LogSpectrumFft, ForwardIsScaledByOneOverLength)
{
    LogSpectrumFft fft;
    ASSERT_TRUE (fft.init (48000, 4096, 1800.0));
    // With 1 / L scaling a constant input gives exactly its own value at DC: the unscaled sum 4096
    // x 0.75 divided by 4096. Every other bin must be near zero.
    std::fill (fft.getLogSpectrum().begin(), fft.getLogSpectrum().end(), 0.75);
    ASSERT_TRUE (fft.forward());
    EXPECT_NEAR (fft.getTransform()[0].real(), 0.75, 1e-12);
    for (std::size_t k = 1; k < fft.getTransform().size(); ++k)
        ASSERT_NEAR (std::abs (fft.getTransform()[k]), 0.0, 1e-12) << "bin " << k;
}

struct BadInitCase
{
    std::uint32_t sampleRate;
    std::uint64_t length;
    double limitHz;
};

void PrintTo (const BadInitCase& c, std::ostream* os)
{
    *os << "length " << c.length << " at " << c.sampleRate << " Hz, limit " << c.limitHz << " Hz";
}

class LogSpectrumFftRefuses : public ::testing::TestWithParam<BadInitCase>
{
};

TEST_P (LogSpectrumFftRefuses, BadLengthOrLimit)
{
    const auto& p = GetParam();
    LogSpectrumFft fft;
    EXPECT_FALSE (fft.init (p.sampleRate, p.length, p.limitHz));
}

// 24000 Hz is half the 48 kHz rate. In the last case 48000 / 16 = 3000 Hz bins put 23000 Hz at bin
// 7.67, whose nearest bin is 8 = L / 2.
INSTANTIATE_TEST_SUITE_P (Cases, LogSpectrumFftRefuses,
                          ::testing::Values (BadInitCase {48000, 0, 1800.0}, BadInitCase {48000, 1, 1800.0},
                                             BadInitCase {48000, 3, 1800.0}, BadInitCase {48000, 4095, 1800.0},
                                             BadInitCase {48000, 4096, 0.0}, BadInitCase {48000, 4096, -5.0},
                                             BadInitCase {48000, 4096, 24000.0}, BadInitCase {48000, 4096, 30000.0},
                                             // the limit lies below half the rate but its bin is not below L/2
                                             BadInitCase {48000, 16, 23000.0}));

TEST (LogSpectrumFft, ForwardRefusedBeforeInit)
{
    LogSpectrumFft fft;
    EXPECT_FALSE (fft.forward());
}
