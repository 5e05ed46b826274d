/*
 * Tests StateBlockReader by handing it blocks and checking that it either refuses them or reads
 * them whole. Blocks come from two sources: real ValueTrees serialised through JUCE's
 * writeToStream, or byte sequences written by hand with RawBlock to reach forms JUCE never writes.
 * Parameterised suites list malformed blocks that must yield an invalid tree, and blocks sitting
 * exactly at each reader limit that must be accepted and round-trip to the same bytes. Further
 * tests cover whole real states, every value form JUCE writes, files on disk, and a fuzz loop that
 * holds isWellFormed against JUCE's own readFromStream.
 */
#include "RawBlock.h"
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
// The type every accepted block must carry. The hand-written blocks spell "Varnoth" as their root
// type, and the accepting tests built from them (nesting and limits) pass only while that spelling
// matches this name.
const juce::Identifier rootType {zr::tz::product::name};

juce::MemoryBlock toBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    // False means the stream starts writing at the block's beginning rather than appending to its
    // existing content.
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    // Flushing trims the external block to the bytes actually written; without it the returned
    // block could keep the stream's larger reserved size and carry trailing garbage.
    stream.flush();
    return block;
}

juce::ValueTree realState()
{
    // Setting a parameter, a preset-state property and the current preset name gives the block
    // content from each of these paths, so it holds more than a bare root.
    TestPlugin plugin;
    plugin.setPlain (1, 120.0f);
    plugin.setPresetStateProperty ("mute2", true);
    plugin.getState().setProperty (ids::presetCurrent, "Bass/Deep", nullptr);
    return plugin.getValueTreeState().copyState();
}

// The block is produced by a factory rather than stored, so it is built only when its test runs,
// and the TestPlugin inside realState is never constructed during suite instantiation.
struct MalformedCase
{
    const char* what;
    std::function<juce::MemoryBlock()> make;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's description in
// failure messages instead of dumping the struct's bytes.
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
    // Refusal is signalled only by an invalid tree, so this checks the reader returns nothing at
    // all rather than a partially built tree.
    EXPECT_FALSE (StateBlockReader::read (block.getData(), block.getSize(), rootType).isValid());
}

juce::MemoryBlock truncatedRealState (size_t keep)
{
    auto block = toBlock (realState());
    // Keeping fewer bytes than the full size cuts the tree short; for example, keeping 12 bytes
    // stops inside the first property of the real state.
    block.setSize (keep);
    return block;
}

juce::MemoryBlock deeplyNested (int levels)
{
    // Every tree here has zero properties and one child, so the chain holds levels + 2 trees: the
    // root, the given number of "child" trees, and a "leaf" with no children.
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
    // The child uses the parameter type and the "gain_dB" id, so the reader's check on parameter
    // values applies to whatever value is passed.
    juce::ValueTree param (ids::param);
    param.setProperty (ids::id, "gain_dB", nullptr);
    param.setProperty (ids::value, value, nullptr);
    tree.appendChild (param, nullptr);
    return toBlock (tree);
}

juce::MemoryBlock withBoundChild (const char* type, const juce::var& value)
{
    // Unlike withParamValue, the child's type is chosen freely, so the cases can show that values
    // bound by id are checked whatever type the child has.
    juce::ValueTree tree (rootType);
    tree.appendChild (
        juce::ValueTree (type).setProperty (ids::id, "drive", nullptr).setProperty (ids::value, value, nullptr),
        nullptr);
    return toBlock (tree);
}

/** A root whose preset name holds the raw bytes. */
juce::MemoryBlock withNameBytes (std::initializer_list<uint8_t> rawText)
{
    return RawBlock().text ("Varnoth").count (1).textProperty ("preset_current", rawText).count (0).block();
}

/** A root with one property whose name holds the raw bytes. */
juce::MemoryBlock withPropertyNameBytes (std::initializer_list<uint8_t> rawName)
{
    RawBlock raw;
    // The name is written raw and ended with a single zero byte, bypassing any encoding JUCE would
    // apply, so malformed UTF-8 reaches the reader as given.
    raw.text ("Varnoth").count (1).bytes (rawName).bytes ({0});
    // The value is written by JUCE itself, so only the property name is malformed.
    juce::var (1).writeToStream (raw.out);
    return raw.count (0).block();
}

juce::MemoryBlock withChildren (int numChildren)
{
    RawBlock raw;
    // The root has no properties and numChildren children, each with no properties or children, so
    // the block holds numChildren + 1 trees.
    raw.text ("Varnoth").count (0).count (numChildren);
    for (int i = 0; i < numChildren; ++i)
        raw.text ("c").count (0).count (0);
    return raw.block();
}

