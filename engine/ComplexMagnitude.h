#pragma once

#include <cmath>
#include <complex>

/** |z| as sqrt (re^2 + im^2). std::abs goes through hypot, which guards against
    intermediate overflow and underflow at several times the cost; the engine's spectra
    come from bounded audio samples, far from either end of the double range, and the two
    results differ by at most one rounding. */
inline double magnitudeOf (std::complex<double> z) noexcept
{
    return std::sqrt (z.real() * z.real() + z.imag() * z.imag());
}
