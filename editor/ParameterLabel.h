#pragma once

#include "LabelEditorFocusKeeper.h"
#include "ParameterSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zr::tz
{
/** A small rounded value field bound to one parameter: shows the value with a fixed
    number of decimals and a unit suffix, and changes it by dragging (250 pixels right or
    up cover the whole range, as one host gesture), by the wheel and by typing (single
    writes). A click opens the text editor, and beside it a popup with a slider for the
    same parameter and the range's ends.

    An edit of the user's on the label (a drag, a wheel step, a typed entry) ends with the
    value as the label shows it, so a value shown with fewer decimals than it has ends up as
    shown. Showing a value never writes it: a refresh, from the host, a preset or the window
    opening, leaves the parameter as it is. */
class ParameterLabel : public juce::Label
{
public:
    /** A flat slider for the label's parameter between the range's two ends. It hides
        itself when the mouse leaves it or any of its children. */
    class Popup : public juce::Component
    {
    public:
        explicit Popup (juce::RangedAudioParameter& parameter);
        ~Popup() override;

        void mouseExit (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        ParameterSlider& getSlider() noexcept { return slider; }

    private:
        ParameterSlider slider;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Popup)
    };

    explicit ParameterLabel (juce::RangedAudioParameter& parameter);
    ~ParameterLabel() override;

    /** Appended to the value text; the text shows it at once. */
    void setSuffix (const juce::String& newSuffix);
    /** Decimal places of the value text, 0 for an integer; the text shows them at once. */
    void setDecimals (int newDecimals);

    /** Shows a value (in the parameter's own units) in the label's format. */
    void updateText (float value);

    /** The label's text for a value: 0 decimals truncate toward zero. */
    juce::String formatValue (float value) const;

    Popup& getPopup() noexcept { return popup; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

protected:
    void textWasEdited() override;

private:
    void onParameterValue (float value);
    void showPopup();
    void hidePopup();
    void writeNormalised (float normalised);
    /** Ends an edit of the user's: the parameter takes the value the label shows for the
        normalised value. */
    void writeAsShown (float normalised);
    /** The parameter's value in its own units. */
    float currentValue() const;
    void refreshText();

    juce::RangedAudioParameter* parameter;
    juce::String suffix;
    int decimals = 2;
    float dragStartValue = 0.0f;
    bool gestureOpen = false;
    Popup popup;
    LabelEditorFocusKeeper focusKeeper {*this};
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterLabel)
};
} // namespace zr::tz
