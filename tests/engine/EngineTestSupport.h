#pragma once

#include "SubharmonicEngine.h"

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

/** Helpers shared by the engine's tests: settings blocks and a driver that feeds whole
    signals through the engine in a given pattern of block sizes. */
namespace enginetest
{
using Signal = std::vector<std::vector<float>>; // [channel][sample]

constexpr float kOff = -std::numeric_limits<float>::infinity();

inline SubharmonicEngine::StaticParameters staticsFor (int rate, int channels)
{
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = rate;
    s.numChannels = channels;
    return s;
}

/** Subs and saturation off, original and output at 0 dB: the engine is a pure delay. */
inline SubharmonicEngine::DynamicParameters transparent()
{
    SubharmonicEngine::Controls c;
    c.subGainDb = {kOff, kOff, kOff};
    c.satGainDb = kOff;
    c.originalGainDb = 0.0f;
    c.outputGainDb = 0.0f;
    return SubharmonicEngine::makeDynamicParameters (c);
}

inline Signal noise (std::size_t channels, std::size_t samples, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    Signal s (channels, std::vector<float> (samples));
    for (auto& channel : s)
        for (auto& x : channel)
            x = value (random);
    return s;
}

inline Signal constant (std::size_t channels, std::size_t samples, float value)
{
    return Signal (channels, std::vector<float> (samples, value));
}

/** Appends b after a, channel by channel. */
inline Signal concat (Signal a, const Signal& b)
{
    for (std::size_t c = 0; c < a.size(); ++c)
        a[c].insert (a[c].end(), b[c].begin(), b[c].end());
    return a;
}

/** A view of samples [start, start + n) of every channel. */
inline AudioBufferView viewOf (Signal& s, std::size_t start, std::size_t n)
{
    AudioBufferView view;
    view.numChannels = static_cast<std::uint32_t> (s.size());
    view.numSamples = n;
    for (std::size_t c = 0; c < s.size(); ++c)
        view.channels[c] = s[c].data() + start;
    return view;
}

/** Processes s in place from sample `from` to `to` in blocks whose sizes cycle through
    pattern; false as soon as the engine refuses a block. */
template <typename Engine>
bool processInBlocks (Engine& engine, Signal& s, std::size_t from, std::size_t to,
                      const std::vector<std::size_t>& pattern)
{
    std::size_t next = 0;
    for (std::size_t pos = from; pos < to;)
    {
        const std::size_t n = std::min (pattern[next++ % pattern.size()], to - pos);
        if (! engine.process (viewOf (s, pos, n)))
            return false;
        pos += n;
    }
    return true;
}
} // namespace enginetest
