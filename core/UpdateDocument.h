#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zr::tz
{
/** Reads the update document, which comes from the network and so may hold anything.

    JUCE's JSON parser recurses once per nesting level, walks its text with an iteration
    that steps over the end of a cut UTF-8 sequence, and accumulates numbers in fixed-size
    integers without an overflow check. So the bytes are checked first, and a document
    that fails the check reads as one that is not JSON: strictly valid UTF-8 without a zero
    byte, at most 64 levels deep, integer parts of at most 18 digits and exponents of at
    most 6, and a minus sign followed by a digit. The real document is three levels deep
    and holds short texts. */
class UpdateDocument
{
public:
    struct Answer
    {
        juce::String latestVersion;
        juce::String releaseNotes;
    };

    /** Whether JUCE's JSON parser may be given these bytes. */
    static bool isSafeToParse (const char* bytes, size_t numBytes) noexcept;

    /** The parsed document; a void value when the bytes fail the check or are not JSON. */
    static juce::var parse (const char* bytes, size_t numBytes);

    /** The entry of the product named appName: its member platformKey as the latest
        version and its "releasenotes", each "" when absent. */
    static Answer read (const char* bytes, size_t numBytes, const juce::String& appName,
                        const juce::String& platformKey);
};
} // namespace zr::tz
