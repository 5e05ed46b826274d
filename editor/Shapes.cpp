#include "Shapes.h"

namespace zr::tz::Shapes
{
namespace
{
constexpr float arrowStrokeThickness = 4.0f;

/** Strokes the open polyline through the points in white; the fill keeps the drawable's default. */
void setPolyline (juce::DrawablePath& drawable, std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    auto point = points.begin();
    path.startNewSubPath (*point);
    for (++point; point != points.end(); ++point)
        path.lineTo (*point);

    drawable.setPath (path);
    drawable.setStrokeFill (juce::FillType (juce::Colours::white));
    drawable.setStrokeThickness (arrowStrokeThickness);
}
} // namespace

LeftArrow::LeftArrow()
{
    setPolyline (*this, {{10.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 20.0f}});
}

RightArrow::RightArrow()
{
    setPolyline (*this, {{0.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 20.0f}});
}
} // namespace zr::tz::Shapes
