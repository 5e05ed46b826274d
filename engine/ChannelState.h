#pragma once

#include "LevelMeterPair.h"
#include "OverlapAdd.h"

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

/** Everything the engine keeps for one channel: the input of the last hops in a ring of
    four hop buffers, which serves both as the analysis history (the frame is the last
    three hops and the current one) and as the dry delay line of 3N samples; the channel's
    half spectrum, the overlap-add of the harmonics path, the harmonics hop buffer and the
    three meter pairs (dry, output, saturation). Sized by prepare; the per-hop calls only
    read and write that memory. Movable, not copyable. */
class ChannelState
{
public:
    static constexpr std::size_t kHistoryHops = 3;

    ChannelState() = default;
    ChannelState (ChannelState&&) noexcept = default;
    ChannelState& operator= (ChannelState&&) noexcept = default;
    ChannelState (const ChannelState&) = delete;
    ChannelState& operator= (const ChannelState&) = delete;

    /** Sizes every buffer for hops of hopSamples (all zero) and prepares the meters; the
        overlap-add scales each frame by frameGain. */
    [[nodiscard]] bool prepare (std::size_t hopSamples, double sampleRate, double frameGain);

    /** Zeroes the input ring and the overlap-add tails and resets the six meter holders. */
    void reset() noexcept;

    /** x enters the ring; frame = window x (the three hops before x, oldest first, then x),
        and the dry buffer becomes the oldest of those, the input of three hops ago. False,
        changing nothing, when a size is not N, 4N, 4N. */
    [[nodiscard]] bool assembleFrame (const std::vector<double>& x, const std::vector<double>& window,
                                      std::vector<double>& frame) noexcept;

    /** The dry path's hop: the samples that entered three hops before the last frame's.
        The hop may change them in place (gains, mutes): no later frame reads them, and the
        next assembleFrame overwrites them with the new input. */
    std::vector<double>& dry() noexcept { return ring[dryIndex]; }

    std::vector<std::complex<double>> spectrum;
    OverlapAdd overlapAdd;
    std::vector<double> harmonicsBuffer;
    LevelMeterPair dryMeters;
    LevelMeterPair outputMeters;
    LevelMeterPair saturationMeters;

private:
    static constexpr std::size_t kRingHops = kHistoryHops + 1;

    std::size_t hop = 0;
    std::array<std::vector<double>, kRingHops> ring;
    /** The slot the next input goes into: the last frame's dry hop, which is done with. */
    std::size_t nextIndex = 0;
    std::size_t dryIndex = 0;
};
