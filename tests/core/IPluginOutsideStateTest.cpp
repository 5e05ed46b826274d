// State from outside reaching the plug-in through each of its entry points: the host's
// setStateInformation, restoreStateBlock and a preset file given to loadPreset.
#include "BusyPluginFixture.h"
#include "RawBlock.h"

#include <StateBlockReader.h>

#include <functional>
#include <limits>
#include <string>
#include <tuple>

namespace ids = zr::tz::ids;
using zr::tz::StateBlockReader;

namespace
{
// The three ways outside state can reach the plug-in; each parameterised suite below runs every
// case once per entry point.
enum class EntryPoint
{
    setStateInformation,
    restoreStateBlock,
    loadPreset
};

// The names become part of the generated test names, which is why they hold only letters.
std::string nameOf (EntryPoint entry)
{
    switch (entry)
    {
    case EntryPoint::setStateInformation:
        return "SetStateInformation";
    case EntryPoint::restoreStateBlock:
        return "RestoreStateBlock";
    case EntryPoint::loadPreset:
        return "LoadPreset";
    }
    // Reached only for a value outside the enumerators, and gives an empty name.
    return {};
}

void PrintTo (EntryPoint entry, std::ostream* os)
{
    *os << nameOf (entry);
}

const auto everyEntryPoint =
    ::testing::Values (EntryPoint::setStateInformation, EntryPoint::restoreStateBlock, EntryPoint::loadPreset);

/** A thread with a small stack, as some hosts give the threads they save and restore on.
    Deep recursion over outside data overflows it long before it would overflow a main thread. */
class SmallStackThread : public juce::Thread
{
public:
    // The thread that runs the feed gets 256 KiB of stack.
    static constexpr size_t stackBytes = 256 * 1024;

    // The work is moved into the thread and runs once, when the thread starts.
    explicit SmallStackThread (std::function<void()> workToRun)
        : juce::Thread ("small stack", stackBytes), work (std::move (workToRun))
    {
    }

    void run() override { work(); }

private:
    std::function<void()> work;
};

/** Outside data whose block goes through every entry point; blocks are written to a preset
    file for loadPreset. Gives whether the entry point reported the data as taken. */
class OutsideStateFixture : public BusyPluginFixture
{
protected:
    bool feed (EntryPoint entry, const juce::MemoryBlock& block)
    {
        switch (entry)
        {
        case EntryPoint::setStateInformation:
        {
            // setStateInformation returns nothing, so whether the block was taken is judged by
            // comparing the state tree before and after the call.
            const auto before = plugin->getState();
            plugin->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
            return plugin->getState() != before;
        }
        case EntryPoint::restoreStateBlock:
            return plugin->restoreStateBlock (block.getData(), block.getSize());
        case EntryPoint::loadPreset:
            // The block is written to Outside.zrp in the preset folder, replacing any earlier
            // file, and loaded from there.
            return plugin->loadPreset (writeFile ("Outside.zrp", block).getFullPathName());
        }
        // Reached only for a value outside the enumerators, and counts as not taken.
        return false;
    }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& block) const
    {
        const auto file = presetFolder.getChildFile (name);
        // Uses EXPECT rather than ASSERT, because googletest's ASSERT can only return from a void
        // function; a failed write is still reported.
        EXPECT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        return file;
    }

    /** The plug-in's own next save (a host block, or a preset file), restored into a fresh
        instance through the same kind of entry point, gives the same state. */
    void expectNextSaveRestoresTheSameState (EntryPoint entry, const std::string& what)
    {
        // The two host entry points use the fixture's save-and-restore check, so only the preset
        // path needs a file round trip.
        if (entry != EntryPoint::loadPreset)
        {
            expectSavesBackToTheSameState (*plugin, what);
            return;
        }
        const auto saved = presetFolder.getChildFile ("SavedBack.zrp");
        ASSERT_TRUE (plugin->savePreset (saved.getFullPathName(), false)) << what;
        TestPlugin fresh;
        ASSERT_TRUE (fresh.loadPreset (saved.getFullPathName())) << what;
        // A load keeps the live root properties, so only what lies below the root counts.
        auto expected = plugin->getValueTreeState().copyState();
        // Root properties are copied from the fresh instance into the expected tree, so they match
        // by construction and only the children are compared.
        expected.copyPropertiesFrom (fresh.getState(), nullptr);
        EXPECT_TRUE (fresh.getState().isEquivalentTo (expected)) << what;
    }
};

