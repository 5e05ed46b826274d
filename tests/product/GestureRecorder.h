#pragma once

#include <VarnothProcessor.h>

#include <array>
#include <set>

namespace zr::tz::varnoth::v1::testing
{
/** Stands in for the host: counts every gesture begin and end per parameter and notes any
    begin on a parameter whose gesture is already open, or an end without a begin (what
    JUCE's debug build asserts on). */
class GestureRecorder : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (VarnothProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    GestureRecorder (const GestureRecorder&) = delete;
    GestureRecorder& operator= (const GestureRecorder&) = delete;

    void parameterValueChanged (int, float) override { }

    void parameterGestureChanged (int index, bool starting) override
    {
        auto& open = isOpen[static_cast<size_t> (index)];
        if (open == starting)
            ++mismatches;
        open = starting;
        ++(starting ? begins : ends)[static_cast<size_t> (index)];
    }

    /** The parameters that saw any gesture. */
    std::set<int> touched() const
    {
        std::set<int> indices;
        for (int i = 0; i < numParameters; ++i)
            if (begins[static_cast<size_t> (i)] + ends[static_cast<size_t> (i)] > 0)
                indices.insert (i);
        return indices;
    }

    /** The parameters whose gesture is still open. */
    std::set<int> stillOpen() const
    {
        std::set<int> indices;
        for (int i = 0; i < numParameters; ++i)
            if (isOpen[static_cast<size_t> (i)])
                indices.insert (i);
        return indices;
    }

    std::array<int, numParameters> begins {};
    std::array<int, numParameters> ends {};
    std::array<bool, numParameters> isOpen {};
    int mismatches = 0;

private:
    VarnothProcessor& processor;
};
} // namespace zr::tz::varnoth::v1::testing
