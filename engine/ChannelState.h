#pragma once

#include "LevelMeterPair.h"
#include "OverlapAdd.h"

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

/** Everything the engine keeps for one channel: the last three input hops (the analysis
    frame is those plus the current hop), the dry delay line of 3N samples, the channel's
    half spectrum, the overlap-add of the harmonics path, the hop buffers of the dry and
    harmonics paths and the three meter pairs (dry, output, saturation). Sized by prepare; the per-hop calls only read
   and write that memory. Movable, not copyable. */
class ChannelState
{
public:
    static constexpr std::size_t kHistoryHops = 3;
    static constexpr std::size_t kDryDelayHops = 3;

    ChannelState() = default;
    ChannelState (ChannelState&&) noexcept = default;
    ChannelState& operator= (ChannelState&&) noexcept = default;
    ChannelState (const ChannelState&) = delete;
    ChannelState& operator= (const ChannelState&) = delete;

    /** Sizes every buffer for hops of hopSamples (all zero) and prepares the meters; the
        overlap-add scales each frame by frameGain. */
    [[nodiscard]] bool prepare (std::size_t hopSamples, double sampleRate, double frameGain);

    /** Zeroes the history, the delay line and the overlap-add tails and resets the six
        meter holders. */
    void reset() noexcept;

    /** frame = window x (history hop 0, 1, 2, x), oldest first; then x becomes the newest
        history hop. False, changing nothing, when a size is not 4N, 4N, N. */
    [[nodiscard]] bool assembleFrame (const std::vector<double>& x, const std::vector<double>& window,
                                      std::vector<double>& frame) noexcept;

    /** The dry buffer receives the samples that entered the delay line 3N samples ago; x
        enters it. False, changing nothing, when x is not one hop. */
    [[nodiscard]] bool delayDry (const std::vector<double>& x) noexcept;

    std::vector<std::complex<double>> spectrum;
    OverlapAdd overlapAdd;
    std::vector<double> dryBuffer;
    std::vector<double> harmonicsBuffer;
    LevelMeterPair dryMeters;
    LevelMeterPair outputMeters;
    LevelMeterPair saturationMeters;

private:
    std::size_t hop = 0;
    std::array<std::vector<double>, kHistoryHops> history;
    /** The delay line: a ring of three hops, dryOldest the one to leave next. Sized once,
        so the hop loop never allocates. */
    std::vector<double> dryDelay;
    std::size_t dryOldest = 0;
};
