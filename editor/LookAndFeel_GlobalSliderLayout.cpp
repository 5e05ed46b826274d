// LookAndFeel_Global's slider layout hooks: thumb size, value-bubble bounds and the text box.
#include "LookAndFeel_Global.h"
#include "ValueBoxLabel.h"

namespace zr::tz
{
namespace
{
// Half the slider height is divided by this to scale the thumb. At a height of 30, the scale is 15
// / 24 = 0.625, so the radius becomes max(6, 5) = 6 and the bubble height becomes max(18, 12.5) =
// 18. A height of 48 or more gives the full radius of 8 and bubble height of 20.
constexpr float thumbSizeHeightUnit = 24.0f; // half-heights per full-size thumb
constexpr float fullThumbRadius = 8.0f;
constexpr float smallestThumbRadius = 6.0f;
constexpr float fullBubbleHeight = 20.0f;
constexpr float smallestBubbleHeight = 18.0f;
constexpr int bubbleMaxWidth = 42;
constexpr int bubbleSideMargin = 32;
constexpr float bubbleGapAboveThumb = 8.0f;
constexpr int verticalAreaGap = 6;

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
    // The halving is integer division before the cast, so odd heights round down: heights of 31
    // and 30 both give 15. The scale is capped at 1, so tall sliders never grow the thumb past its
    // full size.
    const auto scale = juce::jmin (1.0f, static_cast<float> (slider.getHeight() / 2) / thumbSizeHeightUnit);
    return {juce::jmax (smallestThumbRadius, fullThumbRadius * scale),
            juce::jmax (smallestBubbleHeight, fullBubbleHeight * scale)};
}

int LookAndFeel_Global::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::roundToInt (getThumbSize (slider).radius);
}

juce::Rectangle<int> LookAndFeel_Global::getValueBubbleBounds (juce::Slider& slider, double value)
{
    const auto style = slider.getSliderStyle();
    // Rotary and any other non-linear style get an empty rectangle.
    if (! isHorizontalStyle (style) && ! isVerticalStyle (style))
        return {};

    const auto width = slider.getWidth();
    const auto position = slider.getPositionOfValue (value);
    // The width is capped at 42 and otherwise leaves a 32-pixel margin. For example, a slider 50
    // wide gets an 18-wide bubble.
    const auto bubbleWidth = juce::jmin (width - bubbleSideMargin, bubbleMaxWidth);
    const auto bubbleHeight = getThumbSize (slider).bubbleHeight;
    const auto radius = static_cast<float> (getSliderThumbRadius (slider));

    float left = 0.0f;
    float top = 0.0f;
    if (isHorizontalStyle (style))
    {
        // Puts the bubble's bottom one radius above the slider's horizontal centre line.
        top = static_cast<float> (slider.getHeight() / 2) - bubbleHeight - radius;
        left = radius + static_cast<float> (static_cast<int> (position));
        // Flips the bubble to the thumb's left when it would reach the right edge. With a width of
        // 200, a bubble 42 wide, a radius of 8 and a position of 160, left is first 168; 168 + 42
        // = 210 >= 200, so left becomes 160 - 8 - 42 = 110.
        if (left + static_cast<float> (bubbleWidth) >= static_cast<float> (width))
            left = static_cast<float> (static_cast<int> (position)) - radius - static_cast<float> (bubbleWidth);
    }
    else
    {
        // Centred with integer halves: a width of 61 and a bubble of 42 give 30 - 21 = 9.
        left = static_cast<float> (width / 2 - bubbleWidth / 2);
        top = position - bubbleHeight - radius - bubbleGapAboveThumb;
    }
    return {juce::roundToInt (left), juce::roundToInt (top), bubbleWidth, juce::roundToInt (bubbleHeight)};
}

juce::Slider::SliderLayout LookAndFeel_Global::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);
    const auto style = slider.getSliderStyle();
    // An explicit text box size, or a style with several thumbs, keeps the inherited layout
    // unchanged.
    if (slider.getTextBoxWidth() != 0 || slider.getTextBoxHeight() != 0 || isMultiValueStyle (style))
        return layout;

    // The text box is moved onto the bubble at the slider's current value.
    if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
        layout.textBoxBounds = getValueBubbleBounds (slider, slider.getValue());

    // Room above the thumb for the bubble, inside the slider.
    if (isVerticalStyle (style))
    {
        // The shift is capped at the slider area's height, so removeFromTop never asks for more
        // than is there. With a bubble of 20, a radius of 8 and the gap of 6, it removes 34
        // pixels.
        const auto shift = juce::jmin (layout.sliderBounds.getHeight(),
                                       layout.textBoxBounds.getHeight() +
                                           juce::roundToInt (getThumbSize (slider).radius) + verticalAreaGap);
        layout.sliderBounds.removeFromTop (shift);
    }
    return layout;
}

juce::Label* LookAndFeel_Global::createSliderTextBox (juce::Slider& slider)
{
    return ValueBoxLabel::createForSlider (slider);
}
} // namespace zr::tz
