// LookAndFeel_Global's popup menus: background, item size and items.
#include "LookAndFeel_Global.h"

namespace zr::tz
{

namespace
{
// This frame colour is also the colour of separator lines.
const juce::Colour menuFrameColour {0xff4e5961};
const juce::Colour menuBodyColour {0xff223039};
constexpr float menuCornerSize = 1.0f;
constexpr float menuFramePx = 1.5f;
constexpr float separatorThicknessPx = 1.5f;

constexpr int itemHeightPx = 24;
constexpr int separatorHeightPx = 1;

constexpr float inactiveItemAlpha = 0.5f;
constexpr int maxSideIndentPx = 5;
constexpr int sideIndentWidthDivisor = 20;
constexpr float lineSpacing = 1.3f; // item height per font height
constexpr float tickStrokePx = 2.0f;
constexpr float arrowStrokePx = 2.0f;
constexpr float arrowOfAscent = 0.6f;
constexpr int textRightMarginPx = 3;
constexpr float shortcutFontScale = 0.75f;
constexpr float shortcutHorizontalScale = 0.95f;
} // namespace

// The whole area is filled in the frame colour, then the body is filled 1.5 pixels inside it,
// leaving a 1.5-pixel frame.
void LookAndFeel_Global::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> bounds {static_cast<float> (width), static_cast<float> (height)};
    g.setColour (menuFrameColour);
    g.fillRoundedRectangle (bounds, menuCornerSize);
    g.setColour (menuBodyColour);
    g.fillRoundedRectangle (bounds.reduced (menuFramePx), menuCornerSize);
}

void LookAndFeel_Global::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Only the width from JUCE's calculation is kept; its height is overwritten next.
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                     idealHeight);
    // Heights are fixed at 24 or 1 pixels whatever standardMenuItemHeight is.
    idealHeight = isSeparator ? separatorHeightPx : itemHeightPx;
}

void LookAndFeel_Global::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // Integer halving puts the line at the item's top edge for a 1-pixel separator; the
        // 1.5-pixel stroke spills past it.
        const auto lineY = static_cast<float> (area.getY() + area.getHeight() / 2);
        g.setColour (menuFrameColour);
        g.drawLine (static_cast<float> (area.getX()), lineY, static_cast<float> (area.getRight()), lineY,
                    separatorThicknessPx);
        return;
    }

    // A colour supplied for the item wins over the menu's text colour.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    // Inactive items never highlight, even under the mouse; they draw at half alpha instead.
    if (isHighlighted && isActive)
    {
        // One pixel above and below the item, so neighbouring highlights leave no gap.
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        // The highlight is inset 1 pixel at each side, and jmax keeps the width from going
        // negative in very narrow menus.
        g.fillRect (area.getX() + 1, area.getY() - 1, juce::jmax (0, area.getWidth() - 2), area.getHeight() + 2);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : inactiveItemAlpha));
    }

    auto r = area.reduced (1);
    // The side indent is min(5, width / 20): a 200-pixel item gets 5, a 60-pixel item gets 3.
    r.reduce (juce::jmin (maxSideIndentPx, area.getWidth() / sideIndentWidthDivisor), 0);

    auto font = getPopupMenuFont();
    // The font may fill at most 1 / 1.3 of the row. A 24-pixel item leaves 22 pixels and a cap
    // near 16.9; the font is only ever shrunk, never enlarged.
    const auto maxFontHeight = static_cast<float> (r.getHeight()) / lineSpacing;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // This left column, maxFontHeight wide, is always reserved, so text lines up whether or not an
    // item has an icon or tick.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
        // A further half-column gap separates an icon from the text; ticked items get no such gap.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A unit-sized tick is scaled into the icon column, narrowed by a quarter of its width on
        // each side.
        const auto tick = getTickShape (1.0f);
        const auto tickArea = iconArea.reduced (iconArea.getWidth() / 4, 0);
        g.strokePath (tick,
                      juce::PathStrokeType (tickStrokePx, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      tick.getTransformToScaleToFit (tickArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow size comes from the unshrunk popup font's ascent. Removing it from r keeps the
        // label text clear of the arrow.
        const auto arrowSize = arrowOfAscent * getPopupMenuFont().getAscent();
        const auto arrowX = static_cast<float> (r.removeFromRight (static_cast<int> (arrowSize)).getX());
        const auto middleY = static_cast<float> (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        // This is a right-pointing chevron, arrowSize tall and 0.6 × arrowSize wide, centred on
        // the row.
        arrow.startNewSubPath (arrowX, middleY - arrowSize * 0.5f);
        arrow.lineTo (arrowX + arrowSize * 0.6f, middleY);
        arrow.lineTo (arrowX, middleY + arrowSize * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (arrowStrokePx));
    }

    r.removeFromRight (textRightMarginPx);
    // The label is fitted onto a single line.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut uses 75 % of the item font's height at 95 % width, right-aligned in the
        // same area as the label.
        shortcutFont.setHeight (font.getHeight() * shortcutFontScale);
        shortcutFont.setHorizontalScale (shortcutHorizontalScale);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

} // namespace zr::tz
