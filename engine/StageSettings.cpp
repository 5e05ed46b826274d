/*
 * Copies the engine's per-block dynamic parameters field by field into the settings of the
 * spectral shaper, the saturator and the saturation filter bank, with no checks and no conversion
 * beyond the zone count's cast.
 */
#include "StageSettings.h"

SpectralShaper::Parameters shaperParametersFor (const SubharmonicEngine::DynamicParameters& d) noexcept
{
    // Comb depths and amplitude bounds keep their defaults.
    SpectralShaper::Parameters p;
    p.combZones = static_cast<std::uint32_t> (d.combZones);
    p.cutoffHz = d.shaperCutoffHz;
    p.slope = d.shaperSlope;
    p.slopeOffset = d.shaperSlopeOffset;
    return p;
}

Saturator::Settings saturatorSettingsFor (const SubharmonicEngine::DynamicParameters& d) noexcept
{
    Saturator::Settings s;
    s.envelopeHz = d.satEnvelopeHz;
    s.envelopeQ = d.satEnvelopeQ;
    s.color = d.satColor;
    s.inputGainDb = d.satInputGainDb;
    s.makeUpGainDb = d.satMakeupGainDb;
    s.positiveBlend = d.satBlendPositive;
    s.negativeBlend = d.satBlendNegative;
    return s;
}

SaturationFilterBank::Design filterBankDesignFor (const SubharmonicEngine::DynamicParameters& d) noexcept
{
    // The values are taken by position, so their order must follow Design's.
    return {d.satLowpassHz,  d.satLowpassQ,        d.satHighpassHz, d.satHighpassQ, d.satHighShelfHz,
            d.satHighShelfQ, d.satHighShelfGainDb, d.satLowShelfHz, d.satLowShelfQ, d.satLowShelfGainDb};
}
