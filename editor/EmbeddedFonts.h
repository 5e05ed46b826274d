#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zr::tz
{

/** The six typefaces compiled into the plug-in, made once per process.

    Never created directly: look-and-feel objects hold it through
    juce::SharedResourcePointer<EmbeddedFonts>, which makes the one instance when
    the first holder appears and deletes it when the last one goes. Each typeface
    outlives the holder for as long as a juce::Font still uses it.

    Only gibbsBold (the default sans-serif face) and gibbsMedium (the plain label
    face) are drawn with; the others are kept for the holder's life.
*/
struct EmbeddedFonts
{
    EmbeddedFonts();

    juce::Typeface::Ptr centuryGothic;
    juce::Typeface::Ptr coreCircus;
    juce::Typeface::Ptr corvantaRegular;
    juce::Typeface::Ptr corvantaBold;
    juce::Typeface::Ptr gibbsMedium;
    juce::Typeface::Ptr gibbsBold;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedFonts)
};

} // namespace zr::tz
