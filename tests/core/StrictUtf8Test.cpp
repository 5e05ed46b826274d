/*
 * Checks StrictUtf8 against tables of raw byte strings. isValid must accept only well-formed UTF-8
 * and must reject overlong forms, surrogates, code points past the top of the code space, cut
 * sequences and stray continuation bytes. sanitise must return valid text unchanged and replace
 * only the bad bytes. Two parameterised suites run the same isValid check over separate tables,
 * and the second table aims at the edges of each valid range. Each row carries a name that PrintTo
 * prints on failure and that the name generator turns into the test's suffix.
 */
#include <StrictUtf8.h>

#include <gtest/gtest.h>

#include <string>

using zr::tz::StrictUtf8;

namespace
{
// One table row: the name used for reporting, the exact bytes handed to isValid, and the result
// isValid must give for them.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool valid;
};

// gtest calls this to describe a failing parameter; printing only the name keeps the raw, often
// invalid, bytes out of the log.
void PrintTo (const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class StrictUtf8Validity : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P (StrictUtf8Validity, AcceptsOnlyShortestFormsOfRealCharacters)
{
    // Passing data() together with size() makes isValid look at exactly the row's bytes, no fewer
    // and no more.
    EXPECT_EQ (StrictUtf8::isValid (GetParam().bytes.data(), GetParam().bytes.size()), GetParam().valid);
}

// The lambda gives each instance its row name, e.g.
// StrictUtf8/StrictUtf8Validity.AcceptsOnlyShortestFormsOfRealCharacters/Ascii; gtest needs these
// names unique and made of letters, digits or underscores. The literal ending in a separate "a" is
// split because a hex escape swallows every hex digit after it, and 'a' is one.
INSTANTIATE_TEST_SUITE_P (
    StrictUtf8, StrictUtf8Validity,
    ::testing::Values (Utf8Case {"Ascii", "plain text", true}, Utf8Case {"TwoBytes", "\xc3\xbc", true},
                       Utf8Case {"ThreeBytes", "\xe6\x96\xb0", true}, Utf8Case {"FourBytes", "\xf0\x9f\x8e\xb5", true},
                       Utf8Case {"LastCharacter", "\xf4\x8f\xbf\xbf", true},
                       Utf8Case {"OverlongTwoBytes", "\xc0\xae", false},
                       Utf8Case {"OverlongThreeBytes", "\xe0\x80\xae", false},
                       Utf8Case {"OverlongFourBytes", "\xf0\x80\x80\xae", false},
                       Utf8Case {"Surrogate", "\xed\xa0\x80", false},
                       Utf8Case {"PastTheLastCharacter", "\xf4\x90\x80\x80", false},
                       Utf8Case {"CutAtTheEnd", "ab\xe6\x96", false}, Utf8Case {"LoneContinuation", "\x80", false},
                       Utf8Case {"LeadWithoutContinuation",
                                 "\xc3"
                                 "a",
                                 false}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (StrictUtf8, SanitiseReplacesOnlyTheInvalidSequences)
{
    // Split before "ber" for the same reason: 'b' and 'e' are hex digits and would otherwise join
    // the escape.
    const auto valid = juce::String::fromUTF8 ("\xc3\xbc"
                                               "ber");
    // Text that is already valid must come back equal to the input.
    EXPECT_EQ (StrictUtf8::sanitise (valid), valid);
    // The explicit byte count of 4 keeps the sequence cut after two bytes. The expected value
    // shows each of those two bytes replaced by its own U+FFFD, while "ab" stays as it is.
    const auto cut = juce::String::fromUTF8 ("ab\xe6\x96", 4);
    EXPECT_EQ (StrictUtf8::sanitise (cut),
               "ab" + juce::String::charToString (0xfffd) + juce::String::charToString (0xfffd));
}
} // namespace

namespace
{
// Row type of the boundary table, with the same fields and meaning as Utf8Case.
struct Utf8BoundaryCase
{
    const char* name;
    std::string bytes;
    bool valid;
};

void PrintTo (const Utf8BoundaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrictUtf8Check : public ::testing::TestWithParam<Utf8BoundaryCase>
{
};

TEST_P (StrictUtf8Check, TellsWellFormedFromIllFormed)
{
    const auto& c = GetParam();
    // The Empty row passes a size of zero and expects true, so no bytes at all count as valid
    // text.
    EXPECT_EQ (StrictUtf8::isValid (c.bytes.data(), c.bytes.size()), c.valid);
}

// Each boundary of the well-formed ranges on both sides: the first and last code point of
// every length, the edges of the surrogate block (U+D800 to U+DFFF) and of the code space
// (U+10FFFF), and the overlong forms of C0, C1, E0 and F0 leads.
INSTANTIATE_TEST_SUITE_P (
    StrictUtf8, StrictUtf8Check,
    ::testing::Values (Utf8BoundaryCase {"Empty", "", true},
                       Utf8BoundaryCase {"AsciiWithControlCharacters", std::string ("a\x01\x7f", 3), true},
                       Utf8BoundaryCase {"FirstTwoByteForm", "\xc2\x80", true},
                       Utf8BoundaryCase {"LastTwoByteForm", "\xdf\xbf", true},
                       Utf8BoundaryCase {"FirstThreeByteForm", "\xe0\xa0\x80", true},
                       Utf8BoundaryCase {"JustBelowSurrogates", "\xed\x9f\xbf", true},
                       Utf8BoundaryCase {"JustAboveSurrogates", "\xee\x80\x80", true},
                       Utf8BoundaryCase {"ByteOrderMark", "\xef\xbb\xbf", true},
                       Utf8BoundaryCase {"LastOfBasicPlane", "\xef\xbf\xbf", true},
                       Utf8BoundaryCase {"FirstFourByteForm", "\xf0\x90\x80\x80", true},
                       Utf8BoundaryCase {"LastCodePoint", "\xf4\x8f\xbf\xbf", true},
                       Utf8BoundaryCase {"OverlongNulC080", "\xc0\x80", false},
                       Utf8BoundaryCase {"OverlongSlashC0AF", "\xc0\xaf", false},
                       Utf8BoundaryCase {"OverlongDeleteC1BF", "\xc1\xbf", false},
                       Utf8BoundaryCase {"OverlongInThreeBytes", "\xe0\x9f\xbf", false},
                       Utf8BoundaryCase {"OverlongInFourBytes", "\xf0\x8f\xbf\xbf", false},
                       Utf8BoundaryCase {"FirstSurrogate", "\xed\xa0\x80", false},
                       Utf8BoundaryCase {"LastSurrogate", "\xed\xbf\xbf", false},
                       Utf8BoundaryCase {"PastTheCodeSpace", "\xf4\x90\x80\x80", false},
                       Utf8BoundaryCase {"LeadByteF5", "\xf5\x80\x80\x80", false},
                       Utf8BoundaryCase {"LeadByteFF", "\xff", false},
                       Utf8BoundaryCase {"StrayContinuationByte", "a\x80", false},
                       Utf8BoundaryCase {"TwoByteFormCutShort", "\xc3", false},
                       Utf8BoundaryCase {"FourByteFormCutShort", "\xf0\x9f\x98", false},
                       Utf8BoundaryCase {"AsciiWhereAContinuationBelongs",
                                         "\xe2\x82"
                                         "a",
                                         false},
                       Utf8BoundaryCase {"ValidFormThenABrokenOne", "\xc3\xa4\xe2\x28\xa1", false}),
    [] (const ::testing::TestParamInfo<Utf8BoundaryCase>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
