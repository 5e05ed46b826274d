#include "StateBlockReader.h"

#include "StateIds.h"

#include <algorithm>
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

/** "VC2!" read as a little-endian 32-bit number. */
constexpr uint32_t legacyXmlMagic = 0x21324356;
constexpr size_t legacyHeaderBytes = 8;

bool isValidUtf8 (const uint8_t* text, size_t numBytes)
{
    return juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text), static_cast<int> (numBytes));
}

/** Walks the binary form without building anything, refusing at the first count, length
    or nesting level that does not fit the bytes that are left. */
class FormWalker
{
public:
    FormWalker (const uint8_t* begin, size_t numBytes) : position (begin), end (begin + numBytes) {}

    bool atEnd() const noexcept { return position == end; }

    bool tree (int depth, const juce::Identifier* expectedType)
    {
        if (depth > StateBlockReader::maxNestingDepth)
            return false;

        const uint8_t* type = nullptr;
        size_t typeBytes = 0;
        if (! text (type, typeBytes) || typeBytes == 0)
            return false;
        if (expectedType != nullptr &&
            expectedType->toString() !=
                juce::String::fromUTF8 (reinterpret_cast<const char*> (type), static_cast<int> (typeBytes)))
            return false;

        uint32_t numProperties = 0;
        if (! compressedCount (numProperties))
            return false;
        for (uint32_t i = 0; i < numProperties; ++i)
        {
            const uint8_t* name = nullptr;
            size_t nameBytes = 0;
            if (! text (name, nameBytes) || nameBytes == 0 || ! var (depth))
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

    /** Zero-terminated UTF-8; the terminator must lie inside the data. */
    bool text (const uint8_t*& start, size_t& numBytes)
    {
        const auto* terminator = static_cast<const uint8_t*> (std::memchr (position, 0, remaining()));
        if (terminator == nullptr)
            return false;
        start = position;
        numBytes = static_cast<size_t> (terminator - position);
        if (! isValidUtf8 (start, numBytes))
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
        uint32_t numBytes = 0;
        if (! compressedCount (numBytes))
            return false;
        if (numBytes == 0)
            return true; // a void value
        if (numBytes > remaining())
            return false;

        const uint8_t marker = *position;
        const uint8_t* payload = position + 1;
        const size_t payloadBytes = numBytes - 1;
        position += numBytes;

        switch (marker)
        {
        case intMarker:
            return payloadBytes == 4;
        case int64Marker:
            return payloadBytes == 8;
        case doubleMarker:
            return payloadBytes == 8;
        case boolTrueMarker:
        case boolFalseMarker:
        case undefinedMarker:
            return payloadBytes == 0;
        case stringMarker:
            // JUCE writes the text with exactly one terminating zero.
            return payloadBytes >= 1 && std::memchr (payload, 0, payloadBytes) == payload + payloadBytes - 1 &&
                   isValidUtf8 (payload, payloadBytes - 1);
        case binaryMarker:
            return true;
        case arrayMarker:
            return array (payload, payloadBytes, depth + 1);
        default:
            return false;
        }
    }

    static bool array (const uint8_t* payload, size_t payloadBytes, int depth)
    {
        if (depth > StateBlockReader::maxNestingDepth)
            return false;
        FormWalker inner (payload, payloadBytes);
        uint32_t numElements = 0;
        if (! inner.compressedCount (numElements))
            return false;
        for (uint32_t i = 0; i < numElements; ++i)
            if (! inner.var (depth))
                return false;
        return inner.atEnd();
    }

    const uint8_t* position;
    const uint8_t* end;
};

/** A parameter value that is not a finite number would reach the host and the engine as NaN. */
bool parameterValuesAreFinite (const juce::ValueTree& root)
{
    for (const auto& child : root)
    {
        if (! child.hasType (ids::param) || ! child.hasProperty (ids::value))
            continue;
        const auto value = static_cast<float> (static_cast<double> (child[ids::value]));
        if (! std::isfinite (value))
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
    if (! tree.hasType (rootType) || ! stream.isExhausted() || ! parameterValuesAreFinite (tree))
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

std::unique_ptr<juce::XmlElement> StateBlockReader::readLegacyXml (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes <= legacyHeaderBytes)
        return {};
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != legacyXmlMagic)
        return {};
    const auto declaredLength = static_cast<int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (declaredLength <= 0)
        return {};

    const auto* text = bytes + legacyHeaderBytes;
    auto textBytes = std::min (numBytes - legacyHeaderBytes, static_cast<size_t> (declaredLength));
    if (const auto* terminator = static_cast<const uint8_t*> (std::memchr (text, 0, textBytes)))
        textBytes = static_cast<size_t> (terminator - text);
    // JUCE's UTF-8 decoding may read past the end of a broken sequence: check it first.
    if (textBytes == 0 || ! isValidUtf8 (text, textBytes))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (text), static_cast<int> (textBytes)));
}
} // namespace zr::tz
