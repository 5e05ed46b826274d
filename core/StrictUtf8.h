#pragma once

#include <cstddef>

namespace zr::tz
{
/** UTF-8 as Unicode defines it (the well-formed byte sequences of the Unicode Standard, table 3-7): every
    code point in its shortest form, no surrogates (U+D800 to U+DFFF) and nothing past
    U+10FFFF. JUCE's own check lets overlong forms through, and a string built from them is
    later written back one byte short, so text from outside is checked here instead. */
class StrictUtf8
{
public:
    /** Whether all the bytes form complete, well-formed UTF-8 sequences. */
    static bool isValid (const void* data, size_t numBytes) noexcept;
};
} // namespace zr::tz
