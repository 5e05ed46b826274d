/*
 * Maps a normalised 0..1 position to decibels piecewise-linearly over a fixed ascending list of
 * steps, and maps back with the inverse. The two conversions are installed into a framework range
 * that the gain parameters use.
 */
#include "GainSteps.h"

#include <algorithm>
#include <cmath>

namespace zr::tz::varnoth::v1
{
const std::vector<float>& gainStepsDb()
{
    // A function-local static, built once on first call. It must stay ascending, because the
    // inverse conversion uses lower_bound on it.
    static const std::vector<float> steps {-100.0f, -48.0f, -24.0f, -12.0f, -6.0f, -3.0f, 0.0f, 6.0f, 12.0f};
    return steps;
}

float gainNormalisedToDb (const std::vector<float>& steps, float normalised)
{
    const auto n = static_cast<int> (steps.size());
    // A list with fewer than two steps has no segments, so the result is 0 dB.
    if (n < 2)
        return 0.0f;
    const auto entry = [&] (int i) { return i >= 0 && i < n ? steps[static_cast<size_t> (i)] : 0.0f; };
    // Worked example with nine steps: normalised 0.3 gives b = 2.4, so i = 2 and fraction 0.4. The
    // result is −24 + 0.4 × (−12 − (−24)) = −19.2 dB. Indices outside the list read as 0 through
    // entry.
    const float b = normalised * static_cast<float> (n - 1);
    const int i = static_cast<int> (std::floor (b));
    const float fraction = b - static_cast<float> (i);
    // At the top end the fraction is 0, so the missing entry above contributes nothing.
    return entry (i) + fraction * (entry (i + 1) - entry (i));
}

float gainDbToNormalised (const std::vector<float>& steps, float db)
{
    const auto n = steps.size();
    if (n < 2 || std::isnan (db) || db <= steps.front())
        return 0.0f;
    if (db >= steps.back())
        return 1.0f;
    // Because db lies strictly between the first and last steps, q falls between 1 and n − 1, so q
    // − 1 is a valid index. Worked example: −19.2 dB gives q = 3 and withinStep (−19.2 + 24) / 12
    // = 0.4, which returns (0.4 + 2) / 8 = 0.3.
    const auto q = static_cast<size_t> (std::lower_bound (steps.begin(), steps.end(), db) - steps.begin());
    const float withinStep = (db - steps[q - 1]) / (steps[q] - steps[q - 1]);
    return (withinStep + static_cast<float> (q - 1)) / static_cast<float> (n - 1);
}

juce::NormalisableRange<float> makeSteppedRange()
{
    const auto& steps = gainStepsDb();
    // Both lambdas ignore the range's start and end and convert through the step list.
    juce::NormalisableRange<float> range (
        steps.front(), steps.back(),
        [] (float, float, float normalised) { return gainNormalisedToDb (gainStepsDb(), normalised); },
        [] (float, float, float db) { return gainDbToNormalised (gainStepsDb(), db); });
    range.interval = 0.1f;
    return range;
}
} // namespace zr::tz::varnoth::v1
