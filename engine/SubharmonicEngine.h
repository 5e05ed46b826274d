#pragma once

#include "AudioBufferView.h"
#include "MeterValues.h"
#include "SubBands.h"

#include <array>
#include <cstdint>
#include <memory>

/** The only door into the signal processing. Prepare it once for a sample rate and a
    channel count, then per block turn the user's Controls into DynamicParameters,
    update and process the block in place. The output is the dry signal delayed by four
    hops with three loudness-matched sub-octave tones and a saturated harmonics path
    mixed in. Every operation reports success as a flag; nothing throws. Single-threaded:
    the owner makes sure prepare, update, reset and process never overlap. */
class SubharmonicEngine
{
public:
    /** The bands the subs are drawn from until the user moves them: lowest, crossover A, B, C. */
    static constexpr std::array<float, kNumSubBands + 1> kDefaultBandEdgesHz {10.0f, 36.0f, 72.0f, 114.0f};

    /** Everything whose change needs a new engine. */
    struct StaticParameters
    {
        std::int32_t sampleRate = 0;            ///< Hz, one of the supported rates
        std::int32_t numChannels = 0;           ///< 1 to 16; every processed view has exactly this many
        std::int32_t peakSearchLimitHz = 400;   ///< partials are searched below this frequency
        float peakThresholdRatio = 0.01f;       ///< a peak must exceed this fraction of the frame RMS; 0..1
        std::int32_t logSpectrumLimitHz = 1800; ///< extent of the log spectrum used for band scoring
        float levelKneeLowHz = 120.0f;          ///< partials up to here get levelKneeLowFactor
        float levelKneeHighHz = 300.0f;         ///< partials from here get levelKneeHighFactor
        float levelKneeLowFactor = 1.0f;
        float levelKneeHighFactor = 0.04f;

        bool operator== (const StaticParameters& other) const noexcept;
        bool operator!= (const StaticParameters& other) const noexcept { return ! (*this == other); }
    };

    /** The user's settings of one block, in engine units. Index 0, 1, 2 is sub A, B, C. */
    struct Controls
    {
        bool bypass = false;
        std::array<float, kNumSubBands + 1> bandEdgesHz = kDefaultBandEdgesHz; ///< lowest, crossover A, B, C
        std::array<float, kNumSubBands> subGainDb {};                          ///< minus infinity = off
        std::array<float, kNumSubBands> subDrive {};    ///< linear feed of each sub into the saturation path
        std::array<float, kNumSubBands> subAttack {};   ///< 0..1
        std::array<float, kNumSubBands> subDynamics {}; ///< 0..1, 1 = the sub follows the partial's level
        std::array<float, kNumSubBands> subBody {};     ///< 0..1
        std::array<bool, kNumSubBands> subMute {};
        float satGainDb = 0.0f;      ///< minus infinity = off
        float satDrive = 1.0f;       ///< linear gain in front of the saturator, 1..18
        float satColor = 0.0f;       ///< 0..1
        float satLowpassHz = 300.0f; ///< 100..1000
        bool satMute = false;
        float originalGainDb = 0.0f; ///< dry signal level; minus infinity = off
        bool dryMute = false;
        float outputGainDb = 0.0f; ///< level of the mix; minus infinity = off
    };

    /** The engine's full per-block setting; the member initialisers are the default block
        that prepare applies first. */
    struct DynamicParameters
    {
        std::array<float, kNumSubBands + 1> bandEdgesHz = kDefaultBandEdgesHz;
        float loudnessMatchAmount = 0.7f;                                       ///< 0..1
        std::array<float, kNumSubBands> subBodyBalance {0.0f, 0.0f, 0.0f};      ///< -1..1
        std::array<float, kNumSubBands> subCompression {1.0f, 1.0f, 1.0f};      ///< 0..1
        std::array<float, kNumSubBands> thresholdRootMin {0.1f, 0.1f, 0.1f};    ///< 0..1
        std::array<float, kNumSubBands> thresholdRootMax {0.85f, 0.825f, 0.8f}; ///< 0..1
        std::array<float, kNumSubBands> ceilingRatio {1.4f, 1.6f, 1.9f};
        std::int32_t combZones = 4;
        float shaperCutoffHz = 100.0f;
        float shaperSlope = 1.85f;
        float shaperSlopeOffset = 0.065f;
        float satInputGainDb = 0.0f;
        float satEnvelopeHz = 80.0f;
        float satEnvelopeQ = 0.7f;
        float satColor = 0.0f;
        float satBlendPositive = 0.2f; ///< 0..1
        float satBlendNegative = 0.1f; ///< 0..1
        float satMakeupGainDb = 0.0f;
        float satLowpassHz = 300.0f;
        float satLowpassQ = 0.8f;
        float satHighpassHz = 60.0f;
        float satHighpassQ = 0.8f;
        float satHighShelfHz = 300.0f;
        float satHighShelfQ = 0.35f;
        float satHighShelfGainDb = -20.0f;
        float satLowShelfHz = 300.0f;
        float satLowShelfQ = 0.35f;
        float satLowShelfGainDb = 12.0f;
        float outputGainDb = 0.0f;
        std::array<float, kNumSubBands> subGainDb {-100.0f, -100.0f, -100.0f};
        float originalGainDb = 0.0f;
        float satGainDb = -100.0f;
        float satDrive = 0.0f;
        std::array<float, kNumSubBands> subDrive {0.0f, 0.0f, 0.0f};
        std::array<float, kNumSubBands> subAttack {0.0f, 0.0f, 0.0f}; ///< 0..1
        std::array<bool, kNumSubBands> subMute {false, false, false};
        bool satMute = false;
        bool dryMute = false;
        std::array<float, kNumSubBands> subEnvelopeLowpassHz {10.0f, 10.0f, 10.0f};
        std::array<float, kNumSubBands> subEnvelopeLowpassQ {0.5f, 0.5f, 0.5f};
        std::array<float, kNumSubBands> subOutputLowpassHz {90.0f, 160.0f, 320.0f};
        std::array<float, kNumSubBands> subOutputLowpassQ {2.4f, 2.4f, 2.4f};
    };

    class Impl;

    SubharmonicEngine();
    ~SubharmonicEngine();
    SubharmonicEngine (const SubharmonicEngine&) = delete;
    SubharmonicEngine& operator= (const SubharmonicEngine&) = delete;

    /** Allocates and sets up everything for the given rate and channel count, then applies
        the default DynamicParameters block and resets. False for an unsupported rate or an
        invalid field; a refused engine is only fit to be destroyed. */
    [[nodiscard]] bool prepare (const StaticParameters& staticParameters);

    /** Applies a per-block setting whole. False, changing nothing, before a successful
        prepare or when any value is refused. */
    [[nodiscard]] bool update (const DynamicParameters& dynamicParameters);

    /** Back to waiting for signal with empty history; ramps jump to their targets. */
    void reset();

    /** Replaces the view's samples by the engine's output. False before a successful
        prepare, when the channel count differs from the prepared one, or when a hop fails. */
    [[nodiscard]] bool process (AudioBufferView audio);

    /** Four hops after a successful prepare, 0 before. */
    std::int32_t getLatencySamples() const noexcept;

    /** The 18 readings, valid while the engine lives; written once per hop by process. */
    const MeterValues* getMeterValues() const noexcept;

    /** Turns the user's controls into the full per-block setting. Pure. */
    static DynamicParameters makeDynamicParameters (const Controls& controls);

private:
    std::unique_ptr<Impl> impl;
};
