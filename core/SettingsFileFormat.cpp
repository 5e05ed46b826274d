/*
 * Reads and writes the XML text of a settings store. Reading rejects oversized input, null bytes
 * and invalid UTF-8 outright. A Scanner then cuts the bytes into text and tags, while
 * PropertiesReader tracks nesting depth and turns each VALUE entry under the PROPERTIES root into
 * a key. Entries it cannot use mark the result incomplete instead of failing it. Writing escapes
 * every key and value into attributes and gives up once the text grows past maxFileBytes.
 */
#include "SettingsFileFormat.h"

#include "StrictUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zr::tz
{
namespace
{
constexpr std::string_view rootTag = "PROPERTIES";
constexpr std::string_view valueTag = "VALUE";
constexpr std::string_view nameAttribute = "name";
constexpr std::string_view valueAttribute = "val";
constexpr const char* newLine = "\r\n";
constexpr std::uint32_t maxCodePoint = 0x10ffff;

// Encodes one code point as UTF-8 in one to four bytes, with the shared last byte carrying the low
// six bits. Example: 0xe9 gives 0xc0|3 = 0xc3, then 0x80|0x29 = 0xa9.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char> (c);
        return;
    }
    if (c < 0x800)
    {
        out += static_cast<char> (0xc0 | (c >> 6));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char> (0xe0 | (c >> 12));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
    }
    else
    {
        out += static_cast<char> (0xf0 | (c >> 18));
        out += static_cast<char> (0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
    }
    out += static_cast<char> (0x80 | (c & 0x3f));
}

bool isScalarValue (std::uint32_t c) noexcept
{
    // Zero, surrogates and anything above maxCodePoint are rejected, so "&#0;" and "&#xd800;"
    // decode to the replacement character.
    return c > 0 && c <= maxCodePoint && (c < 0xd800 || c > 0xdfff);
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** The number a character reference's digits ("38" or "x26") give, or nothing when they
    are not digits. At most seven digits are read, so nothing overflows. */
std::optional<std::uint32_t> referencedNumber (std::string_view digits) noexcept
{
    constexpr size_t maxDigits = 7;
    // Only a lowercase "x" marks hex; "X26" fails because "X" is not a decimal digit.
    const bool hex = ! digits.empty() && digits.front() == 'x';
    if (hex)
        digits.remove_prefix (1);
    // Seven hex digits reach at most 0xfffffff, well below 2^32.
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (c))
                              : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Example: "x26" gives 0*16+2 = 2, then 2*16+6 = 38.
        value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t> (digit);
    }
    return value;
}

/** An attribute value's text with its references resolved; nothing when it holds a raw
    "<" or a reference that is not well formed. A reference to a number that is no
    character reads as U+FFFD: JUCE writes a lone surrogate in a text that way. */
std::optional<juce::String> decodeAttribute (std::string_view raw)
{
    constexpr size_t maxReferenceLength = 10;
    std::string decoded;
    decoded.reserve (raw.size());
    while (! raw.empty())
    {
        const char c = raw.front();
        // A raw "<" is not allowed in an attribute value, so the whole value is rejected.
        if (c == '<')
            return std::nullopt;
        if (c != '&')
        {
            decoded += c;
            raw.remove_prefix (1);
            continue;
        }
        // Ten covers the longest reference accepted, "&#x10ffff;", whose semicolon is at offset 9.
        const auto semicolon = raw.find (';');
        // A missing semicolon (npos) is past the limit too.
        if (semicolon > maxReferenceLength)
            return std::nullopt;
        // entity is the text between "&" and ";", such as "amp" or "#38"; raw then starts after
        // the semicolon.
        const auto entity = raw.substr (1, semicolon - 1);
        raw.remove_prefix (semicolon + 1);
        if (entity == "lt")
            decoded += '<';
        else if (entity == "gt")
            decoded += '>';
        else if (entity == "amp")
            decoded += '&';
        else if (entity == "quot")
            decoded += '"';
        else if (entity == "apos")
            decoded += '\'';
        else if (! entity.empty() && entity.front() == '#')
        {
            const auto number = referencedNumber (entity.substr (1));
            if (! number.has_value())
                return std::nullopt;
            appendUtf8 (decoded, isScalarValue (*number) ? *number : StrictUtf8::replacementCharacter);
        }
        else
            return std::nullopt;
    }
    // decoded is valid UTF-8: the input bytes were checked before parsing, and each reference
    // appends a scalar value or the replacement character.
    return juce::String::fromUTF8 (decoded.data(), static_cast<int> (decoded.size()));
}

