/*
 * Checks parameter blocks before the engine uses them. Small predicates each test one field's
 * range. The static check covers channels, limits and the threshold ratio. The dynamic check walks
 * the frequency, Q and level groups and then asks the stages themselves through stagesAccept.
 */
#include "ParameterValidation.h"

#include "StageSettings.h"
#include "SubLevel.h"
#include "SubOscillator.h"

#include <cmath>

namespace
{
bool allFinite (std::initializer_list<float> values) noexcept
{
    // Stops at the first NaN or infinity; an empty list passes.
    for (float v : values)
        if (! std::isfinite (v))
            return false;
    return true;
}

bool isLevelDb (float db) noexcept
{
    // A NaN fails both comparisons, so it is refused without a separate finiteness test.
    return db >= kMinLevelDb && db <= kMaxLevelDb;
}

/** Off (minus infinity) or a level. */
bool isMixLevelDb (float db) noexcept
{
    // Only minus infinity is added to the range; plus infinity and NaN still fail.
    return isLevelDb (db) || (std::isinf (db) && db < 0.0f);
}

template <std::size_t n> bool allFinite (const std::array<float, n>& values) noexcept
{
    for (float v : values)
        if (! std::isfinite (v))
            return false;
    return true;
}

bool isFrequency (float hz, double nyquist) noexcept
{
    // Both bounds are strict. At 48000 Hz, 0 Hz and 24000 Hz are refused, and a NaN fails hz > 0.
    return hz > 0.0f && static_cast<double> (hz) < nyquist;
}

bool isQ (float q) noexcept
{
    // isfinite is needed here, because plus infinity would otherwise pass q > 0.
    return std::isfinite (q) && q > 0.0f;
}

bool isBodyBalance (float balance) noexcept
{
    // The bounds are inclusive and come from the rule that uses the value, so a change to that
    // rule's range changes what passes here.
    return balance >= SubLevelHistory::kMinBalance && balance <= SubLevelHistory::kMaxBalance;
}

bool isCompression (float weight) noexcept
{
    return weight >= DynamicsCurve::kMinCompression && weight <= DynamicsCurve::kMaxCompression;
}

bool isThresholdRoot (float root) noexcept
{
    return root >= DynamicsCurve::kMinThresholdRoot && root <= DynamicsCurve::kMaxThresholdRoot;
}

bool isAttack (float weight) noexcept
{
    return weight >= LookAheadAttack::kMinWeight && weight <= LookAheadAttack::kMaxWeight;
}

bool isLoudnessMatch (float amount) noexcept
{
    return amount >= LoudnessMatch::kMinAmount && amount <= LoudnessMatch::kMaxAmount;
}

/** What the stages with settings of their own would take, asked of each. */
bool stagesAccept (const SubharmonicEngine::DynamicParameters& d, std::uint32_t sampleRate) noexcept
{
    // Each sub's pair of filter Qs is checked at this rate by the oscillator itself.
    for (std::size_t k = 0; k < kNumSubBands; ++k)
        if (! SubOscillator::acceptsFilters (sampleRate, d.subEnvelopeLowpassQ[k], d.subOutputLowpassQ[k]))
            return false;
    // Each stage's settings are built from the block and handed to that stage's own accepts check.
    return SpectralShaper::accepts (shaperParametersFor (d)) &&
           Saturator::accepts (saturatorSettingsFor (d), sampleRate) &&
           SaturationFilterBank::accepts (filterBankDesignFor (d), sampleRate);
}
} // namespace

bool isValidStaticParameters (const SubharmonicEngine::StaticParameters& s) noexcept
{
    // A rate of 0 gives a nyquist of 0, which no positive limit can lie below, so such a block is
    // refused.
    const double nyquist = 0.5 * s.sampleRate;
    // The knee fields only need to be finite; their order is not compared.
    return s.numChannels >= 1 && s.numChannels <= static_cast<std::int32_t> (AudioBufferView::kMaxChannels) &&
           s.peakSearchLimitHz > 0 && s.peakSearchLimitHz < nyquist && s.logSpectrumLimitHz > 0 &&
           s.logSpectrumLimitHz < nyquist && std::isfinite (s.peakThresholdRatio) && s.peakThresholdRatio >= 0.0f &&
           s.peakThresholdRatio <= 1.0f &&
           allFinite ({s.levelKneeLowHz, s.levelKneeHighHz, s.levelKneeLowFactor, s.levelKneeHighFactor});
}

bool isValidDynamicParameters (const SubharmonicEngine::DynamicParameters& d, std::uint32_t sampleRate) noexcept
{
    const double nyquist = 0.5 * static_cast<double> (sampleRate);

    // Each band edge must lie inside (0, nyquist); the edges are not compared with one another.
    for (float hz : d.bandEdgesHz)
        if (! isFrequency (hz, nyquist))
            return false;
    for (std::size_t k = 0; k < kNumSubBands; ++k)
        if (! isFrequency (d.subEnvelopeLowpassHz[k], nyquist) || ! isFrequency (d.subOutputLowpassHz[k], nyquist) ||
            ! isQ (d.subEnvelopeLowpassQ[k]) || ! isQ (d.subOutputLowpassQ[k]) || ! isMixLevelDb (d.subGainDb[k]) ||
            ! isBodyBalance (d.subBodyBalance[k]) || ! isCompression (d.subCompression[k]) ||
            ! isThresholdRoot (d.thresholdRootMin[k]) || ! isThresholdRoot (d.thresholdRootMax[k]) ||
            ! isAttack (d.subAttack[k]))
            return false;
    for (float hz :
         {d.shaperCutoffHz, d.satEnvelopeHz, d.satLowpassHz, d.satHighpassHz, d.satHighShelfHz, d.satLowShelfHz})
        if (! isFrequency (hz, nyquist))
            return false;
    for (float q : {d.satEnvelopeQ, d.satLowpassQ, d.satHighpassQ, d.satHighShelfQ, d.satLowShelfQ})
        if (! isQ (q))
            return false;
    for (float db : {d.outputGainDb, d.originalGainDb, d.satGainDb})
        if (! isMixLevelDb (db))
            return false;
    // The make-up gain is finite only when its argument was above 0.
    for (float db : {d.satInputGainDb, d.satMakeupGainDb, d.satHighShelfGainDb, d.satLowShelfGainDb})
        if (! isLevelDb (db))
            return false;

    // Through && and the early returns above, the stages are asked only after every range check
    // has passed.
    return d.combZones >= 0 && isLoudnessMatch (d.loudnessMatchAmount) && allFinite (d.ceilingRatio) &&
           allFinite (d.subDrive) && allFinite ({d.shaperSlope, d.shaperSlopeOffset, d.satColor, d.satDrive}) &&
           stagesAccept (d, sampleRate);
}
