#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** The text editor of a slider's value box. Up and down step the slider by its interval
    from the value typed so far: the box takes the new text (which moves the slider and
    closes this editor) and opens a fresh editor on it. */
class ValueTextEditor : public juce::TextEditor
{
public:
    ValueTextEditor (juce::Slider& owner, const juce::String& name);
    ~ValueTextEditor() override;

    bool keyPressed (const juce::KeyPress& key) override;

    /** Same x and width; the height of the editor's font, centred in its current bounds. */
    static void fitToFontHeight (juce::TextEditor& editor);

private:
    juce::Slider* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTextEditor)
};
} // namespace zr::tz
