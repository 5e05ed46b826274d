// LookAndFeel_Global's value bubble: the dark body with its pointer towards the thumb.
#include "LookAndFeel_Global.h"

namespace zr::tz
{

namespace
{
constexpr float cornerSizePx = 3.0f;
constexpr float pointerHalfBasePx = 3.0f;
constexpr float tipMarginPx = 3.0f; // a tip further than this from the body gets no pointer
constexpr float cornerTolerancePx = 0.1f;
constexpr float shadowLiftPx = 1.5f;
const juce::Colour shadowColour {0x26000000};
const juce::Colour bodyColour {0xff233743};

/** The corner area between a corner of the body and the matching corner of the margin. */
bool isInCorner (juce::Point<float> corner, juce::Point<float> marginCorner, juce::Point<float> tip)
{
    return juce::Rectangle<float> (corner, marginCorner).expanded (cornerTolerancePx).contains (tip);
}

/** A rounded rectangle on the body whose outline goes out to the tip when the tip lies in the
    margin around it: from an edge when the tip is beside that edge's straight part, else from
    the corner it is nearest. */
juce::Path createBubblePath (juce::Rectangle<float> body, juce::Point<float> tip)
{
    const auto x = body.getX();
    const auto y = body.getY();
    const auto w = body.getWidth();
    const auto h = body.getHeight();
    const auto right = body.getRight();
    const auto bottom = body.getBottom();

    const auto margin = body.expanded (tipMarginPx);
    const auto cw = juce::jmin (cornerSizePx, w / 2);
    const auto ch = juce::jmin (cornerSizePx, h / 2);
    const auto span =
        body.reduced (juce::jmin (cw + pointerHalfBasePx, w / 2 - 1), juce::jmin (ch + pointerHalfBasePx, h / 2 - 1));
    const auto tx = tip.x;
    const auto ty = tip.y;

    juce::Path path;
    const auto corner = [&] (juce::Point<float> bodyCorner, juce::Point<float> marginCorner, juce::Point<float> after,
                             float arcX, float arcY, float fromRadians)
    {
        if (isInCorner (bodyCorner, marginCorner, tip))
        {
            path.lineTo (tip);
            path.lineTo (after);
        }
        else if (cw > 0 && ch > 0)
        {
            path.addArc (arcX, arcY, 2 * cw, 2 * ch, fromRadians, fromRadians + juce::MathConstants<float>::halfPi);
        }
    };

    path.startNewSubPath (x + cw, y);
    if (span.getX() <= tx && tx < span.getRight() && margin.getY() <= ty && ty < y)
    {
        path.lineTo (tx - pointerHalfBasePx, y);
        path.lineTo (tip);
        path.lineTo (tx + pointerHalfBasePx, y);
    }
    path.lineTo (right - cw, y);
    corner ({right, y}, margin.getTopRight(), {right, y + tipMarginPx}, right - 2 * cw, y, 0.0f);

    if (right <= tx && tx < margin.getRight() && span.getY() <= ty && ty < span.getBottom())
    {
        path.lineTo (right, ty - pointerHalfBasePx);
        path.lineTo (tip);
        path.lineTo (right, ty + pointerHalfBasePx);
    }
    path.lineTo (right, bottom - ch);
    corner ({right, bottom}, margin.getBottomRight(), {right - tipMarginPx, bottom}, right - 2 * cw, bottom - 2 * ch,
            juce::MathConstants<float>::halfPi);

    if (span.getX() <= tx && tx < span.getRight() && bottom <= ty && ty < margin.getBottom())
    {
        path.lineTo (tx + pointerHalfBasePx, bottom);
        path.lineTo (tip);
        path.lineTo (tx - pointerHalfBasePx, bottom);
    }
    path.lineTo (x + cw, bottom);
    corner ({x, bottom}, margin.getBottomLeft(), {x, bottom - tipMarginPx}, x, bottom - 2 * ch,
            juce::MathConstants<float>::pi);

    if (margin.getX() <= tx && tx < x && span.getY() <= ty && ty < span.getBottom())
    {
        path.lineTo (x, ty + pointerHalfBasePx);
        path.lineTo (tip);
        path.lineTo (x, ty - pointerHalfBasePx);
    }
    path.lineTo (x, y + ch);
    corner ({x, y}, margin.getTopLeft(), {x + tipMarginPx, y}, x, y, 1.5f * juce::MathConstants<float>::pi);

    path.closeSubPath();
    return path;
}
} // namespace

void LookAndFeel_Global::drawValueBubble (juce::Graphics& g, juce::Rectangle<float> body, juce::Point<float> tip)
{
    auto path = createBubblePath (body, tip);
    g.setColour (shadowColour);
    g.fillPath (path);
    path.applyTransform (juce::AffineTransform::translation (0.0f, -shadowLiftPx));
    g.setColour (bodyColour);
    g.fillPath (path);
}

} // namespace zr::tz