juce::MemoryBlock withRootProperties (int numProperties)
{
    juce::ValueTree tree (rootType);
    for (int i = 0; i < numProperties; ++i)
        tree.setProperty ("p" + juce::String (i), i, nullptr);
    return toBlock (tree);
}

/** A root holding an array of void elements: the cheapest values the form allows. */
juce::MemoryBlock withArrayOfVoids (int numElements)
{
    juce::Array<juce::var> elements;
    // The array itself counts as one value too, so numElements elements give numElements + 1
    // values; the limit cases below rely on that count.
    elements.insertMultiple (0, juce::var(), numElements);
    return toBlock (juce::ValueTree (rootType).setProperty ("a", elements, nullptr));
}

juce::MemoryBlock withTextOfBytes (size_t numBytes)
{
    // Each "x" is one UTF-8 byte, so the text occupies numBytes bytes; numBytes must fit in an int
    // because of the cast.
    return toBlock (juce::ValueTree (rootType).setProperty (
        ids::presetCurrent, juce::String::repeatedString ("x", static_cast<int> (numBytes)), nullptr));
}

// Structural faults: truncation, stray bytes, counts that overrun the data or the int range, empty
// names, bad value encodings, excessive nesting, and non-finite parameter values.
INSTANTIATE_TEST_SUITE_P (
    StateBlockReader, RejectsMalformedBlock,
    ::testing::Values (
        MalformedCase {"empty", [] { return juce::MemoryBlock(); }},
        MalformedCase {"another tree type", [] { return toBlock (juce::ValueTree ("Other")); }},
        MalformedCase {"type name without terminator",
                       [] {
                           // The type name never gets its terminating zero byte, so the reader
                           // runs off the end while scanning the name.
                           return RawBlock().bytes ({'V', 'a', 'r'}).block();
                       }},
        MalformedCase {"cut after the type name", [] { return RawBlock().text ("Varnoth").block(); }},
        MalformedCase {"cut inside the first property", [] { return truncatedRealState (12); }},
        MalformedCase {"last byte missing", [] { return truncatedRealState (toBlock (realState()).getSize() - 1); }},
        MalformedCase {"bytes after the tree",
                       []
                       {
                           auto block = toBlock (realState());
                           // A single extra byte after a complete tree must still cause refusal:
                           // the whole block has to be consumed by the tree.
                           block.append ("x", 1);
                           return block;
                       }},
        MalformedCase {"property count beyond the data",
                       [] { return RawBlock().text ("Varnoth").count (1000000).block(); }},
        MalformedCase {"child count asking for gigabytes",
                       [] { return RawBlock().text ("Varnoth").count (0).count (0x7fffffff).block(); }},
        MalformedCase {"negative count", [] { return RawBlock().text ("Varnoth").count (-3).count (0).block(); }},
        MalformedCase {"compressed int of five bytes",
                       [] {
                           return RawBlock().text ("Varnoth").bytes ({5, 1, 0, 0, 0, 0}).count (0).block();
                       }},
        MalformedCase {"count above the int range",
                       [] {
                           return RawBlock().text ("Varnoth").bytes ({4, 0xff, 0xff, 0xff, 0xff}).count (0).block();
                       }},
        MalformedCase {"empty property name",
                       [] { return RawBlock().text ("Varnoth").count (1).intProperty ("", 1).count (0).block(); }},
        MalformedCase {
            "empty child type",
            [] { return RawBlock().text ("Varnoth").count (0).count (1).text ("").count (0).count (0).block(); }},
        MalformedCase {
            "value length beyond the data",
            [] {
                // The value claims 200 bytes but only three follow, so the length must be checked
                // against the remaining data before anything is read.
                return RawBlock().text ("Varnoth").count (1).text ("a").count (200).bytes ({5, 'x', 0}).block();
            }},
        MalformedCase {
            "int value of the wrong length",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (3).bytes ({1, 0, 0}).count (0).block();
            }},
        MalformedCase {
            "unknown value marker",
            [] { return RawBlock().text ("Varnoth").count (1).text ("a").count (1).bytes ({42}).count (0).block(); }},
        MalformedCase {"text value without terminator",
                       [] {
                           return RawBlock()
                               .text ("Varnoth")
                               .count (1)
                               .text ("a")
                               .count (3)
                               .bytes ({5, 'x', 'y'})
                               .count (0)
                               .block();
                       }},
        MalformedCase {
            "array element beyond the array",
            [] {
                // The array's declared length is too short for the element it claims to contain.
                return RawBlock().text ("Varnoth").count (1).text ("a").count (3).bytes ({7, 1, 9}).count (0).block();
            }},
        MalformedCase {
            "array count beyond the array",
            [] {
                return RawBlock().text ("Varnoth").count (1).text ("a").count (2).bytes ({7, 100}).count (0).block();
            }},
        MalformedCase {
            "invalid UTF-8 in a name",
            [] {
                return RawBlock().text ("Varnoth").count (1).bytes ({0xf0, 0x28, 0}).count (0).count (0).block();
            }},
        MalformedCase {"nesting deeper than any state",
                       [] { return deeplyNested (StateBlockReader::maxNestingDepth + 5); }},
        MalformedCase {"parameter value NaN", [] { return withParamValue (std::numeric_limits<double>::quiet_NaN()); }},
        MalformedCase {"parameter value text nan", [] { return withParamValue ("nan"); }},
        MalformedCase {"parameter value infinite",
                       [] { return withParamValue (std::numeric_limits<double>::infinity()); }}));

