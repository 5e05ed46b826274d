#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** UTF-8 as the standard defines it: shortest forms only, no surrogates, nothing past
    U+10FFFF. JUCE's own checks accept more than that, and its character iteration steps
    over the end of a text whose last sequence is cut short, so text from outside (files,
    the network) passes through here before JUCE walks it. */
class StrictUtf8
{
public:
    static constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    /** Reads one character at p and moves p past it. On an invalid sequence p moves by one
        byte and the result is false. p must be before end. */
    static bool decode (const char*& p, const char* end, juce::juce_wchar& character) noexcept;

    static bool isValid (const char* bytes, size_t numBytes) noexcept;

    /** The text with every invalid sequence in its bytes replaced by U+FFFD; valid text
        comes back unchanged. */
    static juce::String sanitise (const juce::String& text);
};
} // namespace zr::tz
