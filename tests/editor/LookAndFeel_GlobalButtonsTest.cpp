/*
 * Pixel tests for how the global look and feel draws buttons. Each test builds a JUCE button, sets
 * its name, size, colours and toggle state, renders it over black with renderComponent, and then
 * samples chosen pixels or regions. The button's name picks the style under test: "link button", a
 * "button a b" prefix, or a "switch" prefix. A button placed in a MainMenuBar is compared against
 * an identical one outside it. The parameterised suites read their cases from const tables, and
 * PrintTo plus each instantiation lambda give gtest readable case names.
 */
#include "LookAndFeelDrawingTesting.h"

#include <MainMenuBar.h>
#include <VarnothProcessor.h>

#include <ostream>

namespace
{
using zr::tz::LookAndFeel_Global;
using zr::tz::testing::isNear;
using zr::tz::testing::isUniform;
using zr::tz::testing::LookAndFeelDrawingTest;
using zr::tz::testing::maxRedIn;
using zr::tz::testing::renderComponent;

// An empty fixture, so the plain button tests and the parameterised fixtures derived from it all
// share LookAndFeelDrawingTest's setup under one name.
class ButtonDrawing : public LookAndFeelDrawingTest
{
};

//==============================================================================
struct LinkButtonCase
{
    const char* name;
    bool on;
    // Given to both buttonColourId and buttonOnColourId, so the toggle state alone decides whether
    // the centre shows the on colour or this background.
    juce::uint32 backgroundArgb;
    // The colour expected at the centre pixel (30, 12) of the 60 x 24 button.
    juce::uint32 expectedCentreArgb;
};

void PrintTo (const LinkButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

// The last case has alpha 0 and expects white at the centre, so a fully transparent colour must
// not let the black backdrop show through.
const LinkButtonCase linkButtonCases[] = {
    {"OnIsBlue", true, 0xff00ff00, 0xff147ec1},
    {"OffShowsTheBackgroundColour", false, 0xff00ff00, 0xff00ff00},
    {"OffWithTransparentBackgroundIsWhite", false, 0x00000000, 0xffffffff},
};

class LinkButton : public ButtonDrawing, public ::testing::WithParamInterface<LinkButtonCase>
{
};

TEST_P (LinkButton, IsAWhiteRimmedPill)
{
    const auto& c = GetParam();
    juce::TextButton button;
    button.setName ("link button");
    button.setSize (60, 24);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (c.backgroundArgb));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (c.backgroundArgb));
    // dontSendNotification sets the state without calling any listeners.
    button.setToggleState (c.on, juce::dontSendNotification);

    const auto image = renderComponent (button, black);

    EXPECT_EQ (juce::Colour (c.expectedCentreArgb), image.getPixelAt (30, 12));
    // Column 0 at mid-height and row 0 at mid-width both lie on the rim.
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (0, 12)) << "rim on the left edge";
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (30, 0)) << "rim on the top edge";
    // A corner radius of 8 leaves pixel (0, 0) outside the pill, so the black backdrop must still
    // be there.
    EXPECT_EQ (black, image.getPixelAt (0, 0)) << "corner rounded by 8";
}

// Names each instance after the case's name field, for example
// States/LinkButton.IsAWhiteRimmedPill/OnIsBlue.
INSTANTIATE_TEST_SUITE_P (States, LinkButton, ::testing::ValuesIn (linkButtonCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST_F (ButtonDrawing, PlainTextButtonHasBodyAndOutline)
{
    juce::TextButton button;
    button.setSize (60, 24);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::green);

    const auto image = renderComponent (button, black);

    EXPECT_EQ (juce::Colours::green, image.getPixelAt (30, 12));
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (30, 0)) << "1.5-pixel outline in the outline colour";
    // Row 0 is white but row 2 is already body green, so the outline covers two rows at most.
    EXPECT_EQ (juce::Colours::green, image.getPixelAt (30, 2));
}

//==============================================================================
// The menu bar's buttons: no background whatever their colours, and their own font.
class MenuBarButton : public ButtonDrawing
{
protected:
    zr::tz::varnoth::v1::VarnothProcessor processor;
    // Declared after processor because members are constructed in declaration order, and the bar
    // is handed the processor at construction.
    zr::tz::MainMenuBar bar {processor, nullptr};
};

