#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** Builds a state block byte by byte in JUCE's binary value-tree form, for forms JUCE's
    writer never produces (damaged counts, broken UTF-8, hostile sizes). */
struct RawBlock
{
    juce::MemoryOutputStream out;

    /** Zero-terminated text: a type name or a property name. */
    RawBlock& text (const char* s)
    {
        out.writeString (s);
        return *this;
    }
    /** A compressed int: a count of properties, children or bytes. */
    RawBlock& count (int n)
    {
        out.writeCompressedInt (n);
        return *this;
    }
    RawBlock& bytes (std::initializer_list<uint8_t> values)
    {
        for (auto b : values)
            out.writeByte (static_cast<char> (b));
        return *this;
    }
    RawBlock& intProperty (const char* name, int value)
    {
        text (name);
        juce::var (value).writeToStream (out);
        return *this;
    }
    RawBlock& doubleProperty (const char* name, double value)
    {
        text (name);
        juce::var (value).writeToStream (out);
        return *this;
    }
    /** A text value holding the raw bytes, as JUCE writes a string: count, marker, bytes, zero. */
    RawBlock& textProperty (const char* name, std::initializer_list<uint8_t> rawText)
    {
        text (name);
        count (static_cast<int> (rawText.size()) + 2);
        out.writeByte (5);
        bytes (rawText);
        out.writeByte (0);
        return *this;
    }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }
};
