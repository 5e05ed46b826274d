#include <StrictUtf8.h>

#include <gtest/gtest.h>

#include <string>

using zr::tz::StrictUtf8;

namespace
{
struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool valid;
};

void PrintTo (const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class StrictUtf8Check : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P (StrictUtf8Check, TellsWellFormedFromIllFormed)
{
    const auto& c = GetParam();
    EXPECT_EQ (StrictUtf8::isValid (c.bytes.data(), c.bytes.size()), c.valid);
}

// Each boundary of the well-formed ranges on both sides: the first and last code point of
// every length, the edges of the surrogate block (U+D800 to U+DFFF) and of the code space
// (U+10FFFF), and the overlong forms of C0, C1, E0 and F0 leads.
INSTANTIATE_TEST_SUITE_P (
    StrictUtf8, StrictUtf8Check,
    ::testing::Values (
        Utf8Case {"Empty", "", true}, Utf8Case {"AsciiWithControlCharacters", std::string ("a\x01\x7f", 3), true},
        Utf8Case {"FirstTwoByteForm", "\xc2\x80", true}, Utf8Case {"LastTwoByteForm", "\xdf\xbf", true},
        Utf8Case {"FirstThreeByteForm", "\xe0\xa0\x80", true}, Utf8Case {"JustBelowSurrogates", "\xed\x9f\xbf", true},
        Utf8Case {"JustAboveSurrogates", "\xee\x80\x80", true}, Utf8Case {"ByteOrderMark", "\xef\xbb\xbf", true},
        Utf8Case {"LastOfBasicPlane", "\xef\xbf\xbf", true}, Utf8Case {"FirstFourByteForm", "\xf0\x90\x80\x80", true},
        Utf8Case {"LastCodePoint", "\xf4\x8f\xbf\xbf", true}, Utf8Case {"OverlongNulC080", "\xc0\x80", false},
        Utf8Case {"OverlongSlashC0AF", "\xc0\xaf", false}, Utf8Case {"OverlongDeleteC1BF", "\xc1\xbf", false},
        Utf8Case {"OverlongInThreeBytes", "\xe0\x9f\xbf", false},
        Utf8Case {"OverlongInFourBytes", "\xf0\x8f\xbf\xbf", false}, Utf8Case {"FirstSurrogate", "\xed\xa0\x80", false},
        Utf8Case {"LastSurrogate", "\xed\xbf\xbf", false}, Utf8Case {"PastTheCodeSpace", "\xf4\x90\x80\x80", false},
        Utf8Case {"LeadByteF5", "\xf5\x80\x80\x80", false}, Utf8Case {"LeadByteFF", "\xff", false},
        Utf8Case {"StrayContinuationByte", "a\x80", false}, Utf8Case {"TwoByteFormCutShort", "\xc3", false},
        Utf8Case {"FourByteFormCutShort", "\xf0\x9f\x98", false},
        Utf8Case {"AsciiWhereAContinuationBelongs",
                  "\xe2\x82"
                  "a",
                  false},
        Utf8Case {"ValidFormThenABrokenOne", "\xc3\xa4\xe2\x28\xa1", false}),
    [] (const ::testing::TestParamInfo<Utf8Case>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
