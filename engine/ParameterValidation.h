#pragma once

#include "SubharmonicEngine.h"

/** A static block the engine can be built from: 1 to 16 channels, finite fields, search
    and log-spectrum limits inside (0, half the rate) and a threshold ratio in 0..1. The
    rate itself is checked against the table of supported rates separately. */
bool isValidStaticParameters (const SubharmonicEngine::StaticParameters& s) noexcept;

/** The range of every level in dB of a per-block setting: the mix gains (subs, saturation,
    original, output) and the saturator's input, make-up and shelf gains. A gain much above
    it overflows single precision on its way to a linear factor (past about +770 dB), and an
    infinite factor times a silent sample gives NaN. */
constexpr float kMinLevelDb = -100.0f;
constexpr float kMaxLevelDb = 12.0f;

/** A per-block setting the engine can apply at sampleRate: every field finite, every level
    inside kMinLevelDb..kMaxLevelDb (the mix gains may also be minus infinity, meaning off),
    every frequency inside (0, half the rate), every Q above 0, a non-negative number of
    comb zones, each body balance, compression and attack weight, threshold root and the
    loudness match amount inside the range of the sub level rule that uses it, and whatever each stage
    that takes settings of its own accepts (asked of the stage itself, so that no stage can
    refuse a block this lets through; the saturator takes blends in 0..1 only). A refused
    block is not applied at all, so a host sending garbage keeps the previous sound. */
bool isValidDynamicParameters (const SubharmonicEngine::DynamicParameters& d, std::uint32_t sampleRate) noexcept;
