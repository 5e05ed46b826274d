#pragma once

#include "SaturationFilterBank.h"
#include "Saturator.h"
#include "SpectralShaper.h"
#include "SubharmonicEngine.h"

/** How a per-block setting reaches the stages that take settings of their own. The
    engine's validation asks each stage about exactly what update then hands it. */

/** The shaper's weighting and comb zones; the comb's depth and amplitude range are fixed. */
SpectralShaper::Parameters shaperParametersFor (const SubharmonicEngine::DynamicParameters& d) noexcept;

Saturator::Settings saturatorSettingsFor (const SubharmonicEngine::DynamicParameters& d) noexcept;

SaturationFilterBank::Design filterBankDesignFor (const SubharmonicEngine::DynamicParameters& d) noexcept;