struct Attribute
{
    std::string_view name;
    std::string_view rawValue;
};

struct Tag
{
    enum class Kind
    {
        open,
        close,
        empty
    };

    Kind kind = Kind::open;
    std::string_view name;
    std::vector<Attribute> attributes;

    // An absent attribute reads as an empty string rather than nothing; only a value that fails to
    // decode gives nothing. The first attribute with that name wins.
    std::optional<juce::String> attribute (std::string_view wanted) const
    {
        for (const auto& a : attributes)
            if (a.name == wanted)
                return decodeAttribute (a.rawValue);
        return juce::String();
    }
};

/** Walks the bytes once, front to back; every step moves forward, so any input ends. */
class Scanner
{
public:
    Scanner (const char* bytes, size_t numBytes) : text (bytes, numBytes) { }

    bool atEnd() const noexcept { return text.empty(); }
    bool startsWith (std::string_view prefix) const noexcept { return text.substr (0, prefix.size()) == prefix; }

    /** The text up to the next "<" (or the end). */
    std::string_view takeText() noexcept
    {
        // find gives npos when there is no "<", and min turns that into the whole remaining text.
        const auto length = std::min (text.find ('<'), text.size());
        const auto taken = text.substr (0, length);
        text.remove_prefix (length);
        return taken;
    }

    /** Moves past the next terminator; false when there is none. */
    bool skipPast (std::string_view terminator) noexcept
    {
        const auto at = text.find (terminator);
        if (at == std::string_view::npos)
            return false;
        text.remove_prefix (at + terminator.size());
        return true;
    }

    /** Reads an element tag at "<" or "</"; nothing when it is malformed. */
    std::optional<Tag> takeTag()
    {
        Tag tag;
        // Called at a "<", which is dropped here; a "/" right after it makes a close tag.
        text.remove_prefix (1);
        if (! text.empty() && text.front() == '/')
        {
            tag.kind = Tag::Kind::close;
            text.remove_prefix (1);
        }
        tag.name = takeName();
        if (tag.name.empty())
            return std::nullopt;

        for (;;)
        {
            skipSpace();
            if (text.empty())
                return std::nullopt;
            if (text.front() == '>')
            {
                text.remove_prefix (1);
                return tag;
            }
            // "/>" ends an open tag as an empty element; a close tag may end only with ">".
            if (tag.kind != Tag::Kind::close && startsWith ("/>"))
            {
                tag.kind = Tag::Kind::empty;
                text.remove_prefix (2);
                return tag;
            }
            // A close tag with attributes, or a malformed attribute, fails the whole tag.
            if (tag.kind == Tag::Kind::close || ! takeAttribute (tag))
                return std::nullopt;
        }
    }

private:
    void skipSpace() noexcept
    {
        while (! text.empty() && isSpace (text.front()))
            text.remove_prefix (1);
    }

    std::string_view takeName() noexcept
    {
        size_t length = 0;
        // A name runs up to the first space or any of / > = < and the two quote characters, so
        // "VALUE/>" yields "VALUE".
        while (length < text.size() && ! isSpace (text[length]) && std::strchr ("/>=<\"'", text[length]) == nullptr)
            ++length;
        const auto name = text.substr (0, length);
        text.remove_prefix (length);
        return name;
    }

