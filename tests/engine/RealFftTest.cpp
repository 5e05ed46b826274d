/*
 * Tests RealFft, which after init (order, scaling) transforms real frames of length 2^order to n/2
 * + 1 complex bins and back. The scaling mode picks where division by the length happens:
 * divideInverse leaves the forward unscaled and divides the inverse, divideForward divides the
 * forward, and none divides neither. inverse leaves its spectrum input unchanged,
 * inverseOverwriting is run only once the spectrum is no longer needed, and every call returns
 * false before init or with wrong buffer sizes.
 */
#include "RealFft.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>

namespace
{
// A fixed seed gives the same values in [-1, 1) on every run.
std::vector<double> randomFrame (std::size_t n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::vector<double> frame (n);
    for (auto& x : frame)
        x = value (random);
    return frame;
}
} // namespace

// The parameter is the order, log2 of the frame length.
class RealFftOrders : public ::testing::TestWithParam<std::uint64_t>
{
};

TEST_P (RealFftOrders, ConstantFrameGivesOnlyDcAndInverseRestoresIt)
{
    const auto order = GetParam();
    const std::size_t n = std::size_t {1} << order;
    RealFft fft;
    ASSERT_TRUE (fft.init (order, RealFft::Scaling::divideInverse));
    ASSERT_EQ (fft.getNumBins(), n / 2 + 1);

    const double c = 0.375;
    // 0.375 is 3/8, exact in binary, so n × c is exact for these powers of two.
    std::vector<double> frame (n, c), back (n);
    std::vector<std::complex<double>> spectrum (n / 2 + 1);
    ASSERT_TRUE (fft.forward (frame, spectrum));
    // The forward transform is unscaled: bin 0 is the sum of the frame.
    EXPECT_NEAR (spectrum[0].real(), static_cast<double> (n) * c, 1e-9 * static_cast<double> (n));
    EXPECT_EQ (spectrum[0].imag(), 0.0);
    // A constant has no energy above DC.
    for (std::size_t k = 1; k < spectrum.size(); ++k)
        ASSERT_NEAR (std::abs (spectrum[k]), 0.0, 1e-9) << "bin " << k;

    ASSERT_TRUE (fft.inverse (spectrum, back));
    for (std::size_t j = 0; j < n; ++j)
        ASSERT_NEAR (back[j], c, 1e-12) << "sample " << j;
}

TEST_P (RealFftOrders, RoundTripOfNoiseIsExactUpToRounding)
{
    const auto order = GetParam();
    const std::size_t n = std::size_t {1} << order;
    RealFft fft;
    ASSERT_TRUE (fft.init (order, RealFft::Scaling::divideInverse));
    const auto frame = randomFrame (n, 7);
    std::vector<double> back (n);
    std::vector<std::complex<double>> spectrum (n / 2 + 1);
    ASSERT_TRUE (fft.forward (frame, spectrum));
    // A copy to prove inverse leaves its input untouched.
    const auto kept = spectrum;
    ASSERT_TRUE (fft.inverse (spectrum, back));
    EXPECT_EQ (spectrum, kept) << "the inverse must leave its input intact";
    // Rounding error of an FFT grows like log2 (n) x machine epsilon.
    const double tolerance = 1e-15 * static_cast<double> (order) * 8.0;
    for (std::size_t j = 0; j < n; ++j)
        ASSERT_NEAR (back[j], frame[j], tolerance) << "sample " << j;
}

TEST_P (RealFftOrders, UnscaledInverseOverwritingItsInputIsLTimesTheScaledInverse)
{
    // 1/L is a power of two, so scaling is exact and the two results agree bit for bit.
    const auto order = GetParam();
    const std::size_t n = std::size_t {1} << order;
    RealFft scaled;
    RealFft unscaled;
    ASSERT_TRUE (scaled.init (order, RealFft::Scaling::divideInverse));
    ASSERT_TRUE (unscaled.init (order, RealFft::Scaling::none));
    std::vector<std::complex<double>> spectrum (n / 2 + 1);
    ASSERT_TRUE (unscaled.forward (randomFrame (n, 8), spectrum));
    std::vector<double> reference (n);
    // The scaled inverse runs first because inverseOverwriting below may change spectrum.
    ASSERT_TRUE (scaled.inverse (spectrum, reference));

    std::vector<double> back (n);
    ASSERT_TRUE (unscaled.inverseOverwriting (spectrum, back));
    for (std::size_t j = 0; j < n; ++j)
        ASSERT_EQ (back[j] / static_cast<double> (n), reference[j]) << "sample " << j;
}

// Orders 1 and 2 cover the smallest lengths, 2 and 4, and 12 to 15 the lengths 4096 to 32768; the
// name generator yields test names such as Order12.
INSTANTIATE_TEST_SUITE_P (EngineLengths, RealFftOrders, ::testing::Values (1, 2, 12, 13, 14, 15),
                          [] (const auto& paramInfo) { return "Order" + std::to_string (paramInfo.param); });

