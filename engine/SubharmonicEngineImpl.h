#pragma once

#include "ChannelState.h"
#include "GainRamp.h"
#include "LevelMeterPair.h"
#include "PitchTracker.h"
#include "RealFft.h"
#include "SaturationFilterBank.h"
#include "Saturator.h"
#include "SpectralShaper.h"
#include "SubLevel.h"
#include "SubOscillator.h"
#include "SubharmonicEngine.h"

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

/** One hop's sub settings for one sub, delayed three hops by the look-ahead ring. */
struct SubSetting
{
    double halfFrequency = 0.0;
    double halfPhase = 0.0;
    double level = 0.0;
};

/** The three subs' settings of one hop. */
using LookAheadEntry = std::array<SubSetting, kNumSubBands>;

/** The engine's implementation.

    Block entry (SubharmonicEngineStaging.cpp): leading digital silence passes untouched
    and costs only a scan; everything else is staged into hops of N samples (N = 1024 at
    44.1/48 kHz, doubling with each doubling of the rate), with the previous hop's output
    read back in place, which adds one hop of latency. After silenceLimit silent samples
    the engine resets and waits for signal again.

    Hop (SubharmonicEngineFrame.cpp): a sine-windowed frame of 4N samples per channel is
    transformed, the averaged spectrum analysed into one partial per band, each sub's
    setting derived and delayed three hops, and the dry signal (delayed 3N), the harmonics
    path and the subs mixed through per-sample gain ramps of one hop. Total latency 4N.

    Set-up (SubharmonicEngineImpl.cpp): prepare sizes everything, update applies a
    per-block setting, reset clears all history without allocating. */
class SubharmonicEngine::Impl
{
public:
    enum class EngineState : std::uint32_t
    {
        waitingForSignal = 0,
        running = 1
    };

    using StagingSet = std::vector<std::vector<double>>;

    Impl() = default;
    Impl (const Impl&) = delete;
    Impl& operator= (const Impl&) = delete;

    [[nodiscard]] bool prepare (const StaticParameters& s, const DynamicParameters& d);
    [[nodiscard]] bool update (const DynamicParameters& d);
    void reset();
    [[nodiscard]] bool process (AudioBufferView audio);

    std::int32_t getLatencySamples() const noexcept { return static_cast<std::int32_t> (hop + lookAhead); }
    const MeterValues& getMeterValues() const noexcept { return meterValues; }
    EngineState getState() const noexcept { return state; }

    /** The hop for a supported sample rate, 0 for any other. */
    static std::uint64_t hopForSampleRate (std::int32_t sampleRate) noexcept;

    /** Consecutive silent samples after which a running engine resets: four hops plus
        32768 samples at the 44.1/48 kHz family, scaled with the rate above (about 0.8 s). */
    static std::uint64_t silenceLimitForSampleRate (std::int32_t sampleRate) noexcept;

private:
    friend struct SubharmonicEngineImplTestAccess;

    void resetStaging() noexcept;
    [[nodiscard]] bool pushBlock (float* const* in, float* const* out, std::uint64_t n) noexcept;
    [[nodiscard]] bool processFrame (StagingSet& staged) noexcept;
    [[nodiscard]] bool analyseChannels (const StagingSet& staged, double& frameRms) noexcept;
    LookAheadEntry deriveSubSettings (double frameRms) noexcept;
    [[nodiscard]] bool renderSubs (const LookAheadEntry& settings) noexcept;
    /** Drives one channel's harmonics and adds the three subs' feeds, in one pass. */
    [[nodiscard]] bool feedSubs (std::vector<double>& harmonics) const noexcept;
    [[nodiscard]] bool buildHarmonics (double combFundamentalHz, double combPartialAmplitude) noexcept;
    [[nodiscard]] bool mix (StagingSet& staged) noexcept;
    void settleRamps() noexcept;
    void publishMeters() noexcept;

    bool prepared = false;
    std::int32_t sampleRate = 0;

    // Staging
    StagingSet stagingA, stagingB;
    StagingSet* readSet = &stagingA;
    StagingSet* writeSet = &stagingB;
    std::uint64_t fillPosition = 0;
    std::uint32_t numChannels = 0;

    // Analysis
    std::array<LookAheadEntry, 3> lookAheadRing {};
    std::uint32_t ringIndex = 0;
    std::vector<double> analysisWindow;
    std::vector<double> frameBuffer;
    std::vector<ChannelState> channels;
    RealFft transform;
    std::vector<std::complex<double>> averagedSpectrum;
    std::array<std::vector<double>, kNumSubBands> subBuffers;
    MeterValues meterValues;
    PitchTracker pitchTracker;
    std::array<BandPartial, PitchTracker::kNumBands> partials {};

    // Sub levels
    LevelKnee levelKnee;
    std::array<SubLevelHistory, kNumSubBands> subLevelHistory {};
    double loudnessMatchAmount = 1.0;
    std::array<double, kNumSubBands> bodyBalance {0.5, 0.5, 0.5};
    std::array<DynamicsCurve, kNumSubBands> dynamicsCurves {};
    std::array<SubOscillator, kNumSubBands> oscillators;

    // Harmonics path
    SpectralShaper shaper;
    Saturator saturator;
    SaturationFilterBank filterBank;

    // Mix
    DoubleBufferView harmonicsView;
    GainRamp outputGain, originalGain, saturationGain;
    std::array<double, kNumSubBands> subGains {};
    GainRamp saturationDrive;
    std::array<GainRamp, kNumSubBands> subDrives {};
    std::array<double, kNumSubBands> subAttacks {};
    double samplePeriod = 0.0;
    std::uint64_t hop = 0;
    std::uint64_t lookAhead = 0;
    GainRamp dryMute, saturationMute;
    std::array<GainRamp, kNumSubBands> subMutes {};
    std::array<LevelMeterPair, kNumSubBands> subMeters;

    // Silence gate
    EngineState state = EngineState::waitingForSignal;
    std::uint64_t silentRun = 0;
    std::uint64_t silenceLimit = 0;
};