//==============================================================================
/** Outside bytes that once crashed, hung or overloaded the plug-in, each named for what it
    holds. */
struct HostileInput
{
    const char* name;
    // Called in each test instance to build the bytes anew.
    std::function<juce::MemoryBlock()> make;
};

void PrintTo (const HostileInput& input, std::ostream* os)
{
    *os << input.name;
}

/** Data in JUCE's older binary-XML form: "VC2!", the text's length, the text. */
juce::MemoryBlock legacyXml (const std::string& xml)
{
    // writeInt stores the length as four little-endian bytes ahead of the text, which has no
    // terminator.
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (xml.size()));
    out.write (xml.data(), xml.size());
    return out.getMemoryBlock();
}

// Builds levels opening tags followed by as many closing ones; for 2 levels the result is
// <a><a></a></a>.
std::string nestedElements (int levels)
{
    std::string xml;
    for (int i = 0; i < levels; ++i)
        xml += "<a>";
    for (int i = 0; i < levels; ++i)
        xml += "</a>";
    return xml;
}

// The root, with no properties, holds numChildren children, each of type c with zero properties
// and zero children, all written field by field.
juce::MemoryBlock withTinyChildren (int numChildren)
{
    RawBlock raw;
    raw.text ("Varnoth").count (0).count (numChildren);
    for (int i = 0; i < numChildren; ++i)
        raw.text ("c").count (0).count (0);
    return raw.block();
}

// The root and levels-1 trees of type c each hold one child, and a leaf ends the chain; for levels
// 3 that gives root, c, c, leaf, with the leaf three levels below the root.
juce::MemoryBlock nestedTrees (int levels)
{
    RawBlock raw;
    raw.text ("Varnoth").count (0).count (1);
    for (int i = 1; i < levels; ++i)
        raw.text ("c").count (0).count (1);
    return raw.text ("leaf").count (0).count (0).block();
}

// A tree of the product type with numProperties integer properties named p0, p1 and so on, each
// holding its own index.
juce::MemoryBlock withRootProperties (int numProperties)
{
    juce::ValueTree tree (zr::tz::product::name);
    for (int i = 0; i < numProperties; ++i)
        tree.setProperty ("p" + juce::String (i), i, nullptr);
    return toBlock (tree);
}

// A root whose only property is preset_current, with its text bytes written unchanged, and with no
// children.
juce::MemoryBlock withPresetNameBytes (std::initializer_list<uint8_t> rawText)
{
    return RawBlock().text ("Varnoth").count (1).textProperty ("preset_current", rawText).count (0).block();
}

class HostileStateInput : public OutsideStateFixture,
                          public ::testing::WithParamInterface<std::tuple<HostileInput, EntryPoint>>
{
};

TEST_P (HostileStateInput, IsRefusedOnASmallStackAndChangesNothing)
{
    const auto& [input, entry] = GetParam();
    makeBusy();
    const ObservedPluginState before (*plugin);
    const auto block = input.make();

    // taken starts true, so a feed that never ran would fail the check below.
    bool taken = true;
    // The feed runs on the small-stack thread, so parsing that recurses once per nesting level
    // overflows there instead of passing on the main thread.
    SmallStackThread thread ([&] { taken = feed (entry, block); });
    ASSERT_TRUE (thread.startThread());
    // -1 waits with no time limit, so a hang shows up as a stuck test rather than as a pass.
    ASSERT_TRUE (thread.waitForThreadToExit (-1));

    EXPECT_FALSE (taken) << input.name;
    before.expectUnchanged (*plugin, input.name);
}

