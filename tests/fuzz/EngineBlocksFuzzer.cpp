// Feeds the engine arbitrary static and per-block settings and sample data. Whatever it is
// given, the engine must not crash or hang, and whenever process reports success every
// output sample is finite and no meter reads NaN or plus infinity. A refused block leaves
// no trace: a twin engine offered only the blocks the engine took plays the same samples
// and shows the same meters.
#include <SubharmonicEngine.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace
{
constexpr std::array<std::int32_t, 8> supportedRates {44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000};

/** Enough audio for a setting to reach the output through four hops of latency at the
    lower rates; an input that has run out of bytes plays the longest blocks. */
constexpr int maxSegments = 4;
constexpr std::uint64_t maxSegmentSamples = 4096;

/** Either the field's own value, the same value scaled, a small whole number or any bit
    pattern (NaN, infinities and huge values included). Every choice falls back to the
    field's own value once the input has run out, so short inputs still run deep. */
float fuzzedFloat (FuzzedDataProvider& data, float usual)
{
    switch (data.ConsumeIntegralInRange<int> (0, 3))
    {
    case 0:
        return usual;
    case 1:
        return usual * static_cast<float> (data.ConsumeIntegralInRange<int> (-64, 64)) / 16.0f;
    case 2:
        return static_cast<float> (data.ConsumeIntegralInRange<int> (-1000, 25000));
    default:
    {
        const auto bits = data.ConsumeIntegral<std::uint32_t>();
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
    }
}

std::int32_t fuzzedInt (FuzzedDataProvider& data, std::int32_t usual)
{
    return data.ConsumeBool() ? data.ConsumeIntegral<std::int32_t>() : usual;
}

template <std::size_t n> void fuzzFloats (FuzzedDataProvider& data, std::array<float, n>& values)
{
    for (auto& v : values)
        v = fuzzedFloat (data, v);
}

SubharmonicEngine::StaticParameters fuzzedStatics (FuzzedDataProvider& data)
{
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = data.ConsumeBool() ? data.ConsumeIntegral<std::int32_t>()
                                      : supportedRates[data.ConsumeIntegralInRange<std::size_t> (0, 7)];
    s.numChannels =
        data.ConsumeBool() ? data.ConsumeIntegral<std::int32_t>() : data.ConsumeIntegralInRange<std::int32_t> (1, 3);
    s.peakSearchLimitHz = fuzzedInt (data, s.peakSearchLimitHz);
    s.peakThresholdRatio = fuzzedFloat (data, s.peakThresholdRatio);
    s.logSpectrumLimitHz = fuzzedInt (data, s.logSpectrumLimitHz);
    s.levelKneeLowHz = fuzzedFloat (data, s.levelKneeLowHz);
    s.levelKneeHighHz = fuzzedFloat (data, s.levelKneeHighHz);
    s.levelKneeLowFactor = fuzzedFloat (data, s.levelKneeLowFactor);
    s.levelKneeHighFactor = fuzzedFloat (data, s.levelKneeHighFactor);
    return s;
}

/** A setting the processor could send (through makeDynamicParameters) with some fields
    then overwritten, or with every field open to anything. */
SubharmonicEngine::DynamicParameters fuzzedDynamics (FuzzedDataProvider& data)
{
    SubharmonicEngine::Controls c;
    c.bypass = data.ConsumeBool();
    fuzzFloats (data, c.bandEdgesHz);
    fuzzFloats (data, c.subGainDb);
    fuzzFloats (data, c.subDrive);
    fuzzFloats (data, c.subAttack);
    fuzzFloats (data, c.subDynamics);
    fuzzFloats (data, c.subBody);
    for (auto& mute : c.subMute)
        mute = data.ConsumeBool();
    c.satGainDb = fuzzedFloat (data, c.satGainDb);
    c.satDrive = fuzzedFloat (data, c.satDrive);
    c.satColor = fuzzedFloat (data, c.satColor);
    c.satLowpassHz = fuzzedFloat (data, c.satLowpassHz);
    c.satMute = data.ConsumeBool();
    c.originalGainDb = fuzzedFloat (data, c.originalGainDb);
    c.dryMute = data.ConsumeBool();
    c.outputGainDb = fuzzedFloat (data, c.outputGainDb);
    auto d = SubharmonicEngine::makeDynamicParameters (c);
    if (! data.ConsumeBool())
        return d;

    d.loudnessMatchAmount = fuzzedFloat (data, d.loudnessMatchAmount);
    for (auto* values :
         {&d.subBodyBalance, &d.subCompression, &d.thresholdRootMin, &d.thresholdRootMax, &d.ceilingRatio,
          &d.subEnvelopeLowpassHz, &d.subEnvelopeLowpassQ, &d.subOutputLowpassHz, &d.subOutputLowpassQ})
        fuzzFloats (data, *values);
    d.combZones = fuzzedInt (data, d.combZones);
    for (auto* value : {&d.shaperCutoffHz, &d.shaperSlope, &d.shaperSlopeOffset, &d.satInputGainDb, &d.satEnvelopeHz,
                        &d.satEnvelopeQ, &d.satBlendPositive, &d.satBlendNegative, &d.satMakeupGainDb, &d.satLowpassQ,
                        &d.satHighpassHz, &d.satHighpassQ, &d.satHighShelfHz, &d.satHighShelfQ, &d.satHighShelfGainDb,
                        &d.satLowShelfHz, &d.satLowShelfQ, &d.satLowShelfGainDb})
        *value = fuzzedFloat (data, *value);
    return d;
}

/** A bass tone at full scale: what a block plays once the fuzzed data has run out, so that
    even a short input drives every path of the engine. */
std::vector<std::int16_t> bassTone()
{
    constexpr double twoPi = 6.283185307179586;
    std::vector<std::int16_t> period (800); // 55 Hz at 44.1 kHz
    for (std::size_t i = 0; i < period.size(); ++i)
        period[i] = static_cast<std::int16_t> (30000.0 * std::sin (twoPi * static_cast<double> (i) / 800.0));
    return period;
}

/** One block of audio: a short fuzzed pattern repeated, at a fuzzed scale from far below
    to well above full scale; the extreme codes stand for NaN and infinity. */
void fillBlock (FuzzedDataProvider& data, std::vector<std::vector<float>>& channels, std::uint64_t numSamples)
{
    static const auto tone = bassTone();
    const int step = data.ConsumeIntegralInRange<int> (0, 40);
    const float scale = std::ldexp (1.0f / 32768.0f, step <= 10 ? step : 10 - step);
    for (auto& channel : channels)
    {
        auto pattern = tone;
        if (data.remaining_bytes() > 0)
        {
            pattern.resize (data.ConsumeIntegralInRange<std::size_t> (1, 64));
            for (auto& code : pattern)
                code = data.ConsumeIntegral<std::int16_t>();
        }
        channel.assign (numSamples, 0.0f);
        for (std::uint64_t i = 0; i < numSamples; ++i)
        {
            const auto code = pattern[i % pattern.size()];
            channel[i] = code == std::numeric_limits<std::int16_t>::min()   ? std::numeric_limits<float>::quiet_NaN()
                         : code == std::numeric_limits<std::int16_t>::max() ? std::numeric_limits<float>::infinity()
                                                                            : static_cast<float> (code) * scale;
        }
    }
}

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "Broken promise: %s\n", what);
    std::abort();
}

