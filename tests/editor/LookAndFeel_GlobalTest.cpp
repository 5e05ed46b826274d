/*
 * Checks LookAndFeel_Global's construction-time colours, its label-font rules keyed on component
 * names, its fixed fonts, the menu bar's width budget and the accent gradient. Each test builds a
 * fresh look and feel and makes it JUCE's default, so default-font lookups resolve through it. The
 * tests compare the typeface pointers it returns with the gibbsBold and gibbsMedium faces of a
 * shared EmbeddedFonts instance. Table-driven cases run as gtest parameters, with PrintTo and name
 * generators giving each case a readable label.
 */
#include "LookAndFeel_Global.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
using zr::tz::EmbeddedFonts;
using zr::tz::LookAndFeel_Global;

// JUCE resolves every font's typeface through the default look and feel, so the
// object under test is made the default for the length of each test.
class LookAndFeelGlobalTest : public ::testing::Test
{
protected:
    LookAndFeelGlobalTest() { juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get()); }
    // The default is cleared before the unique_ptr member destroys the look and feel, so JUCE is
    // not left pointing at a deleted object.
    ~LookAndFeelGlobalTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    std::unique_ptr<LookAndFeel_Global> lookAndFeel = std::make_unique<LookAndFeel_Global>();
    // SharedResourcePointer gives every holder the same instance while any holder exists, so these
    // typeface pointers can be compared with the ones the look and feel hands out.
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
};

// One expected construction-time colour: a display name for the case, the colour id and its ARGB
// value.
struct ColourCase
{
    const char* name;
    int colourId;
    juce::uint32 argb;
};

