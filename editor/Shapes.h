#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz::Shapes
{
/** A left-pointing chevron, 10 by 20: one open white polyline, 4 pixels thick. */
class LeftArrow : public juce::DrawablePath
{
public:
    LeftArrow();
};

/** A right-pointing chevron, 10 by 20: one open white polyline, 4 pixels thick. */
class RightArrow : public juce::DrawablePath
{
public:
    RightArrow();
};
} // namespace zr::tz::Shapes