// Finite-number checks: values too large for a float or double, and NaN or infinity turning up
// outside parameter children, in unrelated properties, or inside arrays.
INSTANTIATE_TEST_SUITE_P (
    StateBlockReaderNumbers, RejectsMalformedBlock,
    ::testing::Values (
        MalformedCase {"parameter value beyond any float", [] { return withParamValue (1.0e300); }},
        MalformedCase {"parameter value text beyond any double", [] { return withParamValue ("1e999"); }},
        MalformedCase {"NaN in a child of another type that names a parameter",
                       [] { return withBoundChild ("X", std::numeric_limits<double>::quiet_NaN()); }},
        MalformedCase {"text nan in a child of another type that names a parameter",
                       [] { return withBoundChild ("preset_state", "nan"); }},
        MalformedCase {"NaN in a property no parameter reads",
                       [] {
                           return toBlock (juce::ValueTree (rootType).setProperty (
                               "x", std::numeric_limits<double>::quiet_NaN(), nullptr));
                       }},
        MalformedCase {"infinity inside an array", []
                       {
                           // The first element is finite, so the check has to visit every element
                           // of an array rather than just the first.
                           juce::Array<juce::var> elements {1.0, std::numeric_limits<double>::infinity()};
                           return toBlock (juce::ValueTree (rootType).setProperty ("a", elements, nullptr));
                       }}));

// UTF-8 validity in texts and property names: overlong forms, surrogates, code points beyond the
// Unicode range, stray continuation bytes and truncated sequences.
INSTANTIATE_TEST_SUITE_P (StateBlockReaderTexts, RejectsMalformedBlock,
                          ::testing::Values (MalformedCase {"overlong two-byte form in a text (C0 lead)",
                                                            [] {
                                                                // A valid 'a' comes first, so the bad sequence has
                                                                // to be caught in the middle of the text rather than
                                                                // only at its start.
                                                                return withNameBytes ({'a', 0xc0, 0xaf});
                                                            }},
                                             MalformedCase {"overlong two-byte form in a text (C1 lead)",
                                                            [] {
                                                                return withNameBytes ({0xc1, 0xbf});
                                                            }},
                                             MalformedCase {"overlong three-byte form in a text",
                                                            [] {
                                                                return withNameBytes ({0xe0, 0x80, 0xaf});
                                                            }},
                                             MalformedCase {"overlong four-byte form in a text",
                                                            [] {
                                                                return withNameBytes ({0xf0, 0x80, 0x80, 0xaf});
                                                            }},
                                             MalformedCase {"surrogate in a text",
                                                            [] {
                                                                return withNameBytes ({0xed, 0xa0, 0x80});
                                                            }},
                                             MalformedCase {"code point past U+10FFFF in a text",
                                                            [] {
                                                                return withNameBytes ({0xf4, 0x90, 0x80, 0x80});
                                                            }},
                                             MalformedCase {"lead byte F5 in a text",
                                                            [] {
                                                                return withNameBytes ({0xf5, 0x80, 0x80, 0x80});
                                                            }},
                                             MalformedCase {"stray continuation byte in a text",
                                                            [] {
                                                                return withNameBytes ({'a', 0x80});
                                                            }},
                                             MalformedCase {"sequence cut short in a text",
                                                            [] {
                                                                return withNameBytes ({0xe2, 0x82});
                                                            }},
                                             MalformedCase {"overlong form in a property name",
                                                            [] {
                                                                return withPropertyNameBytes ({0xc0, 0xaf});
                                                            }},
                                             MalformedCase {"surrogate in a property name", [] {
                                                                return withPropertyNameBytes ({0xed, 0xbf, 0xbf});
                                                            }}));

