/*
 * Feeds each view to the owned meter and keeps a held reading from it. prepare installs the meter,
 * prepares it and resets the hold, and process then measures and updates it. reset brings the
 * reading back to the meter's floor.
 */
#include "LevelMeterHolder.h"

bool LevelMeterHolder::prepare (std::unique_ptr<Meter> newMeter, double holdSecondsToUse, double sampleRateHz)
{
    meter = std::move (newMeter);
    holdSeconds = holdSecondsToUse;
    elapsed = holdSecondsToUse;
    held = -std::numeric_limits<double>::infinity();
    sampleRate = sampleRateHz;
    // The negated comparison also refuses a NaN rate.
    if (meter == nullptr || ! (sampleRate > 0.0) || ! meter->prepare (sampleRate, 1))
        return false;
    reset();
    return true;
}

void LevelMeterHolder::reset() noexcept
{
    if (meter == nullptr)
        return;
    meter->reset();
    held = meter->getFloorValue();
    elapsed = holdSeconds;
}

bool LevelMeterHolder::process (const DoubleBufferView& view) noexcept
{
    if (meter == nullptr || ! (sampleRate > 0.0) || ! meter->process (view))
        return false;
    const double dt = static_cast<double> (view.numSamples) / sampleRate;
    const double v = meter->getValue();
    // For example, at 48000 Hz a hop of 512 samples gives dt of about 0.0107 s, so with a hold of
    // 4 s a lower reading replaces the held one after about 375 hops.
    if (v > held || elapsed + dt >= holdSeconds)
    {
        held = v;
        elapsed = 0.0;
    }
    elapsed += dt;
    return true;
}
