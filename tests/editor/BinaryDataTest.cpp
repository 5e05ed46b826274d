/*
 * Checks the resources compiled into BinaryData against the committed files and against what JUCE
 * needs from them. resourceCases lists each resource with its source path, its kind and, for
 * images, its pixel size. One parameterised suite compares each entry byte for byte with its file,
 * with the lookup by name and with its own header. A second suite, fed by imageCases, decodes the
 * images through JUCE's image cache. The table test ties resourceCases to BinaryData's own list in
 * the same order, and lookups of unknown names must give null and a zero size.
 */
#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace
{
// Decides which header check applies; for the two PNG kinds it also picks the colour type expected
// in IHDR.
enum class Kind
{
    trueType,
    pngRgba,
    pngGreyAlpha,
};

// name must equal the BinaryData identifier, since it serves both for getNamedResource and as the
// test name; widthPx and heightPx are zero for fonts, where no pixel size is checked.
struct ResourceCase
{
    const char* name;
    const char* data;
    int sizeInBytes;
    const char* sourceFile; // relative to the resources folder
    Kind kind;
    int widthPx;
    int heightPx;
};

void PrintTo (const ResourceCase& c, std::ostream* os)
{
    *os << c.name;
}

// PNG colour types from the IHDR chunk.
constexpr int pngColourTypeGreyAlpha = 4;
constexpr int pngColourTypeRgba = 6;
// Both PNG kinds are expected to store 8 bits per channel, read from byte 24 of the file.
constexpr int pngBitsPerChannel = 8;

// The eight bytes every PNG file starts with.
const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The version tag that begins a TrueType font file; a font starting with another tag fails the
// header test.
const unsigned char trueTypeSignature[] = {0x00, 0x01, 0x00, 0x00};

// Reads four bytes as a big-endian unsigned number, the way PNG stores width and height; bytes 00
// 00 03 4C give 844, the logo's width.
int readBigEndian32 (const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);
    return static_cast<int> ((juce::uint32 (b[0]) << 24) | (juce::uint32 (b[1]) << 16) | (juce::uint32 (b[2]) << 8) |
                             juce::uint32 (b[3]));
}

// Its order must equal BinaryData::namedResourceList, which the table test compares index by
// index.
const ResourceCase resourceCases[] = {
    {"CenturyGothic_ttf", BinaryData::CenturyGothic_ttf, BinaryData::CenturyGothic_ttfSize, "fonts/CenturyGothic.ttf",
     Kind::trueType, 0, 0},
    {"CoreCircus_ttf", BinaryData::CoreCircus_ttf, BinaryData::CoreCircus_ttfSize, "fonts/CoreCircus.ttf",
     Kind::trueType, 0, 0},
    {"CorvantaRegular_ttf", BinaryData::CorvantaRegular_ttf, BinaryData::CorvantaRegular_ttfSize,
     "fonts/CorvantaRegular.ttf", Kind::trueType, 0, 0},
    {"CorvantaBold_ttf", BinaryData::CorvantaBold_ttf, BinaryData::CorvantaBold_ttfSize, "fonts/CorvantaBold.ttf",
     Kind::trueType, 0, 0},
    {"Gibbs_Medium_ttf", BinaryData::Gibbs_Medium_ttf, BinaryData::Gibbs_Medium_ttfSize, "fonts/Gibbs_Medium.ttf",
     Kind::trueType, 0, 0},
    {"Gibbs_Bold_ttf", BinaryData::Gibbs_Bold_ttf, BinaryData::Gibbs_Bold_ttfSize, "fonts/Gibbs_Bold.ttf",
     Kind::trueType, 0, 0},
    {"logo_png", BinaryData::logo_png, BinaryData::logo_pngSize, "images/logo.png", Kind::pngRgba, 844, 128},
    {"bypassuntoggled_png", BinaryData::bypassuntoggled_png, BinaryData::bypassuntoggled_pngSize,
     "images/bypass-untoggled.png", Kind::pngRgba, 62, 66},
    {"bypasstoggled_png", BinaryData::bypasstoggled_png, BinaryData::bypasstoggled_pngSize, "images/bypass-toggled.png",
     Kind::pngRgba, 62, 66},
    {"undoarrow_png", BinaryData::undoarrow_png, BinaryData::undoarrow_pngSize, "images/undo-arrow.png", Kind::pngRgba,
     59, 27},
    {"redoarrow_png", BinaryData::redoarrow_png, BinaryData::redoarrow_pngSize, "images/redo-arrow.png", Kind::pngRgba,
     59, 27},
    {"updateavailable_png", BinaryData::updateavailable_png, BinaryData::updateavailable_pngSize,
     "images/updateavailable.png", Kind::pngRgba, 20, 20},
    {"LinkOff_png", BinaryData::LinkOff_png, BinaryData::LinkOff_pngSize, "images/LinkOff.png", Kind::pngRgba, 100,
     105},
    {"LinkOn_png", BinaryData::LinkOn_png, BinaryData::LinkOn_pngSize, "images/LinkOn.png", Kind::pngRgba, 100, 105},
    {"slider_png", BinaryData::slider_png, BinaryData::slider_pngSize, "images/slider.png", Kind::pngGreyAlpha, 164,
     61},
    {"slider_percentage_png", BinaryData::slider_percentage_png, BinaryData::slider_percentage_pngSize,
     "images/slider percentage.png", Kind::pngGreyAlpha, 195, 113},
    {"empty_checkbox_png", BinaryData::empty_checkbox_png, BinaryData::empty_checkbox_pngSize,
     "images/empty checkbox.png", Kind::pngGreyAlpha, 89, 89},
    {"filled_checkbox_png", BinaryData::filled_checkbox_png, BinaryData::filled_checkbox_pngSize,
     "images/filled checkbox.png", Kind::pngRgba, 89, 89},
    {"levelbackground_png", BinaryData::levelbackground_png, BinaryData::levelbackground_pngSize,
     "images/level-background.png", Kind::pngRgba, 54, 1522},
    {"level_line_png", BinaryData::level_line_png, BinaryData::level_line_pngSize, "images/level line.png",
     Kind::pngRgba, 18, 1522},
    {"link_png", BinaryData::link_png, BinaryData::link_pngSize, "images/link.png", Kind::pngRgba, 32, 32},
};

