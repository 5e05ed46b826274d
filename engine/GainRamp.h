#pragma once

#include "AudioBufferView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/** A gain that moves linearly from current to target across one hop:
    sample i of an n-sample hop is scaled by current + i x ((target - current) / n), so the
    target is reached exactly at the first sample of the next hop, when the owner sets
    current := target. With current == target every sample is scaled by exactly that
    value (a unity ramp leaves the samples bit for bit). */
struct GainRamp
{
    double current = 0.0;
    double target = 0.0;

    /** buffer[i] *= current + i x ((target - current) / n) for i = 0 .. n-1. */
    static void apply (double* buffer, std::size_t n, double current, double target) noexcept;
    static void apply (std::vector<double>& buffer, double current, double target) noexcept
    {
        apply (buffer.data(), buffer.size(), current, target);
    }

    /** The same ramp over every channel of a view, n = numSamples. */
    static void applyToView (const DoubleBufferView& view, double current, double target) noexcept;

    void apply (std::vector<double>& buffer) const noexcept { apply (buffer, current, target); }
    void applyToView (const DoubleBufferView& view) const noexcept { applyToView (view, current, target); }

    /** The ramp across one n-sample hop with its step per sample worked out once, for
        loops that take the gain sample by sample. */
    struct Steps
    {
        double start = 0.0;
        double step = 0.0;

        /** Gain at sample i of the hop. A 32-bit index, which a loop built for vector
            registers converts to double four at a time (a 64-bit one it converts one by one). */
        double at (std::int32_t i) const noexcept { return start + static_cast<double> (i) * step; }
    };

    Steps stepsOver (std::size_t n) const noexcept { return {current, (target - current) / static_cast<double> (n)}; }

    /** Ends the hop: the ramp has arrived. */
    void settle() noexcept { current = target; }
};