    bool takeAttribute (Tag& tag)
    {
        const auto name = takeName();
        skipSpace();
        if (name.empty() || text.empty() || text.front() != '=')
            return false;
        text.remove_prefix (1);
        skipSpace();
        if (text.empty() || (text.front() != '"' && text.front() != '\''))
            return false;
        const char quote = text.front();
        text.remove_prefix (1);
        // The value ends at the next matching quote, so the other kind of quote may appear inside
        // it.
        const auto length = text.find (quote);
        if (length == std::string_view::npos)
            return false;
        // The raw value is kept undecoded; references are resolved only when the attribute is
        // read.
        tag.attributes.push_back ({name, text.substr (0, length)});
        text.remove_prefix (length + 1);
        return true;
    }

    std::string_view text;
};

bool isBlank (std::string_view text) noexcept
{
    for (const char c : text)
        if (! isSpace (c))
            return false;
    return true;
}

/** Reads the elements below the root: VALUE entries at the first level, anything else
    skipped by counting levels, never by recursion. */
class PropertiesReader
{
public:
    explicit PropertiesReader (Scanner& s) : scanner (s) { }

    // Each pass takes the text up to the next "<", then one piece of markup, until the root
    // closes; anything after the root's close is not read.
    std::optional<SettingsFileFormat::Contents> read()
    {
        while (! finished)
        {
            const auto text = scanner.takeText();
            if (! isBlank (text) && ! takeText())
                return std::nullopt;
            if (scanner.atEnd())
                return std::nullopt; // the root was never closed: a cut file
            if (! takeMarkup())
                return std::nullopt;
        }
        return contents;
    }

private:
    bool takeText() noexcept
    {
        // Non-blank text outside the root makes the file unreadable; between entries it is
        // ignored; inside an entry it counts as content.
        if (depth == 0)
            return false;
        if (depth >= 2)
            entryHasContent = true;
        return true;
    }

    bool takeMarkup()
    {
        // Processing instructions and comments are skipped at any depth, including the XML
        // declaration before the root.
        if (scanner.startsWith ("<?"))
            return scanner.skipPast ("?>");
        if (scanner.startsWith ("<!--"))
            return scanner.skipPast ("-->");
        // CDATA counts as text: outside the root it fails, and inside an entry it is content.
        if (scanner.startsWith ("<![CDATA["))
            return depth > 0 && takeText() && scanner.skipPast ("]]>");
        if (scanner.startsWith ("<!"))
            return false; // document types are never written and may declare entities

        const auto tag = scanner.takeTag();
        return tag.has_value() && takeTag (*tag);
    }

    bool takeTag (const Tag& tag)
    {
        if (depth == 0)
            return takeRoot (tag);
        if (tag.kind == Tag::Kind::close)
            return closeElement (tag);
        if (depth == 1)
            return takeEntry (tag);
        // Past depth 1 every tag is content of the current entry; only open tags nest deeper,
        // since empty ones close themselves.
        entryHasContent = true;
        if (tag.kind == Tag::Kind::open)
            ++depth;
        return true;
    }

    bool takeRoot (const Tag& tag)
    {
        if (tag.kind == Tag::Kind::close || tag.name != rootTag)
            return false;
        // "<PROPERTIES/>" is a complete store with no keys.
        if (tag.kind == Tag::Kind::empty)
            finished = true;
        else
            depth = 1;
        return true;
    }

    bool takeEntry (const Tag& tag)
    {
        entryName = tag.name;
        entryHasContent = false;
        // The tag is copied because its attributes are read only when the entry closes, once its
        // content is known.
        entry = tag;
        if (tag.kind == Tag::Kind::empty)
            return commitEntry();
        depth = 2;
        return true;
    }

    bool closeElement (const Tag& tag)
    {
        if (depth == 1)
        {
            // Closing the root ends reading even when the name is wrong; the name check then fails
            // the whole file.
            finished = true;
            return tag.name == rootTag;
        }
        // Example: a close tag at depth 3 returns to depth 2 and stays inside the entry; one at
        // depth 2 returns to 1 and must match the entry's name.
        if (--depth > 1)
            return true;
        return tag.name == entryName && commitEntry();
    }

