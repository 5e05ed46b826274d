// SubharmonicEngine::Impl's work on one hop: analysis, the subs, the harmonics path, the mix and the meters.
#include "SubharmonicEngineImpl.h"

#include "EqualLoudness.h"
#include "LaneAccumulation.h"
#include "MathConstants.h"
#include "WideLoops.h"

#include <algorithm>
#include <cmath>

namespace
{
/** output = dry + harmonics + the three subs, added in that order starting from 0 (so a
    -0 dry sample gives +0, as accumulating into a cleared buffer does); false, writing
    nothing, when the lengths differ. */
bool sumPaths (std::vector<double>& output, const std::vector<double>& dry, const std::vector<double>& harmonics,
               const std::array<std::vector<double>, kNumSubBands>& subs) noexcept
{
    const std::size_t n = output.size();
    if (dry.size() != n || harmonics.size() != n || subs[0].size() != n || subs[1].size() != n || subs[2].size() != n)
        return false;
    runLoop (
        [&output, &dry, &harmonics, &subs, n]
        {
            const double* a = subs[0].data();
            const double* b = subs[1].data();
            const double* c = subs[2].data();
            for (std::size_t i = 0; i < n; ++i)
                output[i] = ((((0.0 + dry[i]) + harmonics[i]) + a[i]) + b[i]) + c[i];
        });
    return true;
}
} // namespace

bool SubharmonicEngine::Impl::processFrame (StagingSet& staged) noexcept
{
    if (channels.empty() || staged.size() != channels.size())
        return false;

    double frameRms = 0.0;
    if (! analyseChannels (staged, frameRms) || ! pitchTracker.analyse (partials, averagedSpectrum, frameRms))
        return false;

    // The subs of this hop come from the analysis made three hops earlier; the newest
    // settings wait in the ring and let the attack look ahead.
    LookAheadEntry settings = deriveSubSettings (frameRms);
    std::swap (settings, lookAheadRing[ringIndex]);
    ringIndex = (ringIndex + 1) % static_cast<std::uint32_t> (lookAheadRing.size());
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        auto& level = settings[k].level;
        if (level > 0.0)
        {
            double newest = level;
            for (const auto& entry : lookAheadRing)
                newest = std::max (newest, entry[k].level);
            level = LookAheadAttack::apply (level, newest, subAttacks[k]);
        }
    }

    const auto& bandC = partials[2];
    if (! renderSubs (settings) || ! buildHarmonics (bandC.frequency, bandC.amplitude) || ! mix (staged))
        return false;

    settleRamps();
    publishMeters();
    return true;
}

bool SubharmonicEngine::Impl::analyseChannels (const StagingSet& staged, double& frameRms) noexcept
{
    double sumOfSquares = 0.0;
    runLoop (
        [&staged, &sumOfSquares]
        {
            LaneAccumulators lanes {};
            for (const auto& x : staged)
                accumulateLanes (lanes, x.data(), x.size(), addSquares);
            sumOfSquares = foldLanes (lanes, [] (double a, double b) { return a + b; });
        });
    // Kept in single precision: the peak threshold and the level rule are tuned to it.
    frameRms = static_cast<float> (
        std::sqrt (sumOfSquares / (static_cast<double> (staged.size()) * static_cast<double> (hop))));

    for (std::size_t c = 0; c < channels.size(); ++c)
        if (! channels[c].assembleFrame (staged[c], analysisWindow, frameBuffer) ||
            ! transform.forward (frameBuffer, channels[c].spectrum))
            return false;

    // Each bin summed from 0 over the channels in order, then scaled: one pass over the
    // bins the pitch tracker reads (the others keep the zeros of prepare).
    const double perChannel = 1.0 / static_cast<double> (channels.size());
    const std::size_t binsRead = std::min (averagedSpectrum.size(), pitchTracker.getBinsRead());
    runLoop (
        [this, perChannel, binsRead]
        {
            for (std::size_t k = 0; k < binsRead; ++k)
            {
                std::complex<double> sum {};
                for (const auto& channel : channels)
                    sum += channel.spectrum[k];
                averagedSpectrum[k] = sum * perChannel;
            }
        });
    return true;
}

LookAheadEntry SubharmonicEngine::Impl::deriveSubSettings (double frameRms) noexcept
{
    // The phase a half-frequency sine gains over the three hops the settings are delayed.
    const double lookAheadRadiansPerHz = static_cast<double> (lookAhead) * kTwoPi * samplePeriod;
    LookAheadEntry fresh;
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        const auto& partial = partials[k];
        const double f = partial.frequency;
        const double w = partial.weightedAmplitude;
        const double loudness = equalLoudnessGain (f, w, f * 0.5);
        const double intensity =
            LoudnessMatch::factor (loudness, loudnessMatchAmount) * levelKnee.factorAt (f) * std::min (frameRms, w);
        const double raw = dynamicsCurves[k].apply (intensity);

        fresh[k].halfFrequency = f * 0.5;
        // The oscillator takes its phase target modulo pi, so reducing the partial's
        // phase modulo 2 pi first keeps the numbers small without changing the sound.
        fresh[k].halfPhase = std::fmod (partial.phase, kTwoPi) * 0.5 + lookAheadRadiansPerHz * fresh[k].halfFrequency;
        fresh[k].level = subLevelHistory[k].applyBody (raw, bodyBalance[k]);
    }
    return fresh;
}

