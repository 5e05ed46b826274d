#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** The information button at the right end of the menu bar. This version only holds the
    button's place and text; its popup with the version, the update check, the website and
    the manual is not built yet. */
class InfoMenu : public juce::Component
{
public:
    /** owner is the component the popup will be placed in (the main component). */
    explicit InfoMenu (juce::Component* owner);
    ~InfoMenu() override;

    /** The text the button shows; "?" until set. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text{"?"};
    juce::Component* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoMenu)
};
} // namespace zr::tz