    /** A VALUE entry with a name and a value becomes a key. Any other entry, and one whose
        texts cannot be read, is left out and marks the contents incomplete; so is a VALUE
        that holds content: JUCE stored texts that parse as XML as elements, whose text
        cannot be told exactly. */
    bool commitEntry()
    {
        if (entry.name == valueTag && ! entryHasContent)
        {
            const auto key = entry.attribute (nameAttribute);
            const auto value = entry.attribute (valueAttribute);
            // A missing "val" reads as an empty value and is kept; a missing or empty "name" drops
            // the entry.
            if (key.has_value() && value.has_value() && key->isNotEmpty())
            {
                contents.values.set (*key, *value);
                return true;
            }
        }
        contents.complete = false;
        // Returns true even for a skipped entry, so one bad entry never makes the whole file
        // unreadable.
        return true;
    }

    Scanner& scanner;
    SettingsFileFormat::Contents contents;
    int depth = 0;
    bool finished = false;
    std::string_view entryName;
    Tag entry;
    bool entryHasContent = false;
};

void appendEscaped (std::string& out, const juce::String& text)
{
    // toRawUTF8 ends at the first zero, so strlen marks the end of the text.
    const char* p = text.toRawUTF8();
    const char* const end = p + std::strlen (p);
    while (p < end)
    {
        juce::juce_wchar c = 0;
        // A code point that does not decode is written as the replacement character.
        if (! StrictUtf8::decode (p, end, c))
            c = StrictUtf8::replacementCharacter;

        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // Printable ASCII is copied as is; everything else, including tab, line breaks and all
            // non-ASCII, becomes a decimal reference. For example, a tab becomes "&#9;" and "é"
            // becomes "&#233;".
            if (c >= 0x20 && c < 0x7f)
                out += static_cast<char> (c);
            else
                out += "&#" + std::to_string (static_cast<int> (c)) + ";";
            break;
        }
    }
}
} // namespace

std::optional<SettingsFileFormat::Contents> SettingsFileFormat::read (const char* bytes, size_t numBytes)
{
    // Any null byte or invalid UTF-8 rejects the whole file rather than part of it.
    if (numBytes > maxFileBytes || std::memchr (bytes, 0, numBytes) != nullptr ||
        ! StrictUtf8::isValid (bytes, numBytes))
        return std::nullopt;

    Scanner scanner (bytes, numBytes);
    // This prefix is dropped once before reading; left in place, it would be non-blank text
    // outside the root and fail the file.
    if (scanner.startsWith ("\xef\xbb\xbf"))
        scanner.skipPast ("\xef\xbb\xbf");
    PropertiesReader reader (scanner);
    return reader.read();
}

std::optional<std::string> SettingsFileFormat::write (const juce::StringPairArray& values)
{
    std::string out = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + newLine + newLine;
    const auto& keys = values.getAllKeys();
    if (keys.isEmpty())
    {
        out += std::string ("<PROPERTIES/>") + newLine;
        return out;
    }

    out += std::string ("<PROPERTIES>") + newLine;
    for (int i = 0; i < keys.size(); ++i)
    {
        // Empty keys are skipped, since the reader would drop them.
        if (keys[i].isEmpty())
            continue;
        out += "  <VALUE name=\"";
        appendEscaped (out, keys[i]);
        out += "\" val=\"";
        appendEscaped (out, values.getAllValues()[i]);
        out += std::string ("\"/>") + newLine;
        // Checked after each entry so that a huge store stops growing early; the final check
        // covers the closing tag.
        if (out.size() > maxFileBytes)
            return std::nullopt;
    }
    out += std::string ("</PROPERTIES>") + newLine;
    if (out.size() > maxFileBytes)
        return std::nullopt;
    return out;
}
} // namespace zr::tz