void PrintTo (const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

// The zero-alpha entries (tabbed background, popup background, text box outline, label editing
// outline and background, both text button fills) make those parts transparent; textButtonTextOn
// equals the accent value.
const ColourCase colourCases[] = {
    {"accent", LookAndFeel_Global::accentColourId, 0xffd22c24},
    {"buttonOutline", LookAndFeel_Global::buttonOutlineColourId, 0xffffffff},
    {"labelText", juce::Label::textColourId, 0xffd3d3d3},
    {"toggleText", juce::ToggleButton::textColourId, 0xffd3d3d3},
    {"tabbedBackground", juce::TabbedComponent::backgroundColourId, 0x00000000},
    {"tabbedOutline", juce::TabbedComponent::outlineColourId, 0xffffffff},
    {"tabText", juce::TabbedButtonBar::tabTextColourId, 0xff9ea3a7},
    {"tabFrontText", juce::TabbedButtonBar::frontTextColourId, 0xff011625},
    {"tabOutline", juce::TabbedButtonBar::tabOutlineColourId, 0xff2b4759},
    {"tabFrontOutline", juce::TabbedButtonBar::frontOutlineColourId, 0xffffffff},
    {"popupBackground", juce::PopupMenu::backgroundColourId, 0x00ffffff},
    {"popupText", juce::PopupMenu::textColourId, 0xffffffff},
    {"popupHighlightedBackground", juce::PopupMenu::highlightedBackgroundColourId, 0xffffffff},
    {"popupHighlightedText", juce::PopupMenu::highlightedTextColourId, 0xff021928},
    {"sliderTrack", juce::Slider::trackColourId, 0xff223039},
    {"sliderThumb", juce::Slider::thumbColourId, 0xffffffff},
    {"textBoxBackground", juce::Slider::textBoxBackgroundColourId, 0xff021929},
    {"textBoxOutline", juce::Slider::textBoxOutlineColourId, 0x00ffffff},
    {"textBoxText", juce::Slider::textBoxTextColourId, 0xffffffff},
    {"textBoxHighlight", juce::Slider::textBoxHighlightColourId, 0xff708090},
    {"labelOutlineWhenEditing", juce::Label::outlineWhenEditingColourId, 0x00ffffff},
    {"labelBackgroundWhenEditing", juce::Label::backgroundWhenEditingColourId, 0x00ffffff},
    {"labelTextWhenEditing", juce::Label::textWhenEditingColourId, 0xffd3d3d3},
    {"caret", juce::CaretComponent::caretColourId, 0xff708090},
    {"textButton", juce::TextButton::buttonColourId, 0x00000000},
    {"textButtonOn", juce::TextButton::buttonOnColourId, 0x00000000},
    {"textButtonTextOff", juce::TextButton::textColourOffId, 0x99ffffff},
    {"textButtonTextOn", juce::TextButton::textColourOnId, 0xffd22c24},
    {"hyperlinkText", juce::HyperlinkButton::textColourId, 0xffffffff},
};

class LookAndFeelColour : public LookAndFeelGlobalTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P (LookAndFeelColour, IsSetOnConstruction)
{
    // When the comparison fails, the streamed display string shows the colour actually found.
    EXPECT_EQ (juce::Colour (GetParam().argb), lookAndFeel->findColour (GetParam().colourId))
        << lookAndFeel->findColour (GetParam().colourId).toDisplayString (true);
}

INSTANTIATE_TEST_SUITE_P (ConstructionTable, LookAndFeelColour, ::testing::ValuesIn (colourCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST_F (LookAndFeelGlobalTest, TextButtonOnColourIsACopyOfTheAccentNotALink)
{
    // The accent is changed after construction, yet textButtonTextOn keeps 0xffd22c24, so the
    // value was copied into its own id when the object was built.
    lookAndFeel->setColour (LookAndFeel_Global::accentColourId, juce::Colours::green);
    EXPECT_EQ (juce::Colour (0xffd22c24), lookAndFeel->findColour (juce::TextButton::textColourOnId));
}

// Which face a label font should resolve to: the default sans-serif face plain or bold, or the
// embedded gibbsMedium.
enum class Face
{
    defaultPlain,
    defaultBold,
    gibbsMedium,
};

struct LabelFontCase
{
    const char* labelName;
    Face face;
    float pointHeight; // 0 when the rule gives a pixel height instead
    float pixelHeight; // used when pointHeight is 0
    float extraKerning;
};

void PrintTo (const LabelFontCase& c, std::ostream* os)
{
    *os << '"' << c.labelName << '"';
}

const LabelFontCase labelFontCases[] = {
    {"Copyright", Face::defaultPlain, 6.0f, 0.0f, 0.0f},
    {"label Copyright 2024", Face::defaultPlain, 6.0f, 0.0f, 0.0f},
    {"Copyright fader", Face::defaultPlain, 6.0f, 0.0f, 0.0f},
    {"name label", Face::defaultBold, 10.0f, 0.0f, 0.1f},
    {"band fcut", Face::defaultBold, 13.5f, 0.0f, 0.0f},
    {"band fcut sub A", Face::defaultBold, 13.5f, 0.0f, 0.0f},
    {"sub band", Face::defaultBold, 13.5f, 0.0f, 0.0f},
    {"band title", Face::defaultBold, 13.5f, 0.0f, 0.0f},
    {"title", Face::defaultBold, 12.0f, 0.0f, 0.1f},
    {"section title", Face::defaultBold, 12.0f, 0.0f, 0.1f},
    {"Title", Face::gibbsMedium, 0.0f, 14.0f, 0.0f},
    {"fader", Face::defaultBold, 15.0f, 0.0f, 0.0f},
    {"bubble", Face::defaultBold, 12.0f, 0.0f, 0.0f},
    {"bubble2", Face::gibbsMedium, 0.0f, 14.0f, 0.0f},
    {"labelDBFS", Face::defaultBold, 11.0f, 0.0f, 0.0f},
    {"out labelLUFS", Face::defaultBold, 11.0f, 0.0f, 0.0f},
    {"HorizontalLineWithCenterLabelName", Face::gibbsMedium, 10.0f, 0.0f, 0.0f},
    {"HorizontalLineWithCenterLabelName ", Face::gibbsMedium, 0.0f, 14.0f, 0.0f},
    {"gain", Face::gibbsMedium, 0.0f, 14.0f, 0.0f},
    {"", Face::gibbsMedium, 0.0f, 14.0f, 0.0f},
};

class LabelFont : public LookAndFeelGlobalTest, public ::testing::WithParamInterface<LabelFontCase>
{
};

TEST_P (LabelFont, FollowsTheFirstMatchingNameRule)
{
    const auto& c = GetParam();
    // Only the component name, the first argument, picks the rule; the label's text plays no part.
    juce::Label label (c.labelName, "0.0 dB");
    const auto font = lookAndFeel->getLabelFont (label);

    // Both default faces share the gibbsBold pointer because the default look and feel supplies
    // the typeface; the plain one differs only in not being flagged bold.
    const auto expectedTypeface = c.face == Face::gibbsMedium ? fonts->gibbsMedium : fonts->gibbsBold;
    EXPECT_EQ (expectedTypeface, font.getTypefacePtr());
    EXPECT_EQ (c.face == Face::defaultBold, font.isBold());
    // The default faces keep JUCE's default sans-serif name, while gibbsMedium carries a name of
    // its own.
    EXPECT_EQ (c.face != Face::gibbsMedium, font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName());

    // A point height becomes pixels through the face's own ascent-to-height factor.
    const auto expectedPixels =
        c.pointHeight > 0.0f ? c.pointHeight / expectedTypeface->getHeightToPointsFactor() : c.pixelHeight;
    EXPECT_NEAR (expectedPixels, font.getHeight(), 1.0e-4f);
    // Extra kerning must match exactly: 0.1 for the "name label", "title" and "section title"
    // rows, 0 for the rest.
    EXPECT_FLOAT_EQ (c.extraKerning, font.getExtraKerningFactor());
}

INSTANTIATE_TEST_SUITE_P (NameRules, LabelFont, ::testing::ValuesIn (labelFontCases));

TEST_F (LookAndFeelGlobalTest, SliderPopupFontIsTheBubbleLabelFont)
{
    juce::Slider slider;
    // Any slider gets the font a label named "bubble" gets: 12 points, bold, gibbsBold.
    const auto font = lookAndFeel->getSliderPopupFont (slider);
    EXPECT_EQ (fonts->gibbsBold, font.getTypefacePtr());
    EXPECT_TRUE (font.isBold());
    EXPECT_NEAR (12.0f / fonts->gibbsBold->getHeightToPointsFactor(), font.getHeight(), 1.0e-4f);
}

TEST_F (LookAndFeelGlobalTest, PopupMenuFontIsBoldOnlyAtThirteenPoints)
{
    const auto font = lookAndFeel->getPopupMenuFont();
    EXPECT_EQ (fonts->gibbsBold, font.getTypefacePtr());
    // Comparing the whole flag set with bold alone also rules out italic and underline.
    EXPECT_EQ (juce::Font::bold, font.getStyleFlags());
    EXPECT_NEAR (13.0f / fonts->gibbsBold->getHeightToPointsFactor(), font.getHeight(), 1.0e-4f);
}

TEST_F (LookAndFeelGlobalTest, BoldFontIsTheDefaultFaceStyledBold)
{
    const auto font = lookAndFeel->getBoldFont();
    EXPECT_EQ (juce::Font::getDefaultSansSerifFontName(), font.getTypefaceName());
    EXPECT_EQ (juce::String ("Bold"), font.getTypefaceStyle());
    EXPECT_EQ (fonts->gibbsBold, font.getTypefacePtr());
    // Unlike the label rules, this height is 12 pixels, not 12 points converted through the face's
    // factor.
    EXPECT_FLOAT_EQ (12.0f, font.getHeight());
    EXPECT_FLOAT_EQ (0.1f, font.getExtraKerningFactor());
}

// The menu bar lays its items out in a row 420 pixels wide less 4 on each side, every item
// with a margin of 4 around it. The A/B and Copy buttons are as wide as their text in the
// bold 13-pixel menu font plus their height of 16; all the other items have fixed widths.
TEST_F (LookAndFeelGlobalTest, MenuBarCompareButtonTextsFitTheBar)
{
    // The bar leaves 420 − 8 = 412 pixels. Nine items with 8 pixels of margin each take 72, and
    // the seven fixed widths sum to 244, so A | B and Copy together must fit in 412 − 244 − 72 =
    // 96 pixels.
    constexpr float barInnerWidth = 420.0f - 2 * 4.0f;
    constexpr float itemMargins = 9 * 2 * 4.0f;
    constexpr float fixedItemWidths = 16 + 16 + 26 + 128 + 26 + 16 + 16; // undo, redo, arrows, preset, update, info
    constexpr float buttonHeight = 16.0f;

    // A default Font resolves through the default look and feel set by the fixture, so this
    // measures with the same face the bar would draw.
    auto menuFont = juce::Font().boldened();
    menuFont.setHeight (13.0f);
    const auto abWidth = menuFont.getStringWidthFloat ("A | B") + buttonHeight;
    const auto copyWidth = menuFont.getStringWidthFloat ("Copy") + buttonHeight;

    EXPECT_LE (fixedItemWidths + itemMargins + abWidth + copyWidth, barInnerWidth)
        << "A | B: " << abWidth << " px, Copy: " << copyWidth << " px";
}

TEST_F (LookAndFeelGlobalTest, AccentGradientRunsFromTintedThumbAtTopRightToThumbAtBottomLeft)
{
    const juce::Colour thumb (0xff336699);
    lookAndFeel->setColour (juce::Slider::thumbColourId, thumb);
    // For the blue channel, 255 − 255 / 1.4 ≈ 72.9, stored as 0x48 = 72; red and green stay at
    // 255.
    const juce::Colour brightenedYellow (0xffffff48); // each channel c -> 255 - (255 - c) / 1.4

    // x 10, y 20, 30 wide, 40 high: top-right is (40, 20), bottom-left (10, 60).
    const auto gradient = lookAndFeel->getAccentGradient ({10.0f, 20.0f, 30.0f, 40.0f});

    ASSERT_EQ (2, gradient.getNumColours());
    EXPECT_FALSE (gradient.isRadial);
    EXPECT_EQ (juce::Point<float> (40.0f, 20.0f), gradient.point1);
    EXPECT_EQ (juce::Point<float> (10.0f, 60.0f), gradient.point2);
    // The first colour, at point1, lies halfway between the thumb colour and that brightened
    // yellow.
    EXPECT_EQ (thumb.interpolatedWith (brightenedYellow, 0.5f), gradient.getColour (0));
    EXPECT_EQ (thumb, gradient.getColour (1));
}
} // namespace
