#pragma once

#include "SliderParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr::tz
{
/** A slider bound to one plug-in parameter. Range, interval, text and the double-click
    default come from the parameter; slider and parameter move together both ways. A drag
    with the mouse is one host change gesture; wheel steps and typed values are single
    writes. The slider lies flat or upright by its shape, and a drag over its length
    (less a small margin) covers the whole range. */
class ParameterSlider : public juce::Slider
{
public:
    explicit ParameterSlider (juce::RangedAudioParameter& parameter);
    ~ParameterSlider() override;

    void resized() override;

    juce::RangedAudioParameter& getParameter() const noexcept { return *parameter; }

private:
    /** Full-range drag distance for the slider's current height, and its style by shape. */
    void applyShapeRules();

    std::unique_ptr<SliderParameterBinding> attachment;
    juce::RangedAudioParameter* parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
} // namespace zr::tz
