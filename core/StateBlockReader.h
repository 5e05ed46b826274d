#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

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
    are really there and against the limits below, every name and text checked to be strict
    UTF-8 and every number to be finite, and JUCE reads the block only when it holds exactly
    one tree of the expected type and nothing after it.

    The limits keep what one block can cost (memory, time, and the size of the state saved
    back) near what a real state needs, with a wide margin: a real state is about 1.4 KB,
    one root with about 32 children, at most 15 properties on a tree and two levels deep. */
class StateBlockReader
{
public:
    /** Largest block or file looked at. Most of the room is for the preset name, a path
        that may be long on some systems. */
    static constexpr size_t maxBlockBytes = 256 * 1024;

    /** Most trees in one block, the root included. */
    static constexpr uint32_t maxTrees = 1024;

    /** Most properties on one tree. */
    static constexpr uint32_t maxPropertiesPerTree = 256;

    /** Most values in one block: every property and every element of an array. */
    static constexpr uint32_t maxValues = 8192;

    /** Longest type name or property name, in bytes. */
    static constexpr size_t maxNameBytes = 256;

    /** Deepest nesting of trees and arrays accepted below the root. */
    static constexpr int maxNestingDepth = 8;

    /** Whether the bytes hold exactly one well-formed tree of the given root type, within
        the limits. */
    static bool isWellFormed (const void* data, size_t numBytes, const juce::Identifier& rootType);

    /** The tree the bytes hold, or an invalid tree when they are not well formed or a value
        that a parameter could take is not a finite number a float can hold. JUCE's
        value-tree state binds a parameter to any direct child of the root whose "id"
        property names it, whatever the child's type, so every such child's "value" counts. */
    static juce::ValueTree read (const void* data, size_t numBytes, const juce::Identifier& rootType);

    /** read() over a file's whole content; invalid for a missing, unreadable or oversized file. */
    static juce::ValueTree readFile (const juce::File& file, const juce::Identifier& rootType);
};
} // namespace zr::tz
