// VarnothEditor's painting: band panels, separators and titles.
#include "VarnothEditor.h"

namespace zr::tz::varnoth::v1
{
namespace
{
// Paints the editor's fixed backdrop in three layers on top of the base component's own painting:
// a rounded band panel with a darker right-hand region, thin separator lines, and text titles.
// Positions come either from fixed pixel coordinates or from the bounds of child labels and
// sliders, so separators and titles follow those controls if the layout moves them. Each layer
// sets its own colour or fill before drawing, and titles take whatever font and colour were set
// last.
const juce::Colour bandPanelColour {0xff021929};
const juce::Colour separatorColour {0xff1f3441};
const juce::Colour sectionTitleColour {0xffd3d3d3};
const juce::Colour rowTitleColour {0xff5d798f};

/** The band panel darkens from here on (about x 415), behind the saturation column. */
constexpr double saturationShadeStart = 0.745;
constexpr float saturationShadeBrightness = 0.8f;

void drawTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // Draws in the font and colour the caller set last; the final true shortens text that does not
    // fit its box with an ellipsis.
    g.drawText (text, area, juce::Justification::centred, true);
}

/** A horizontal separator with a gap around centreX that leaves room for a row title. */
void drawSplitLine (juce::Graphics& g, int y, int left, int right, int centreX, int halfGap)
{
    // The two segments leave the span from centreX - halfGap to centreX + halfGap empty; for
    // example, halfGap 30 leaves a 60 px gap.
    g.drawHorizontalLine (y, static_cast<float> (left), static_cast<float> (centreX - halfGap));
    g.drawHorizontalLine (y, static_cast<float> (centreX + halfGap), static_cast<float> (right));
}
} // namespace

void VarnothEditor::paint (juce::Graphics& g)
{
    // Each layer paints over the one before it, so the base painting goes first and the titles end
    // up on top.
    IMainComponent::paint (g);
    paintBandPanel (g);
    paintSeparators (g);
    paintTitles (g);
}

// Draws nothing over the child components, so all painting in this file sits beneath them.
void VarnothEditor::paintOverChildren (juce::Graphics&) { }

void VarnothEditor::paintBandPanel (juce::Graphics& g)
{
    const auto shade = bandPanelColour.withMultipliedBrightness (saturationShadeBrightness);
    // A horizontal gradient from x 0 to 558; the stop at 0.744 followed by the shade at 0.745
    // gives an almost hard edge instead of a ramp across the whole width, and the shade then holds
    // to the end.
    juce::ColourGradient gradient (bandPanelColour, 0.0f, 0.0f, shade, 558.0f, 0.0f, false);
    gradient.addColour (0.744, bandPanelColour);
    gradient.addColour (saturationShadeStart, shade);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (22.0f, 70.0f, 530.0f, 508.0f, 5.0f);
}

void VarnothEditor::paintSeparators (juce::Graphics& g)
{
    g.setColour (separatorColour);

    // The horizontal centre of a component, in the editor's coordinates.
    const auto centreOf = [] (const juce::Component& c) { return c.getX() + c.getWidth() / 2; };
    // The first two crossover lines stop at y 425, and the third runs on to 560.
    g.drawVerticalLine (centreOf (label (subXoverA)), 165.0f, 425.0f);
    g.drawVerticalLine (centreOf (label (subXoverB)), 165.0f, 425.0f);
    g.drawVerticalLine (centreOf (label (subXoverC)), 165.0f, 560.0f);

    const auto left = label (subDriveA).getX();
    const auto right = label (subDriveC).getRight();
    const auto centre = centreOf (label (subDriveB));
    // Each row's line sits 13 px above its first label. The gap widens with the row title: 30, 45
    // and 60 px either side of subDriveB's centre, for DRIVE, DYNAMICS and ATTACK / DECAY.
    drawSplitLine (g, label (subDriveA).getY() - 13, left, right, centre, 30);
    drawSplitLine (g, label (subDynamicsA).getY() - 13, left, right, centre, 45);
    drawSplitLine (g, label (subBodyA).getY() - 13, left, right, centre, 60);
}

void VarnothEditor::paintTitles (juce::Graphics& g)
{
    // Section titles use 13 pt; the row titles below switch to 10 pt with wider spacing and
    // another colour, so both must be set again before that group.
    g.setFont (juce::Font (13.0f, juce::Font::plain).withExtraKerningFactor (0.12f));
    g.setColour (sectionTitleColour);

    // For example, above (subBSlider, -30, -50, 60) gives a 20 px high box that starts 30 px left
    // of the slider and is 60 px wider, so it stays centred on the slider, with its top 50 px
    // above the slider's top.
    const auto above = [] (const juce::Component& c, int dx, int dy, int extraWidth)
    { return juce::Rectangle<int> (c.getX() + dx, c.getY() + dy, c.getWidth() + extraWidth, 20); };

    drawTitle (g, "SUBHARMONICS", above (subBSlider, -30, -50, 60));
    drawTitle (g, "HARMONICS", above (saturationSlider, -20, -52, 40));
    drawTitle (g, "ORIGINAL", above (originalSlider, 0, -32, 0));
    drawTitle (g, "OUTPUT", above (outputSlider, 0, -32, 0));

    g.setFont (juce::Font (10.0f, juce::Font::plain).withExtraKerningFactor (0.17f));
    g.setColour (rowTitleColour);

    drawTitle (g, "SUB", above (subASlider, 0, -27, 0));
    drawTitle (g, "THUMP", above (subBSlider, 0, -27, 0));
    drawTitle (g, "PUNCH", above (subCSlider, 0, -27, 0));
    drawTitle (g, "SATURATION", above (saturationSlider, -5, -27, 10));

    // Row titles sit in the gaps of the separators, above each row of labels.
    const auto rowTitle = [] (const juce::Component& column, const juce::Component& row, int dx, int extraWidth)
    { return juce::Rectangle<int> (column.getX() + dx, row.getY() - 20, column.getWidth() + extraWidth, 15); };

    const auto& subColumn = label (subDriveB);
    // The box spans 20 to 5 px above the row's label, so the separator 13 px above that label runs
    // through its middle, where drawSplitLine left the gap.
    drawTitle (g, "DRIVE", rowTitle (subColumn, subColumn, 0, 0));
    drawTitle (g, "DYNAMICS", rowTitle (subColumn, label (subDynamicsB), 0, 0));
    drawTitle (g, "ATTACK / DECAY", rowTitle (subColumn, label (subBodyB), -10, 20));

    const auto& satColumn = label (satDrive);
    drawTitle (g, "DRIVE", rowTitle (satColumn, satColumn, 0, 0));
    drawTitle (g, "COLOR", rowTitle (satColumn, label (satColor), 0, 0));
    drawTitle (g, "LOW PASS (Hz)", rowTitle (satColumn, label (satLowpass), -5, 16));
}
} // namespace zr::tz::varnoth::v1
