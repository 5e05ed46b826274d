// LookAndFeel_Global's window chrome: an invisible corner resizer and frameless call-out boxes.
#include "LookAndFeel_Global.h"

namespace zr::tz
{
void LookAndFeel_Global::drawCornerResizer (juce::Graphics&, int, int, bool, bool) { }

void LookAndFeel_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

int LookAndFeel_Global::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}
} // namespace zr::tz
