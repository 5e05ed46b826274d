/*
 * Lets the up and down keys in a slider's value box step the value by the slider's interval,
 * starting from what has been typed, and keeps the box in edit mode. Other keys, and editors whose
 * parent is not a Label, get TextEditor's own handling.
 */
#include "ValueTextEditor.h"

namespace zr::tz
{
ValueTextEditor::ValueTextEditor (juce::Slider& o, const juce::String& name) : juce::TextEditor (name), owner (&o) { }

ValueTextEditor::~ValueTextEditor() = default;

bool ValueTextEditor::keyPressed (const juce::KeyPress& key)
{
    const auto up = key == juce::KeyPress::upKey;
    if (! up && key != juce::KeyPress::downKey)
        return juce::TextEditor::keyPressed (key);

    auto* label = dynamic_cast<juce::Label*> (getParentComponent());
    if (label == nullptr)
        return juce::TextEditor::keyPressed (key);

    auto& slider = *owner;
    const auto interval = slider.getInterval();
    // The typed text is read with the slider's own parsing, so 2.5 typed with an interval of 0.5
    // steps to 3 on up, before formatting.
    const auto typed = slider.getValueFromText (getText());
    const auto text = slider.getTextFromValue (up ? typed + interval : typed - interval);

    // Taking the text closes and deletes this editor: from here on only locals are used.
    juce::Component::SafePointer<juce::Label> safeLabel (label);
    label->setText (text, juce::sendNotification);
    // If the label was deleted during the notification, there is no editor to reopen.
    if (safeLabel == nullptr)
        return false;

    safeLabel->showEditor();
    if (auto* next = safeLabel->getCurrentTextEditor())
        fitToFontHeight (*next);
    return false;
}

void ValueTextEditor::fitToFontHeight (juce::TextEditor& editor)
{
    const auto bounds = editor.getBounds();
    const auto fontHeight = static_cast<int> (editor.getFont().getHeight());
    editor.setBounds (bounds.getX(), bounds.getY() + (bounds.getHeight() - fontHeight) / 2, bounds.getWidth(),
                      fontHeight);
}
} // namespace zr::tz