// A cosine with exactly 37 cycles in 4096 samples puts n/2 = 2048 into bin 37's real part and
// nothing into its neighbours.
TEST (RealFft, SinePutsHalfItsAmplitudeTimesLengthIntoItsBin)
{
    const std::size_t n = 4096;
    const std::size_t bin = 37;
    RealFft fft;
    ASSERT_TRUE (fft.init (12, RealFft::Scaling::divideInverse));
    std::vector<double> frame (n);
    for (std::size_t j = 0; j < n; ++j)
        frame[j] = std::cos (2.0 * kPi * static_cast<double> (bin * j) / static_cast<double> (n));
    std::vector<std::complex<double>> spectrum (n / 2 + 1);
    ASSERT_TRUE (fft.forward (frame, spectrum));
    EXPECT_NEAR (spectrum[bin].real(), static_cast<double> (n) / 2.0, 1e-8);
    EXPECT_NEAR (spectrum[bin].imag(), 0.0, 1e-8);
    EXPECT_NEAR (std::abs (spectrum[bin + 1]), 0.0, 1e-8);
}

// The forward divides by 16, so DC is the mean 2.0 instead of the sum 32; the inverse then adds no
// division and restores 2.0.
TEST (RealFft, DivideForwardScalesTheForwardTransform)
{
    RealFft fft;
    ASSERT_TRUE (fft.init (4, RealFft::Scaling::divideForward));
    std::vector<double> frame (16, 2.0), back (16);
    std::vector<std::complex<double>> spectrum (9);
    ASSERT_TRUE (fft.forward (frame, spectrum));
    EXPECT_DOUBLE_EQ (spectrum[0].real(), 2.0);
    ASSERT_TRUE (fft.inverse (spectrum, back));
    EXPECT_NEAR (back[3], 2.0, 1e-12);
}

// forward before init, orders 0 and 64, and buffers one sample or one bin short are each refused.
TEST (RealFft, RefusesWrongSizesAndUseBeforeInit)
{
    RealFft fft;
    std::vector<double> frame (16, 1.0);
    std::vector<std::complex<double>> spectrum (9, {5.0, 5.0});
    EXPECT_FALSE (fft.forward (frame, spectrum));
    EXPECT_FALSE (fft.init (0, RealFft::Scaling::divideInverse));
    EXPECT_FALSE (fft.init (64, RealFft::Scaling::divideInverse));
    ASSERT_TRUE (fft.init (4, RealFft::Scaling::divideInverse));

    std::vector<double> shortFrame (15);
    std::vector<std::complex<double>> shortSpectrum (8);
    EXPECT_FALSE (fft.forward (shortFrame, spectrum));
    EXPECT_FALSE (fft.forward (frame, shortSpectrum));
    EXPECT_FALSE (fft.inverse (shortSpectrum, frame));
    EXPECT_FALSE (fft.inverse (spectrum, shortFrame));
    EXPECT_FALSE (fft.inverseOverwriting (shortSpectrum, frame));
    EXPECT_FALSE (fft.inverseOverwriting (spectrum, shortFrame));
    // The spectrum buffer still holds its fill values after every refusal.
    EXPECT_EQ (spectrum[0], std::complex<double> (5.0, 5.0)) << "a refused call writes nothing";
}

// A second init replaces the 4096 length with 8; forward then sums eight ones.
TEST (RealFft, InitCanBeRepeatedWithAnotherLength)
{
    RealFft fft;
    ASSERT_TRUE (fft.init (12, RealFft::Scaling::divideInverse));
    ASSERT_TRUE (fft.init (3, RealFft::Scaling::divideInverse));
    EXPECT_EQ (fft.getLength(), 8u);
    std::vector<double> frame (8, 1.0);
    std::vector<std::complex<double>> spectrum (5);
    ASSERT_TRUE (fft.forward (frame, spectrum));
    EXPECT_NEAR (spectrum[0].real(), 8.0, 1e-12);
}

TEST (RealFft, PlansOnManyThreadsAtOnce)
{
    // Plan creation goes through FFTW's global planner; concurrent engines must not race.
    std::vector<std::thread> threads;
    // One slot per thread, so no two threads write the same element; a slot becomes 1 only if all
    // 20 rounds succeed, and any early return leaves it 0.
    std::vector<int> ok (8, 0);
    for (std::size_t t = 0; t < ok.size(); ++t)
        threads.emplace_back (
            [&ok, t]
            {
                for (int repeat = 0; repeat < 20; ++repeat)
                {
                    RealFft fft;
                    // Orders cycle through 10 to 13, so threads plan different lengths at the same
                    // time.
                    const auto order = 10 + static_cast<std::uint64_t> ((t + static_cast<std::size_t> (repeat)) % 4);
                    if (! fft.init (order, RealFft::Scaling::divideInverse))
                        return;
                    std::vector<double> frame (fft.getLength(), 1.0);
                    std::vector<std::complex<double>> spectrum (fft.getNumBins());
                    if (! fft.forward (frame, spectrum) ||
                        std::abs (spectrum[0].real() - static_cast<double> (frame.size())) > 1e-6)
                        return;
                }
                ok[t] = 1;
            });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < ok.size(); ++t)
        EXPECT_EQ (ok[t], 1) << "thread " << t;
}
