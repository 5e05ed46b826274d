#pragma once

#include "InlineExponential.h"

/** tanh through one exponential: 1 - 2 / (e^2a + 1), within 5e-16 of std::tanh; it tends
    to +-1 without overflow trouble, as e^2a goes to infinity or 0. Value is double or lanes
    of doubles (each lane then gets exactly the double result). */
inline double saturationTanh (double a) noexcept
{
    return 1.0 - 2.0 / (inlineExp (2.0 * a) + 1.0);
}

template <typename Lanes> inline Lanes saturationTanh (Lanes a) noexcept
{
    return 1.0 - 2.0 / (inlineExpLanes (2.0 * a) + 1.0);
}

/** The blends the curve is made for: from tanh alone (0) to the rational branch alone (1),
    so that the curve stays within 1 in magnitude. Far outside, it is the difference of two
    branches scaled without bound. */
constexpr double kMinSaturationBlend = 0.0;
constexpr double kMaxSaturationBlend = 1.0;

/** The saturation curve at a, blending a / (|a| + 1) with tanh (a) by blend. */
template <typename Value> inline Value saturationCurve (Value a, Value blend, Value magnitude) noexcept
{
    return blend * a / (magnitude + 1.0) + (1.0 - blend) * saturationTanh (a);
}
