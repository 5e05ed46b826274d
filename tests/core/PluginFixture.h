#pragma once

#include "TestPlugin.h"

#include <PlatformFolders.h>

#include <gtest/gtest.h>

#include <memory>

/** A tree in JUCE's binary value-tree form, as a host block or a preset file holds it. */
inline juce::MemoryBlock toBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    stream.flush();
    return block;
}

/** A fresh plug-in whose preset folder is an empty folder of its own, with no per-user
    settings left over from earlier tests. */
class PluginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        userSettingsFile().deleteFile();
        presetFolder = zr::tz::PlatformFolders::documents().getNonexistentChildFile ("presets", "");
        ASSERT_TRUE (presetFolder.createDirectory());
        plugin = std::make_unique<TestPlugin>();
        plugin->setPresetFolder (presetFolder.getFullPathName());
    }

    void TearDown() override
    {
        plugin.reset();
        presetFolder.deleteRecursively();
    }

    static juce::File userSettingsFile()
    {
        return zr::tz::PlatformFolders::userApplicationData().getChildFile ("Corvanta/varnoth1plugin.settings");
    }

    /** The plug-in's current state (latest values included) with one parameter changed. */
    juce::ValueTree stateWith (int index, float plainValue) const
    {
        auto tree = plugin->getValueTreeState().copyState();
        const auto id = plugin->getFloat (index)->paramID;
        tree.getChildWithProperty (zr::tz::ids::id, id).setProperty (zr::tz::ids::value, plainValue, nullptr);
        return tree;
    }

    /** Writes a tree as a preset file below the preset folder. */
    juce::File writePreset (const juce::String& relativePath, const juce::ValueTree& tree) const
    {
        auto file = presetFolder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        const auto block = toBlock (tree);
        EXPECT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        return file;
    }

    juce::MemoryBlock hostSave() const
    {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    }

    int undoSteps() const { return plugin->getUndoManager().getUndoDescriptions().size(); }
    int redoSteps() const { return plugin->getUndoManager().getRedoDescriptions().size(); }

    juce::File presetFolder;
    std::unique_ptr<TestPlugin> plugin;
};