/** Bit for bit, so that NaN equals NaN. */
bool sameBits (const float* a, const float* b, std::size_t n)
{
    return n == 0 || std::memcmp (a, b, n * sizeof (float)) == 0;
}

void requireSamePlay (const std::vector<std::vector<float>>& channels,
                      const std::vector<std::vector<float>>& twinChannels, const MeterValues& meters,
                      const MeterValues& twinMeters)
{
    for (std::size_t c = 0; c < channels.size(); ++c)
        if (! sameBits (channels[c].data(), twinChannels[c].data(), channels[c].size()))
            fail ("a refused update changed the output");
    if (! sameBits (meters.values.data(), twinMeters.values.data(), meters.values.size()))
        fail ("a refused update changed the meters");
}

AudioBufferView viewOf (std::vector<std::vector<float>>& channels, std::uint64_t numSamples)
{
    AudioBufferView view;
    view.numChannels = static_cast<std::uint32_t> (channels.size());
    view.numSamples = numSamples;
    for (std::size_t c = 0; c < channels.size(); ++c)
        view.channels[c] = channels[c].data();
    return view;
}

void requireFiniteOutput (const std::vector<std::vector<float>>& channels, const MeterValues& meters)
{
    for (const auto& channel : channels)
        for (float x : channel)
            if (! std::isfinite (x))
                fail ("process returned true with a sample that is not finite");
    for (float reading : meters.values)
        if (std::isnan (reading) || reading == std::numeric_limits<float>::infinity())
            fail ("a meter reads NaN or plus infinity");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data (bytes, size);
    SubharmonicEngine engine;
    SubharmonicEngine twin;
    const auto statics = fuzzedStatics (data);
    if (! engine.prepare (statics))
        return 0;
    if (! twin.prepare (statics))
        fail ("the same static block prepared once and was refused once");

    std::vector<std::vector<float>> channels (static_cast<std::size_t> (statics.numChannels));
    for (int segment = 0; segment < maxSegments; ++segment)
    {
        if (data.ConsumeBool())
        {
            const auto dynamics = fuzzedDynamics (data);
            if (engine.update (dynamics) && ! twin.update (dynamics))
                fail ("the same block was taken once and refused once");
        }
        if (data.ConsumeIntegralInRange<int> (0, 15) == 15)
        {
            engine.reset();
            twin.reset();
        }

        const auto numSamples = maxSegmentSamples - data.ConsumeIntegralInRange<std::uint64_t> (0, maxSegmentSamples);
        fillBlock (data, channels, numSamples);
        auto twinChannels = channels;
        const bool processed = engine.process (viewOf (channels, numSamples));
        if (twin.process (viewOf (twinChannels, numSamples)) != processed)
            fail ("the same block was processed once and refused once");
        requireSamePlay (channels, twinChannels, *engine.getMeterValues(), *twin.getMeterValues());
        if (processed)
            requireFiniteOutput (channels, *engine.getMeterValues());
    }
    return 0;
}
