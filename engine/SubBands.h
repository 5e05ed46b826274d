#pragma once

#include <cstddef>

/** The engine draws one sub-octave tone from each of its bands below the crossovers:
    sub A, B and C, lowest first. Per-sub settings, states and readings come in arrays of
    this size, indexed in that order. */
constexpr std::size_t kNumSubBands = 3;
