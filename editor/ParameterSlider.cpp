/*
 * Binds a linear slider to one audio parameter. Its range and skew are copied from the parameter's
 * normalisable range with no step interval, and its start value from the parameter's current
 * value. A SliderParameterBinding is then made and sent its initial update. Each resize picks a
 * vertical style when the slider is taller than wide and sets a drag sensitivity of height minus
 * five pixels, so a slider 25 pixels high spans its whole range in 20 pixels of drag.
 */
#include "ParameterSlider.h"

namespace zr::tz
{
namespace
{
constexpr int nameLength = 20;
constexpr int dragMarginPixels = 5;
} // namespace

ParameterSlider::ParameterSlider (juce::RangedAudioParameter& p) : juce::Slider (p.getName (nameLength)), parameter (&p)
{
    const auto range = p.getNormalisableRange();
    setRange (range.start, range.end, 0.0);
    setSkewFactor (range.skew, false);
    setValue (p.convertFrom0to1 (p.getValue()), juce::sendNotificationAsync);
    setNumDecimalPlacesToDisplay (1);

    attachment = std::make_unique<SliderParameterBinding> (p, *this);
    attachment->sendInitialUpdate();

    setSize (100, 20);
}

ParameterSlider::~ParameterSlider()
{
    attachment.reset();
}

void ParameterSlider::resized()
{
    applyShapeRules();
    juce::Slider::resized();
}

void ParameterSlider::applyShapeRules()
{
    // A distance of zero or less would divide every drag by zero.
    if (getHeight() - dragMarginPixels > 0)
        setMouseDragSensitivity (getHeight() - dragMarginPixels);
    setSliderStyle (getHeight() > getWidth() ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
}
} // namespace zr::tz
