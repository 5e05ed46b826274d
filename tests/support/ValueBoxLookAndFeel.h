#pragma once

#include <ValueBoxLabel.h>

namespace zr::tz::testing
{
/** JUCE's look and feel with the editor's slider value box, for widget tests. */
class ValueBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Label* createSliderTextBox (juce::Slider& slider) override { return ValueBoxLabel::createForSlider (slider); }
};
} // namespace zr::tz::testing
