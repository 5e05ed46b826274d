// LookAndFeel_Global's buttons: text buttons, toggles, switches and tick boxes.
#include "LookAndFeel_Global.h"

#include "MainMenuBar.h"

namespace zr::tz
{

namespace
{
// Height used only for buttons whose direct parent is the MainMenuBar; other buttons keep the
// default height.
constexpr float menuBarButtonFontHeightPx = 13.0f;

// Fill inside a link button's white rim while its toggle state is on.
const juce::Colour linkButtonOnColour {0xff147ec1};
constexpr float linkButtonCornerSize = 8.0f;
// The body is filled this much inside the white shape, so a white rim of this width stays visible.
constexpr float linkButtonRimPx = 1.5f;
constexpr float buttonCornerSize = 4.0f;
// The outline rectangle is inset by half this width, so the whole stroke lies inside the button's
// bounds.
constexpr float buttonOutlinePx = 1.5f;

// The compare button's letters sit right of an indent that scales with the font.
constexpr int maxCompareTextIndentPx = 4;
// yIndent is min(4, round(0.3 × height)). A 24-pixel button gives round(7.2) = 7, capped at 4; a
// 10-pixel button gives 3.
constexpr float compareTextIndentOfHeight = 0.3f;
constexpr float compareFontScale = 0.6f;
// leftIndent is round(1.8 × round(0.6 × font height)). A 15-pixel font gives fontUnit 9 and
// leftIndent round(16.2) = 16.
constexpr float compareLeftIndentScale = 1.8f;
constexpr float dimmedLetterAlpha = 0.5f;

const juce::Colour switchTrackColour {0xff2d4757};
constexpr float switchCornerSize = 2.0f;

constexpr float toggleFontHeightPx = 11.0f;
constexpr float tickBoxLeftPx = 4.0f;
constexpr float tickBoxSizePx = 15.0f;
constexpr int toggleTextLeftPx = 25;
constexpr int toggleTextRightMarginPx = 2;
constexpr int toggleTextMaxLines = 10;
constexpr float disabledTextOpacity = 0.5f;

constexpr float tickBoxCornerSize = 3.0f;
constexpr float tickBoxOutlinePx = 1.5f;
constexpr float tickStrokePx = 2.0f;
constexpr float tickInsetDivisor = 3.3f; // the tick fills the box less this fraction of its height per side

// Only the immediate parent is tested, so a button nested deeper inside the menu bar does not
// count.
bool isInMenuBar (const juce::Component& button)
{
    return dynamic_cast<const MainMenuBar*> (button.getParentComponent()) != nullptr;
}

// The test is case-insensitive. A name like "Button A B Copy" is excluded and keeps JUCE's own
// text drawing.
bool isCompareButton (const juce::String& name)
{
    return name.startsWithIgnoreCase ("button a b") && ! name.containsIgnoreCase ("Copy");
}
} // namespace

// The button height is ignored; only being in the menu bar changes the font.
juce::Font LookAndFeel_Global::getTextButtonFont (juce::TextButton& button, int)
{
    if (isInMenuBar (button))
    {
        juce::Font font;
        // Adds bold to whatever flags the default font already has, then fixes the height at 13
        // pixels.
        font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);
        font.setHeight (menuBarButtonFontHeightPx);
        return font;
    }
    return juce::Font().boldened();
}

void LookAndFeel_Global::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour& backgroundColour, bool, bool)
{
    // Menu-bar buttons draw no background or outline at all, only their text.
    if (isInMenuBar (button))
        return;

    const auto bounds = button.getLocalBounds().toFloat();

    // An exact, case-sensitive name match.
    if (button.getName() == "link button")
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (bounds, linkButtonCornerSize);
        // When off, the body uses the colour the button passed in, so the normal button colours
        // still apply.
        g.setColour (button.getToggleState() ? linkButtonOnColour : backgroundColour);
        g.fillRoundedRectangle (bounds.reduced (linkButtonRimPx), linkButtonCornerSize);
        return;
    }

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds, buttonCornerSize);
    g.setColour (button.findColour (buttonOutlineColourId));
    g.drawRoundedRectangle (bounds.reduced (buttonOutlinePx * 0.5f), buttonCornerSize, buttonOutlinePx);
}

