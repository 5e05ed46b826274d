#pragma once

#include "LevelMeterHolder.h"

/** The RMS reading of the last hop and the peak held for four seconds, each over a
    one-channel view of one hop. */
struct LevelMeterPair
{
    /** Seconds a peak reading stays unless a higher one arrives. */
    static constexpr double kPeakHoldSeconds = 4.0;

    LevelMeterHolder rms;
    LevelMeterHolder peak;

    /** Creates both meters (replacing earlier ones) and resets them. Allocates. */
    [[nodiscard]] bool prepare (double sampleRateHz);

    void reset() noexcept
    {
        rms.reset();
        peak.reset();
    }

    /** Peak holder first, then the RMS holder, as the readings are published. */
    [[nodiscard]] bool process (const DoubleBufferView& view) noexcept
    {
        return peak.process (view) && rms.process (view);
    }

    /** Convenience for a one-channel buffer of n samples. */
    [[nodiscard]] bool process (const double* samples, std::uint64_t n) noexcept;
};
