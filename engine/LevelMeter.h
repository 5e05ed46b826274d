#pragma once

#include "AudioBufferView.h"
#include "LaneAccumulation.h"
#include "WideLoops.h"

#include <cmath>
#include <cstdint>
#include <limits>

/** Level meters over double views: Peak reads 20 log10 (max |x|), RMS reads
    20 log10 (sqrt (mean of x^2)) over every channel and sample of the view handed to
    process, both in dB and minus infinity for silence. A view without channels or
    samples leaves the reading unchanged. Neither allocates nor keeps state between
    calls; a LevelMeterHolder adds the hold time. */
namespace zr::audio::measure
{
template <typename Sample> class Interface
{
public:
    virtual ~Interface() = default;

    [[nodiscard]] virtual bool prepare (double sampleRate, std::uint32_t numChannels) = 0;
    virtual void reset() = 0;
    [[nodiscard]] virtual bool process (const BasicAudioBufferView<Sample>& view) = 0;
    virtual double getValue() const = 0;
    virtual double getFloorValue() const = 0;

protected:
    double value = 0.0;
};

namespace detail
{
/** What the two meters share: no set-up, a reading of 0 after reset, a floor of -inf. */
template <typename Sample> class StatelessMeter : public Interface<Sample>
{
public:
    bool prepare (double, std::uint32_t) override { return true; }
    void reset() override { this->value = 0.0; }
    double getValue() const override { return this->value; }
    double getFloorValue() const override { return -std::numeric_limits<double>::infinity(); }

protected:
    static double toDb (double linear) noexcept
    {
        return linear > 0.0 ? 20.0 * std::log10 (linear) : -std::numeric_limits<double>::infinity();
    }

    static std::uint32_t channelsOf (const BasicAudioBufferView<Sample>& view) noexcept
    {
        return view.numChannels < BasicAudioBufferView<Sample>::kMaxChannels
                   ? view.numChannels
                   : BasicAudioBufferView<Sample>::kMaxChannels;
    }
};
} // namespace detail

template <typename Sample> class Peak final : public detail::StatelessMeter<Sample>
{
public:
    bool process (const BasicAudioBufferView<Sample>& view) override
    {
        if (view.isEmpty())
            return true;
        // The maximum does not depend on the order of the samples, and a NaN sample is
        // skipped by every lane as it is by a single running maximum, so the reading is the same.
        double largest = 0.0;
        const auto channels = this->channelsOf (view);
        runLoop (
            [&view, &largest, channels]
            {
                LaneAccumulators lanes {};
                for (std::uint32_t c = 0; c < channels; ++c)
                    accumulateLanes (lanes, view.channels[c], view.numSamples,
                                     [] (DoubleLanes running, DoubleLanes x)
                                     {
                                         const DoubleLanes magnitude = absolute (x);
                                         return running < magnitude ? magnitude : running;
                                     });
                largest = foldLanes (lanes, [] (double a, double b) { return a < b ? b : a; });
            });
        this->value = this->toDb (largest);
        return true;
    }
};

template <typename Sample> class RMS final : public detail::StatelessMeter<Sample>
{
public:
    bool process (const BasicAudioBufferView<Sample>& view) override
    {
        if (view.isEmpty())
            return true;
        // The reading differs from a single running sum by rounding only.
        const auto channels = this->channelsOf (view);
        double sumOfSquares = 0.0;
        runLoop (
            [&view, &sumOfSquares, channels]
            {
                LaneAccumulators lanes {};
                for (std::uint32_t c = 0; c < channels; ++c)
                    accumulateLanes (lanes, view.channels[c], view.numSamples, addSquares);
                sumOfSquares = foldLanes (lanes, [] (double a, double b) { return a + b; });
            });
        this->value = this->toDb (
            std::sqrt (sumOfSquares / (static_cast<double> (channels) * static_cast<double> (view.numSamples))));
        return true;
    }
};
} // namespace zr::audio::measure