// Each hostile input is tried at every entry point, and each name joins the input with the entry
// point, as in LegacyXmlNested10000Deep_LoadPreset.
INSTANTIATE_TEST_SUITE_P (
    IPluginOutsideState, HostileStateInput,
    ::testing::Combine (
        ::testing::Values (
            HostileInput {"LegacyXmlNested10000Deep", [] { return legacyXml (nestedElements (10000)); }},
            HostileInput {"LegacyXmlNested100000Deep", [] { return legacyXml (nestedElements (100000)); }},
            HostileInput {"LegacyXmlProcessingInstructionInText", [] { return legacyXml ("<V>a<?x?> b"); }},
            HostileInput {"TinyChildrenFillingAMegabyte", [] { return withTinyChildren (200000); }},
            HostileInput {"MoreChildrenThanAnyState",
                          [] { return withTinyChildren (static_cast<int> (StateBlockReader::maxTrees)); }},
            HostileInput {
                "MorePropertiesThanAnyState",
                [] { return withRootProperties (static_cast<int> (StateBlockReader::maxPropertiesPerTree) + 1); }},
            HostileInput {"NestedDeeperThanAnyState",
                          [] { return nestedTrees (StateBlockReader::maxNestingDepth + 1); }},
            HostileInput {
                "TextLargerThanAnyState",
                []
                {
                    // The preset name alone is maxBlockBytes single-byte characters, so the
                    // encoded block is larger than maxBlockBytes.
                    const auto text =
                        juce::String::repeatedString ("x", static_cast<int> (StateBlockReader::maxBlockBytes));
                    return toBlock (
                        juce::ValueTree (zr::tz::product::name).setProperty (ids::presetCurrent, text, nullptr));
                }},
            HostileInput {"ChildOfAnotherTypeBindingAParameterToNaN",
                          []
                          {
                              // A child of type X, not PARAM, names the drive parameter and gives
                              // it NaN, and the whole block must then be refused.
                              juce::ValueTree tree (zr::tz::product::name);
                              tree.appendChild (
                                  juce::ValueTree ("X")
                                      .setProperty (ids::id, "drive", nullptr)
                                      .setProperty (ids::value, std::numeric_limits<double>::quiet_NaN(), nullptr),
                                  nullptr);
                              return toBlock (tree);
                          }},
            HostileInput {"OverlongUtf8InAPropertyName",
                          []
                          {
                              RawBlock raw;
                              // The property name's bytes go in unchanged with their 0 terminator,
                              // followed by a true value and then a child count of 0.
                              raw.text ("Varnoth").count (1).bytes ({'m', 0xc1, 0xb5, 0});
                              juce::var (true).writeToStream (raw.out);
                              return raw.count (0).block();
                          }},
            HostileInput {"OverlongUtf8InThePresetName",
                          [] {
                              return withPresetNameBytes ({'A', 0xc0, 0xaf});
                          }},
            HostileInput {"SurrogateInThePresetName",
                          [] {
                              return withPresetNameBytes ({0xed, 0xa0, 0x80});
                          }},
            HostileInput {"CodePointPastTheCodeSpaceInThePresetName",
                          [] { return withPresetNameBytes ({0xf4, 0x90, 0x80, 0x80}); }}),
        everyEntryPoint),
    [] (const ::testing::TestParamInfo<std::tuple<HostileInput, EntryPoint>>& caseInfo)
    { return std::string (std::get<0> (caseInfo.param).name) + "_" + nameOf (std::get<1> (caseInfo.param)); });

//==============================================================================
/** A state that binds the cutoff parameter (20 to 200 Hz) to a given value, through its own
    "PARAM" child or through a later child of another type that names it (the value-tree
    state binds the last child naming a parameter). */
struct BoundValueCase
{
    const char* name;
    const char* childType;
    juce::var value;
    // Whether the entry point must take the block; when it must not, the plug-in has to stay as it
    // was.
    bool accepted;
    // The plain cutoff expected after fitting into 20 to 200; unused when the block must be
    // refused.
    float expectedCutoff;
};

