/*
 * Computes the level knee, the dynamics curve and the body rule that turn a band's partial into
 * its sub's amplitude.
 */
#include "SubLevel.h"

#include <algorithm>

double LevelKnee::factorAt (double f) const noexcept
{
    if (f <= lowHz)
        return lowFactor;
    if (f > highHz)
        return highFactor;
    return lowFactor + (highFactor - lowFactor) * (f - lowHz) / (highHz - lowHz);
}

DynamicsCurve DynamicsCurve::make (double compression, double rootMin, double rootMax, double ratio) noexcept
{
    // Compression 0.5 with roots 0 to 1 gives root 0.5 and threshold 0.25; ratio 2 then sets
    // ceiling 0.5 and ceilingMinusThreshold 0.25.
    const double root = rootMin + (rootMax - rootMin) * compression;
    const double threshold = root * root;
    return {compression, ratio * threshold, ratio * threshold - threshold};
}

double DynamicsCurve::apply (double intensity) const noexcept
{
    // Avoids 0 / 0 when ceilingMinusThreshold is 0, as with ratio 1.
    if (intensity == 0.0)
        return 0.0;
    return compression * ceiling * intensity / (intensity + ceilingMinusThreshold) + (1.0 - compression) * intensity;
}

double SubLevelHistory::applyBody (double raw, double balance) noexcept
{
    double level = raw;
    // Balance 0.5, previous 1 and raw 0.4 give 0.7; balance -0.5, previousRaw 1 and raw 0.4 give
    // -0.2, raised to 0.04.
    if (balance >= 0.0 && previous > raw)
        level = (previous - raw) * balance + raw;
    else if (balance < 0.0 && previousRaw > raw)
        level = std::max ((previousRaw - raw) * 2.0 * balance + raw, 0.1 * raw);
    previousRaw = raw;
    previous = level;
    return level;
}
