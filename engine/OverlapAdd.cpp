/*
 * Tabulates the scaled sine window and rotates three hop-long accumulators, so that each added
 * frame completes one output hop. prepare must succeed before add does anything. reset clears the
 * tails and keeps the window.
 */
#include "OverlapAdd.h"

#include "WideLoops.h"

#include "MathConstants.h"

#include <algorithm>
#include <cmath>

bool OverlapAdd::prepare (std::uint32_t hopSamples, double frameGain)
{
    if (hopSamples == 0)
        return false;

    hop = hopSamples;
    const std::size_t frameLength = static_cast<std::size_t> (kOverlap) * hop;
    scaledWindow.resize (frameLength);
    // The 0.5 offset keeps every window sample above zero and makes the window symmetric about the
    // frame's centre.
    for (std::size_t n = 0; n < frameLength; ++n)
        scaledWindow[n] =
            std::sin (kPi * (static_cast<double> (n) + 0.5) / static_cast<double> (frameLength)) * kScale * frameGain;
    for (auto& accumulator : accumulators)
        accumulator.assign (hop, 0.0);
    head = 0;
    return true;
}

void OverlapAdd::reset() noexcept
{
    for (auto& accumulator : accumulators)
        std::fill (accumulator.begin(), accumulator.end(), 0.0);
    head = 0;
}

bool OverlapAdd::add (double* output, std::size_t outputSamples, const double* frame, std::size_t frameSamples) noexcept
{
    // A hop of 0 means prepare has not succeeded. Both sizes must match exactly, because the
    // window table and the accumulators have fixed lengths.
    if (hop == 0 || output == nullptr || frame == nullptr || outputSamples != hop ||
        frameSamples != static_cast<std::size_t> (kOverlap) * hop)
        return false;

    constexpr std::uint32_t tails = kOverlap - 1;
    runLoop (
        [this, output, frame]
        {
            const double* window = scaledWindow.data();
            // This accumulator already holds the earlier frames' parts of this hop. Adding the
            // first segment of the new frame completes it.
            const double* completed = accumulators[head].data();
            for (std::uint32_t j = 0; j < hop; ++j)
                output[j] = completed[j] + window[j] * frame[j];

            // The accumulator just read out becomes the newest tail; every other one moves a hop closer.
            for (std::uint32_t segment = 1; segment < tails; ++segment)
            {
                // The index picks the accumulator due segment hops from now. With head 1, segment
                // 1 gives 2 and segment 2 gives 0.
                double* tail = accumulators[(head + segment) % tails].data();
                const std::size_t offset = static_cast<std::size_t> (segment) * hop;
                for (std::uint32_t j = 0; j < hop; ++j)
                    tail[j] += window[offset + j] * frame[offset + j];
            }
            // This one is overwritten rather than added to, because its contents were just
            // emitted. It now starts the hop three hops ahead.
            double* newest = accumulators[head].data();
            const std::size_t newestOffset = static_cast<std::size_t> (tails) * hop;
            for (std::uint32_t j = 0; j < hop; ++j)
                newest[j] = window[newestOffset + j] * frame[newestOffset + j];
        });

    head = (head + 1) % tails;
    return true;
}
