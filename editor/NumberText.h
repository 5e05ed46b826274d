#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zr::tz
{
/** A number in its shortest plain form: 32 reads "32", 0.5 reads "0.5", -100 reads "-100". */
inline juce::String shortestNumberText (double value)
{
    return juce::String::formatted ("%g", value);
}

namespace detail
{
/** Whether what follows a number is nothing, or the unit (any case), blanks around it. */
inline bool isOnlyTheUnit (juce::String rest, const juce::String& unit)
{
    rest = rest.trim();
    return rest.isEmpty() || (unit.trim().isNotEmpty() && rest.equalsIgnoreCase (unit.trim()));
}

inline int skipDigits (const juce::String& text, int index)
{
    while (index < text.length() && juce::CharacterFunctions::isDigit (text[index]))
        ++index;
    return index;
}
} // namespace detail

/** The number a typed text means in a field of the unit ("dB", "Hz", or empty for none): a
    decimal number (optional sign, decimals and exponent), followed by nothing but the unit,
    in any case, with blanks anywhere around. Text that is not such a number, "nan" and
    "inf" among it, means no number: a field keeps its value rather than guess one. */
inline std::optional<double> readNumber (const juce::String& typed, const juce::String& unit)
{
    const auto text = typed.trim();
    int index = 0;
    if (text[index] == '+' || text[index] == '-')
        ++index;
    const auto integerEnd = detail::skipDigits (text, index);
    auto end = integerEnd;
    if (text[end] == '.')
        end = detail::skipDigits (text, end + 1);
    const auto digits = (integerEnd - index) + juce::jmax (0, end - integerEnd - 1);
    if (digits == 0)
        return std::nullopt;

    if (text[end] == 'e' || text[end] == 'E')
    {
        auto exponent = end + 1;
        if (text[exponent] == '+' || text[exponent] == '-')
            ++exponent;
        const auto exponentEnd = detail::skipDigits (text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }

    if (! detail::isOnlyTheUnit (text.substring (end), unit))
        return std::nullopt;
    return text.substring (0, end).getDoubleValue();
}

/** Whether a typed text means minus infinity ("-inf", in any case, optionally with the unit):
    the way a level field names silence. */
inline bool readsAsMinusInfinity (const juce::String& typed, const juce::String& unit)
{
    const auto text = typed.trim();
    constexpr int markLength = 4;
    return text.substring (0, markLength).equalsIgnoreCase ("-inf") &&
           detail::isOnlyTheUnit (text.substring (markLength), unit);
}
} // namespace zr::tz
