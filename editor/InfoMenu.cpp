#include "InfoMenu.h"

namespace zr::tz
{
InfoMenu::InfoMenu (juce::Component* ownerComponent) : owner (ownerComponent)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

InfoMenu::~InfoMenu() = default;

void InfoMenu::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}
} // namespace zr::tz
