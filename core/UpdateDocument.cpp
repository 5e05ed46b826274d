#include "UpdateDocument.h"

#include "StrictUtf8.h"
#include "UpdateCheck.h"

#include <cstring>
#include <limits>

namespace zr::tz
{
namespace
{
constexpr int maxNesting = 64;
/** 18 digits always fit the parser's 64-bit accumulator; a 19th may not. */
constexpr int maxIntegerDigits = 18;
/** The parser's exponent is an int; a double's exponent needs three digits. */
constexpr int maxExponentDigits = 6;

const juce::Identifier documentTreeType {"UpdateCheck"};
const juce::Identifier releaseNotesKey {"releasenotes"};

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isJsonSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Walks the text outside strings (either quote opens one, as in JUCE's parser) and
    checks nesting and the digit runs of numbers. */
class StructureCheck
{
public:
    StructureCheck (const char* bytes, size_t numBytes) : first (bytes), p (bytes), end (bytes + numBytes) { }

    bool passes() noexcept
    {
        while (p < end)
        {
            const char c = *p;
            if (c == '"' || c == '\'')
                skipString (c);
            else if (c == '{' || c == '[')
            {
                if (++depth > maxNesting)
                    return false;
                ++p;
            }
            else if (c == '}' || c == ']')
            {
                depth = depth > 0 ? depth - 1 : 0;
                ++p;
            }
            else if (c == '-')
            {
                // The parser turns whatever follows the sign into a digit and multiplies on.
                for (++p; p < end && isJsonSpace (*p);)
                    ++p;
                if (p == end || ! isDigit (*p))
                    return false;
            }
            else if (isDigit (c))
            {
                if (! digitRunFits())
                    return false;
            }
            else
                ++p;
        }
        return true;
    }

private:
    void skipString (char quote) noexcept
    {
        for (++p; p < end; ++p)
        {
            if (*p == quote)
            {
                ++p;
                return;
            }
            if (*p == '\\' && ++p == end)
                return;
        }
    }

    /** A run after '.' is a fraction, which the parser reads without overflow; one after
        "e", "e+" or "e-" is an exponent; any other is an integer part. */
    bool digitRunFits() noexcept
    {
        const char* const start = p;
        while (p < end && isDigit (*p))
            ++p;
        const auto length = p - start;
        if (start > first && start[-1] == '.')
            return true;
        if (followsExponentMark (start))
            return length <= maxExponentDigits;
        return length <= maxIntegerDigits;
    }

    bool followsExponentMark (const char* start) const noexcept
    {
        auto q = start;
        if (q > first && (q[-1] == '+' || q[-1] == '-'))
            --q;
        return q > first && (q[-1] == 'e' || q[-1] == 'E');
    }

    const char* const first;
    const char* p;
    const char* const end;
    int depth = 0;
};
} // namespace

bool UpdateDocument::isSafeToParse (const char* bytes, size_t numBytes) noexcept
{
    if (numBytes > static_cast<size_t> (std::numeric_limits<int>::max()) ||
        std::memchr (bytes, 0, numBytes) != nullptr || ! StrictUtf8::isValid (bytes, numBytes))
        return false;
    return StructureCheck (bytes, numBytes).passes();
}

juce::var UpdateDocument::parse (const char* bytes, size_t numBytes)
{
    if (! isSafeToParse (bytes, numBytes))
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 (bytes, static_cast<int> (numBytes)));
}

UpdateDocument::Answer UpdateDocument::read (const char* bytes, size_t numBytes, const juce::String& appName,
                                             const juce::String& platformKey)
{
    juce::ValueTree document (documentTreeType);
    jsonToValueTree (parse (bytes, numBytes), document);

    const auto entry = appName.isEmpty() ? juce::ValueTree() : document.getChildWithName (appName);
    return {entry.getProperty (juce::Identifier (platformKey)).toString(),
            entry.getProperty (releaseNotesKey).toString()};
}
} // namespace zr::tz
