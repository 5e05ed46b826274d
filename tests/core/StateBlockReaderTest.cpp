#include "TestPlugin.h"

#include <StateBlockReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using zr::tz::StateBlockReader;
namespace ids = zr::tz::ids;

namespace
{
const juce::Identifier rootType { zr::tz::product::name };

juce::MemoryBlock toBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    stream.flush();
    return block;
}

juce::ValueTree realState()
{
    TestPlugin plugin;
    plugin.setPlain (1, 120.0f);
    plugin.setPresetStateProperty ("mute2", true);
    plugin.getState().setProperty (ids::presetCurrent, "Bass/Deep", nullptr);
    return plugin.getValueTreeState().copyState();
}

/** Builds a block byte by byte, for forms JUCE's writer never produces. */
struct RawBlock
{
    juce::MemoryOutputStream out;

    RawBlock& text (const char* s)
    {
        out.writeString (s);
        return *this;
    }
    RawBlock& count (int n)
    {
        out.writeCompressedInt (n);
        return *this;
    }
    RawBlock& bytes (std::initializer_list<uint8_t> values)
    {
        for (auto b : values)
            out.writeByte (static_cast<char> (b));
        return *this;
    }
    RawBlock& intProperty (const char* name, int value)
    {
        text (name);
        juce::var (value).writeToStream (out);
        return *this;
    }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }
};

struct MalformedCase
{
    const char* what;
    std::function<juce::MemoryBlock()> make;
};

void PrintTo (const MalformedCase& c, std::ostream* os)
{
    *os << c.what;
}

class RejectsMalformedBlock : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P (RejectsMalformedBlock, AndReadsNoTree)
{
    const auto block = GetParam().make();
    EXPECT_FALSE (StateBlockReader::read (block.getData(), block.getSize(), rootType).isValid());
}

juce::MemoryBlock truncatedRealState (size_t keep)
{
    auto block = toBlock (realState());
    block.setSize (keep);
    return block;
}

juce::MemoryBlock deeplyNested (int levels)
{
    RawBlock raw;
    raw.text ("Varnoth").count (0).count (1);
    for (int i = 0; i < levels; ++i)
        raw.text ("child").count (0).count (1);
    raw.text ("leaf").count (0).count (0);
    return raw.block();
}

juce::MemoryBlock withParamValue (const juce::var& value)
{
    juce::ValueTree tree (rootType);
    juce::ValueTree param (ids::param);
    param.setProperty (ids::id, "gain_dB", nullptr);
    param.setProperty (ids::value, value, nullptr);
    tree.appendChild (param, nullptr);
    return toBlock (tree);
}

