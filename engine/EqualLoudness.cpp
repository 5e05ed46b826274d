#include "EqualLoudness.h"

#include <algorithm>
#include <cmath>

// One row per frequency: Hz, alpha_f, L_U (dB), T_f (dB).
// clang-format off
const std::array<EqualLoudnessRow, 31> iso226Table { {
    { 10.0, 0.595, -39.0, 98.0 },
    { 15.0, 0.56, -35.0, 88.0 },
    { 20.0, 0.532, -31.6, 78.5 },
    { 25.0, 0.506, -27.2, 68.7 },
    { 32.0, 0.480, -23.0, 59.5 },
    { 40.0, 0.455, -19.1, 51.1 },
    { 50.0, 0.432, -15.9, 44.0 },
    { 63.0, 0.409, -13.0, 37.5 },
    { 80.0, 0.387, -10.3, 31.5 },
    { 100.0, 0.367, -8.1, 26.5 },
    { 125.0, 0.349, -6.2, 22.1 },
    { 160.0, 0.330, -4.5, 17.9 },
    { 200.0, 0.315, -3.1, 14.4 },
    { 250.0, 0.301, -2.0, 11.4 },
    { 315.0, 0.288, -1.1, 8.6 },
    { 400.0, 0.276, -0.4, 6.2 },
    { 500.0, 0.267, 0.0, 4.4 },
    { 630.0, 0.259, 0.3, 3.0 },
    { 800.0, 0.253, 0.5, 2.2 },
    { 1000.0, 0.250, 0.0, 2.4 },
    { 1250.0, 0.246, -2.7, 3.5 },
    { 1600.0, 0.244, -4.1, 1.7 },
    { 2000.0, 0.243, -1.0, -1.3 },
    { 2500.0, 0.243, 1.7, -4.2 },
    { 3150.0, 0.243, 2.5, -6.0 },
    { 4000.0, 0.242, 1.2, -5.4 },
    { 5000.0, 0.242, -2.1, -1.5 },
    { 6300.0, 0.245, -7.1, 6.0 },
    { 8000.0, 0.254, -11.2, 12.6 },
    { 10000.0, 0.271, -10.7, 13.9 },
    { 12500.0, 0.301, -3.1, 12.3 },
} };
// clang-format on

namespace
{
/** Digital full scale counts as this sound pressure level. */
constexpr double kFullScaleDbSpl = 105.0;
constexpr double kMaxGain = 10.0;

/** Bf at which LN = 40 log10 (Bf) + 94 gives 0 phon and 105 phon. */
const double kBfAtZeroPhon = std::pow (10.0, -2.35);
const double kBfAtMaxPhon = std::pow (10.0, 0.275);

/** (0.4 x 10^((levelDb + L_U)/10 - 9))^alpha_f: the standard's excitation term. */
double excitation (const EqualLoudnessRow& row, double levelDb) noexcept
{
    return std::pow (0.4 * std::pow (10.0, (levelDb + row.transferDb) / 10.0 - 9.0), row.alphaF);
}
} // namespace

EqualLoudnessRow lookupEqualLoudness (double frequencyHz) noexcept
{
    const auto found = std::lower_bound (iso226Table.begin(), iso226Table.end(), frequencyHz,
                                         [] (const EqualLoudnessRow& row, double f) { return row.frequencyHz < f; });
    EqualLoudnessRow result;
    if (found == iso226Table.end())
        result = iso226Table.back();
    else if (found == iso226Table.begin() || found->frequencyHz == frequencyHz)
        result = *found;
    else
    {
        const auto& before = *(found - 1);
        const double t = (frequencyHz - before.frequencyHz) / (found->frequencyHz - before.frequencyHz);
        result.alphaF = before.alphaF + t * (found->alphaF - before.alphaF);
        result.transferDb = before.transferDb + t * (found->transferDb - before.transferDb);
        result.thresholdDb = before.thresholdDb + t * (found->thresholdDb - before.thresholdDb);
    }
    result.frequencyHz = frequencyHz;
    return result;
}

double equalLoudnessGain (double partialHz, double partialAmplitude, double subHz) noexcept
{
    // An absent (or negative, or NaN) partial has no level to match; the sub gets the
    // cap, which is what the formula gives for an amplitude of exactly 0.
    if (! (partialAmplitude > 0.0))
        return kMaxGain;

    const double partialDbSpl = 20.0 * std::log10 (partialAmplitude) + kFullScaleDbSpl;
    const auto partialRow = lookupEqualLoudness (partialHz);
    const double bf =
        excitation (partialRow, partialDbSpl) - excitation (partialRow, partialRow.thresholdDb) + 0.005135;

    double loudnessPhon = 0.0;
    if (bf >= kBfAtMaxPhon)
        loudnessPhon = 105.0;
    else if (bf > kBfAtZeroPhon)
        loudnessPhon = 40.0 * std::log10 (bf) + 94.0;

    const auto subRow = lookupEqualLoudness (subHz);
    const double af =
        0.00447 * (std::pow (10.0, 0.025 * loudnessPhon) - 1.15) + excitation (subRow, subRow.thresholdDb);
    const double subDbSpl = (10.0 / subRow.alphaF) * std::log10 (af) - subRow.transferDb + 94.0;
    const double subAmplitude = std::pow (10.0, (subDbSpl - kFullScaleDbSpl) / 20.0);
    const double gain = subAmplitude / partialAmplitude;
    // Written so that a NaN ratio also lands on the cap.
    return gain < kMaxGain ? gain : kMaxGain;
}
