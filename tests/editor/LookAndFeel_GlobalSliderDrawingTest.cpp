#include "LookAndFeelDrawingTesting.h"

#include <ostream>

namespace
{
using zr::tz::testing::isNear;
using zr::tz::testing::LookAndFeelDrawingTest;
using zr::tz::testing::renderImage;

const juce::Colour bubbleBody {0xff233743};
const juce::Colour grey {0xff808080};

/** The rim of a ring: white, less a little coverage lost to anti-aliasing. */
bool isWhitish (juce::Colour pixel)
{
    return juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) >= 225;
}

class SliderDrawing : public LookAndFeelDrawingTest
{
protected:
    /** A 0-to-1 slider whose text box has no size of its own, so it follows the thumb. */
    static void makeBubbleSlider (juce::Slider& slider, juce::Slider::SliderStyle style, int width, int height,
                                  double value)
    {
        slider.setSliderStyle (style);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 0, 0);
        slider.setSize (width, height);
    }
};

//==============================================================================
// The thumb is 2 x round (R) across, R = max (6, 8 s) with s = min (1, (H / 2) / 24).
struct ThumbSizeCase
{
    int height;
    int roundedRadiusPx;
};

void PrintTo (const ThumbSizeCase& c, std::ostream* os)
{
    *os << "height " << c.height;
}

const ThumbSizeCase thumbSizeCases[] = {
    {10, 6}, {24, 6}, {36, 6}, {41, 7}, {44, 7}, {47, 8}, {48, 8}, {300, 8},
};

class DrawnThumb : public SliderDrawing, public ::testing::WithParamInterface<ThumbSizeCase>
{
};

TEST_P (DrawnThumb, IsARingAroundAnAccentDiscTwiceTheRoundedRadiusAcross)
{
    const auto& c = GetParam();
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearHorizontal, 200, c.height, 0.5);
    const auto area = lookAndFeel->getSliderLayout (slider).sliderBounds;
    constexpr float thumbX = 100.0f;

    const auto image = renderImage (200, c.height, black,
                                    [&] (juce::Graphics& g)
                                    {
                                        lookAndFeel->drawLinearSliderThumb (
                                            g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), thumbX,
                                            thumbX, thumbX, juce::Slider::LinearHorizontal, slider);
                                    });

    // The thumb is centred on the area's middle row.
    const auto centreRow = c.height / 2;
    const auto left = 100 - c.roundedRadiusPx;
    const auto right = 100 + c.roundedRadiusPx;
    const auto centrePixel = image.getPixelAt (100, centreRow);
    EXPECT_GT (centrePixel.getRed(), 150);
    EXPECT_LT (centrePixel.getBlue(), 80) << "accent disc inside";
    EXPECT_TRUE (isWhitish (image.getPixelAt (left, centreRow))) << "white ring";
    EXPECT_TRUE (isWhitish (image.getPixelAt (right - 1, centreRow)));
    EXPECT_EQ (black, image.getPixelAt (left - 1, centreRow)) << "nothing outside";
    EXPECT_EQ (black, image.getPixelAt (right, centreRow));
}

INSTANTIATE_TEST_SUITE_P (Heights, DrawnThumb, ::testing::ValuesIn (thumbSizeCases));

//==============================================================================
// A horizontal slider 200 x 48: R 8, L 20, bubble 42 wide; the slider area is x 8 to 192, so
// a value v sits at p = 8 + 184 v. The bubble sits right of the thumb, top 24 - 20 - 8 = -4,
// until its right edge would reach the slider's width (from p = 150 on), then left of it.
struct BubbleCase
{
    double value;
    float expectedPosition;
    juce::Rectangle<int> expectedBounds;
};

void PrintTo (const BubbleCase& c, std::ostream* os)
{
    *os << "value " << c.value;
}

const BubbleCase horizontalBubbleCases[] = {
    {0.0, 8.0f, {16, -4, 42, 20}},      {0.5, 100.0f, {108, -4, 42, 20}}, {0.76, 147.84f, {155, -4, 42, 20}},
    {0.78, 151.52f, {101, -4, 42, 20}}, {1.0, 192.0f, {142, -4, 42, 20}},
};

class HorizontalValueBubble : public SliderDrawing, public ::testing::WithParamInterface<BubbleCase>
{
};

TEST_P (HorizontalValueBubble, SitsBesideTheThumbAndFlipsNearTheRightEnd)
{
    const auto& c = GetParam();
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearHorizontal, 200, 48, 0.0);

    EXPECT_NEAR (c.expectedPosition, slider.getPositionOfValue (c.value), 1.0e-3f);
    EXPECT_EQ (c.expectedBounds, lookAndFeel->getValueBubbleBounds (slider, c.value));
}

INSTANTIATE_TEST_SUITE_P (Values, HorizontalValueBubble, ::testing::ValuesIn (horizontalBubbleCases));

TEST_F (SliderDrawing, RotarySliderHasNoBubble)
{
    juce::Slider slider;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setSize (60, 60);
    EXPECT_EQ (juce::Rectangle<int>(), lookAndFeel->getValueBubbleBounds (slider, 0.5));
}

