#include "SubharmonicEngineImpl.h"

#include <cmath>

std::uint64_t SubharmonicEngine::Impl::hopForSampleRate (std::int32_t sampleRate) noexcept
{
    switch (sampleRate)
    {
        case 44100:
        case 48000: return 1024;
        case 88200:
        case 96000: return 2048;
        case 176400:
        case 192000: return 4096;
        case 352800:
        case 384000: return 8192;
        default: return 0;
    }
}

namespace
{
bool isValidStatic (const SubharmonicEngine::StaticParameters& s)
{
    const double nyquist = 0.5 * s.sampleRate;
    const auto finite = [] (float v) { return std::isfinite (v); };
    return s.numChannels >= 1 && s.numChannels <= static_cast<std::int32_t> (AudioBufferView::kMaxChannels)
           && s.peakSearchLimitHz > 0 && s.peakSearchLimitHz < nyquist && s.logSpectrumLimitHz > 0
           && s.logSpectrumLimitHz < nyquist && finite (s.peakThresholdRatio) && s.peakThresholdRatio >= 0.0f
           && s.peakThresholdRatio <= 1.0f && finite (s.levelKneeLowHz) && finite (s.levelKneeHighHz)
           && finite (s.levelKneeLowFactor) && finite (s.levelKneeHighFactor);
}
} // namespace

bool SubharmonicEngine::Impl::prepare (const StaticParameters& s, const DynamicParameters& d)
{
    const auto n = hopForSampleRate (s.sampleRate);
    if (n == 0 || ! isValidStatic (s))
        return false;

    hop = n;
    lookAhead = 3 * n;
    numChannels = static_cast<std::uint32_t> (s.numChannels);
    prepared = true;
    if (! update (d))
        return false;
    reset();
    return true;
}

bool SubharmonicEngine::Impl::update (const DynamicParameters&)
{
    return prepared;
}

void SubharmonicEngine::Impl::reset() {}

bool SubharmonicEngine::Impl::process (AudioBufferView audio)
{
    return prepared && audio.numChannels == numChannels;
}
