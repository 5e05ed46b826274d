// SubharmonicEngine::Impl's set-up: hop and silence limits per rate, prepare, update, reset and the ramps' settling.
#include "SubharmonicEngineImpl.h"

#include "Decibels.h"
#include "MathConstants.h"
#include "ParameterValidation.h"
#include "StageSettings.h"

#include <cmath>

namespace
{
// Gives the target for a mute ramp: 0 closes the path when muted, 1 lets it through otherwise.
double openUnlessMuted (bool muted) noexcept
{
    return muted ? 0.0 : 1.0;
}
} // namespace

// Only the eight listed rates get a hop, and each doubling of the rate doubles it, so a hop lasts
// the same time within a rate family. Any other rate returns 0, which prepare takes as a refusal.
std::uint64_t SubharmonicEngine::Impl::hopForSampleRate (std::int32_t rate) noexcept
{
    switch (rate)
    {
    case 44100:
    case 48000:
        return 1024;
    case 88200:
    case 96000:
        return 2048;
    case 176400:
    case 192000:
        return 4096;
    case 352800:
    case 384000:
        return 8192;
    default:
        return 0;
    }
}

std::uint64_t SubharmonicEngine::Impl::silenceLimitForSampleRate (std::int32_t rate) noexcept
{
    // 32768 samples at the base rate families, scaled with the hop so the time stays the same.
    const auto n = hopForSampleRate (rate);
    // Thirty-six hops in all. At 44.1 or 48 kHz, n = 1024 gives 4096 + 32768 = 36864 samples, and
    // at 96 kHz it is 73728. An unsupported rate yields 0.
    return n == 0 ? 0 : 4 * n + 32 * n;
}

bool SubharmonicEngine::Impl::prepare (const StaticParameters& s, const DynamicParameters& d)
{
    // Cleared first, so that any early return below leaves update and process refusing to run.
    prepared = false;
    const auto n = hopForSampleRate (s.sampleRate);
    if (n == 0 || ! isValidStaticParameters (s))
        return false;

    sampleRate = s.sampleRate;
    hop = n;
    // The look-ahead is three hops, and getLatencySamples adds one hop of staging: 1024 + 3072 =
    // 4096 samples at 48 kHz.
    lookAhead = 3 * n;
    samplePeriod = 1.0 / static_cast<double> (sampleRate);
    numChannels = static_cast<std::uint32_t> (s.numChannels);

    // Two equal staging sets of numChannels × hop samples, used in turn: one is being filled while
    // the other's finished output is read back.
    stagingA.assign (numChannels, std::vector<double> (hop, 0.0));
    stagingB.assign (numChannels, std::vector<double> (hop, 0.0));
    resetStaging();

    // The analysis frame is four hops long. The loop finds the smallest order with 2^order ≥
    // length (4096 → 12), and the check below refuses any length that is not a power of two.
    const std::uint64_t length = 4 * hop;
    std::uint64_t order = 0;
    while ((std::uint64_t {1} << order) < length)
        ++order;
    if ((std::uint64_t {1} << order) != length || ! transform.init (order, RealFft::Scaling::none))
        return false;

    PitchTracker::Settings tracking;
    tracking.sampleRate = static_cast<std::uint32_t> (sampleRate);
    tracking.frameSize = length;
    tracking.hop = hop;
    tracking.peakSearchLimitHz = s.peakSearchLimitHz;
    tracking.logSpectrumLimitHz = s.logSpectrumLimitHz;
    tracking.peakThresholdRatio = s.peakThresholdRatio;
    if (! pitchTracker.prepare (tracking))
        return false;

    levelKnee = {s.levelKneeLowHz, s.levelKneeHighHz, s.levelKneeLowFactor, s.levelKneeHighFactor};
    for (auto& h : subLevelHistory)
        h = {};

    for (auto& oscillator : oscillators)
        if (! oscillator.prepare (static_cast<std::uint32_t> (sampleRate), static_cast<std::uint32_t> (hop)))
            return false;

    lookAheadRing = {};
    ringIndex = 0;

    for (auto& b : subBuffers)
        b.assign (hop, 0.0);
    // A real transform of length L has L/2 + 1 bins: 2 × 1024 + 1 = 2049 for a 4096-sample frame.
    averagedSpectrum.assign (2 * hop + 1, {});
    frameBuffer.assign (length, 0.0);
    // The sine window: applied at analysis and again at synthesis, its square sums to 2
    // over four overlapping frames.
    analysisWindow.resize (length);
    // The half-sample offset keeps the window symmetric and avoids zero samples at both ends.
    for (std::uint64_t j = 0; j < length; ++j)
        analysisWindow[j] = std::sin (kPi * (static_cast<double> (j) + 0.5) / static_cast<double> (length));

    channels.clear();
    channels.resize (numChannels);
    // The inverse transform is unscaled; its 1/L (a power of two, so exact) rides on the
    // overlap-add's window.
    const double inverseScale = 1.0 / static_cast<double> (length);
    for (auto& channel : channels)
        if (! channel.prepare (hop, static_cast<double> (sampleRate), inverseScale))
            return false;

    // The shaper, saturator and filter bank start from their own neutral set-up values;
    // the closing update below replaces them.
    const auto rate = static_cast<std::uint32_t> (sampleRate);
    if (! shaper.prepare (rate, static_cast<std::uint32_t> (length), SpectralShaper::Parameters {}) ||
        ! saturator.prepare (rate, numChannels, static_cast<std::uint32_t> (hop), Saturator::Settings {}) ||
        ! filterBank.prepare (rate, numChannels, SaturationFilterBank::Design {}))
        return false;

    // Set only after channels has been resized and prepared, because it stores raw pointers into
    // each channel's harmonicsBuffer.
    harmonicsView = {};
    harmonicsView.numChannels = numChannels;
    harmonicsView.numSamples = hop;
    for (std::uint32_t c = 0; c < numChannels; ++c)
        harmonicsView.channels[c] = channels[c].harmonicsBuffer.data();

    for (auto& meters : subMeters)
        if (! meters.prepare (static_cast<double> (sampleRate)))
            return false;

    // Only the silence gate in process reads this.
    silenceLimit = silenceLimitForSampleRate (sampleRate);

    // Set before calling update, which refuses to run while prepared is false. It is cleared again
    // if update fails.
    prepared = true;
    if (! update (d))
    {
        prepared = false;
        return false;
    }
    // Runs after update, so the settleRamps call inside reset works on the targets just set.
    reset();
    return true;
}

