#pragma once

#include <array>

/** The equal-loudness model of ISO 226:2003, used to make a sub as loud as the partial
    an octave above it.

    A partial of amplitude a (1.0 = digital full scale, counted as 105 dB SPL) at fp has
    the sound pressure level Lp = 20 log10 (a) + 105. The standard's equations give its
    loudness level LN in phon from Lp and the row of parameters at fp, and then the sound
    pressure level Ls that a tone at the sub frequency fs needs for the same LN. The gain
    is the ratio of the two amplitudes, capped at 10.

    The table extends the standard's 20 Hz .. 12.5 kHz range with two rows at 10 and 15 Hz;
    beyond its ends the end rows apply unchanged. Between rows the three parameters are
    interpolated linearly in frequency. The model is a fit to listening tests; the two
    directions are not exact inverses, so fs = fp gives a gain slightly above 1. */
struct EqualLoudnessRow
{
    double frequencyHz = 0.0;
    double alphaF = 0.0;      ///< exponent for loudness perception
    double transferDb = 0.0;  ///< L_U: magnitude of the linear transfer function, normalised at 1 kHz
    double thresholdDb = 0.0; ///< T_f: threshold of hearing
};

/** The 31 rows, ascending in frequency: 10 and 15 Hz, then the standard's 29 rows (its
    31.5 Hz row stored at 32 Hz). Constant data, shared by every engine and thread. */
extern const std::array<EqualLoudnessRow, 31> iso226Table;

/** The model's parameters at frequencyHz: the end rows outside the table, a row's own
    values on it, linear interpolation between rows. The returned frequency is the one
    asked for. */
EqualLoudnessRow lookupEqualLoudness (double frequencyHz) noexcept;

/** The linear gain that makes a tone at subHz as loud as a partial of partialAmplitude at
    partialHz; at most 10, and exactly 10 for a partial that is not above 0. */
double equalLoudnessGain (double partialHz, double partialAmplitude, double subHz) noexcept;