void PrintTo (const BoundValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoundParameterValue : public OutsideStateFixture,
                            public ::testing::WithParamInterface<std::tuple<BoundValueCase, EntryPoint>>
{
protected:
    static constexpr int cutoff = 1;

    juce::ValueTree stateBinding (const BoundValueCase& c) const
    {
        // Starts from a valid state with cutoff 80, so the bound value is the only thing under
        // test.
        auto tree = stateWith (cutoff, 80.0f);
        const auto id = plugin->getFloat (cutoff)->paramID;
        // A PARAM case edits the existing cutoff child in place; any other type appends a further
        // child naming the cutoff, and being later, that child is the one bound.
        if (juce::Identifier (c.childType) == ids::param)
            tree.getChildWithProperty (ids::id, id).setProperty (ids::value, c.value, nullptr);
        else
            tree.appendChild (juce::ValueTree (c.childType)
                                  .setProperty (ids::id, id, nullptr)
                                  .setProperty (ids::value, c.value, nullptr),
                              nullptr);
        return tree;
    }
};

TEST_P (BoundParameterValue, IsRefusedWhenNotANumberAndFittedIntoTheRangeOtherwise)
{
    const auto& [c, entry] = GetParam();
    makeBusy();
    const ObservedPluginState before (*plugin);

    // The tree is built and encoded once, then fed through the chosen entry point.
    const bool taken = feed (entry, toBlock (stateBinding (c)));
    ASSERT_EQ (taken, c.accepted) << c.name;
    // A refused value must leave the busy plug-in exactly as it was, and nothing else is checked.
    if (! c.accepted)
    {
        before.expectUnchanged (*plugin, c.name);
        return;
    }
    // An accepted value is fitted into the range: 500 reads 200, -50 reads 20 and the text 1000
    // reads 200.
    EXPECT_FLOAT_EQ (plugin->getPlain (cutoff), c.expectedCutoff) << c.name;
    expectValuesFiniteAndInRange (*plugin, c.name);
    expectNextSaveRestoresTheSameState (entry, c.name);
}

// Finite values, as numbers or text and in any child type, are fitted and taken. NaN, both
// infinities, the text inf and 1e300, which lies beyond any float, make the whole block refused.
INSTANTIATE_TEST_SUITE_P (
    IPluginOutsideState, BoundParameterValue,
    ::testing::Combine (
        ::testing::Values (
            BoundValueCase {"InRange", "PARAM", 150.0, true, 150.0f},
            BoundValueCase {"AboveTheRange", "PARAM", 500.0, true, 200.0f},
            BoundValueCase {"AtTheTopAsText", "PARAM", "200", true, 200.0f},
            BoundValueCase {"BelowTheRangeInAnotherChildType", "X", -50.0, true, 20.0f},
            BoundValueCase {"AboveTheRangeAsTextInTheFlagsChild", "preset_state", "1000", true, 200.0f},
            BoundValueCase {"AboveTheRangeAsLargeInteger", "X", juce::int64 (1) << 60, true, 200.0f},
            BoundValueCase {"NaN", "PARAM", std::numeric_limits<double>::quiet_NaN(), false, 0.0f},
            BoundValueCase {"NaNInAnotherChildType", "X", std::numeric_limits<double>::quiet_NaN(), false, 0.0f},
            BoundValueCase {"InfinityAsTextInAnotherChildType", "X", "inf", false, 0.0f},
            BoundValueCase {"NegativeInfinity", "PARAM", -std::numeric_limits<double>::infinity(), false, 0.0f},
            BoundValueCase {"BeyondAnyFloat", "X", 1.0e300, false, 0.0f}),
        everyEntryPoint),
    [] (const ::testing::TestParamInfo<std::tuple<BoundValueCase, EntryPoint>>& caseInfo)
    { return std::string (std::get<0> (caseInfo.param).name) + "_" + nameOf (std::get<1> (caseInfo.param)); });

//==============================================================================
/** A state whose cutoff value is beyond the range or missing, restored while the cutoff
    parameter already holds a given value: the value-tree state then sees no change to pass
    on, so whatever the tree says is what the plug-in saves next. */
struct IncompleteCase
{
    const char* name;
    // The cutoff that is live just before the restore.
    float liveCutoff;
    // Edits the cutoff child or the root of a valid state whose cutoff is 150.
    std::function<void (juce::ValueTree& cutoffChild, juce::ValueTree& root)> change;
    float expectedCutoff;
};

void PrintTo (const IncompleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class FittedParameterValue : public OutsideStateFixture,
                             public ::testing::WithParamInterface<std::tuple<IncompleteCase, EntryPoint>>
{
protected:
    static constexpr int cutoff = 1;
};

TEST_P (FittedParameterValue, IsWhatTheTreeHoldsAndWhatTheNextSaveRestores)
{
    const auto& [c, entry] = GetParam();
    // The baseline tree binds the cutoff to 150, and each case's change then alters that binding.
    auto tree = stateWith (cutoff, 150.0f);
    const auto id = plugin->getFloat (cutoff)->paramID;
    auto cutoffChild = tree.getChildWithProperty (ids::id, id);
    c.change (cutoffChild, tree);
    // The live value is set only after the tree is built, so the restore starts from it.
    plugin->setPlain (cutoff, c.liveCutoff);

    ASSERT_TRUE (feed (entry, toBlock (tree))) << c.name;
    EXPECT_FLOAT_EQ (plugin->getPlain (cutoff), c.expectedCutoff) << c.name;
    // The value-tree state keeps the last child that names the parameter.
    juce::ValueTree stored;
    for (const auto& child : plugin->getState())
        if (child[ids::id].toString() == id)
            stored = child;
    // The bound child must carry a value, and it must be the fitted one rather than the 500 or -50
    // that the block gave.
    ASSERT_TRUE (stored.hasProperty (ids::value)) << c.name;
    EXPECT_FLOAT_EQ (static_cast<float> (stored[ids::value]), c.expectedCutoff) << c.name;
    expectValuesFiniteAndInRange (*plugin, c.name);
    expectNextSaveRestoresTheSameState (entry, c.name);
}

// In the first two cases the block's value lies beyond the range while the live cutoff already
// sits at the matching limit, and the fitted 200 or 20 must still end up stored in the tree.
INSTANTIATE_TEST_SUITE_P (
    IPluginOutsideState, FittedParameterValue,
    ::testing::Combine (
        ::testing::Values (IncompleteCase {"AboveTheRangeWhileAtTheTop", 200.0f,
                                           [] (juce::ValueTree& child, juce::ValueTree&)
                                           { child.setProperty (ids::value, 500.0, nullptr); },
                                           200.0f},
                           IncompleteCase {"BelowTheRangeInAnotherChildTypeWhileAtTheBottom", 20.0f,
                                           [] (juce::ValueTree& child, juce::ValueTree& root)
                                           {
                                               // The X child is appended after the PARAM child, so
                                               // it is the one bound, and its -50 must come back as
                                               // 20.
                                               root.appendChild (juce::ValueTree ("X")
                                                                     .setProperty (ids::id, child[ids::id], nullptr)
                                                                     .setProperty (ids::value, -50.0, nullptr),
                                                                 nullptr);
                                           },
                                           20.0f},
                           // The value-tree state leaves a parameter that the state does not name as it was.
                           IncompleteCase {"NoChildForTheParameter", 150.0f,
                                           [] (juce::ValueTree& child, juce::ValueTree& root)
                                           { root.removeChild (child, nullptr); },
                                           150.0f},
                           // A bound child without a value gives the parameter its default.
                           IncompleteCase {"ChildWithoutAValue", 80.0f,
                                           [] (juce::ValueTree& child, juce::ValueTree&)
                                           { child.removeProperty (ids::value, nullptr); },
                                           80.0f}),
        everyEntryPoint),
    [] (const ::testing::TestParamInfo<std::tuple<IncompleteCase, EntryPoint>>& caseInfo)
    { return std::string (std::get<0> (caseInfo.param).name) + "_" + nameOf (std::get<1> (caseInfo.param)); });

//==============================================================================
/** Blocks with unusual names and texts: every one the plug-in takes must come back the same
    from the plug-in's own next save; one it refuses changes nothing. */
struct TextCase
{
    const char* name;
    // Receives a copy of the live state to build the block from.
    std::function<juce::MemoryBlock (const juce::ValueTree& live)> make;
};

void PrintTo (const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

juce::MemoryBlock withPresetName (const juce::ValueTree& live, const char* utf8)
{
    // The name is decoded from UTF-8 into a juce::String, and the copy is then encoded as a normal
    // block.
    return toBlock (live.createCopy().setProperty (ids::presetCurrent, juce::String::fromUTF8 (utf8), nullptr));
}

/** The live state with a "preset_state" child whose one flag property is named by raw bytes. */
juce::MemoryBlock withFlagNameBytes (const juce::ValueTree& live, std::initializer_list<uint8_t> rawName)
{
    RawBlock raw;
    // The child count includes the flag child appended after the live ones.
    raw.text ("Varnoth").count (0).count (live.getNumChildren() + 1);
    // Live children use the library's own tree encoding, so only the flag child is written by
    // hand.
    for (const auto& child : live)
        child.writeToStream (raw.out);
    // Type preset_state, one property whose name is the raw bytes plus a 0 terminator; after this
    // come a true value and a child count of 0.
    raw.text ("preset_state").count (1).bytes (rawName).bytes ({0});
    juce::var (true).writeToStream (raw.out);
    return raw.count (0).block();
}

class OutsideText : public OutsideStateFixture, public ::testing::WithParamInterface<std::tuple<TextCase, EntryPoint>>
{
};

TEST_P (OutsideText, IsTakenOnlyWhenItSavesBackToTheSameState)
{
    const auto& [c, entry] = GetParam();
    // The snapshot is taken before the feed, so a refused block can be checked against it.
    const ObservedPluginState before (*plugin);
    // The block is built from a copy of the live state, so it differs from the live state only in
    // the text under test.
    if (! feed (entry, c.make (plugin->getValueTreeState().copyState())))
    {
        before.expectUnchanged (*plugin, c.name);
        return;
    }
    expectNextSaveRestoresTheSameState (entry, c.name);
}

// Names join the case and the entry point, as in OverlongFormInAFlagName_RestoreStateBlock.
INSTANTIATE_TEST_SUITE_P (IPluginOutsideState, OutsideText,
                          ::testing::Combine (::testing::Values (
                                                  TextCase {"FourByteCharactersInThePresetName",
                                                            [] (const juce::ValueTree& live)
                                                            { return withPresetName (live, "Bass \xf0\x9f\x8e\xb8"); }},
                                                  TextCase {"ByteOrderMarkAndLastCodePointInThePresetName",
                                                            [] (const juce::ValueTree& live)
                                                            {
                                                                // The literal is split because a is a hex digit and
                                                                // would otherwise extend the preceding hex escape.
                                                                return withPresetName (live,
                                                                                       "\xef\xbb\xbf"
                                                                                       "a\xf4\x8f\xbf\xbf\xef\xbf\xbf");
                                                            }},
                                                  TextCase {"ControlCharactersInThePresetName",
                                                            [] (const juce::ValueTree& live)
                                                            {
                                                                // The literal is split because b is a hex digit and
                                                                // would otherwise be read into the \x7f escape.
                                                                return withPresetName (live, "a\x01\x1f\x7f"
                                                                                             "b");
                                                            }},
                                                  TextCase {"TwoByteCharactersInAFlagName",
                                                            [] (const juce::ValueTree& live) {
                                                                return withFlagNameBytes (live, {'m', 0xc3, 0xa4});
                                                            }},
                                                  TextCase {"OverlongFormInAFlagName",
                                                            [] (const juce::ValueTree& live) {
                                                                return withFlagNameBytes (live, {'m', 0xc1, 0xb5});
                                                            }},
                                                  TextCase {"OverlongFormInThePresetName",
                                                            [] (const juce::ValueTree& live)
                                                            {
                                                                // The root is written with preset_current as its one
                                                                // property, whose bytes go in unchanged.
                                                                RawBlock raw;
                                                                raw.text ("Varnoth").count (1).textProperty (
                                                                    "preset_current", {'A', 0xe0, 0x80, 0xaf});
                                                                // The child count comes after the property, and the
                                                                // live children keep their own encoding.
                                                                raw.count (live.getNumChildren());
                                                                for (const auto& child : live)
                                                                    child.writeToStream (raw.out);
                                                                return raw.block();
                                                            }}),
                                              everyEntryPoint),
                          [] (const ::testing::TestParamInfo<std::tuple<TextCase, EntryPoint>>& caseInfo) {
                              return std::string (std::get<0> (caseInfo.param).name) + "_" +
                                     nameOf (std::get<1> (caseInfo.param));
                          });
} // namespace