TEST_F (MenuBarButton, GetsNoBackground)
{
    juce::TextButton inBar;
    juce::TextButton outside;
    for (auto* button : {&inBar, &outside})
    {
        button->setSize (60, 24);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::green);
        button->setColour (LookAndFeel_Global::buttonOutlineColourId, juce::Colours::blue);
    }
    // Only inBar becomes a child of the bar, so the two renders differ only in their parent.
    bar.addAndMakeVisible (inBar);

    // Despite its green body and blue outline colours, the button in the bar must leave every
    // pixel black.
    EXPECT_TRUE (isUniform (renderComponent (inBar, black), black));
    EXPECT_EQ (juce::Colours::green, renderComponent (outside, black).getPixelAt (30, 12));

    // Detaches the local button from the fixture's bar before the button goes out of scope.
    bar.removeChildComponent (&inBar);
}

TEST_F (MenuBarButton, FontIsBoldAtThirteenPixelsInTheBarAndFourteenOutside)
{
    juce::TextButton inBar;
    juce::TextButton outside;
    // Added but left invisible, so the test shows the font depends on the parent and not on
    // visibility.
    bar.addChildComponent (inBar);

    // Both buttons are asked for the same height of 16, so the 13 versus 14 difference must come
    // from the bar.
    const auto barFont = lookAndFeel->getTextButtonFont (inBar, 16);
    const auto plainFont = lookAndFeel->getTextButtonFont (outside, 16);

    EXPECT_TRUE (barFont.isBold());
    EXPECT_FLOAT_EQ (13.0f, barFont.getHeight());
    EXPECT_TRUE (plainFont.isBold());
    EXPECT_FLOAT_EQ (14.0f, plainFont.getHeight());

    bar.removeChildComponent (&inBar);
}

//==============================================================================
// A | B: with the 14-pixel font the letters sit right of an indent of 14 pixels, each in a
// third of the rest: in a 74-pixel button "A" in x 14..33, "|" in 34..53, "B" in 54..73.
// Texts are drawn white, so a letter at full strength reaches 255 and a dimmed one half of it.
struct CompareCase
{
    const char* label;
    // The button name. In these cases the text after ';' names the letter expected to be lit.
    const char* name;
    bool enabled;
    int width;
    bool aBright;
    bool bBright;
    // When false, the whole image must stay black.
    bool anythingDrawn;
};

void PrintTo (const CompareCase& c, std::ostream* os)
{
    *os << c.label;
}

// TooNarrow gives only 16 pixels, below the 74 the letter layout uses. The copy names are expected
// to take the default drawing, which draws nothing visible here because the text is empty and the
// outline is transparent.
const CompareCase compareCases[] = {
    {"ALive", "button a b;A", true, 74, true, false, true},
    {"BLive", "button a b;B", true, 74, false, true, true},
    {"Equal", "button a b", true, 74, false, false, true},
    {"Disabled", "button a b;A", false, 74, false, false, true},
    // The letters are looked up case-sensitively: a name in capitals lights both.
    {"CapitalNameLightsBoth", "BUTTON A B;B", true, 74, true, true, true},
    {"TooNarrow", "button a b;A", true, 16, false, false, false},
    {"CopyKeepsDefault", "button a b copy", true, 74, false, false, false},
    {"CopyInCapitalsKeepsDefault", "BUTTON A B COPY", true, 74, false, false, false},
};

class CompareButton : public ButtonDrawing, public ::testing::WithParamInterface<CompareCase>
{
};

TEST_P (CompareButton, LightsTheLetterNamedBySuffix)
{
    const auto& c = GetParam();
    juce::TextButton button;
    button.setName (c.name);
    // The compare style draws its own letters; JUCE's default would draw this (empty) text.
    button.setButtonText ({});
    button.setSize (c.width, 16);
    button.setEnabled (c.enabled);
    // The text is white, so the red channel alone measures how strong each letter is drawn.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    // A transparent outline means any red found comes from the letters only.
    button.setColour (LookAndFeel_Global::buttonOutlineColourId, juce::Colours::transparentBlack);

    const auto image = renderComponent (button, black);

    if (! c.anythingDrawn)
    {
        EXPECT_TRUE (isUniform (image, black));
        return;
    }

    // These are the three 20-wide thirds from the comment above (x 14..33, 34..53 and 54..73),
    // each taken over the full 16-pixel height.
    const auto aRed = maxRedIn (image, {14, 0, 20, 16});
    const auto barRed = maxRedIn (image, {34, 0, 20, 16});
    const auto bRed = maxRedIn (image, {54, 0, 20, 16});
    // A bright letter must reach 240. A dim one must stay within 100..140, which brackets half of
    // 255 (about 128) with room for antialiasing.
    const auto expectStrength = [] (bool bright, int red)
    {
        if (bright)
            EXPECT_GE (red, 240);
        else
            EXPECT_TRUE (red >= 100 && red <= 140) << red;
    };
    expectStrength (c.aBright, aRed);
    expectStrength (c.bBright, bRed);
    // The bar is always at half strength; being a thin stroke it never covers a whole pixel.
    EXPECT_TRUE (barRed > 40 && barRed <= 140) << barRed;
    // Only columns 0..11 are checked, so the two columns just before the indent at x 14 can take
    // glyph edges.
    EXPECT_EQ (0, maxRedIn (image, {0, 0, 12, 16})) << "nothing left of the indent";
}

