// LookAndFeel_Global's tabs: tab sizes, tab buttons and the bar behind them.
#include "LookAndFeel_Global.h"

#include <BinaryData.h>

#include <utility>

namespace zr::tz
{

namespace
{
// Returned for every tab depth, so neighbouring tabs share one pixel.
constexpr int tabOverlapPx = 1;
// Added to each tab's even share of the bar's width.
constexpr int tabWidthExtraPx = 2;

constexpr float tabCornerSize = 3.0f;
constexpr float tabFramePx = 2.0f;
const juce::Colour tabBodyColour {0xff1b303f};
// Text alpha levels. Disabled takes precedence over hover or press, which takes precedence over
// the resting level.
constexpr float disabledTabTextAlpha = 0.3f;
constexpr float hoveredTabTextAlpha = 1.0f;
constexpr float restingTabTextAlpha = 0.8f;
constexpr float tabFontPointHeight = 9.0f;

// Drawn centred on the bar's last pixel row, so part of the line may fall outside the bar.
constexpr float barLineThicknessPx = 2.0f;

/** Fills a rounded rectangle whose lower corners are squared off. */
void fillTopRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The second fill covers everything below the corner radius, so only the top corners stay
    // rounded.
    g.fillRoundedRectangle (area, tabCornerSize);
    g.fillRect (area.withTrimmedTop (tabCornerSize));
}

juce::Colour tabTextColour (juce::LookAndFeel& lookAndFeel, juce::TabBarButton& button, bool isMouseOver,
                            bool isMouseDown)
{
    const auto alpha = ! button.isEnabled()           ? disabledTabTextAlpha
                       : (isMouseOver || isMouseDown) ? hoveredTabTextAlpha
                                                      : restingTabTextAlpha;
    auto colour = button.findColour (juce::TabbedButtonBar::tabTextColourId).withAlpha (alpha);

    // A colour on the bar, else on the look and feel, wins over the tab's own (at full strength).
    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
    {
        // The front tab looks up the front text colour; the other tabs look up the plain tab text
        // colour.
        const auto colourId =
            button.getToggleState() ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
        if (bar->isColourSpecified (colourId))
            colour = bar->findColour (colourId);
        else if (lookAndFeel.isColourSpecified (colourId))
            colour = lookAndFeel.findColour (colourId);
    }
    return colour;
}

/** Rotation and placement that draw a tab's text along its bar. */
juce::AffineTransform tabTextTransform (juce::TabbedButtonBar::Orientation orientation, juce::Rectangle<float> textArea)
{
    // Moves the origin to where the rotated text starts, so it is laid out along the tab.
    // TabsAtLeft turns it a quarter turn anticlockwise about the text area's bottom-left corner;
    // TabsAtRight turns it clockwise about the top-right corner.
    switch (orientation)
    {
    case juce::TabbedButtonBar::TabsAtLeft:
        return juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
            .translated (textArea.getX(), textArea.getBottom());
    case juce::TabbedButtonBar::TabsAtRight:
        return juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
            .translated (textArea.getRight(), textArea.getY());
    case juce::TabbedButtonBar::TabsAtTop:
    case juce::TabbedButtonBar::TabsAtBottom:
    default:
        return juce::AffineTransform::translation (textArea.getX(), textArea.getY());
    }
}

/** Icons that tabs ask for by the tokens of their name; a missing resource draws nothing. */
void drawTabIcons (juce::Graphics& g, const juce::TabBarButton& button)
{
    // The name is split at semicolons: "Kick;solo;linked" yields Kick, solo and linked, so both
    // icons are drawn.
    const auto tokens = juce::StringArray::fromTokens (button.getName(), ";", {});
    for (const auto& [token, resourceName] : {std::pair {"solo", "iconsolo_png"}, std::pair {"linked", "iconlink_png"}})
    {
        if (! tokens.contains (token))
            continue;

        int sizeInBytes = 0;
        if (const auto* data = BinaryData::getNamedResource (resourceName, sizeInBytes))
        {
            const auto icon = juce::ImageCache::getFromMemory (data, sizeInBytes);
            // Both icons are placed at the left of the same text area, so when both tokens are
            // present the second is drawn over the first.
            g.drawImage (icon, button.getTextArea().toFloat(), juce::RectanglePlacement::xLeft);
        }
    }
}
} // namespace

int LookAndFeel_Global::getTabButtonOverlap (int)
{
    return tabOverlapPx;
}

int LookAndFeel_Global::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    auto& bar = button.getTabbedButtonBar();
    // For example, a bar 300 wide with 3 tabs gives 300 / 3 + 2 = 102. The jmax keeps a bar with
    // no tabs from dividing by zero.
    return bar.getWidth() / juce::jmax (1, bar.getNumTabs()) + tabWidthExtraPx;
}

void LookAndFeel_Global::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown)
{
    const auto isFront = button.getToggleState();
    const auto area = button.getActiveArea().toFloat();

    // The outline colour is filled first and the body is filled inset by the frame, so the outline
    // shows as a 2-pixel rim. The front tab uses white for both and reads as one solid block.
    g.setColour (isFront ? juce::Colours::white : button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    fillTopRoundedRectangle (g, area);
    g.setColour (isFront ? juce::Colours::white : tabBodyColour);
    fillTopRoundedRectangle (g, area.reduced (tabFramePx));

    const auto textArea = button.getTextArea().toFloat();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto isVertical =
        orientation == juce::TabbedButtonBar::TabsAtLeft || orientation == juce::TabbedButtonBar::TabsAtRight;
    // Length runs along the text and depth across it; on side tabs they swap because the text is
    // drawn rotated.
    const auto length = isVertical ? textArea.getHeight() : textArea.getWidth();
    const auto depth = isVertical ? textArea.getWidth() : textArea.getHeight();

    auto font = juce::Font().withPointHeight (tabFontPointHeight).boldened();
    // The underline marks a tab that holds keyboard focus.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, tabTextColour (*this, button, isMouseOver, isMouseDown));

    juce::TextLayout layout;
    // The text wraps to the tab's length and is centred within the length-by-depth box once
    // transformed.
    layout.createLayout (text, length);

    {
        // The saved state drops the rotation before the icons are drawn, so they sit in the
        // button's own coordinates.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (tabTextTransform (orientation, textArea));
        layout.draw (g, {length, depth});
    }

    drawTabIcons (g, button);
}

void LookAndFeel_Global::drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g)
{
    const auto lineY = static_cast<float> (bar.getHeight() - 1);
    g.setColour (juce::Colours::white);
    g.drawLine (0.0f, lineY, static_cast<float> (bar.getWidth()), lineY, barLineThicknessPx);
}

} // namespace zr::tz
