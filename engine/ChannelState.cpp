/*
 * Holds one channel's buffers: prepare sizes a four-slot input ring of N-sample hops, a 2N+1-bin
 * spectrum and the harmonics buffer, and prepares the overlap-add and the three meter pairs. reset
 * zeroes the same memory without reallocating. Each hop, assembleFrame writes the new input into
 * the ring and builds the windowed 4N frame from it. prepare has to succeed before assembleFrame,
 * which returns false on any size mismatch.
 */
#include "ChannelState.h"

#include "WideLoops.h"

#include <algorithm>

bool ChannelState::prepare (std::size_t hopSamples, double sampleRate, double frameGain)
{
    // A zero hop would leave every buffer empty; assembleFrame also refuses hop == 0.
    if (hopSamples == 0)
        return false;
    hop = hopSamples;
    for (auto& slot : ring)
        slot.assign (hop, 0.0);
    nextIndex = 0;
    dryIndex = 0;
    // The half spectrum of a 4N-sample frame has 4N/2 + 1 bins; N = 256 gives 513.
    spectrum.assign (2 * hop + 1, {});
    harmonicsBuffer.assign (hop, 0.0);
    // The && chain stops at the first failure, so later meters stay unprepared and the caller must
    // treat false as unusable.
    return overlapAdd.prepare (static_cast<std::uint32_t> (hop), frameGain) && dryMeters.prepare (sampleRate) &&
           outputMeters.prepare (sampleRate) && saturationMeters.prepare (sampleRate);
}

void ChannelState::reset() noexcept
{
    for (auto& slot : ring)
        std::fill (slot.begin(), slot.end(), 0.0);
    nextIndex = 0;
    dryIndex = 0;
    overlapAdd.reset();
    dryMeters.reset();
    outputMeters.reset();
    saturationMeters.reset();
}

bool ChannelState::assembleFrame (const std::vector<double>& x, const std::vector<double>& window,
                                  std::vector<double>& frame) noexcept
{
    const std::size_t length = kRingHops * hop;
    if (hop == 0 || x.size() != hop || window.size() != length || frame.size() != length)
        return false;

    // This slot held the last frame's dry hop, so any in-place changes made through dry() are
    // overwritten here.
    std::copy (x.begin(), x.end(), ring[nextIndex].begin());
    // The slot after the newest holds the oldest hop: the frame starts there.
    const std::size_t oldest = (nextIndex + 1) % kRingHops;
    // The window is applied while the hops are gathered: one pass over the frame.
    runLoop (
        [this, oldest, &window, &frame]
        {
            const double* w = window.data();
            double* out = frame.data();
            for (std::size_t k = 0; k < kRingHops; ++k)
            {
                const double* h = ring[(oldest + k) % kRingHops].data();
                for (std::size_t j = 0; j < hop; ++j)
                    out[j] = h[j] * w[j];
                out += hop;
                w += hop;
            }
        });
    // Example: with nextIndex 2, x goes into slot 2, oldest is 3 and the frame reads slots 3, 0,
    // 1, 2. Slot 3 then serves as both the dry hop and the next write target.
    dryIndex = oldest;
    nextIndex = oldest;
    return true;
}