bool SubharmonicEngine::Impl::renderSubs (const LookAheadEntry& settings) noexcept
{
    std::array<SubOscillator::Target, kNumSubBands> targets;
    for (std::size_t k = 0; k < kNumSubBands; ++k)
        targets[k] = {settings[k].halfFrequency, settings[k].halfPhase, settings[k].level * subGains[k]};
    if (! SubOscillator::renderTogether (oscillators, subBuffers, targets))
        return false;
    for (std::size_t k = 0; k < kNumSubBands; ++k)
        if (subBuffers[k].size() != hop || ! subMeters[k].process (subBuffers[k].data(), hop))
            return false;
    return true;
}

bool SubharmonicEngine::Impl::feedSubs (std::vector<double>& harmonics) const noexcept
{
    for (const auto& sub : subBuffers)
        if (sub.size() != harmonics.size() || harmonics.size() != hop)
            return false;
    // The ramps' steps are worked out once, and the loop reads them from its own copies,
    // which the stores into the harmonics cannot alias. A unity drive multiplies by
    // exactly 1, which leaves each sample as it is.
    // A hop is at most a few thousand samples, so its indices fit 32 bits.
    const auto n = static_cast<std::int32_t> (hop);
    const GainRamp::Steps drive = saturationDrive.stepsOver (n);
    const std::array<GainRamp::Steps, kNumSubBands> feeds {subDrives[0].stepsOver (n), subDrives[1].stepsOver (n),
                                                           subDrives[2].stepsOver (n)};
    const double* a = subBuffers[0].data();
    const double* b = subBuffers[1].data();
    const double* c = subBuffers[2].data();
    double* out = harmonics.data();
    runLoop (
        [drive, feeds, a, b, c, out, n]
        {
            const GainRamp::Steps d = drive;
            const GainRamp::Steps fa = feeds[0];
            const GainRamp::Steps fb = feeds[1];
            const GainRamp::Steps fc = feeds[2];
            for (std::int32_t i = 0; i < n; ++i)
            {
                double x = out[i] * d.at (i);
                x += fa.at (i) * a[i];
                x += fb.at (i) * b[i];
                x += fc.at (i) * c[i];
                out[i] = x;
            }
        });
    return true;
}

bool SubharmonicEngine::Impl::buildHarmonics (double combFundamentalHz, double combPartialAmplitude) noexcept
{
    // The comb depends only on the band C partial, the same for every channel: built once.
    const double depthDb = shaper.combDepth (combPartialAmplitude);
    if (! shaper.buildComb (combFundamentalHz, depthDb, shaper.getParameters().combZones))
        return false;

    for (auto& channel : channels)
    {
        if (! shaper.apply (channel.spectrum.data(), channel.spectrum.size()) ||
            ! transform.inverseOverwriting (channel.spectrum, frameBuffer) ||
            ! channel.overlapAdd.add (channel.harmonicsBuffer.data(), channel.harmonicsBuffer.size(),
                                      frameBuffer.data(), frameBuffer.size()))
            return false;
        if (! feedSubs (channel.harmonicsBuffer))
            return false;
    }
    for (std::size_t k = 0; k < kNumSubBands; ++k)
        subMutes[k].apply (subBuffers[k]);

    return saturator.process (harmonicsView) && filterBank.process (harmonicsView);
}

bool SubharmonicEngine::Impl::mix (StagingSet& staged) noexcept
{
    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        auto& output = staged[c];

        auto& dry = channel.dry();
        originalGain.apply (dry);
        if (! channel.dryMeters.process (dry.data(), hop))
            return false;
        dryMute.apply (dry);

        saturationGain.apply (channel.harmonicsBuffer);
        if (! channel.saturationMeters.process (channel.harmonicsBuffer.data(), hop))
            return false;
        saturationMute.apply (channel.harmonicsBuffer);

        if (! sumPaths (output, dry, channel.harmonicsBuffer, subBuffers))
            return false;

        outputGain.apply (output);
        if (! channel.outputMeters.process (output.data(), hop))
            return false;
    }
    return true;
}

void SubharmonicEngine::Impl::publishMeters() noexcept
{
    for (std::size_t k = 0; k < kNumSubBands; ++k)
    {
        meterValues[MeterValues::rmsIndex (MeterValues::kSubBase, k)] = static_cast<float> (subMeters[k].rms.getHeld());
        meterValues[MeterValues::peakIndex (MeterValues::kSubBase, k)] =
            static_cast<float> (subMeters[k].peak.getHeld());
    }
    // Only the first two channels have entries.
    for (std::size_t c = 0; c < std::min<std::size_t> (channels.size(), 2); ++c)
    {
        const auto& channel = channels[c];
        const auto publish = [this, c] (std::size_t base, const LevelMeterPair& pair)
        {
            meterValues[MeterValues::rmsIndex (base, c)] = static_cast<float> (pair.rms.getHeld());
            meterValues[MeterValues::peakIndex (base, c)] = static_cast<float> (pair.peak.getHeld());
        };
        publish (MeterValues::kSaturationBase, channel.saturationMeters);
        publish (MeterValues::kDryBase, channel.dryMeters);
        publish (MeterValues::kOutputBase, channel.outputMeters);
    }
}
