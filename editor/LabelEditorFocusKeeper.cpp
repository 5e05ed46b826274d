#include "LabelEditorFocusKeeper.h"

namespace zr::tz
{
LabelEditorFocusKeeper::LabelEditorFocusKeeper (juce::Label& labelToKeep) : label (labelToKeep)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

LabelEditorFocusKeeper::~LabelEditorFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void LabelEditorFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    auto* editor = label.getCurrentTextEditor();
    if (editor == nullptr || focused == nullptr || editor->hasKeyboardFocus (true))
        return;
    // Focus in another window (a dialog, a menu of its own) is left where it is.
    if (focused->getTopLevelComponent() != label.getTopLevelComponent())
        return;
    editor->grabKeyboardFocus();
}
} // namespace zr::tz
