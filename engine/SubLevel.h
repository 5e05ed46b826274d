#pragma once

/** The level rule that turns a band's partial into its sub's amplitude, one hop at a time.

    intensity I = ((g - 1) x loudnessMatch + 1) x L(f) x min (frameRms, w), where g is the
    equal-loudness gain of the sub, w the partial's weighted amplitude and L(f) the level
    knee: lowFactor up to lowHz, highFactor above highHz, linear in between.

    dynamics B = c x ceiling x I / (I + ceiling - T) + (1 - c) x I (0 for I = 0): with
    compression weight c = 1 the curve maps the threshold T to itself, rises with slope
    ratio / (ratio - 1) at 0 and approaches the ceiling (ratio x T) for large levels.

    body: with balance M, a positive M lets the level fall towards B from the last level
    (A = (Ap - B) M + B); a negative M lets a falling raw level drop faster, but not below
    a tenth of it (A = max ((Bp - B) 2M + B, B / 10)).

    attack: with weight a, the level heard moves from A towards the loudest level N waiting
    in the look-ahead: (1 - a) A + a N. */
struct LevelKnee
{
    double lowHz = 0.0;
    double highHz = 0.0;
    double lowFactor = 0.0;
    double highFactor = 0.0;

    double factorAt (double frequencyHz) const noexcept;
};

/** The share of the equal-loudness correction in a sub's intensity. */
struct LoudnessMatch
{
    /** The amounts the rule is made for: none of the correction (0) to all of it (1), so
        that the factor lies between 1 and g. Far outside, the intensity and with it the sub
        grow without bound. */
    static constexpr double kMinAmount = 0.0;
    static constexpr double kMaxAmount = 1.0;

    /** (g - 1) x amount + 1 for the equal-loudness gain g. */
    static double factor (double loudnessGain, double amount) noexcept { return (loudnessGain - 1.0) * amount + 1.0; }
};

struct DynamicsCurve
{
    /** The compression weights the curve is made for: from the straight line (0) to the
        compressing curve (1), with the threshold's root between its two ends. Far outside,
        the threshold and the weighted curve grow without bound, and the sub with them. */
    static constexpr double kMinCompression = 0.0;
    static constexpr double kMaxCompression = 1.0;

    /** The threshold roots the curve is made for: thresholds from 0 to full scale (1).
        The curve gives at most the ceiling, ratio x threshold, and with a ratio of 1 it
        gives the whole ceiling at once, so a far larger threshold plays a sub without bound. */
    static constexpr double kMinThresholdRoot = 0.0;
    static constexpr double kMaxThresholdRoot = 1.0;

    double compression = 0.0;
    double ceiling = 0.0;
    double ceilingMinusThreshold = 0.0;

    /** The curve for a compression weight, the threshold's root range and the ceiling ratio. */
    static DynamicsCurve make (double compression, double thresholdRootMin, double thresholdRootMax,
                               double ceilingRatio) noexcept;

    double apply (double intensity) const noexcept;
};

/** One sub's memory of the previous hop: raw level Bp and level Ap. */
struct SubLevelHistory
{
    /** The balances the body rule is made for: from -1 (a falling level drops twice as far
        as the raw level fell) to 1 (a falling level holds). Above 1 each hop of a falling
        partial lifts the level above the last one, so it grows without bound. */
    static constexpr double kMinBalance = -1.0;
    static constexpr double kMaxBalance = 1.0;

    double previousRaw = 0.0;
    double previous = 0.0;

    /** Applies the body rule to the raw level B and remembers both; returns the level. */
    double applyBody (double rawLevel, double bodyBalance) noexcept;
};

/** The attack rule. */
struct LookAheadAttack
{
    /** The weights the rule is made for: from the level alone (0) to the loudest level
        ahead (1), so that the result lies between the two. Far outside, it grows without
        bound. */
    static constexpr double kMinWeight = 0.0;
    static constexpr double kMaxWeight = 1.0;

    /** (1 - weight) x level + weight x loudestAhead. */
    static double apply (double level, double loudestAhead, double weight) noexcept
    {
        return (1.0 - weight) * level + weight * loudestAhead;
    }
};
