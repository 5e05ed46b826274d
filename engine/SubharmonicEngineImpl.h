#pragma once

#include "SubharmonicEngine.h"

#include <cstdint>

/** The engine's implementation: set-up, per-block update and the hop loop. */
class SubharmonicEngine::Impl
{
public:
    [[nodiscard]] bool prepare (const StaticParameters& s, const DynamicParameters& d);
    [[nodiscard]] bool update (const DynamicParameters& d);
    void reset();
    [[nodiscard]] bool process (AudioBufferView audio);

    std::int32_t getLatencySamples() const noexcept { return static_cast<std::int32_t> (hop + lookAhead); }
    const MeterValues& getMeterValues() const noexcept { return meterValues; }

    /** The hop for a supported sample rate, 0 for any other. */
    static std::uint64_t hopForSampleRate (std::int32_t sampleRate) noexcept;

private:
    bool prepared = false;
    std::uint32_t numChannels = 0;
    std::uint64_t hop = 0;
    std::uint64_t lookAhead = 0;
    MeterValues meterValues;
};
