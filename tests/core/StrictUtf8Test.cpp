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

class StrictUtf8Validity : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P (StrictUtf8Validity, AcceptsOnlyShortestFormsOfRealCharacters)
{
    EXPECT_EQ (StrictUtf8::isValid (GetParam().bytes.data(), GetParam().bytes.size()), GetParam().valid);
}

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
    const auto valid = juce::String::fromUTF8 ("\xc3\xbc"
                                               "ber");
    EXPECT_EQ (StrictUtf8::sanitise (valid), valid);
    const auto cut = juce::String::fromUTF8 ("ab\xe6\x96", 4);
    EXPECT_EQ (StrictUtf8::sanitise (cut),
               "ab" + juce::String::charToString (0xfffd) + juce::String::charToString (0xfffd));
}
} // namespace
