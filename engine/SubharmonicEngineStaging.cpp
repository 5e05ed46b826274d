// SubharmonicEngine::Impl's block loop: staging samples into hops, the silence reset, writing the output back.
#include "SubharmonicEngineImpl.h"

#include "WideLoops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** Digital silence: exactly 0.0 or -0.0. NaN and every non-zero value count as signal. */
bool isSilent (float x) noexcept
{
    return x == 0.0f;
}

/** True when every channel's sample at index is digital silence. */
bool isSilentFrame (const AudioBufferView& view, std::uint64_t index) noexcept
{
    for (std::uint32_t c = 0; c < view.numChannels; ++c)
        if (! isSilent (view.channels[c][index]))
            return false;
    return true;
}

/** A non-finite sample from the host would spread through the transforms, filters and
    meters for as long as it stays in the history; it is staged as silence instead. */
double stageable (float x) noexcept
{
    // A comparison (false for NaN) and a select, which a loop can do four lanes at a time.
    const auto value = static_cast<double> (x);
    return std::abs (value) <= std::numeric_limits<double>::max() ? value : 0.0;
}
} // namespace

void SubharmonicEngine::Impl::resetStaging() noexcept
{
    for (auto* set : {&stagingA, &stagingB})
        for (auto& channel : *set)
            std::fill (channel.begin(), channel.end(), 0.0);
    readSet = &stagingA;
    writeSet = &stagingB;
    fillPosition = 0;
}

bool SubharmonicEngine::Impl::process (AudioBufferView view)
{
    if (! prepared || view.numChannels != channels.size())
        return false;

    while (! view.isEmpty())
    {
        if (state == EngineState::waitingForSignal)
        {
            std::uint64_t skip = view.numSamples;
            for (std::uint32_t c = 0; c < view.numChannels; ++c)
            {
                std::uint64_t leading = 0;
                while (leading < skip && isSilent (view.channels[c][leading]))
                    ++leading;
                skip = leading;
            }
            view.takeFront (skip);
            if (! view.isEmpty())
            {
                state = EngineState::running;
                silentRun = 0;
            }
            continue;
        }

        std::uint64_t walked = 0;
        if (silentRun + view.numSamples < silenceLimit)
        {
            // No silent run can reach the limit inside this view, so only the silent frames
            // at its end matter: they are the run that carries on.
            std::uint64_t trailing = 0;
            while (trailing < view.numSamples && isSilentFrame (view, view.numSamples - 1 - trailing))
                ++trailing;
            silentRun = trailing == view.numSamples ? silentRun + trailing : trailing;
            walked = view.numSamples;
        }
        else
            while (silentRun < silenceLimit && walked < view.numSamples)
            {
                silentRun = isSilentFrame (view, walked) ? silentRun + 1 : 0;
                ++walked;
            }
        const auto front = view.takeFront (walked);
        if (! pushBlock (front.channels.data(), front.channels.data(), walked))
            return false;
        if (silentRun >= silenceLimit)
            reset();
    }
    return true;
}

bool SubharmonicEngine::Impl::pushBlock (float* const* in, float* const* out, std::uint64_t n) noexcept
{
    if (in == nullptr || out == nullptr)
        return false;

    std::uint64_t done = 0;
    while (done < n)
    {
        const std::uint64_t chunk = std::min (hop - fillPosition, n - done);
        for (std::uint32_t c = 0; c < numChannels; ++c)
        {
            auto* staged = (*writeSet)[c].data() + fillPosition;
            if (in[c] == nullptr)
                std::fill (staged, staged + chunk, 0.0);
            else
                runLoop (
                    [staged, from = in[c] + done, chunk]
                    {
                        for (std::uint64_t i = 0; i < chunk; ++i)
                            staged[i] = stageable (from[i]);
                    });
        }
        // Every channel of this chunk is staged before any output overwrites it, so the
        // input and output may be the same memory.
        for (std::uint32_t c = 0; c < numChannels; ++c)
        {
            if (out[c] == nullptr)
                continue;
            runLoop (
                [ready = (*readSet)[c].data() + fillPosition, to = out[c] + done, chunk]
                {
                    for (std::uint64_t i = 0; i < chunk; ++i)
                        to[i] = static_cast<float> (ready[i]);
                });
        }
        fillPosition += chunk;
        done += chunk;

        if (fillPosition == hop)
        {
            const bool frameOk = processFrame (*writeSet);
            if (! frameOk)
                // A failed hop must not leak half-processed input; it plays as silence.
                for (auto& channel : *writeSet)
                    std::fill (channel.begin(), channel.end(), 0.0);
            fillPosition = 0;
            std::swap (readSet, writeSet);
            if (! frameOk)
                return false;
        }
    }
    return true;
}
