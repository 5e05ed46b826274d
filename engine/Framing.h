#pragma once

#include <cstdint>

/** A frame of `length` samples advanced by `hop` at `sampleRate` is usable when all three
    are non-zero, the hop is shorter than the frame and the frame is a whole number of hops. */
constexpr bool isValidFraming (std::uint64_t sampleRate, std::uint64_t length, std::uint64_t hop) noexcept
{
    return sampleRate != 0 && length != 0 && hop != 0 && hop < length && length % hop == 0;
}
