#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace zr::tz
{
/** Reads state trees from outside data (a host's state block, a preset file) without
    trusting it.

    The binary value-tree form is: the type name as zero-terminated UTF-8, the number of
    properties as a compressed int, each property as a zero-terminated name and a var
    (a compressed byte count, a marker byte and the payload), the number of children as a
    compressed int, then each child in the same form. A compressed int is a byte whose low
    seven bits give how many little-endian bytes follow (at most four; the top bit marks a
    negative number).

    JUCE's own reader believes every count and length it meets, so damaged data can make it
    reserve gigabytes or stop part-way through with a half-read tree. Here the whole block is
    walked first with every count, length and nesting level checked against the bytes that
    are really there, and JUCE reads the block only when it holds exactly one tree of the
    expected type and nothing after it. */
class StateBlockReader
{
public:
    /** Largest block or file looked at; a real state takes a few kilobytes. */
    static constexpr size_t maxBlockBytes = 16 * 1024 * 1024;

    /** Deepest nesting of trees and arrays accepted; a real state is two levels deep. */
    static constexpr int maxNestingDepth = 32;

    /** Whether the bytes hold exactly one well-formed tree of the given root type. */
    static bool isWellFormed (const void* data, size_t numBytes, const juce::Identifier& rootType);

    /** The tree the bytes hold, or an invalid tree when they are not well formed or a
        parameter's value is not a finite number. */
    static juce::ValueTree read (const void* data, size_t numBytes, const juce::Identifier& rootType);

    /** read() over a file's whole content; invalid for a missing, unreadable or oversized file. */
    static juce::ValueTree readFile (const juce::File& file, const juce::Identifier& rootType);

    /** The element of a block in JUCE's older binary-XML form: the magic "VC2!", a positive
        little-endian text length and UTF-8 XML text (clamped to the bytes present). Null for
        any block that is not in that form or whose text is not valid UTF-8 or XML. */
    static std::unique_ptr<juce::XmlElement> readLegacyXml (const void* data, size_t numBytes);
};
} // namespace zr::tz
