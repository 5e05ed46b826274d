// SubharmonicEngine's public face: it forwards to Impl and turns the user's controls into a block's setting.
#include "SubharmonicEngine.h"

#include "Decibels.h"
#include "ScopedFlushToZero.h"
#include "SubharmonicEngineImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The saturation path's filters follow crossover C, the top of the sub bands: both shelves
// turn over well above it, and the high-pass removes what lies more than 20 Hz below it.
constexpr float shelfPerCrossoverHz = 3.0f;
constexpr float highpassBelowCrossoverHz = 20.0f;

// The spectral shaper's cutoff moves half as far as crossover C, around a pivot just below
// crossover C's lowest setting (110 Hz).
constexpr float shaperPivotHz = 105.0f;
constexpr float shaperPerCrossoverHz = 0.5f;

// A sub's envelope smoothing opens from 10 Hz at no attack to 20 Hz at full attack.
constexpr float envelopeLowpassPerAttackHz = 10.0f;

// Sub A sits an octave below the others and feeds the saturator half as much harmonic energy.
constexpr float subADriveWeight = 0.5f;

// The make-up gain undoes the saturator's level rise: the rise grows with the drive terms
// (a sum below 1 counts as 1) and with the saturator's input gain.
constexpr double minimumDriveSum = 1.0;
constexpr double makeupPerDriveSum = 0.6;
constexpr double makeupPerSatDrive = 0.35;
} // namespace

bool SubharmonicEngine::StaticParameters::operator== (const StaticParameters& o) const noexcept
{
    return sampleRate == o.sampleRate && numChannels == o.numChannels && peakSearchLimitHz == o.peakSearchLimitHz &&
           peakThresholdRatio == o.peakThresholdRatio && logSpectrumLimitHz == o.logSpectrumLimitHz &&
           levelKneeLowHz == o.levelKneeLowHz && levelKneeHighHz == o.levelKneeHighHz &&
           levelKneeLowFactor == o.levelKneeLowFactor && levelKneeHighFactor == o.levelKneeHighFactor;
}

SubharmonicEngine::SubharmonicEngine() : impl (std::make_unique<Impl>()) { }

SubharmonicEngine::~SubharmonicEngine() = default;

bool SubharmonicEngine::prepare (const StaticParameters& staticParameters)
{
    return impl->prepare (staticParameters, DynamicParameters {});
}

bool SubharmonicEngine::update (const DynamicParameters& dynamicParameters)
{
    return impl->update (dynamicParameters);
}

void SubharmonicEngine::reset()
{
    impl->reset();
}

bool SubharmonicEngine::process (AudioBufferView audio)
{
    // Filters decaying into silence would otherwise spend most of a hop on subnormals.
    const ScopedFlushToZero flushToZero;
    return impl->process (audio);
}

std::int32_t SubharmonicEngine::getLatencySamples() const noexcept
{
    return impl->getLatencySamples();
}

const MeterValues* SubharmonicEngine::getMeterValues() const noexcept
{
    return &impl->getMeterValues();
}

SubharmonicEngine::DynamicParameters SubharmonicEngine::makeDynamicParameters (const Controls& c)
{
    DynamicParameters d;

    d.bandEdgesHz = c.bandEdgesHz;
    d.subGainDb = c.subGainDb;
    d.subDrive = c.subDrive;
    d.subAttack = c.subAttack;
    d.subMute = c.subMute;
    d.satGainDb = c.satGainDb;
    d.satDrive = c.satDrive;
    d.satColor = c.satColor;
    d.satLowpassHz = c.satLowpassHz;
    d.satMute = c.satMute;
    d.originalGainDb = c.originalGainDb;
    d.dryMute = c.dryMute;
    d.outputGainDb = c.outputGainDb;

    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        d.subCompression[k] = 1.0f - c.subDynamics[k];
        d.subBodyBalance[k] = c.subBody[k] - c.subAttack[k];
        d.subEnvelopeLowpassHz[k] = (c.subAttack[k] + 1.0f) * envelopeLowpassPerAttackHz;
    }

    const float crossoverC = c.bandEdgesHz[3];
    d.satHighShelfHz = shelfPerCrossoverHz * crossoverC;
    d.satLowShelfHz = shelfPerCrossoverHz * crossoverC;
    d.satHighpassHz = crossoverC - highpassBelowCrossoverHz;
    d.shaperCutoffHz = (crossoverC - shaperPivotHz) * shaperPerCrossoverHz + shaperPivotHz;

    const float driveSum = subADriveWeight * dbToGainSingle (c.subGainDb[0]) * c.subDrive[0] +
                           dbToGainSingle (c.subGainDb[1]) * c.subDrive[1] +
                           dbToGainSingle (c.subGainDb[2]) * c.subDrive[2];
    const double x = std::max (minimumDriveSum, static_cast<double> (driveSum)) * makeupPerDriveSum +
                     static_cast<double> (c.satDrive) * makeupPerSatDrive;
    // An argument at or below 0 (or NaN) has no make-up gain: the result is not finite
    // and update refuses the block rather than apply an infinite gain.
    d.satMakeupGainDb = static_cast<float> (-20.0 * std::log10 (x));

    if (c.bypass)
    {
        const float off = -std::numeric_limits<float>::infinity();
        d.subGainDb = {off, off, off};
        d.satGainDb = off;
        d.originalGainDb = 0.0f;
        d.outputGainDb = 0.0f;
        d.dryMute = false;
    }

    return d;
}