//==============================================================================
// Near the right end the bubble sits left of the thumb and its pointed corner is the
// bottom-right one; elsewhere it sits right of the thumb, pointed at the bottom left.
struct BubbleSideCase
{
    const char* label;
    double value;
    bool pointedBottomRight;
};

void PrintTo (const BubbleSideCase& c, std::ostream* os)
{
    *os << c.label;
}

const BubbleSideCase bubbleSideCases[] = {
    {"NearLeftEnd", 0.1, false},
    {"Middle", 0.5, false},
    {"NearRightEnd", 0.95, true},
};

class BubbleSide : public SliderDrawing, public ::testing::WithParamInterface<BubbleSideCase>
{
};

TEST_P (BubbleSide, PointsTowardsTheThumb)
{
    const auto& c = GetParam();
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearHorizontal, 200, 60, c.value);
    const auto box = lookAndFeel->getSliderLayout (slider).textBoxBounds;
    const auto area = lookAndFeel->getSliderLayout (slider).sliderBounds;
    const auto thumbX = slider.getPositionOfValue (c.value);
    ASSERT_EQ (c.pointedBottomRight, static_cast<float> (box.getX()) < thumbX);

    const auto image = renderImage (200, 60, grey,
                                    [&] (juce::Graphics& g)
                                    {
                                        lookAndFeel->drawLinearSliderThumb (
                                            g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), thumbX,
                                            thumbX, thumbX, juce::Slider::LinearHorizontal, slider);
                                    });

    // The body is drawn 2 below the text box and lifted 1.5 over its shadow: it spans
    // box.y + 0.5 to box.bottom + 0.5. Its bottom corner pixels are filled only when pointed.
    const auto cornerRow = box.getBottom() - 1;
    const auto leftCorner = image.getPixelAt (box.getX(), cornerRow);
    const auto rightCorner = image.getPixelAt (box.getRight() - 1, cornerRow);
    EXPECT_EQ (c.pointedBottomRight, isNear (bubbleBody, rightCorner)) << rightCorner.toDisplayString (true);
    EXPECT_EQ (! c.pointedBottomRight, isNear (bubbleBody, leftCorner)) << leftCorner.toDisplayString (true);
    EXPECT_TRUE (isNear (bubbleBody, image.getPixelAt (box.getCentreX(), box.getCentreY() + 1)));
    // Top corners are rounded on both sides.
    EXPECT_FALSE (isNear (bubbleBody, image.getPixelAt (box.getX(), box.getY() + 1)));
    EXPECT_FALSE (isNear (bubbleBody, image.getPixelAt (box.getRight() - 1, box.getY() + 1)));
}