class EmbeddedResource : public ::testing::TestWithParam<ResourceCase>
{
};

TEST_P (EmbeddedResource, IsTheCommittedFileByteForByte)
{
    const auto& c = GetParam();
    juce::MemoryBlock fileBytes;
    // A file that cannot be loaded stops the test here, before the sizes are compared.
    ASSERT_TRUE (juce::File (VARNOTH_RESOURCES_DIR).getChildFile (c.sourceFile).loadFileAsData (fileBytes));

    // Sizes are asserted first so the memcmp below never reads past the end of either block.
    ASSERT_EQ (static_cast<size_t> (c.sizeInBytes), fileBytes.getSize());
    EXPECT_EQ (0, std::memcmp (c.data, fileBytes.getData(), fileBytes.getSize()));
}

TEST_P (EmbeddedResource, LookupByNameGivesTheSameBlockAndSize)
{
    const auto& c = GetParam();
    int sizeInBytes = -1;
    // Pointers are compared, not contents, so the lookup must return the very block the named
    // symbol points to.
    EXPECT_EQ (c.data, BinaryData::getNamedResource (c.name, sizeInBytes));
    EXPECT_EQ (c.sizeInBytes, sizeInBytes);
}

TEST_P (EmbeddedResource, HeaderMatchesItsKindAndPixelSize)
{
    const auto& c = GetParam();
    if (c.kind == Kind::trueType)
    {
        // Guards the memcmp against a resource shorter than the signature.
        ASSERT_GE (c.sizeInBytes, static_cast<int> (sizeof (trueTypeSignature)));
        EXPECT_EQ (0, std::memcmp (c.data, trueTypeSignature, sizeof (trueTypeSignature)));
        return;
    }

    // IHDR is the first chunk: 8 signature bytes, a 4-byte length, the type at 12, the width at
    // 16, the height at 20, then the bit depth at 24 and the colour type at 25, so at least 26
    // bytes must be present.
    constexpr int ihdrEnd = 26;
    ASSERT_GE (c.sizeInBytes, ihdrEnd);
    ASSERT_EQ (0, std::memcmp (c.data, pngSignature, sizeof (pngSignature)));
    ASSERT_EQ (0, std::memcmp (c.data + 12, "IHDR", 4));
    EXPECT_EQ (c.widthPx, readBigEndian32 (c.data + 16));
    EXPECT_EQ (c.heightPx, readBigEndian32 (c.data + 20));
    // c.data is char, but the expected values 8, 4 and 6 are small enough to compare equal whether
    // char is signed or not.
    EXPECT_EQ (pngBitsPerChannel, c.data[24]);
    EXPECT_EQ (c.kind == Kind::pngRgba ? pngColourTypeRgba : pngColourTypeGreyAlpha, c.data[25]);
}

INSTANTIATE_TEST_SUITE_P (AllResources, EmbeddedResource, ::testing::ValuesIn (resourceCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

// Fonts are left out because the image cache cannot decode them; the copy keeps the order of
// resourceCases.
std::vector<ResourceCase> imageCases()
{
    std::vector<ResourceCase> images;
    for (const auto& c : resourceCases)
        if (c.kind != Kind::trueType)
            images.push_back (c);
    return images;
}

class EmbeddedImage : public ::testing::TestWithParam<ResourceCase>
{
};

// Components decode the images through JUCE's cache, so JUCE must read every one of them.
TEST_P (EmbeddedImage, DecodesThroughTheImageCacheAtItsPixelSize)
{
    const auto& c = GetParam();
    const auto image = juce::ImageCache::getFromMemory (c.data, c.sizeInBytes);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (c.widthPx, image.getWidth());
    EXPECT_EQ (c.heightPx, image.getHeight());
    // Both PNG kinds carry alpha, so every decoded image must keep an alpha channel.
    EXPECT_TRUE (image.hasAlphaChannel());
}

INSTANTIATE_TEST_SUITE_P (AllImages, EmbeddedImage, ::testing::ValuesIn (imageCases()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (EmbeddedResourceTable, ListsExactlyTheTestedResources)
{
    // The counts are asserted first so the loop below never indexes past the end of resourceCases.
    ASSERT_EQ (static_cast<int> (std::size (resourceCases)), BinaryData::namedResourceListSize);
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        EXPECT_STREQ (resourceCases[i].name, BinaryData::namedResourceList[i]);
}

class ResourceLookupMiss : public ::testing::TestWithParam<const char*>
{
};

TEST_P (ResourceLookupMiss, GivesNullAndZeroSize)
{
    // Starting at -1 shows that a miss really writes 0 instead of leaving the size untouched.
    int sizeInBytes = -1;
    EXPECT_EQ (nullptr, BinaryData::getNamedResource (GetParam(), sizeInBytes));
    EXPECT_EQ (0, sizeInBytes);
}

// The tab icons nobody ships, a name differing only in case, an empty and a null name.
INSTANTIATE_TEST_SUITE_P (UnknownNames, ResourceLookupMiss,
                          ::testing::Values ("iconsolo_png", "iconlink_png", "Logo_png", "", nullptr));
} // namespace
