// ParameterLabel's popup: a flat slider for the parameter that hides itself when the mouse leaves it.
#include "NumberText.h"
#include "ParameterLabel.h"

namespace zr::tz
{
namespace
{
const juce::Colour popupBackground {0xff1c2b35};
constexpr float popupCorner = 4.0f;
constexpr float rangeTextHeight = 11.0f;
constexpr int rangeTextInset = 4;
} // namespace

ParameterLabel::Popup::Popup (juce::RangedAudioParameter& parameter) : slider (parameter)
{
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Listening to the children as well lets the popup hear the mouse leave its slider.
    removeMouseListener (this);
    addMouseListener (this, true);
    addAndMakeVisible (slider);
}

ParameterLabel::Popup::~Popup() = default;

void ParameterLabel::Popup::mouseExit (const juce::MouseEvent&)
{
    setVisible (false);
}

void ParameterLabel::Popup::resized()
{
    const auto h = getHeight();
    slider.setBounds (2 * h, 0, juce::jmax (0, getWidth() - 4 * h), juce::jmax (0, h));
}

void ParameterLabel::Popup::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.setColour (popupBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), popupCorner);

    g.setColour (juce::Colours::white);
    g.setFont (g.getCurrentFont().withHeight (rangeTextHeight));
    const auto textWidth = 2 * h - 2 * rangeTextInset;
    const auto textHeight = h - 2 * rangeTextInset;
    g.drawText (shortestNumberText (slider.getMinimum()), rangeTextInset, rangeTextInset, textWidth, textHeight,
                juce::Justification::centred, true);
    g.drawText (shortestNumberText (slider.getMaximum()), w - textWidth - rangeTextInset, rangeTextInset, textWidth,
                textHeight, juce::Justification::centred, true);
}
} // namespace zr::tz