// Each case goes exactly one step past its limit; AcceptsBlockAtTheLimit below builds the same
// shapes one step smaller.
INSTANTIATE_TEST_SUITE_P (
    StateBlockReaderLimits, RejectsMalformedBlock,
    ::testing::Values (
        MalformedCase {"more trees than the limit",
                       [] { return withChildren (static_cast<int> (StateBlockReader::maxTrees)); }},
        MalformedCase {"more properties than the limit", []
                       { return withRootProperties (static_cast<int> (StateBlockReader::maxPropertiesPerTree) + 1); }},
        MalformedCase {"more values than the limit",
                       [] { return withArrayOfVoids (static_cast<int> (StateBlockReader::maxValues)); }},
        MalformedCase {"a name longer than the limit",
                       []
                       {
                           const auto name = juce::String::repeatedString (
                               "n", static_cast<int> (StateBlockReader::maxNameBytes) + 1);
                           return toBlock (juce::ValueTree (rootType).setProperty (name, 1, nullptr));
                       }},
        MalformedCase {"a block larger than the limit",
                       [] { return withTextOfBytes (StateBlockReader::maxBlockBytes); }}));

TEST (StateBlockReader, ReadsARealStateWhole)
{
    const auto state = realState();
    const auto block = toBlock (state);
    const auto tree = StateBlockReader::read (block.getData(), block.getSize(), rootType);
    ASSERT_TRUE (tree.isValid());
    // isEquivalentTo compares type, properties and children recursively, so any property or child
    // the reader dropped or altered shows up here.
    EXPECT_TRUE (tree.isEquivalentTo (state));
}

TEST (StateBlockReader, AcceptsEveryValueFormJuceWrites)
{
    juce::ValueTree tree (rootType);
    // The array nests a second array, so recursion within array values is exercised as well.
    juce::Array<juce::var> array {1, "two", juce::Array<juce::var> {3.5}};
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
    // The chain is maxNestingDepth + 1 trees long, so the deepest leaf sits maxNestingDepth levels
    // below the root.
    const auto block = deeplyNested (StateBlockReader::maxNestingDepth - 1);
    EXPECT_TRUE (StateBlockReader::isWellFormed (block.getData(), block.getSize(), rootType));
}

/** Each limit is reached exactly, so none of them refuses a block one step early. */
struct LimitCase
{
    // Text printed for the case in failure output.
    const char* what;
    // Factory building the block at its limit, run only when the test runs.
    std::function<juce::MemoryBlock()> make;
};

void PrintTo (const LimitCase& c, std::ostream* os)
{
    *os << c.what;
}

class AcceptsBlockAtTheLimit : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P (AcceptsBlockAtTheLimit, AndReadsItWhole)
{
    const auto block = GetParam().make();
    const auto tree = StateBlockReader::read (block.getData(), block.getSize(), rootType);
    ASSERT_TRUE (tree.isValid());
    // Writing the tree back must reproduce the input byte for byte, which shows the reader neither
    // skipped nor reinterpreted any part of the block.
    EXPECT_TRUE (toBlock (tree).matches (block.getData(), block.getSize()));
}

INSTANTIATE_TEST_SUITE_P (
    StateBlockReader, AcceptsBlockAtTheLimit,
    ::testing::Values (
        LimitCase {"trees", [] { return withChildren (static_cast<int> (StateBlockReader::maxTrees) - 1); }},
        LimitCase {"properties",
                   [] { return withRootProperties (static_cast<int> (StateBlockReader::maxPropertiesPerTree)); }},
        LimitCase {"values", [] { return withArrayOfVoids (static_cast<int> (StateBlockReader::maxValues) - 1); }},
        LimitCase {"name length",
                   []
                   {
                       const auto name =
                           juce::String::repeatedString ("n", static_cast<int> (StateBlockReader::maxNameBytes));
                       return toBlock (juce::ValueTree (rootType).setProperty (name, 1, nullptr));
                   }},
        LimitCase {"block size",
                   []
                   {
                       // The text's length is chosen so that the whole block fills the limit.
                       const auto overhead = withTextOfBytes (0).getSize() + 2;
                       // With overhead subtracted, the text's bytes and everything around them add
                       // up to maxBlockBytes, one step below the rejected case's size.
                       return withTextOfBytes (StateBlockReader::maxBlockBytes - overhead);
                   }},
        LimitCase {"preset name as long as the longest path a system allows", []
                   {
                       // 32767 UTF-16 units of a three-byte character.
                       const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x82\xac"), 32767);
                       return toBlock (juce::ValueTree (rootType).setProperty (ids::presetCurrent, name, nullptr));
                   }}));

