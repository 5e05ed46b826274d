/*
 * Checks that UpdateDocument's screen accepts a real update document but refuses inputs JUCE's
 * JSON parser cannot take. It also checks that read picks the version and the notes of one
 * product. Each DocumentCase goes through isSafeToParse, and every case marked unsafe must also
 * make parse return a void value, so parse is held to the same screen.
 */
#include <UpdateDocument.h>

#include <gtest/gtest.h>

#include <string>

using zr::tz::UpdateDocument;

namespace
{
// One input for the parameterised check: a name for the test output, the raw bytes, and whether
// isSafeToParse must accept them.
struct DocumentCase
{
    const char* name;
    // Held as std::string so embedded zero bytes survive; the ZeroByte case builds it with an
    // explicit length of 6 for that reason.
    std::string bytes;
    bool safe;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo (const DocumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateDocumentCheck : public ::testing::TestWithParam<DocumentCase>
{
};

// The check must refuse what JUCE's parser cannot take, and nothing a real document holds.
TEST_P (UpdateDocumentCheck, PassesOnlyWhatJucesParserCanTake)
{
    const auto& c = GetParam();
    EXPECT_EQ (UpdateDocument::isSafeToParse (c.bytes.data(), c.bytes.size()), c.safe);
    // Only rejected inputs are parsed here, and parse must then give a void value rather than any
    // parsed content.
    if (! c.safe)
    {
        EXPECT_TRUE (UpdateDocument::parse (c.bytes.data(), c.bytes.size()).isVoid());
    }
}

// The limits sit between neighbouring cases: 18-digit integers pass, while 20 digits, or 19 before
// a fraction, fail; three-digit exponents pass and ten-digit ones fail; 64 nested brackets pass
// and 65 fail. A quote of the other kind, or an escaped quote, inside a text must not hide the
// brackets that follow it.
INSTANTIATE_TEST_SUITE_P (
    UpdateDocument, UpdateDocumentCheck,
    ::testing::Values (
        DocumentCase {"RealDocument", R"({"varnoth1plugin":{"linux":"1.5","windows":1.5,"releasenotes":"a<br>b"}})",
                      true},
        DocumentCase {"LongestSafeInteger", "[123456789012345678, -999999999999999999]", true},
        DocumentCase {"LongFraction", "[0.12345678901234567890123456789]", true},
        DocumentCase {"ShortExponents", "[1e-300, 2.5E+308, -3e12]", true},
        DocumentCase {"DigitsAndBracketsInTexts",
                      R"(["11111111111111111111", "[[[[", 'single [[ quoted', "\"[[", "e99999999999"])", true},
        DocumentCase {"Nested64Levels", std::string (64, '[') + std::string (64, ']'), true},
        DocumentCase {"Nested65Levels", std::string (65, '[') + std::string (65, ']'), false},
        DocumentCase {"LongInteger", "[11111111111111111111]", false},
        DocumentCase {"LongIntegerBeforeAFraction", "[1111111111111111111.5]", false},
        DocumentCase {"LongExponent", "[1e9999999999]", false},
        DocumentCase {"LongSignedExponent", "[1E-9999999999]", false},
        DocumentCase {"SignBeforeANonDigit", "[-x1111111111111]", false}, DocumentCase {"SignAtTheEnd", "[-", false},
        DocumentCase {"NestingBehindAQuoteInASingleQuotedText", "['\"'," + std::string (100, '[') + "]", false},
        DocumentCase {"EscapedQuoteDoesNotEndAText", R"(["\"" )" + std::string (100, '['), false},
        DocumentCase {"CutUtf8Sequence", "[\"\xe2\x82", false}, DocumentCase {"OverlongUtf8", "[\"\xc0\xae\"]", false},
        DocumentCase {"ZeroByte", std::string ("[\"a\0\"]", 6), false}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (UpdateDocument, ReadsTheEntryOfTheProduct)
{
    // The first product's entry must be skipped, and a version stored as the number 1.5 must come
    // back as the text "1.5".
    const std::string document =
        R"({"other1plugin":{"linux":"7.0"},"varnoth1plugin":{"linux":1.5,"releasenotes":"Faster<br>\u00fcber"}})";
    const auto answer = UpdateDocument::read (document.data(), document.size(), "varnoth1plugin", "linux");
    EXPECT_EQ (answer.latestVersion, "1.5");
    // The literal is split so the hex escape does not swallow the following "b", which is itself a
    // hex digit.
    EXPECT_EQ (answer.releaseNotes, juce::String::fromUTF8 ("Faster<br>\xc3\xbc"
                                                            "ber"));
    // An empty product name matches no entry, so the version comes back empty.
    EXPECT_EQ (UpdateDocument::read (document.data(), document.size(), "", "linux").latestVersion, "");
}
} // namespace
