#pragma once

#include <array>
#include <cstddef>
#include <limits>

/** The engine's 18 level readings in dB, minus infinity when silent. Even entries are
    RMS over the last hop, odd entries peaks held for four seconds:
    0-5 subs A, B, C; 6-9 saturation path ch 0, ch 1; 10-13 dry ch 0, ch 1; 14-17 output ch 0, ch 1.
    Sub readings are taken after the sub's gain and before its mute, saturation and dry
    readings after their gain and before their mute, output readings after the output gain. */
struct MeterValues
{
    static constexpr std::size_t kCount = 18;
    static constexpr std::size_t kSubBase = 0;
    static constexpr std::size_t kSaturationBase = 6;
    static constexpr std::size_t kDryBase = 10;
    static constexpr std::size_t kOutputBase = 14;

    /** The RMS and peak entries of one reading: a sub (slot = sub) or a channel of the
        saturation, dry or output path (slot = channel). */
    static constexpr std::size_t rmsIndex (std::size_t base, std::size_t slot) noexcept { return base + 2 * slot; }
    static constexpr std::size_t peakIndex (std::size_t base, std::size_t slot) noexcept { return base + 2 * slot + 1; }

    std::array<float, kCount> values;

    MeterValues() { values.fill (-std::numeric_limits<float>::infinity()); }

    float& operator[] (std::size_t i) noexcept { return values[i]; }
    float operator[] (std::size_t i) const noexcept { return values[i]; }
};
