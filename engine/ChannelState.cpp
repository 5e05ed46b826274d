#include "ChannelState.h"

#include "WideLoops.h"

#include <algorithm>

bool ChannelState::prepare (std::size_t hopSamples, double sampleRate, double frameGain)
{
    if (hopSamples == 0)
        return false;
    hop = hopSamples;
    for (auto& h : history)
        h.assign (hop, 0.0);
    dryDelay.assign (kDryDelayHops * hop, 0.0);
    dryOldest = 0;
    spectrum.assign (2 * hop + 1, {});
    dryBuffer.assign (hop, 0.0);
    harmonicsBuffer.assign (hop, 0.0);
    return overlapAdd.prepare (static_cast<std::uint32_t> (hop), frameGain) && dryMeters.prepare (sampleRate) &&
           outputMeters.prepare (sampleRate) && saturationMeters.prepare (sampleRate);
}

void ChannelState::reset() noexcept
{
    for (auto& h : history)
        std::fill (h.begin(), h.end(), 0.0);
    std::fill (dryDelay.begin(), dryDelay.end(), 0.0);
    dryOldest = 0;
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

    // The window is applied while the hops are gathered: one pass over the frame.
    runLoop (
        [this, &x, &window, &frame]
        {
            const double* w = window.data();
            double* out = frame.data();
            for (const auto& h : history)
            {
                for (std::size_t j = 0; j < hop; ++j)
                    out[j] = h[j] * w[j];
                out += hop;
                w += hop;
            }
            for (std::size_t j = 0; j < hop; ++j)
                out[j] = x[j] * w[j];
        });

    // Swapping moves the buffers without copying; the oldest one is then overwritten.
    std::swap (history[0], history[1]);
    std::swap (history[1], history[2]);
    std::copy (x.begin(), x.end(), history[2].begin());
    return true;
}

bool ChannelState::delayDry (const std::vector<double>& x) noexcept
{
    if (hop == 0 || x.size() != hop || dryDelay.size() != kDryDelayHops * hop || dryBuffer.size() != hop)
        return false;
    // The oldest hop of the ring leaves for the dry buffer and x takes its place.
    auto oldest = dryDelay.begin() + static_cast<std::ptrdiff_t> (dryOldest * hop);
    std::copy (oldest, oldest + static_cast<std::ptrdiff_t> (hop), dryBuffer.begin());
    std::copy (x.begin(), x.end(), oldest);
    dryOldest = (dryOldest + 1) % kDryDelayHops;
    return true;
}
