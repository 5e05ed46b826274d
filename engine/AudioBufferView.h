#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/** A view of non-interleaved audio that lives elsewhere: up to kMaxChannels channel
    pointers, the number of channels in use and the samples per channel. The engine
    processes float views from the host in place and uses double views internally. */
template <typename Sample> struct BasicAudioBufferView
{
    static constexpr std::uint32_t kMaxChannels = 16;

    std::array<Sample*, kMaxChannels> channels {};
    std::uint32_t numChannels = 0;
    std::uint64_t numSamples = 0;

    bool isEmpty() const noexcept { return numChannels == 0 || numSamples == 0; }

    /** Returns a view of the first min (n, numSamples) samples of every channel and
        advances this view past them. */
    BasicAudioBufferView takeFront (std::uint64_t n) noexcept
    {
        BasicAudioBufferView front = *this;
        front.numSamples = std::min (n, numSamples);
        for (std::uint32_t c = 0; c < std::min (numChannels, kMaxChannels); ++c)
            channels[c] += front.numSamples;
        numSamples -= front.numSamples;
        return front;
    }
};

using AudioBufferView = BasicAudioBufferView<float>;
using DoubleBufferView = BasicAudioBufferView<double>;

/** Sizes buffer to channels x samples doubles and returns a view whose channel c
    starts at element c x samples. Allocates: call while preparing, never per block. */
inline DoubleBufferView makeContiguousView (std::vector<double>& buffer, std::uint32_t channels, std::uint64_t samples)
{
    DoubleBufferView view;
    view.numChannels = std::min (channels, DoubleBufferView::kMaxChannels);
    view.numSamples = samples;
    buffer.assign (static_cast<std::size_t> (view.numChannels * samples), 0.0);
    for (std::uint32_t c = 0; c < view.numChannels; ++c)
        view.channels[c] = buffer.data() + c * samples;
    return view;
}
