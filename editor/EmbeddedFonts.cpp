/*
 * Builds the six EmbeddedFonts typefaces, each from font data compiled into the binary, when the
 * shared instance is constructed.
 */
#include "EmbeddedFonts.h"

#include <BinaryData.h>

namespace zr::tz
{

namespace
{
// Makes a typeface from the embedded bytes in memory; BinaryData gives the size as an int, so it
// is cast to the size_t JUCE takes.
juce::Typeface::Ptr makeTypeface (const char* data, int sizeInBytes)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (sizeInBytes));
}
} // namespace

EmbeddedFonts::EmbeddedFonts()
    : centuryGothic (makeTypeface (BinaryData::CenturyGothic_ttf, BinaryData::CenturyGothic_ttfSize)),
      coreCircus (makeTypeface (BinaryData::CoreCircus_ttf, BinaryData::CoreCircus_ttfSize)),
      corvantaRegular (makeTypeface (BinaryData::CorvantaRegular_ttf, BinaryData::CorvantaRegular_ttfSize)),
      corvantaBold (makeTypeface (BinaryData::CorvantaBold_ttf, BinaryData::CorvantaBold_ttfSize)),
      gibbsMedium (makeTypeface (BinaryData::Gibbs_Medium_ttf, BinaryData::Gibbs_Medium_ttfSize)),
      gibbsBold (makeTypeface (BinaryData::Gibbs_Bold_ttf, BinaryData::Gibbs_Bold_ttfSize))
{
}

} // namespace zr::tz