bool SubharmonicEngine::Impl::update (const DynamicParameters& d)
{
    // The validation refuses everything a stage below would refuse, so a block is applied
    // whole or not at all.
    if (! prepared || ! isValidDynamicParameters (d, static_cast<std::uint32_t> (sampleRate)))
        return false;

    pitchTracker.setBandEdges ({d.bandEdgesHz[0], d.bandEdgesHz[1], d.bandEdgesHz[2], d.bandEdgesHz[3]});
    loudnessMatchAmount = d.loudnessMatchAmount;
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        bodyBalance[k] = d.subBodyBalance[k];
        // Each band's dynamics curve is rebuilt from four per-band values.
        dynamicsCurves[k] =
            DynamicsCurve::make (d.subCompression[k], d.thresholdRootMin[k], d.thresholdRootMax[k], d.ceilingRatio[k]);
    }

    if (! shaper.setParameters (shaperParametersFor (d), false) || ! saturator.update (saturatorSettingsFor (d)) ||
        ! filterBank.design (filterBankDesignFor (d), false))
        return false;

    // Only the targets change here. The ramps move toward them during the mix, while subGains and
    // subAttacks take effect directly as plain values.
    outputGain.target = dbToGainSingleWidened (d.outputGainDb);
    originalGain.target = dbToGainSingleWidened (d.originalGainDb);
    saturationGain.target = dbToGainSingleWidened (d.satGainDb);
    saturationDrive.target = d.satDrive;
    dryMute.target = openUnlessMuted (d.dryMute);
    saturationMute.target = openUnlessMuted (d.satMute);
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        subGains[k] = dbToGainSingleWidened (d.subGainDb[k]);
        subDrives[k].target = d.subDrive[k];
        subMutes[k].target = openUnlessMuted (d.subMute[k]);
        subAttacks[k] = d.subAttack[k];
    }

    for (std::size_t k = 0; k < kNumSubBands; ++k)
        if (! oscillators[k].setFilters (d.subEnvelopeLowpassHz[k], d.subEnvelopeLowpassQ[k], d.subOutputLowpassHz[k],
                                         d.subOutputLowpassQ[k]))
            return false;
    return true;
}

// Clears every piece of history but keeps all sizes, so no memory is allocated. Ending in
// waitingForSignal makes process skip leading digital silence again.
void SubharmonicEngine::Impl::reset()
{
    resetStaging();
    pitchTracker.reset();
    saturator.reset();
    filterBank.reset();
    for (auto& h : subLevelHistory)
        h = {};
    lookAheadRing = {};
    ringIndex = 0;
    for (auto& channel : channels)
        channel.reset();
    settleRamps();
    for (auto& oscillator : oscillators)
        oscillator.reset();
    for (auto& meters : subMeters)
        meters.reset();
    state = EngineState::waitingForSignal;
}

// Covers every GainRamp member. subGains and subAttacks are plain values and need no settling.
void SubharmonicEngine::Impl::settleRamps() noexcept
{
    for (auto* ramp : {&outputGain, &originalGain, &saturationGain, &saturationDrive, &dryMute, &saturationMute})
        ramp->settle();
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        subDrives[k].settle();
        subMutes[k].settle();
    }
}
