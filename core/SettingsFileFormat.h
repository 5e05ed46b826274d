#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace zr::tz
{
/** The text form of a settings store: JUCE's properties-file XML, read by a parser of our
    own so that no damaged or hostile file reaches JUCE's XML parser, which recurses per
    level, can loop on a processing instruction and reads past a cut UTF-8 sequence.

        <?xml version="1.0" encoding="UTF-8"?>
        <PROPERTIES>
          <VALUE name="UIWidth" val="900"/>
        </PROPERTIES>

    Every value is written as an attribute, with everything outside printable ASCII as a
    character reference, so each text comes back exactly as it was stored. Files that JUCE
    wrote read the same; a reference to a lone surrogate, which JUCE writes for one in a
    text, reads as U+FFFD. An entry that cannot be read (a value JUCE stored as XML elements,
    as it does for texts that parse as XML, or a malformed reference) costs only its own key,
    and the contents say that something was left out. */
class SettingsFileFormat
{
public:
    /** Larger files are not settings; the largest real value, an update answer's notes
        as Base64, stays far below this. */
    static constexpr size_t maxFileBytes = 16 << 20;

    struct Contents
    {
        juce::StringPairArray values {false};
        /** False when an entry was left out because it could not be read. */
        bool complete = true;
    };

    /** What the bytes hold, or nothing when they are not a readable settings file at all
        (not strictly UTF-8, malformed, too large). Bounded in time and stack for any
        input. */
    static std::optional<Contents> read (const char* bytes, size_t numBytes);

    /** The file for these values; nothing when it would be too large to read back.
        Invalid UTF-8 inside a value is written as U+FFFD. */
    static std::optional<std::string> write (const juce::StringPairArray& values);
};
} // namespace zr::tz