void LookAndFeel_Global::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto name = button.getName();
    if (! isCompareButton (name))
    {
        // Every text button other than the compare button gets the base JUCE text drawing
        // unchanged.
        juce::LookAndFeel_V2::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto font = getTextButtonFont (button, button.getHeight());
    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                   : juce::TextButton::textColourOffId);

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent =
        juce::jmin (maxCompareTextIndentPx, juce::roundToInt (compareTextIndentOfHeight * static_cast<float> (h)));
    const auto fontUnit = juce::roundToInt (compareFontScale * font.getHeight());
    const auto leftIndent = juce::roundToInt (compareLeftIndentScale * static_cast<float> (fontUnit));
    // The space right of the indent is split into three equal integer cells, for "A", "|" and "B".
    // For example, width 60 with leftIndent 16 gives 44 / 3 = 14. A button too narrow for a
    // positive cell draws no text.
    const auto part = (w - leftIndent) / 3;
    if (part <= 0)
        return;

    // Only the suffix ";A" or ";B" holds a capital, so exactly the live setting shows at full strength.
    const auto letterAlpha = [&] (const char* letter)
    { return button.isEnabled() && name.contains (letter) ? 1.0f : dimmedLetterAlpha; };
    // Cell index times part gives the x offset. The height loses yIndent at top and bottom, and
    // each text may wrap onto up to 2 lines.
    const auto drawPart = [&] (const char* text, int index, float alpha)
    {
        g.setColour (colour.withMultipliedAlpha (alpha));
        g.drawFittedText (text, leftIndent + index * part, yIndent, part, h - 2 * yIndent, juce::Justification::centred,
                          2);
    };

    g.setFont (font);
    drawPart ("A", 0, letterAlpha ("A"));
    // The separator bar is always dimmed; a disabled button also dims both letters.
    drawPart ("|", 1, dimmedLetterAlpha);
    drawPart ("B", 2, letterAlpha ("B"));
}

void LookAndFeel_Global::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());

    // The knob is a square of side min(width, height), at the left end when off and at the right
    // end when on. For a 40 × 20 switch, the knob sits at x = 20 when on.
    if (button.getName().startsWith ("switch"))
    {
        const auto knobSize = juce::jmin (w, h);
        const juce::Rectangle<float> knob {button.getToggleState() ? w - knobSize : 0.0f, 0.0f, knobSize, knobSize};

        g.setColour (switchTrackColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, switchCornerSize);
        // The gradient is built over the knob's own rectangle, so its shading moves with the knob.
        g.setGradientFill (getAccentGradient (knob));
        g.fillRoundedRectangle (knob, switchCornerSize);
        return;
    }

    g.setFont (juce::Font (toggleFontHeightPx, juce::Font::bold));

    // The true argument also counts focus held by a child component.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }

    // The 15-pixel box sits 4 pixels from the left, centred vertically. A 25-pixel-high button
    // puts it at y = 5.
    drawTickBox (g, button, tickBoxLeftPx, (h - tickBoxSizePx) * 0.5f, tickBoxSizePx, tickBoxSizePx,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    // This keeps the text colour but draws it at half opacity while the button is disabled.
    if (! button.isEnabled())
        g.setOpacity (disabledTextOpacity);

    // Text starts at x = 25, just right of the box's right edge at 19, and stops 2 pixels short of
    // the right edge. It may wrap onto up to 10 lines.
    g.drawFittedText (button.getButtonText(), toggleTextLeftPx, 0,
                      button.getWidth() - toggleTextLeftPx - toggleTextRightMarginPx, button.getHeight(),
                      juce::Justification::centredLeft, toggleTextMaxLines);
}

// The enabled, highlighted and pressed states are ignored; only the ticked state changes the
// drawing.
void LookAndFeel_Global::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                      bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box {x, y, w, h};

    if (! ticked)
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (box, tickBoxCornerSize, tickBoxOutlinePx);
        return;
    }

    g.setGradientFill (getAccentGradient (box));
    g.fillRoundedRectangle (box, tickBoxCornerSize);

    // inset is the height divided by 3.3; a 15-pixel box gives about 4.55 and a tick area about
    // 5.9 pixels square. The jmax calls keep the area non-negative when the box is narrower than
    // twice the inset.
    const auto inset = h / tickInsetDivisor;
    const auto tickArea = juce::Rectangle<float> (x + inset, y + inset, juce::jmax (0.0f, w - 2.0f * inset),
                                                  juce::jmax (0.0f, h - 2.0f * inset));
    // The path's own coordinates only set its proportions; the transform rescales it into tickArea
    // while keeping its aspect ratio.
    const auto tick = getTickShape (h);
    g.setColour (juce::Colours::white);
    g.strokePath (tick,
                  juce::PathStrokeType (tickStrokePx, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  tick.getTransformToScaleToFit (tickArea, true));
}

// The path is open and spans half the height in both directions, so stroking it draws a check mark
// rather than a filled shape.
juce::Path LookAndFeel_Global::getTickShape (float height)
{
    juce::Path tick;
    tick.startNewSubPath (0.25f * height, 0.5f * height);
    tick.lineTo (0.5f * height, 0.75f * height);
    tick.lineTo (0.75f * height, 0.25f * height);
    return tick;
}

} // namespace zr::tz