TEST (StateBlockReader, ReadsFilesAndRefusesMissingOrDamagedOnes)
{
    // A fresh, nonexistent child of the temp folder keeps the test's files apart from anything
    // already there.
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("reader", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto good = folder.getChildFile ("good.zrp");
    const auto block = toBlock (realState());
    ASSERT_TRUE (good.replaceWithData (block.getData(), block.getSize()));
    EXPECT_TRUE (StateBlockReader::readFile (good, rootType).isValid());

    const auto damaged = folder.getChildFile ("damaged.zrp");
    // Half the bytes of a valid block leave a truncated tree, which must be refused just as it
    // would be in memory.
    ASSERT_TRUE (damaged.replaceWithData (block.getData(), block.getSize() / 2));
    EXPECT_FALSE (StateBlockReader::readFile (damaged, rootType).isValid());
    EXPECT_FALSE (StateBlockReader::readFile (folder.getChildFile ("missing.zrp"), rootType).isValid());
    // A directory path must also give an invalid tree rather than an attempt to read it as a
    // block.
    EXPECT_FALSE (StateBlockReader::readFile (folder, rootType).isValid());
    folder.deleteRecursively();
}

//==============================================================================
/** Random, truncated and bit-flipped blocks derived from a real state. Whatever the reader
    accepts, JUCE must read whole; nothing may crash. */
TEST (StateBlockReader, FuzzedBlocksAreReadWholeOrRefused)
{
    const auto real = toBlock (realState());
    const auto* realBytes = static_cast<const uint8_t*> (real.getData());
    // A fixed seed makes every run replay the same sequence of blocks, so a round number reported
    // by a failure can be reproduced.
    std::mt19937 random (20261213);
    int accepted = 0;
    for (int round = 0; round < 30000; ++round)
    {
        std::vector<uint8_t> bytes (realBytes, realBytes + real.getSize());
        // Each of the four mutation kinds runs in turn, 7500 times each over the 30000 rounds.
        switch (round % 4)
        {
        case 0:
            // The remainder is always smaller than the size, so the block always loses at least
            // its last byte and may end up empty.
            bytes.resize (random() % bytes.size());
            break;
        case 1:
            // Between one and four single-bit flips at random positions; the same bit can be
            // flipped twice and restored.
            for (int flips = 1 + static_cast<int> (random() % 4); --flips >= 0;)
                bytes[random() % bytes.size()] ^= static_cast<uint8_t> (1u << (random() % 8));
            break;
        case 2:
            // Between one and four bytes overwritten with random values, which may happen to equal
            // the original byte.
            for (int writes = 1 + static_cast<int> (random() % 4); --writes >= 0;)
                bytes[random() % bytes.size()] = static_cast<uint8_t> (random());
            break;
        default:
            // Between 0 and 63 random bytes with no relation to the real state.
            bytes.resize (random() % 64);
            for (auto& b : bytes)
                b = static_cast<uint8_t> (random());
            if (bytes.size() > 8)
                std::memcpy (bytes.data(), "Varnoth", 8);
            break;
        }
        if (! StateBlockReader::isWellFormed (bytes.data(), bytes.size(), rootType))
        {
            // The checking and reading entry points must agree: a block isWellFormed refuses must
            // never come back from read as a tree.
            EXPECT_FALSE (StateBlockReader::read (bytes.data(), bytes.size(), rootType).isValid());
            continue;
        }
        ++accepted;
        // An accepted block is passed to JUCE's own reader, so the reader's idea of well-formed is
        // checked against what JUCE actually parses.
        juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
        const auto tree = juce::ValueTree::readFromStream (stream);
        ASSERT_TRUE (tree.hasType (rootType)) << "round " << round;
        // An exhausted stream shows JUCE consumed exactly the accepted bytes, and ASSERT stops at
        // the first failing round so the message names it.
        ASSERT_TRUE (stream.isExhausted()) << "round " << round;
    }
    // Flips inside values keep the form: the accepting path is exercised too.
    EXPECT_GT (accepted, 100);
}
} // namespace
