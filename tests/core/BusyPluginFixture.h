#pragma once

#include "PluginFixture.h"

#include <cmath>
#include <string>
#include <vector>

/** Everything a rejected restore or preset load must leave alone. */
struct ObservedPluginState
{
    juce::ValueTree state;
    juce::ValueTree stateCopy;
    int compareIndicator;
    juce::StringArray undo;
    juce::StringArray redo;
    juce::String presetName;
    bool modified;
    std::vector<float> values;

    explicit ObservedPluginState (TestPlugin& plugin)
        : state (plugin.getState()), stateCopy (plugin.getState().createCopy()),
          compareIndicator (plugin.getCompareIndicator()), undo (plugin.getUndoManager().getUndoDescriptions()),
          redo (plugin.getUndoManager().getRedoDescriptions()), presetName (plugin.getCurrentPreset (modified))
    {
        for (int i = 0; i < TestPlugin::numTestParameters; ++i)
            values.push_back (plugin.getPlain (i));
    }

    void expectUnchanged (TestPlugin& plugin, const char* what) const
    {
        bool nowModified = false;
        EXPECT_EQ (plugin.getState(), state) << what;
        EXPECT_TRUE (plugin.getState().isEquivalentTo (stateCopy)) << what;
        EXPECT_EQ (plugin.getCompareIndicator(), compareIndicator) << what;
        EXPECT_EQ (plugin.getUndoManager().getUndoDescriptions(), undo) << what;
        EXPECT_EQ (plugin.getUndoManager().getRedoDescriptions(), redo) << what;
        EXPECT_EQ (plugin.getCurrentPreset (nowModified), presetName) << what;
        EXPECT_EQ (nowModified, modified) << what;
        for (int i = 0; i < TestPlugin::numTestParameters; ++i)
            EXPECT_EQ (plugin.getPlain (i), values[static_cast<size_t> (i)]) << what;
    }
};

/** A plug-in fixture that can put the plug-in into a state where a rejected restore has
    something to disturb. */
class BusyPluginFixture : public PluginFixture
{
protected:
    /** A loaded preset, an undoable edit, a redoable one, a differing compare slot and the
        modified flag set. */
    void makeBusy()
    {
        const auto file = writePreset ("Busy.zrp", stateWith (0, -16.0f));
        ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
        plugin->copyStateToCompare();
        plugin->setPlain (1, 110.0f);
        plugin->setPlain (2, 0.75f);
        plugin->getUndoManager().undo();
        ASSERT_EQ (plugin->getCompareIndicator(), 1);
        ASSERT_EQ (redoSteps(), 1);
        ASSERT_TRUE (plugin->getUndoManager().canUndo());
    }
};

/** Every parameter's value, and every value the state tree holds for it in any child that
    names it, is finite and inside the parameter's range. */
inline void expectValuesFiniteAndInRange (TestPlugin& plugin, const std::string& what)
{
    const auto state = plugin.getState();
    for (int i = 0; i < TestPlugin::numTestParameters; ++i)
    {
        const auto* parameter = plugin.getFloat (i);
        const auto& range = parameter->range;
        EXPECT_TRUE (std::isfinite (parameter->get())) << what;
        EXPECT_GE (parameter->get(), range.start) << what;
        EXPECT_LE (parameter->get(), range.end) << what;
        for (const auto& child : state)
        {
            if (child[zr::tz::ids::id].toString() != parameter->paramID || ! child.hasProperty (zr::tz::ids::value))
                continue;
            const auto stored = static_cast<double> (child[zr::tz::ids::value]);
            EXPECT_TRUE (std::isfinite (stored)) << what;
            EXPECT_GE (stored, range.start) << what;
            EXPECT_LE (stored, range.end) << what;
        }
    }
}

/** The block the plug-in saves next restores, in a fresh instance, to the same state. */
inline void expectSavesBackToTheSameState (TestPlugin& plugin, const std::string& what)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    TestPlugin fresh;
    ASSERT_TRUE (fresh.restoreStateBlock (saved.getData(), saved.getSize())) << what;
    const auto expected = plugin.getValueTreeState().copyState();
    EXPECT_TRUE (fresh.getState().isEquivalentTo (expected)) << what << "\nsaved:\n"
                                                             << expected.toXmlString() << "restored:\n"
                                                             << fresh.getState().toXmlString();
}