INSTANTIATE_TEST_SUITE_P (
    StateBlockReader, RejectsMalformedBlock,
    ::testing::Values (
        MalformedCase { "empty", [] { return juce::MemoryBlock(); } },
        MalformedCase { "another tree type", [] { return toBlock (juce::ValueTree ("Other")); } },
        MalformedCase { "type name without terminator",
                      [] {
                          return RawBlock().bytes ({'V', 'a', 'r'}).block();
                      } },
        MalformedCase { "cut after the type name", [] { return RawBlock().text ("Varnoth").block(); } },
        MalformedCase { "cut inside the first property", [] { return truncatedRealState (12); } },
        MalformedCase { "last byte missing", [] { return truncatedRealState (toBlock (realState()).getSize() - 1); } },
        MalformedCase { "bytes after the tree",
                      []
                      {
                          auto block = toBlock (realState());
                          block.append ("x", 1);
                          return block;
                      } },
        MalformedCase { "property count beyond the data",
                      [] { return RawBlock().text ("Varnoth").count (1000000).block(); } },
        MalformedCase { "child count asking for gigabytes",
                      [] { return RawBlock().text ("Varnoth").count (0).count (0x7fffffff).block(); } },
        MalformedCase { "negative count", [] { return RawBlock().text ("Varnoth").count (-3).count (0).block(); } },
        MalformedCase { "compressed int of five bytes",
                      [] {
                          return RawBlock().text ("Varnoth").bytes ({5, 1, 0, 0, 0, 0}).count (0).block();
                      } },
        MalformedCase { "count above the int range",
                      [] {
                          return RawBlock().text ("Varnoth").bytes ({4, 0xff, 0xff, 0xff, 0xff}).count (0).block();
                      } },
        MalformedCase { "empty property name",
                      [] { return RawBlock().text ("Varnoth").count (1).intProperty ("", 1).count (0).block(); } },
        MalformedCase { 
            "empty child type",
            [] { return RawBlock().text ("Varnoth").count (0).count (1).text ("").count (0).count (0).block(); } },
        MalformedCase { 
            "value length beyond the data",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (200).bytes ({5, 'x', 0}).block();
            } },
        MalformedCase { 
            "int value of the wrong length",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (3).bytes ({1, 0, 0}).count (0).block();
            } },
        MalformedCase { 
            "unknown value marker",
            [] { return RawBlock().text ("Varnoth").count (1).text ("a").count (1).bytes ({42}).count (0).block(); } },
        MalformedCase { "text value without terminator",
                      [] {
                          return RawBlock()
                              .text ("Varnoth")
                              .count (1)
                              .text ("a")
                              .count (3)
                              .bytes ({5, 'x', 'y'})
                              .count (0)
                              .block();
                      } },
        MalformedCase { 
            "array element beyond the array",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (3).bytes ({7, 1, 9}).count (0).block();
            } },
        MalformedCase { 
            "array count beyond the array",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (2).bytes ({7, 100}).count (0).block();
            } },
        MalformedCase { 
            "invalid UTF-8 in a name",
            [] {
                return RawBlock().text ("Varnoth").count (1).bytes ({0xf0, 0x28, 0}).count (0).count (0).block();
            } },
        MalformedCase { "nesting deeper than any state",
                      [] { return deeplyNested (StateBlockReader::maxNestingDepth + 5); } },
        MalformedCase { "parameter value NaN",
                        [] { return withParamValue (std::numeric_limits<double>::quiet_NaN()); } },
        MalformedCase { "parameter value text nan", [] { return withParamValue ("nan"); } },
        MalformedCase { "parameter value infinite",
                      [] { return withParamValue (std::numeric_limits<double>::infinity()); } }));

TEST (StateBlockReader, ReadsARealStateWhole)
{
    const auto state = realState();
    const auto block = toBlock (state);
    const auto tree = StateBlockReader::read (block.getData(), block.getSize(), rootType);
    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (tree.isEquivalentTo (state));
}

TEST (StateBlockReader, AcceptsEveryValueFormJuceWrites)
{
    juce::ValueTree tree (rootType);
    juce::Array<juce::var> array{1, "two", juce::Array<juce::var> { 3.5 } };
    tree.setProperty ("int", 7, nullptr)
        .setProperty ("int64", juce::int64 (1) << 40, nullptr)
        .setProperty ("double", 0.25, nullptr)
        .setProperty ("true", true, nullptr)
        .setProperty ("false", false, nullptr)
        .setProperty ("text", juce::String::fromUTF8 ("B\xc3\xa4sse"), nullptr)
        .setProperty ("empty", "", nullptr)
        .setProperty ("binary", juce::var (juce::MemoryBlock ("ab\0c", 4)), nullptr)
        .setProperty ("array", array, nullptr)
        .setProperty ("void", juce::var(), nullptr);
    tree.appendChild (juce::ValueTree ("child").setProperty ("x", 1, nullptr), nullptr);
    const auto block = toBlock (tree);
    const auto read = StateBlockReader::read (block.getData(), block.getSize(), rootType);
    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (read.isEquivalentTo (tree));
}

TEST (StateBlockReader, AcceptsNestingUpToTheLimit)
{
    const auto block = deeplyNested (StateBlockReader::maxNestingDepth - 1);
    EXPECT_TRUE (StateBlockReader::isWellFormed (block.getData(), block.getSize(), rootType));
}

TEST (StateBlockReader, ReadsFilesAndRefusesMissingOrDamagedOnes)
{
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("reader", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto good = folder.getChildFile ("good.zrp");
    const auto block = toBlock (realState());
    ASSERT_TRUE (good.replaceWithData (block.getData(), block.getSize()));
    EXPECT_TRUE (StateBlockReader::readFile (good, rootType).isValid());

    const auto damaged = folder.getChildFile ("damaged.zrp");
    ASSERT_TRUE (damaged.replaceWithData (block.getData(), block.getSize() / 2));
    EXPECT_FALSE (StateBlockReader::readFile (damaged, rootType).isValid());
    EXPECT_FALSE (StateBlockReader::readFile (folder.getChildFile ("missing.zrp"), rootType).isValid());
    EXPECT_FALSE (StateBlockReader::readFile (folder, rootType).isValid());
    folder.deleteRecursively();
}

//==============================================================================
juce::MemoryBlock legacyBlock (juce::uint32 declaredLength, const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (declaredLength));
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    return out.getMemoryBlock();
}

