#include "LookAndFeel_Global.h"

namespace zr::tz
{

namespace
{
// Full-size thumbs from 48 pixels of slider height; smaller sliders scale down to the minimums.
constexpr int fullSizeHalfHeightPx = 24;
constexpr float fullThumbRadiusPx = 8.0f;
constexpr float minThumbRadiusPx = 6.0f;
constexpr float fullBubbleHeightPx = 20.0f;
constexpr float minBubbleHeightPx = 18.0f;

constexpr int bubbleMaxWidthPx = 42;
constexpr int bubbleSideClearancePx = 32; // the bubble leaves this much of the slider's width free
constexpr int verticalBubbleGapPx = 8;    // between a vertical slider's bubble and its thumb
constexpr int verticalAreaExtraGapPx = 6;

bool isHorizontalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
           style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

bool isVerticalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical ||
           style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
}

bool isMultiValueStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical ||
           style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;
}
} // namespace

LookAndFeel_Global::ThumbSize LookAndFeel_Global::getThumbSize (const juce::Slider& slider) const
{
    const auto scale = juce::jmin (1.0f, static_cast<float> (slider.getHeight() / 2) / fullSizeHalfHeightPx);
    return {juce::jmax (minThumbRadiusPx, fullThumbRadiusPx * scale),
            juce::jmax (minBubbleHeightPx, fullBubbleHeightPx * scale)};
}

int LookAndFeel_Global::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::roundToInt (getThumbSize (slider).radiusPx);
}

juce::Rectangle<int> LookAndFeel_Global::getValueBubbleBounds (juce::Slider& slider, double value)
{
    const auto style = slider.getSliderStyle();
    if (!isHorizontalStyle (style) && !isVerticalStyle (style))
        return {};

    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const auto position = static_cast<int> (slider.getPositionOfValue (value));
    // A slider narrower than the clearance gets an empty bubble rather than one of negative width.
    const auto bubbleWidth = juce::jlimit (0, bubbleMaxWidthPx, w - bubbleSideClearancePx);
    const auto bubbleHeight = getThumbSize (slider).bubbleHeightPx;
    const auto radius = getSliderThumbRadius (slider);

    float left = 0.0f;
    float top = 0.0f;
    if (isHorizontalStyle (style))
    {
        top = static_cast<float> (h / 2) - bubbleHeight - static_cast<float> (radius);
        left = static_cast<float> (radius + position);
        // No room on the thumb's right: the bubble goes to its left.
        if (radius + position + bubbleWidth >= w)
            left = static_cast<float> (position - radius - bubbleWidth);
    }
    else
    {
        left = static_cast<float> (w / 2 - bubbleWidth / 2);
        top = static_cast<float> (position) - bubbleHeight - static_cast<float> (radius + verticalBubbleGapPx);
    }

    return {juce::roundToInt (left), juce::roundToInt (top), bubbleWidth, juce::roundToInt (bubbleHeight)};
}

juce::Slider::SliderLayout LookAndFeel_Global::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V4::getSliderLayout (slider);
    const auto style = slider.getSliderStyle();

    // A text box with a size of its own, and the multi-value sliders, keep JUCE's layout.
    if (slider.getTextBoxWidth() != 0 || slider.getTextBoxHeight() != 0 || isMultiValueStyle (style))
        return layout;

    if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
        layout.textBoxBounds = getValueBubbleBounds (slider, slider.getValue());

    if (isVerticalStyle (style))
    {
        // Leaves room above the thumb at the top end for the bubble.
        auto& area = layout.sliderBounds;
        const auto shift = juce::jmin (area.getHeight(), layout.textBoxBounds.getHeight() +
                                                             getSliderThumbRadius (slider) + verticalAreaExtraGapPx);
        area.removeFromTop (shift);
    }

    return layout;
}

} // namespace zr::tz
