/*
 * Fills the component with its colour, and paints nothing while that colour is fully transparent.
 */
#include "Overlay.h"

namespace zr::tz
{
Overlay::Overlay (juce::Colour fillColour) : colour (fillColour) { }

Overlay::~Overlay() = default;

void Overlay::paint (juce::Graphics& g)
{
    if (colour.isTransparent())
        return;
    g.fillAll (colour);
}
} // namespace zr::tz
