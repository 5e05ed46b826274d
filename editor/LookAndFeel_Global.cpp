// LookAndFeel_Global's set-up: colours, fonts and the accent gradient.
#include "LookAndFeel_Global.h"

#include <utility>

namespace zr::tz
{

namespace
{
// Band labels are drawn at labelBaseHeight times this scale, so the default base of 15 points
// gives 13.5 points.
constexpr float bandLabelScale = 0.9f;
// Extra kerning factor shared by the "name label" and "title" label fonts and by getBoldFont.
constexpr float labelKerning = 0.1f;
constexpr float boldFontHeightPx = 12.0f;
// Used with withPointHeight, so this is a point size, unlike the pixel heights beside it.
constexpr float popupMenuPointHeight = 13.0f;
// Fallback label height, applied with withHeight and so measured in pixels rather than points.
constexpr float plainLabelHeightPx = 14.0f;

// Colours set on construction, over LookAndFeel_V4's dark scheme.
const std::pair<int, juce::uint32> constructionColours[] = {
    {LookAndFeel_Global::accentColourId, 0xffd22c24},
    {LookAndFeel_Global::buttonOutlineColourId, 0xffffffff},
    {juce::Label::textColourId, 0xffd3d3d3},
    {juce::ToggleButton::textColourId, 0xffd3d3d3},
    {juce::TabbedComponent::backgroundColourId, 0x00000000},
    {juce::TabbedComponent::outlineColourId, 0xffffffff},
    {juce::TabbedButtonBar::tabTextColourId, 0xff9ea3a7},
    {juce::TabbedButtonBar::frontTextColourId, 0xff011625},
    {juce::TabbedButtonBar::tabOutlineColourId, 0xff2b4759},
    {juce::TabbedButtonBar::frontOutlineColourId, 0xffffffff},
    {juce::PopupMenu::backgroundColourId, 0x00ffffff},
    {juce::PopupMenu::textColourId, 0xffffffff},
    {juce::PopupMenu::highlightedBackgroundColourId, 0xffffffff},
    {juce::PopupMenu::highlightedTextColourId, 0xff021928},
    {juce::Slider::trackColourId, 0xff223039},
    {juce::Slider::thumbColourId, 0xffffffff},
    {juce::Slider::textBoxBackgroundColourId, 0xff021929},
    {juce::Slider::textBoxOutlineColourId, 0x00ffffff},
    {juce::Slider::textBoxTextColourId, 0xffffffff},
    {juce::Slider::textBoxHighlightColourId, 0xff708090},
    {juce::Label::outlineWhenEditingColourId, 0x00ffffff},
    {juce::Label::backgroundWhenEditingColourId, 0x00ffffff},
    {juce::Label::textWhenEditingColourId, 0xffd3d3d3},
    {juce::CaretComponent::caretColourId, 0xff708090},
    {juce::TextButton::buttonColourId, 0x00000000},
    {juce::TextButton::buttonOnColourId, 0x00000000},
    {juce::TextButton::textColourOffId, 0x99ffffff},
    {juce::HyperlinkButton::textColourId, 0xffffffff},
};

// JUCE's default font resolves to this look and feel's default sans-serif face (the embedded bold).
juce::Font boldDefaultFont()
{
    return juce::Font().boldened();
}
} // namespace

// Order matters here: the loop must set accentColourId before the last line reads it back with
// findColour.
LookAndFeel_Global::LookAndFeel_Global()
{
    // From here on, any font that uses JUCE's default sans-serif name draws with gibbsBold. That
    // includes plain juce::Font(), boldDefaultFont, getPopupMenuFont and getBoldFont.
    setDefaultSansSerifTypeface (fonts->gibbsBold);

    // Each pair sets one colour ID on this look and feel, not on any single component.
    for (const auto& [colourId, argb] : constructionColours)
        setColour (colourId, juce::Colour (argb));

    // A copy, not a link: later changes of the accent leave the "on" text colour alone.
    setColour (juce::TextButton::textColourOnId, findColour (accentColourId));
}

// Rules are tried top to bottom and the first match wins, and contains is a case-sensitive
// substring test. A label named "fader band" therefore gets the band font (13.5 points), not the
// fader one. A name matching no rule, the empty name included, falls to gibbsMedium at 14 pixels.
juce::Font LookAndFeel_Global::getLabelFont (juce::Label& label)
{
    const auto name = label.getName();

    // No bold flag is set, but this still resolves to the default sans-serif face, at only 6
    // points.
    if (name.contains ("Copyright"))
        return juce::Font().withPointHeight (6.0f);
    if (name.contains ("name label"))
        return boldDefaultFont().withPointHeight (10.0f).withExtraKerningFactor (labelKerning);
    if (name.contains ("band"))
        return boldDefaultFont().withPointHeight (labelBaseHeight * bandLabelScale);
    if (name.contains ("title"))
        return boldDefaultFont().withPointHeight (12.0f).withExtraKerningFactor (labelKerning);
    if (name.contains ("fader"))
        return boldDefaultFont().withPointHeight (labelBaseHeight);
    // An exact match, so a name such as "bubble2" skips this rule.
    if (name == "bubble")
        return boldDefaultFont().withPointHeight (12.0f);
    if (name.contains ("labelDBFS") || name.contains ("labelLUFS"))
        return boldDefaultFont().withPointHeight (11.0f);
    // An exact match, giving gibbsMedium at 10 points rather than the 14-pixel fallback.
    if (name == "HorizontalLineWithCenterLabelName")
        return juce::Font (fonts->gibbsMedium).withPointHeight (10.0f);

    return juce::Font (fonts->gibbsMedium).withHeight (plainLabelHeightPx);
}

juce::Font LookAndFeel_Global::getSliderPopupFont (juce::Slider&)
{
    // A throwaway label reuses getLabelFont's rules. "bubble" contains none of the earlier
    // substrings, so it reaches the exact "bubble" rule and gets bold at 12 points.
    juce::Label bubble ("bubble");
    return getLabelFont (bubble);
}

juce::Font LookAndFeel_Global::getPopupMenuFont()
{
    auto font = juce::Font().withPointHeight (popupMenuPointHeight);
    // setStyleFlags replaces every flag, so the result is bold with no italic or underline.
    font.setStyleFlags (juce::Font::bold);
    return font;
}

juce::ColourGradient LookAndFeel_Global::getAccentGradient (juce::Rectangle<float> area) const
{
    const auto thumb = findColour (juce::Slider::thumbColourId);
    const auto brightenedYellow = juce::Colours::yellow.brighter (0.4f);
    // This is a linear gradient (the final false means not radial). The top-right stop is the
    // halfway mix of the thumb colour and the brightened yellow, and the bottom-left stop is the
    // plain thumb colour.
    return {thumb.interpolatedWith (brightenedYellow, 0.5f), area.getTopRight(), thumb, area.getBottomLeft(), false};
}

juce::Font LookAndFeel_Global::getBoldFont()
{
    // Asks for the "Bold" style by name, rather than boldening, at 12 pixels.
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", boldFontHeightPx)
        .withExtraKerningFactor (labelKerning);
}

} // namespace zr::tz