INSTANTIATE_TEST_SUITE_P (Positions, BubbleSide, ::testing::ValuesIn (bubbleSideCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

// A body (16, 50) 28 x 20 is drawn lifted to y 48.5..68.5. A tip in the margin of 3 pixels
// (left and top edges included, right and bottom excluded) pulls a 6-pixel-wide pointer out
// of the nearest edge; a tip further away leaves the plain rounded shape. A vertical slider's
// tip lies 1 pixel below the body.
struct PointerCase
{
    const char* label;
    juce::Point<float> tip;
    juce::Point<int> pointerPixel;
    bool pointerDrawn;
};

void PrintTo (const PointerCase& c, std::ostream* os)
{
    *os << c.label;
}

const PointerCase pointerCases[] = {
    {"BelowTheMiddle", {30.0f, 71.0f}, {29, 68}, true},
    {"LeftOfTheMiddle", {13.0f, 60.0f}, {15, 58}, true},
    {"ThreeBelowIsOutside", {30.0f, 73.0f}, {29, 68}, false},
    {"BeyondThreeLeftIsOutside", {12.0f, 60.0f}, {15, 58}, false},
};

class BubblePointer : public SliderDrawing, public ::testing::WithParamInterface<PointerCase>
{
};

TEST_P (BubblePointer, ReachesATipWithinThreePixels)
{
    const auto& c = GetParam();
    const auto image = renderImage (80, 90, grey,
                                    [&] (juce::Graphics& g) {
                                        lookAndFeel->drawValueBubble (g, {16.0f, 50.0f, 28.0f, 20.0f}, c.tip);
                                    });

    EXPECT_TRUE (isNear (bubbleBody, image.getPixelAt (30, 58))) << "body";
    EXPECT_EQ (c.pointerDrawn, isNear (bubbleBody, image.getPixelAt (c.pointerPixel.x, c.pointerPixel.y)));
}

INSTANTIATE_TEST_SUITE_P (Tips, BubblePointer, ::testing::ValuesIn (pointerCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

//==============================================================================
struct LayoutCase
{
    const char* label;
    juce::Slider::SliderStyle style;
    int width;
    int height;
    int textBoxWidth;
    int textBoxHeight;
    bool followsThumb;
    int areaTopShiftPx; // against JUCE's own layout
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << c.label;
}

const LayoutCase layoutCases[] = {
    // 300 high: R 8, L 20; the area starts 20 + 8 + 6 = 34 lower.
    {"VerticalZeroSizeBox", juce::Slider::LinearVertical, 60, 300, 0, 0, true, 34},
    {"HorizontalZeroSizeBox", juce::Slider::LinearHorizontal, 200, 48, 0, 0, true, 0},
    {"TwoValueKeepsJuceLayout", juce::Slider::TwoValueHorizontal, 200, 48, 0, 0, false, 0},
};

class SliderLayout : public SliderDrawing, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (SliderLayout, TextBoxFollowsTheThumbUnlessSizedOrMultiValue)
{
    const auto& c = GetParam();
    juce::Slider slider;
    slider.setSliderStyle (c.style);
    slider.setRange (0.0, 1.0);
    if (c.style == juce::Slider::TwoValueHorizontal)
        slider.setMinAndMaxValues (0.25, 0.75, juce::dontSendNotification);
    else
        slider.setValue (0.25, juce::dontSendNotification);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, c.textBoxWidth, c.textBoxHeight);
    slider.setSize (c.width, c.height);

    const auto juceLayout = lookAndFeel->juce::LookAndFeel_V4::getSliderLayout (slider);
    const auto layout = lookAndFeel->getSliderLayout (slider);

    if (c.followsThumb)
        EXPECT_EQ (lookAndFeel->getValueBubbleBounds (slider, 0.25), layout.textBoxBounds);
    else
        EXPECT_EQ (juceLayout.textBoxBounds, layout.textBoxBounds);

    EXPECT_EQ (juceLayout.sliderBounds.withTrimmedTop (c.areaTopShiftPx), layout.sliderBounds);
}

INSTANTIATE_TEST_SUITE_P (Cases, SliderLayout, ::testing::ValuesIn (layoutCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

//==============================================================================
TEST_F (SliderDrawing, TrackIsDrawnFromTheSlidersOriginInTheLookAndFeelsColour)
{
    const juce::Colour trackColour {0xff515d64};
    lookAndFeel->setColour (juce::Slider::trackColourId, trackColour);
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearHorizontal, 120, 40, 0.5);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::green); // a single slider's colour is ignored

    // A slider area at (30, 10) 60 x 20: the line runs at y 10 from x 0 to 70, not offset by the area.
    const auto image =
        renderImage (120, 40, black,
                     [&] (juce::Graphics& g)
                     {
                         lookAndFeel->drawLinearSliderBackground (g, 30, 10, 60, 20, 50.0f, 30.0f, 90.0f,
                                                                  juce::Slider::LinearHorizontal, slider);
                     });

    EXPECT_EQ (trackColour, image.getPixelAt (0, 9));
    EXPECT_EQ (trackColour, image.getPixelAt (69, 10));
    EXPECT_EQ (black, image.getPixelAt (71, 10));
    EXPECT_EQ (black, image.getPixelAt (40, 20));
}

TEST_F (SliderDrawing, BarSliderIsDrawnEntirelyByJuce)
{
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearBar, 120, 30, 0.4);
    const auto draw = [&] (bool ownDrawing)
    {
        return renderImage (120, 30, black,
                            [&] (juce::Graphics& g)
                            {
                                const auto pos = slider.getPositionOfValue (0.4);
                                if (ownDrawing)
                                    lookAndFeel->drawLinearSlider (g, 1, 1, 118, 28, pos, 1.0f, 119.0f,
                                                                   juce::Slider::LinearBar, slider);
                                else
                                    lookAndFeel->juce::LookAndFeel_V4::drawLinearSlider (
                                        g, 1, 1, 118, 28, pos, 1.0f, 119.0f, juce::Slider::LinearBar, slider);
                            });
    };

    const auto own = draw (true);
    const auto juces = draw (false);
    EXPECT_FALSE (zr::tz::testing::isUniform (own, black));
    for (auto y = 0; y < 30; ++y)
        for (auto x = 0; x < 120; ++x)
            ASSERT_EQ (juces.getPixelAt (x, y), own.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (SliderDrawing, DisabledThumbDiscIsTranslucentButItsRingIsNot)
{
    juce::Slider slider;
    makeBubbleSlider (slider, juce::Slider::LinearHorizontal, 100, 48, 0.5);
    slider.setEnabled (false);

    const auto image = renderImage (40, 40, black,
                                    [&] (juce::Graphics& g) {
                                        lookAndFeel->drawThumb (g, slider, {0.0f, 0.0f, 40.0f, 40.0f});
                                    });

    EXPECT_TRUE (isWhitish (image.getPixelAt (0, 20))) << "ring";
    // From 0.7 of the way to the bottom-left the disc is the thumb colour (red); at 70 % over the
    // white under the ring it lets 30 % of the white through.
    const auto disc = image.getPixelAt (8, 32);
    EXPECT_GE (disc.getRed(), 250);
    EXPECT_NEAR (0.3f * 255.0f, disc.getGreen(), 4.0f);
    EXPECT_NEAR (0.3f * 255.0f, disc.getBlue(), 4.0f);
}
} // namespace
