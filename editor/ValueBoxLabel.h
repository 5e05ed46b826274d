#pragma once

#include "LabelEditorFocusKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** A slider's value box: shows "-Inf dB" for a decibel slider at or below -100 dB,
    ignores the mouse wheel, and edits through a ValueTextEditor, whose up and down keys
    step the slider by its interval. The slider owns the box. */
class ValueBoxLabel : public juce::Label
{
public:
    explicit ValueBoxLabel (juce::Slider& owner);
    ~ValueBoxLabel() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** A slider's text box as the editor's look and feel makes it: a centred value box
        in bold, its editor coloured from the slider's text-box colours. */
    static juce::Label* createForSlider (juce::Slider& slider);

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    juce::Slider* owner;
    LabelEditorFocusKeeper focusKeeper {*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxLabel)
};
} // namespace zr::tz
