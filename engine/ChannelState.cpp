#include "ChannelState.h"

#include <algorithm>

bool ChannelState::prepare (std::size_t hopSamples, double sampleRate)
{
    if (hopSamples == 0)
        return false;
    hop = hopSamples;
    for (auto& h : history)
        h.assign (hop, 0.0);
    dryDelay.assign ((kDryDelayHops + 1) * hop, 0.0);
    spectrum.assign (2 * hop + 1, {});
    dryBuffer.assign (hop, 0.0);
    harmonicsBuffer.assign (hop, 0.0);
    return overlapAdd.prepare (static_cast<std::uint32_t> (hop)) && dryMeters.prepare (sampleRate) && outputMeters.prepare (sampleRate) && saturationMeters.prepare (sampleRate);
}

void ChannelState::reset() noexcept
{
    for (auto& h : history)
        std::fill (h.begin(), h.end(), 0.0);
    std::fill (dryDelay.begin(), dryDelay.end(), 0.0);
    overlapAdd.reset();
    dryMeters.reset();
    outputMeters.reset();
    saturationMeters.reset();
}

bool ChannelState::assembleFrame (const std::vector<double>& x, const std::vector<double>& window,
                                  std::vector<double>& frame) noexcept
{
    const std::size_t length = (kHistoryHops + 1) * hop;
    if (hop == 0 || x.size() != hop || window.size() != length || frame.size() != length)
        return false;

    auto out = frame.begin();
    for (const auto& h : history)
        out = std::copy (h.begin(), h.end(), out);
    std::copy (x.begin(), x.end(), out);
    for (std::size_t j = 0; j < length; ++j)
        frame[j] *= window[j];

    // Swapping moves the buffers without copying; the oldest one is then overwritten.
    std::swap (history[0], history[1]);
    std::swap (history[1], history[2]);
    std::copy (x.begin(), x.end(), history[2].begin());
    return true;
}

bool ChannelState::delayDry (const std::vector<double>& x) noexcept
{
    const std::size_t line = kDryDelayHops * hop;
    if (hop == 0 || x.size() != hop || dryDelay.size() != line + hop || dryBuffer.size() != hop)
        return false;
    std::copy (x.begin(), x.end(), dryDelay.begin() + static_cast<std::ptrdiff_t> (line));
    std::copy (dryDelay.begin(), dryDelay.begin() + static_cast<std::ptrdiff_t> (hop), dryBuffer.begin());
    std::copy (dryDelay.begin() + static_cast<std::ptrdiff_t> (hop), dryDelay.end(), dryDelay.begin());
    return true;
}
