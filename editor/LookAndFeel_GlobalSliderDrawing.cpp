// LookAndFeel_Global's slider drawing: track, thumb and where the value bubble is drawn.
#include "LookAndFeel_Global.h"

namespace zr::tz
{

namespace
{
// A horizontal track line extends this many pixels past the slider area's width.
constexpr float trackThicknessPx = 2.0f;
constexpr float trackOverhangPx = 10.0f; // a horizontal track runs this far past the slider area's width

// The bubble's body sits 2 pixels below the text box; its tip 3 pixels beside a lower corner.
constexpr float bubbleDropPx = 2.0f;
constexpr float bubbleTipOffsetPx = 3.0f;

// Together with thumbPlainStop, this adds inner stops to the accent gradient: a darkened copy of
// its start at 0.25, and its end colour again at 0.7.
constexpr float thumbDarkStop = 0.25f;
constexpr float thumbDarkening = 0.4f;
constexpr float thumbPlainStop = 0.7f;
constexpr float disabledThumbOpacity = 0.7f;
constexpr float thumbRingPx = 1.5f;

// Bar-style sliders are drawn entirely by LookAndFeel_V4.
bool isBarStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}

// Any other style draws a vertical track line.
bool isHorizontalTrack (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
           style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

/** The tip of a bubble beside the thumb: below the corner nearer the thumb. */
juce::Point<float> sideTip (juce::Rectangle<int> box, float thumbPos)
{
    // When the box lies right of the thumb, the tip goes 3 pixels left of its left edge; otherwise
    // 3 pixels right of its right edge. Either way it sits 3 pixels below the box. A box at x
    // 100–140 with bottom 30 and the thumb at 80 gives a tip at (97, 33).
    const auto tipY = static_cast<float> (box.getBottom()) + bubbleTipOffsetPx;
    return static_cast<float> (box.getX()) > thumbPos
               ? juce::Point<float> (static_cast<float> (box.getX()) - bubbleTipOffsetPx, tipY)
               : juce::Point<float> (static_cast<float> (box.getRight()) + bubbleTipOffsetPx, tipY);
}
} // namespace

void LookAndFeel_Global::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                           juce::Slider& slider)
{
    if (isBarStyle (style))
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);
        return;
    }

    // The track is drawn first so the thumbs and bubbles paint over it.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

// The x and y arguments are ignored, so the track is placed from the slider's own origin.
void LookAndFeel_Global::drawLinearSliderBackground (juce::Graphics& g, int, int, int width, int height, float, float,
                                                     float, juce::Slider::SliderStyle style, juce::Slider&)
{
    // The look and feel's own track colour: a colour set on a single slider does not change it.
    g.setColour (isColourSpecified (juce::Slider::trackColourId) ? findColour (juce::Slider::trackColourId)
                                                                 : juce::Colours::black);

    if (isHorizontalTrack (style))
    {
        // Integer halving: a height of 25 puts the line at 12.
        const auto centreY = static_cast<float> (height / 2);
        g.drawLine (0.0f, centreY, static_cast<float> (width) + trackOverhangPx, centreY, trackThicknessPx);
    }
    else
    {
        const auto centreX = static_cast<float> (width / 2);
        g.drawLine (centreX, 0.0f, centreX, static_cast<float> (height), trackThicknessPx);
    }
}

void LookAndFeel_Global::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                                juce::Slider& slider)
{
    // getSliderThumbRadius returns an int, so the diameter is always an even whole number of
    // pixels.
    const auto diameter = static_cast<float> (2 * getSliderThumbRadius (slider));
    // Horizontal thumbs are centred vertically in the slider area: y 0, height 30 and diameter 16
    // give a top of 7.
    const auto horizontalThumbY = static_cast<float> (y) + (static_cast<float> (height) - diameter) * 0.5f;
    const auto horizontalThumb = [&] (float pos)
    { return juce::Rectangle<float> (pos - diameter / 2, horizontalThumbY, diameter, diameter); };

    if (style == juce::Slider::LinearHorizontal)
    {
        drawThumb (g, slider, horizontalThumb (sliderPos));
        // The single bubble is the text box's own bounds from the layout, drawn 2 pixels lower.
        const auto box = getSliderLayout (slider).textBoxBounds;
        drawValueBubble (g, box.toFloat().translated (0.0f, bubbleDropPx), sideTip (box, sliderPos));
    }
    else if (style == juce::Slider::LinearVertical)
    {
        drawThumb (g, slider,
                   {static_cast<float> (x) + (static_cast<float> (width) - diameter) * 0.5f, sliderPos - diameter / 2,
                    diameter, diameter});
        const auto box = getSliderLayout (slider).textBoxBounds;
        // The box is centred under the thumb: the tip makes a small pointer on its lower edge.
        const juce::Point<float> tip {static_cast<float> (x + width / 2),
                                      static_cast<float> (box.getBottom()) + bubbleTipOffsetPx};
        drawValueBubble (g, box.toFloat().translated (0.0f, bubbleDropPx), tip);
    }
    else if (style == juce::Slider::TwoValueHorizontal)
    {
        drawThumb (g, slider, horizontalThumb (minSliderPos));
        drawThumb (g, slider, horizontalThumb (maxSliderPos));

        // Each thumb's bubble is placed from its own value. Here only the max bubble is shifted
        // down by bubbleDropPx.
        const auto minBox = getValueBubbleBounds (slider, slider.getMinValue());
        drawValueBubble (g, minBox.toFloat(), sideTip (minBox, minSliderPos));
        const auto maxBox = getValueBubbleBounds (slider, slider.getMaxValue());
        drawValueBubble (g, maxBox.toFloat().translated (0.0f, bubbleDropPx), sideTip (maxBox, maxSliderPos));
    }
    else
    {
        // Any other style, such as three-value or two-value vertical, gets JUCE's thumbs and no
        // value bubble.
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
    }
}

void LookAndFeel_Global::drawThumb (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> area)
{
    // The gradient spans the thumb's own area, so each thumb is shaded the same whatever its
    // position.
    auto gradient = getAccentGradient (area);
    gradient.addColour (thumbDarkStop, gradient.getColour (0).darker (thumbDarkening));
    gradient.addColour (thumbPlainStop, gradient.getColourAtPosition (1.0));
    // Only the gradient fades when disabled; the white ring stays fully opaque.
    if (! slider.isEnabled())
        gradient.multiplyOpacity (disabledThumbOpacity);

    g.setColour (juce::Colours::white);
    // A white disc fills the whole area, and the gradient disc inset by 1.5 pixels leaves a white
    // ring of that width.
    g.fillEllipse (area);
    g.setGradientFill (gradient);
    g.fillEllipse (area.reduced (thumbRingPx));
}

} // namespace zr::tz
