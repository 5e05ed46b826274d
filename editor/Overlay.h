#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** A plain component filled with one colour. It keeps the default mouse behaviour, so
    while it is visible it takes the clicks aimed at whatever lies behind it. */
class Overlay : public juce::Component
{
public:
    explicit Overlay (juce::Colour fillColour);
    ~Overlay() override;

    void paint (juce::Graphics& g) override;

    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
} // namespace zr::tz
