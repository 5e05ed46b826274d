#include "EmbeddedFonts.h"
#include "LookAndFeel_Global.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
using zr::tz::EmbeddedFonts;
using zr::tz::LookAndFeel_Global;

struct TypefaceCase
{
    const char* member;
    juce::Typeface::Ptr EmbeddedFonts::*typeface;
};

void PrintTo (const TypefaceCase& c, std::ostream* os)
{
    *os << c.member;
}

const TypefaceCase typefaceCases[] = {
    {"centuryGothic", &EmbeddedFonts::centuryGothic},     {"coreCircus", &EmbeddedFonts::coreCircus},
    {"corvantaRegular", &EmbeddedFonts::corvantaRegular}, {"corvantaBold", &EmbeddedFonts::corvantaBold},
    {"gibbsMedium", &EmbeddedFonts::gibbsMedium},         {"gibbsBold", &EmbeddedFonts::gibbsBold},
};

class EmbeddedTypeface : public ::testing::TestWithParam<TypefaceCase>
{
};

// A damaged font file does not fail loudly: it gives a typeface without a face, which has
// no name and draws nothing. A name and a measurable string show the face really loaded.
TEST_P (EmbeddedTypeface, LoadsWithANameAndDrawableGlyphs)
{
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    const auto& typeface = (*fonts).*(GetParam().typeface);

    ASSERT_TRUE (typeface != nullptr);
    EXPECT_TRUE (typeface->getName().isNotEmpty());
    EXPECT_GT (typeface->getHeightToPointsFactor(), 0.0f);
    EXPECT_GT (typeface->getStringWidth ("Varnoth"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (AllFaces, EmbeddedTypeface, ::testing::ValuesIn (typefaceCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.member); });

TEST (EmbeddedFonts, DrawnFacesHaveTheirWeights)
{
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    EXPECT_EQ (juce::String ("Bold"), fonts->gibbsBold->getStyle());
    EXPECT_EQ (juce::String ("Medium"), fonts->gibbsMedium->getStyle());
    EXPECT_EQ (fonts->gibbsBold->getName(), fonts->gibbsMedium->getName());
}

TEST (EmbeddedFonts, TwoLookAndFeelsShareOneSetAndOneOutlivesTheOther)
{
    // Editor windows opened earlier in the run leave their look and feel (and its hold on
    // the fonts) alive until shutdown: count from what is held already.
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    const auto heldBefore = fonts.getReferenceCount();
    auto first = std::make_unique<LookAndFeel_Global>();
    auto second = std::make_unique<LookAndFeel_Global>();
    EXPECT_EQ (heldBefore + 2, fonts.getReferenceCount());

    const juce::Font defaultFont;
    EXPECT_EQ (fonts->gibbsBold, first->getTypefaceForFont (defaultFont));
    EXPECT_EQ (fonts->gibbsBold, second->getTypefaceForFont (defaultFont));

    first.reset();
    EXPECT_EQ (heldBefore + 1, fonts.getReferenceCount());

    juce::LookAndFeel::setDefaultLookAndFeel (second.get());
    const auto survivor = second->getTypefaceForFont (defaultFont);
    EXPECT_EQ (fonts->gibbsBold, survivor);
    EXPECT_TRUE (survivor->getName().isNotEmpty());
    EXPECT_GT (juce::Font().getStringWidthFloat ("A | B"), 0.0f);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace
