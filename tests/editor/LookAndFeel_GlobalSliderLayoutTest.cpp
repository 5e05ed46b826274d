/*
 * Checks the slider geometry and text box that LookAndFeel_Global gives a juce::Slider. It covers
 * thumb radius and bubble height by slider height, and where the value box sits on upright and
 * flat sliders. It also covers when LookAndFeel_V2's layout is kept unchanged and how the text box
 * label is built. Each test uses one fixture slider attached to a fresh LookAndFeel_Global, so any
 * lookup through the slider's look and feel reaches the object under test.
 */
#include <LookAndFeel_Global.h>
#include <ValueBoxLabel.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using zr::tz::LookAndFeel_Global;

namespace
{
class LookAndFeelSlidersTest : public ::testing::Test
{
protected:
    // The slider is attached here and detached in the destructor body, which runs before either
    // member is destroyed; lookAndFeel is declared first, so it also outlives the slider.
    LookAndFeelSlidersTest() { slider.setLookAndFeel (&lookAndFeel); }
    ~LookAndFeelSlidersTest() override { slider.setLookAndFeel (nullptr); }

    LookAndFeel_Global lookAndFeel;
    juce::Slider slider;
};

struct ThumbCase
{
    int height;
    float radius;
    float bubbleHeight;
};

void PrintTo (const ThumbCase& c, std::ostream* os)
{
    *os << "height " << c.height;
}

class LookAndFeelThumbSize : public LookAndFeelSlidersTest, public ::testing::WithParamInterface<ThumbCase>
{
};
} // namespace

TEST_P (LookAndFeelThumbSize, GrowsWithTheSliderUpToFullSize)
{
    slider.setSize (100, GetParam().height);
    const auto size = lookAndFeel.getThumbSize (slider);
    EXPECT_FLOAT_EQ (size.radius, GetParam().radius);
    EXPECT_FLOAT_EQ (size.bubbleHeight, GetParam().bubbleHeight);
    // getSliderThumbRadius is the rounded radius: at height 41 the expected 8 × 20 / 24 ≈ 6.67
    // becomes 7.
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), juce::roundToInt (GetParam().radius));
}

// Full size (radius 8, bubble 20) holds from height 48 up; at 41 the radius is scaled down and the
// bubble is 18; at 24 and below the radius stays at its floor of 6.
INSTANTIATE_TEST_SUITE_P (Heights, LookAndFeelThumbSize,
                          ::testing::Values (ThumbCase {300, 8.0f, 20.0f}, ThumbCase {48, 8.0f, 20.0f},
                                             ThumbCase {41, 8.0f * 20.0f / 24.0f, 18.0f}, ThumbCase {24, 6.0f, 18.0f},
                                             ThumbCase {10, 6.0f, 18.0f}));

TEST_F (LookAndFeelSlidersTest, UprightSliderWithoutABoxSizeCarriesItsBoxAboveTheThumb)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 0, 0);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);
    slider.setSize (60, 300);

    const auto layout = lookAndFeel.getSliderLayout (slider);
    const auto thumbCentre = juce::roundToInt (slider.getPositionOfValue (slider.getValue()));
    // The zero-sized box becomes a 28 × 20 bubble centred in the 60-pixel width (16 + 28 + 16),
    // its top 36 above the thumb centre, so its bottom sits 16 above it.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (16, thumbCentre - 36, 28, 20));
    // The slider area starts 34 pixels lower than LookAndFeel_V2's, leaving room for the bubble
    // over the thumb at the top end of travel.
    EXPECT_EQ (layout.sliderBounds.getY(),
               lookAndFeel.LookAndFeel_V2::getSliderLayout (slider).sliderBounds.getY() + 34);
}

TEST_F (LookAndFeelSlidersTest, FlatSliderNearItsEndPutsTheBubbleLeftOfTheThumb)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setSize (200, 48);
    const auto end = slider.getPositionOfValue (slider.getMaximum());
    const auto bubble = lookAndFeel.getValueBubbleBounds (slider, slider.getMaximum());
    // At the maximum the bubble sits 8 left of the thumb, 42 wide, top 24 − 20 − 8 = −4; at the
    // minimum it starts 8 right of the thumb. Positions are truncated to int, as the expected
    // bounds are.
    EXPECT_EQ (bubble, juce::Rectangle<int> (static_cast<int> (end) - 8 - 42, 24 - 20 - 8, 42, 20));
    const auto start = slider.getPositionOfValue (slider.getMinimum());
    EXPECT_EQ (lookAndFeel.getValueBubbleBounds (slider, slider.getMinimum()).getX(), 8 + static_cast<int> (start));
}

TEST_F (LookAndFeelSlidersTest, BoxWithASizeOfItsOwnKeepsJuceLayout)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 28);
    slider.setSize (63, 278);
    const auto ours = lookAndFeel.getSliderLayout (slider);
    const auto juces = lookAndFeel.LookAndFeel_V2::getSliderLayout (slider);
    EXPECT_EQ (ours.textBoxBounds, juces.textBoxBounds);
    EXPECT_EQ (ours.sliderBounds, juces.sliderBounds);
    // The 60 × 28 box lands centred at the bottom: x (63 − 60) / 2 truncated to 1, y 278 − 28 =
    // 250.
    EXPECT_EQ (ours.textBoxBounds, juce::Rectangle<int> (1, 250, 60, 28));
}

TEST_F (LookAndFeelSlidersTest, TextBoxIsACentredBoldValueBoxInTheSliderColours)
{
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::orange);
    std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (slider));
    ASSERT_NE (dynamic_cast<zr::tz::ValueBoxLabel*> (box.get()), nullptr);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    EXPECT_TRUE (box->getFont().isBold());
    EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colours::orange);
    // Background and highlight equal the look and feel's textBoxBackground and textBoxHighlight
    // colours, while the text colour follows the slider's own textBoxTextColourId.
    EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff021929));
    EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId), juce::Colour (0xff708090));
    EXPECT_FALSE (box->isColourSpecified (juce::Label::textColourId));

    // A bar slider's box gets the same background at 70 % opacity.
    slider.setSliderStyle (juce::Slider::LinearBar);
    box.reset (lookAndFeel.createSliderTextBox (slider));
    EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff021929).withAlpha (0.7f));
}

TEST_F (LookAndFeelSlidersTest, SliderAtExactlyZeroShowsOneDecimal)
{
    // Interval 0 makes the range continuous; with the value exactly 0, creating the text box cuts
    // the requested 4 decimal places to 1.
    slider.setRange (-10.0, 10.0, 0.0);
    slider.setValue (0.0);
    slider.setNumDecimalPlacesToDisplay (4);
    std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (slider));
    EXPECT_EQ (slider.getNumDecimalPlacesToDisplay(), 1);
}
