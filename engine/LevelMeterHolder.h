#pragma once

#include "LevelMeter.h"

#include <memory>

/** Wraps a meter and holds its reading: a new measurement replaces the held value when it
    is higher, or when the hops since the held value was set (this one included) span at
    least holdSeconds. With holdSeconds 0 the reading is always the last measurement. After
    reset it reads the meter's floor (minus infinity) and the next measurement replaces it.
    Movable, not copyable: it owns its meter. */
class LevelMeterHolder
{
public:
    using Meter = zr::audio::measure::Interface<double>;

    LevelMeterHolder() = default;
    LevelMeterHolder (LevelMeterHolder&&) noexcept = default;
    LevelMeterHolder& operator= (LevelMeterHolder&&) noexcept = default;
    LevelMeterHolder (const LevelMeterHolder&) = delete;
    LevelMeterHolder& operator= (const LevelMeterHolder&) = delete;

    /** Takes over the meter (a former one is destroyed) and prepares it for one channel,
        then resets. False when the meter is missing or refuses. Allocates nothing itself. */
    [[nodiscard]] bool prepare (std::unique_ptr<Meter> newMeter, double holdSecondsToUse, double sampleRateHz);

    void reset() noexcept;

    /** Measures one view and updates the held value. False without a meter, when the
        meter fails or before a successful prepare. */
    [[nodiscard]] bool process (const DoubleBufferView& view) noexcept;

    /** The reading in dB. */
    double getHeld() const noexcept { return held; }

private:
    std::unique_ptr<Meter> meter;
    double holdSeconds = 0.0;
    double elapsed = 0.0;
    double held = -std::numeric_limits<double>::infinity();
    double sampleRate = 0.0;
};