INSTANTIATE_TEST_SUITE_P (Names, CompareButton, ::testing::ValuesIn (compareCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

//==============================================================================
struct SwitchCase
{
    const char* label;
    int width;
    int height;
    bool on;
    // The expected bounds of the square knob. Its side is the smaller of width and height.
    juce::Rectangle<int> knob;
};

void PrintTo (const SwitchCase& c, std::ostream* os)
{
    *os << c.label;
}

// In the tall case the knob fills the 20-pixel width and sits at the top, even though it is on.
const SwitchCase switchCases[] = {
    {"OnFlushRight", 40, 20, true, {20, 0, 20, 20}},
    {"OffFlushLeft", 40, 20, false, {0, 0, 20, 20}},
    {"WideOnFlushRight", 70, 20, true, {50, 0, 20, 20}},
    {"TallOnKnobIsWidthSquare", 20, 40, true, {0, 0, 20, 20}},
};

class SwitchToggle : public ButtonDrawing, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P (SwitchToggle, KnobIsASquareAtTheEndOfItsState)
{
    const auto& c = GetParam();
    // The track colour expected wherever the knob does not reach.
    const juce::Colour track {0xff2d4757};
    juce::ToggleButton toggle ("mono");
    toggle.setName ("switch mono");
    toggle.setSize (c.width, c.height);
    toggle.setToggleState (c.on, juce::dontSendNotification);

    const auto image = renderComponent (toggle, black);

    // The knob's accent gradient runs from orange at the top right to red at the bottom left.
    const auto isKnob = [&image] (int x, int y)
    {
        const auto pixel = image.getPixelAt (x, y);
        // Red at least 240 with blue under 60 matches any point along the orange-to-red gradient.
        return pixel.getRed() >= 240 && pixel.getBlue() < 60;
    };
    EXPECT_TRUE (isKnob (c.knob.getCentreX(), c.knob.getCentreY()));
    // Sampling one pixel inside each edge keeps antialiased border pixels out of the check.
    EXPECT_TRUE (isKnob (c.knob.getX() + 1, c.knob.getCentreY())) << "left edge of the knob";
    EXPECT_TRUE (isKnob (c.knob.getRight() - 1, c.knob.getCentreY())) << "right edge of the knob";

    // Picks a point 2 pixels beyond the knob on whichever side has room. For OnFlushRight the knob
    // starts at x 20, giving x 18. For OffFlushLeft it starts at x 0, giving 20 + 2 = 22.
    const auto trackX = c.knob.getX() > 0 ? c.knob.getX() - 2 : c.knob.getRight() + 2;
    // For TallOnKnobIsWidthSquare trackX is 22, which is past the 20-pixel width, so this check is
    // skipped.
    if (trackX >= 0 && trackX < c.width)
    {
        EXPECT_EQ (track, image.getPixelAt (trackX, c.knob.getCentreY()));
    }
    // Only the tall case has track below the knob. It is sampled at (10, 37).
    if (c.height > c.knob.getHeight())
    {
        EXPECT_EQ (track, image.getPixelAt (c.width / 2, c.height - 3));
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, SwitchToggle, ::testing::ValuesIn (switchCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

//==============================================================================
// Any other toggle: a 15-pixel box at x 4, centred vertically, text from x 25.
struct TickBoxCase
{
    const char* label;
    int height;
    bool ticked;
};

void PrintTo (const TickBoxCase& c, std::ostream* os)
{
    *os << c.label;
}

// A 10-pixel height is shorter than the 15-pixel box, so the box overhangs both edges.
const TickBoxCase tickBoxCases[] = {
    {"TickedThirtyHigh", 30, true},
    {"TickedTenHighOverlapsTopAndBottom", 10, true},
    {"UntickedThirtyHigh", 30, false},
};

class TickBoxToggle : public ButtonDrawing, public ::testing::WithParamInterface<TickBoxCase>
{
};

TEST_P (TickBoxToggle, BoxSitsAtFourPixelsCentredVertically)
{
    const auto& c = GetParam();
    juce::ToggleButton toggle ("Stereo");
    toggle.setSize (100, c.height);
    toggle.setToggleState (c.ticked, juce::dontSendNotification);

    const auto image = renderComponent (toggle, black);
    // The top of a vertically centred 15-pixel box: 7.5 for height 30, and -2.5 for height 10.
    const auto boxTop = (static_cast<float> (c.height) - 15.0f) * 0.5f;
    // Rounds up to the first row fully inside the box, then clamps to the image: ceil(7.5) = 8,
    // and ceil(-2.5) = -2 is clamped to 0.
    const auto firstRow = juce::jmax (0, static_cast<int> (std::ceil (boxTop)));
    // For height 30 this is int(22.5) - 1 = 21. For height 10 it is int(12.5) - 1 = 11, clamped to
    // row 9.
    const auto lastRow = juce::jmin (c.height - 1, static_cast<int> (boxTop + 15.0f) - 1);
    const auto middle = c.height / 2;

    if (c.ticked)
    {
        const auto isAccent = [&image] (int x, int y)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Unlike isKnob, the accent check demands a red of exactly 255.
            return pixel.getRed() == 255 && pixel.getBlue() < 60;
        };
        // Columns 5 and 17 lie inside the box, which spans x 4..18.
        EXPECT_TRUE (isAccent (5, middle));
        EXPECT_TRUE (isAccent (17, middle));
        // Rows 1 pixel in from the corners' rounding, at the top and bottom of the box.
        EXPECT_TRUE (isAccent (11, firstRow));
        EXPECT_TRUE (isAccent (11, lastRow));
        // The blue channel is used because the accent keeps blue under 60, so any pixel above 230
        // must come from the white tick.
        int whitest = 0;
        for (auto y = firstRow; y <= lastRow; ++y)
            for (auto x = 5; x < 19; ++x)
                whitest = juce::jmax (whitest, static_cast<int> (image.getPixelAt (x, y).getBlue()));
        EXPECT_GT (whitest, 230) << "a white tick inside the box";
    }
    else
    {
        EXPECT_GT (image.getPixelAt (4, middle).getRed(), 150) << "white outline at x 4";
        EXPECT_EQ (black, image.getPixelAt (11, middle)) << "an unticked box is empty";
    }

    EXPECT_EQ (black, image.getPixelAt (2, middle)) << "nothing left of the box";
    // Columns 21..24 form the gap between the box and the text, and must hold no drawing at all.
    EXPECT_EQ (0, maxRedIn (image, {21, 0, 4, c.height})) << "the text starts at x 25";
    EXPECT_GT (maxRedIn (image, {25, 0, 60, c.height}), 100) << "text drawn";
    // Only the 30-high case has rows outside the box: rows 5 and 24 lie outside rows 8..21.
    if (c.height == 30)
    {
        EXPECT_EQ (black, image.getPixelAt (11, 5)) << "above the box";
        EXPECT_EQ (black, image.getPixelAt (11, 24)) << "below the box";
    }
}

INSTANTIATE_TEST_SUITE_P (Heights, TickBoxToggle, ::testing::ValuesIn (tickBoxCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

TEST_F (ButtonDrawing, TickShapeIsAnOpenTickScaledByHeight)
{
    const auto tick = lookAndFeel->getTickShape (20.0f);
    // For a height of 20 the tick spans a 10 x 10 square inset by 5. It runs from (5, 10) down to
    // its low corner (10, 15) and then up to (15, 5), so its two ends do not meet.
    EXPECT_EQ (juce::Rectangle<float> (5.0f, 5.0f, 10.0f, 10.0f), tick.getBounds());
    juce::Point<float> nearest;
    tick.getNearestPoint ({10.0f, 16.0f}, nearest);
    EXPECT_EQ (juce::Point<float> (10.0f, 15.0f), nearest) << "the tick's low corner";
    EXPECT_EQ (juce::Point<float> (5.0f, 10.0f), tick.getPointAlongPath (0.0f));
    EXPECT_EQ (juce::Point<float> (15.0f, 5.0f), tick.getPointAlongPath (tick.getLength()));
}
} // namespace
