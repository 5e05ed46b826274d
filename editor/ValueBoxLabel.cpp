/*
 * Makes and runs the box a slider shows its value in. createForSlider builds a ValueBoxLabel
 * coloured from the slider's text-box colours. While the box is shown, paint swaps in "-Inf dB"
 * for a decibel slider at or below -100. Editing goes through a ValueTextEditor that
 * createEditorComponent gives the label's font, colours and justification.
 */
#include "ValueBoxLabel.h"

#include "ValueTextEditor.h"

namespace zr::tz
{
namespace
{
constexpr double offLevelDb = -100.0;
const juce::String offText {"-Inf dB"};

bool isTwoValue (const juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
}

void showOneDecimalIfZero (juce::Slider& slider)
{
    // getValue is asked only of single-value sliders; a value of exactly 0 then shows one decimal
    // place.
    if (! isTwoValue (slider) && slider.getValue() == 0.0)
        slider.setNumDecimalPlacesToDisplay (1);
}
} // namespace

ValueBoxLabel::ValueBoxLabel (juce::Slider& o) : juce::Label ({}, {}), owner (&o)
{
    showOneDecimalIfZero (o);
}

ValueBoxLabel::~ValueBoxLabel() = default;

// The empty body swallows wheel moves over the box instead of passing them on.
void ValueBoxLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) { }

void ValueBoxLabel::paint (juce::Graphics& g)
{
    // A "dB" suffix marks a decibel slider. The text is set only when it differs, so paint does
    // not set the same text again on every call.
    if (owner->getTextValueSuffix().contains ("dB") && owner->getValue() <= offLevelDb && getText() != offText)
        setText (offText, juce::dontSendNotification);
    getLookAndFeel().drawLabel (g, *this);
}

juce::TextEditor* ValueBoxLabel::createEditorComponent()
{
    // The editor keeps the slider so its up and down keys can step the value.
    auto* textEditor = new ValueTextEditor (*owner, getName());
    textEditor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    copyAllExplicitColoursTo (*textEditor);

    const auto copyIfSpecified = [this, textEditor] (int labelColourId, int editorColourId)
    {
        // A colour is copied only when the label or its look and feel specifies it; otherwise the
        // editor keeps its own default.
        if (isColourSpecified (labelColourId) || getLookAndFeel().isColourSpecified (labelColourId))
            textEditor->setColour (editorColourId, findColour (labelColourId));
    };
    copyIfSpecified (juce::Label::textWhenEditingColourId, juce::TextEditor::textColourId);
    copyIfSpecified (juce::Label::backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copyIfSpecified (juce::Label::outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);

    textEditor->setJustification (getJustificationType());
    return textEditor;
}

juce::Label* ValueBoxLabel::createForSlider (juce::Slider& slider)
{
    auto* box = new ValueBoxLabel (slider);
    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto style = slider.getSliderStyle();
    const auto isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    box->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    box->setColour (juce::TextEditor::backgroundColourId,
                    slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (isBar ? 0.7f : 1.0f));
    box->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    box->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));

    box->setFont (box->getFont().withStyle (juce::Font::bold));
    return box;
}
} // namespace zr::tz
