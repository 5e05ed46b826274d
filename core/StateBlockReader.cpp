#include "StateBlockReader.h"

#include "StateIds.h"
#include "StrictUtf8.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace zr::tz
{
namespace
{
/** The marker bytes of JUCE's var stream form. */
enum VarMarker : uint8_t
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8,
    undefinedMarker = 9
};

/** A compressed int carries at most four value bytes. */
constexpr int maxCompressedIntBytes = 4;

constexpr size_t doubleBytes = 8;

bool isFiniteDouble (const uint8_t* littleEndianBytes)
{
    const auto bits = juce::ByteOrder::littleEndianInt64 (littleEndianBytes);
    double value = 0.0;
    std::memcpy (&value, &bits, sizeof (value));
    return std::isfinite (value);
}

/** Walks the binary form without building anything, refusing at the first count, length,
    nesting level or text that does not fit the bytes that are left or the reader's limits. */
class FormWalker
{
public:
    FormWalker (const uint8_t* begin, size_t numBytes) : position (begin), end (begin + numBytes) { }

    bool atEnd() const noexcept { return position == end; }

    bool tree (int depth, const juce::Identifier* expectedType)
    {
        if (depth > StateBlockReader::maxNestingDepth || ++numTrees > StateBlockReader::maxTrees)
            return false;

        const uint8_t* type = nullptr;
        size_t typeBytes = 0;
        if (! name (type, typeBytes))
            return false;
        if (expectedType != nullptr &&
            expectedType->toString() !=
                juce::String::fromUTF8 (reinterpret_cast<const char*> (type), static_cast<int> (typeBytes)))
            return false;

        uint32_t numProperties = 0;
        if (! compressedCount (numProperties) || numProperties > StateBlockReader::maxPropertiesPerTree)
            return false;
        for (uint32_t i = 0; i < numProperties; ++i)
        {
            const uint8_t* propertyName = nullptr;
            size_t nameBytes = 0;
            if (! name (propertyName, nameBytes) || ! var (depth))
                return false;
        }

        uint32_t numChildren = 0;
        if (! compressedCount (numChildren))
            return false;
        for (uint32_t i = 0; i < numChildren; ++i)
            if (! tree (depth + 1, nullptr))
                return false;
        return true;
    }

private:
    size_t remaining() const noexcept { return static_cast<size_t> (end - position); }

    /** A type or property name: zero-terminated, not empty, short and strict UTF-8. */
    bool name (const uint8_t*& start, size_t& numBytes)
    {
        const auto* terminator = static_cast<const uint8_t*> (std::memchr (position, 0, remaining()));
        if (terminator == nullptr)
            return false;
        start = position;
        numBytes = static_cast<size_t> (terminator - position);
        if (numBytes == 0 || numBytes > StateBlockReader::maxNameBytes ||
            ! StrictUtf8::isValid (reinterpret_cast<const char*> (start), numBytes))
            return false;
        position = terminator + 1;
        return true;
    }

    /** A count or length: never negative, never beyond what an int holds. */
    bool compressedCount (uint32_t& value)
    {
        if (remaining() < 1)
            return false;
        const uint8_t sizeByte = *position++;
        const int numValueBytes = sizeByte & 0x7f;
        const bool negative = (sizeByte & 0x80) != 0;
        if (negative || numValueBytes > maxCompressedIntBytes || remaining() < static_cast<size_t> (numValueBytes))
            return false;
        value = 0;
        for (int i = 0; i < numValueBytes; ++i)
            value |= static_cast<uint32_t> (position[i]) << (8 * i);
        position += numValueBytes;
        return value <= static_cast<uint32_t> (INT_MAX);
    }

    bool var (int depth)
    {
        if (++numValues > StateBlockReader::maxValues)
            return false;
        uint32_t numBytes = 0;
        if (! compressedCount (numBytes))
            return false;
        if (numBytes == 0)
            return true; // a void value
        if (numBytes > remaining())
            return false;

        const uint8_t* valueEnd = position + numBytes;
        const uint8_t marker = *position;
        const uint8_t* payload = position + 1;
        const size_t payloadBytes = numBytes - 1;
        if (marker == arrayMarker)
            return array (valueEnd, depth + 1);
        position = valueEnd;

        switch (marker)
        {
        case intMarker:
            return payloadBytes == 4;
        case int64Marker:
            return payloadBytes == 8;
        case doubleMarker:
            // A NaN is never equal to itself: a state holding one would never compare equal
            // to its own copy, and a parameter would take it.
            return payloadBytes == doubleBytes && isFiniteDouble (payload);
        case boolTrueMarker:
        case boolFalseMarker:
        case undefinedMarker:
            return payloadBytes == 0;
        case stringMarker:
            // JUCE writes the text with exactly one terminating zero.
            return payloadBytes >= 1 && std::memchr (payload, 0, payloadBytes) == payload + payloadBytes - 1 &&
                   StrictUtf8::isValid (reinterpret_cast<const char*> (payload), payloadBytes - 1);
        case binaryMarker:
            return true;
        default:
            return false;
        }
    }

    /** The elements of an array, which must fill its payload exactly; position is on the
        array's marker and ends after the payload. */
    bool array (const uint8_t* arrayEnd, int depth)
    {
        if (depth > StateBlockReader::maxNestingDepth)
            return false;
        const auto* outerEnd = end;
        ++position;
        end = arrayEnd;
        uint32_t numElements = 0;
        bool valid = compressedCount (numElements);
        for (uint32_t i = 0; valid && i < numElements; ++i)
            valid = var (depth);
        valid = valid && atEnd();
        position = arrayEnd;
        end = outerEnd;
        return valid;
    }

    const uint8_t* position;
    const uint8_t* end;
    uint32_t numTrees = 0;
    uint32_t numValues = 0;
};

/** JUCE's value-tree state gives a parameter the "value" of any direct child whose "id"
    names it, converted to float: a value that is not a finite float would reach the host
    and the engine as NaN or infinity. */
bool bindableValuesAreFiniteFloats (const juce::ValueTree& root)
{
    for (const auto& child : root)
    {
        if (! child.hasProperty (ids::id) || ! child.hasProperty (ids::value))
            continue;
        const auto value = static_cast<double> (child[ids::value]);
        if (! std::isfinite (value) || std::abs (value) > static_cast<double> (FLT_MAX))
            return false;
    }
    return true;
}
} // namespace

bool StateBlockReader::isWellFormed (const void* data, size_t numBytes, const juce::Identifier& rootType)
{
    if (data == nullptr || numBytes == 0 || numBytes > maxBlockBytes)
        return false;
    FormWalker walker (static_cast<const uint8_t*> (data), numBytes);
    return walker.tree (0, &rootType) && walker.atEnd();
}

juce::ValueTree StateBlockReader::read (const void* data, size_t numBytes, const juce::Identifier& rootType)
{
    if (! isWellFormed (data, numBytes, rootType))
        return {};

    juce::MemoryInputStream stream (data, numBytes, false);
    auto tree = juce::ValueTree::readFromStream (stream);
    if (! tree.hasType (rootType) || ! stream.isExhausted() || ! bindableValuesAreFiniteFloats (tree))
        return {};
    return tree;
}

juce::ValueTree StateBlockReader::readFile (const juce::File& file, const juce::Identifier& rootType)
{
    if (! file.existsAsFile() || file.getSize() > static_cast<juce::int64> (maxBlockBytes))
        return {};
    juce::MemoryBlock content;
    if (! file.loadFileAsData (content))
        return {};
    return read (content.getData(), content.getSize(), rootType);
}
} // namespace zr::tz