TEST (StateBlockReader, LegacyXmlNeedsMagicAPositiveLengthAndMoreThanEightBytes)
{
    const juce::String xml = "<LEGACY gain=\"3\"/>";
    const auto good = legacyBlock (static_cast<juce::uint32> (xml.getNumBytesAsUTF8()), xml);
    const auto element = StateBlockReader::readLegacyXml (good.getData(), good.getSize());
    ASSERT_NE (element, nullptr);
    EXPECT_TRUE (element->hasTagName ("LEGACY"));

    const auto headerOnly = legacyBlock (5, {});
    EXPECT_EQ (StateBlockReader::readLegacyXml (headerOnly.getData(), headerOnly.getSize()), nullptr);
    const auto zeroLength = legacyBlock (0, xml);
    EXPECT_EQ (StateBlockReader::readLegacyXml (zeroLength.getData(), zeroLength.getSize()), nullptr);
    const auto topBitSet = legacyBlock (0x80000010u, xml);
    EXPECT_EQ (StateBlockReader::readLegacyXml (topBitSet.getData(), topBitSet.getSize()), nullptr);
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[3] = '?';
    EXPECT_EQ (StateBlockReader::readLegacyXml (wrongMagic.getData(), wrongMagic.getSize()), nullptr);
    const auto brokenUtf8 = legacyBlock (4, juce::String::fromUTF8 ("<a/>"));
    auto broken = brokenUtf8;
    static_cast<unsigned char*> (broken.getData())[9] = 0xf0;
    EXPECT_EQ (StateBlockReader::readLegacyXml (broken.getData(), broken.getSize()), nullptr);
}

TEST (StateBlockReader, LegacyLengthBeyondTheDataIsClampedToTheBytesPresent)
{
    const juce::String xml = "<LEGACY/>";
    const auto block = legacyBlock (1000000, xml);
    const auto element = StateBlockReader::readLegacyXml (block.getData(), block.getSize());
    ASSERT_NE (element, nullptr);
    EXPECT_TRUE (element->hasTagName ("LEGACY"));
}

//==============================================================================
/** Random, truncated and bit-flipped blocks derived from a real state. Whatever the reader
    accepts, JUCE must read whole; nothing may crash. */
TEST (StateBlockReader, FuzzedBlocksAreReadWholeOrRefused)
{
    const auto real = toBlock (realState());
    const auto* realBytes = static_cast<const uint8_t*> (real.getData());
    std::mt19937 random (20261213);
    int accepted = 0;
    for (int round = 0; round < 30000; ++round)
    {
        std::vector<uint8_t> bytes (realBytes, realBytes + real.getSize());
        switch (round % 4)
        {
        case 0:
            bytes.resize (random() % bytes.size());
            break;
        case 1:
            for (int flips = 1 + static_cast<int> (random() % 4); --flips >= 0;)
                bytes[random() % bytes.size()] ^= static_cast<uint8_t> (1u << (random() % 8));
            break;
        case 2:
            for (int writes = 1 + static_cast<int> (random() % 4); --writes >= 0;)
                bytes[random() % bytes.size()] = static_cast<uint8_t> (random());
            break;
        default:
            bytes.resize (random() % 64);
            for (auto& b : bytes)
                b = static_cast<uint8_t> (random());
            if (bytes.size() > 8)
                std::memcpy (bytes.data(), "Varnoth", 8);
            break;
        }
        if (! StateBlockReader::isWellFormed (bytes.data(), bytes.size(), rootType))
        {
            EXPECT_FALSE (StateBlockReader::read (bytes.data(), bytes.size(), rootType).isValid());
            continue;
        }
        ++accepted;
        juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
        const auto tree = juce::ValueTree::readFromStream (stream);
        ASSERT_TRUE (tree.hasType (rootType)) << "round " << round;
        ASSERT_TRUE (stream.isExhausted()) << "round " << round;
    }
    // Flips inside values keep the form: the accepting path is exercised too.
    EXPECT_GT (accepted, 100);
}
} // namespace
