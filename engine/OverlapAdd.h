#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/** Sine-window overlap-add of frames of four hops. Each frame of 4N samples (already
    carrying the analysis sine window) is multiplied by the frame gain (1/L for the output
    of an unscaled inverse transform, 1 for a frame already at unity), by the synthesis
    window w(n) = sin(pi (n + 0.5) / 4N) and by 0.5, and its
    four hop-sized segments are added to the output hop and three accumulators. The squared
    sines of four overlapping frames sum to 2, so the 0.5 makes the analysis-synthesis
    round trip unity: the output is the shaped input delayed by three hops (3N samples).
    The window times the scale and the frame gain is tabulated in prepare, so add costs one
    multiply-add per sample and segment; a frame gain that is a power of two keeps every
    product exactly what scaling the frame first would give. */
class OverlapAdd
{
public:
    static constexpr std::uint32_t kOverlap = 4;
    static constexpr double kScale = 0.5;

    /** Sizes the window and the three accumulators for hops of hopSamples and clears them;
        every frame added is scaled by frameGain. False, changing nothing, for a hop of 0.
        Allocates. */
    [[nodiscard]] bool prepare (std::uint32_t hopSamples, double frameGain);

    /** Clears the accumulated tails of the last three frames. */
    void reset() noexcept;

    /** Adds frame (kOverlap x N samples) and writes the completed hop into output (N
        samples). False, changing nothing, when either size differs from the prepared one. */
    [[nodiscard]] bool add (double* output, std::size_t outputSamples, const double* frame,
                            std::size_t frameSamples) noexcept;

private:
    std::uint32_t hop = 0;
    std::uint32_t head = 0; ///< accumulators[head] completes next
    std::vector<double> scaledWindow;
    std::array<std::vector<double>, kOverlap - 1> accumulators;
};
