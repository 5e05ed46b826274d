#pragma once

#include <cmath>

/** Levels in dB as linear gains, 10^(db / 20), at two precisions. Minus infinity gives
    exactly 0 at either.

    The levels the user sets (the subs', saturation, dry and output gains and the
    saturator's trims) arrive as single-precision parameters, and their gains are computed
    in single precision too: each such level then has exactly one gain, the same bits in
    the saturator's make-up estimate as in the gain ramps. Gains the engine derives itself
    (the comb's depths, the spectral weighting) are computed in double precision. */

/** A derived level as a gain, in double precision. */
inline double dbToGain (double db) noexcept
{
    return std::pow (10.0, db / 20.0);
}

/** A user's level as a gain, in single precision. */
inline float dbToGainSingle (float db) noexcept
{
    return std::pow (10.0f, db * 0.05f);
}

/** A user's level as a gain in single precision, widened for the double-precision signal path. */
inline double dbToGainSingleWidened (float db) noexcept
{
    return static_cast<double> (dbToGainSingle (db));
}
