#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** Keeps the keyboard focus on a label's open text editor.

    When a window gets the system's keyboard focus back (after a dialog or a menu of its own
    closed), JUCE hands the focus to the component that held it when the window lost it, and
    does not tell the component that holds it now. The first click into the window is what
    brings the focus back, and that click may just have opened a label's editor: the editor
    would stay open while the keys went to the old component. Every legitimate move of the
    focus away from an editor closes it, so an editor still open without the focus, while the
    focus is elsewhere in its own window, can only come from that hand-back; the keeper gives
    the focus back to the editor then. Owned by the label, message thread only. */
class LabelEditorFocusKeeper : private juce::FocusChangeListener
{
public:
    explicit LabelEditorFocusKeeper (juce::Label& label);
    ~LabelEditorFocusKeeper() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Label& label;

    JUCE_DECLARE_NON_COPYABLE (LabelEditorFocusKeeper)
};
} // namespace zr::tz
