/*
 * Strict UTF-8 checking: decode reads one sequence by checking the lead byte, then the second
 * byte's narrowed range, then each continuation byte, and it moves p forward by at least one byte
 * on every path. isValid and sanitise are loops over decode, and sanitise puts U+FFFD in place of
 * each byte that decode rejects.
 */
#include "StrictUtf8.h"

#include <cstdint>
#include <cstring>

namespace zr::tz
{
namespace
{
bool isContinuation (unsigned char byte) noexcept
{
    return (byte & 0xc0u) == 0x80u;
}
} // namespace

bool StrictUtf8::decode (const char*& p, const char* end, juce::juce_wchar& character) noexcept
{
    const auto lead = static_cast<unsigned char> (*p);
    int extraBytes = 0;
    std::uint32_t value = 0;
    // The second byte's range excludes the overlong forms, the surrogates (after 0xed) and
    // everything past U+10FFFF (after 0xf4).
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xbf;

    if (lead < 0x80)
    {
        character = static_cast<juce::juce_wchar> (lead);
        ++p;
        return true;
    }
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        extraBytes = 1;
        value = lead & 0x1fu;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        extraBytes = 2;
        value = lead & 0x0fu;
        // E0 80 80 would be an overlong NUL; requiring a second byte of 0xa0 or more makes E0 A0
        // 80 (U+0800) the smallest accepted.
        secondLow = lead == 0xe0 ? 0xa0 : 0x80;
        secondHigh = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        extraBytes = 3;
        value = lead & 0x07u;
        secondLow = lead == 0xf0 ? 0x90 : 0x80;
        // F4 90 80 80 would be U+110000; capping the second byte at 0x8f makes F4 8F BF BF
        // (U+10FFFF) the largest accepted.
        secondHigh = lead == 0xf4 ? 0x8f : 0xbf;
    }
    else
    {
        ++p;
        return false;
    }

    // The lead needs extraBytes bytes after it: with lead 0xe2 and only two bytes left, end - p is
    // 2, so decode fails without reading past end.
    if (end - p <= extraBytes)
    {
        ++p;
        return false;
    }
    const auto second = static_cast<unsigned char> (p[1]);
    if (second < secondLow || second > secondHigh)
    {
        ++p;
        return false;
    }
    for (int i = 1; i <= extraBytes; ++i)
    {
        const auto next = static_cast<unsigned char> (p[i]);
        if (! isContinuation (next))
        {
            ++p;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2 << 12 | 2 << 6 | 0x2c = U+20AC.
        value = (value << 6) | (next & 0x3fu);
    }
    p += extraBytes + 1;
    character = static_cast<juce::juce_wchar> (value);
    return true;
}

bool StrictUtf8::isValid (const char* bytes, size_t numBytes) noexcept
{
    const char* const end = bytes + numBytes;
    juce::juce_wchar character = 0;
    for (auto p = bytes; p < end;)
        if (! decode (p, end, character))
            return false;
    return true;
}

juce::String StrictUtf8::sanitise (const juce::String& text)
{
    // The raw bytes up to the terminator: never JUCE's own iteration, which may not stop there.
    const char* const bytes = text.toRawUTF8();
    const char* const end = bytes + std::strlen (bytes);
    // Valid text comes back as the same String, with no rebuild.
    if (isValid (bytes, static_cast<size_t> (end - bytes)))
        return text;

    juce::String clean;
    juce::juce_wchar character = 0;
    for (auto p = bytes; p < end;)
        clean += decode (p, end, character) ? character : replacementCharacter;
    return clean;
}
} // namespace zr::tz
