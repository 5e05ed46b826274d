#pragma once

#include "EditorTestSupport.h"

#include <MainMenuBar.h>
#include <PluginFixture.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zr::tz::testing
{
/** A menu bar whose file choosers are answered by the test; it asks its own questions. */
class ChooserAnsweringMenuBar : public MainMenuBar
{
public:
    using MainMenuBar::MainMenuBar;

    std::vector<ChooserRequest> chooserRequests;

    bool hasOpenChooser() const { return pendingChooser != nullptr; }

    /** Answers the open chooser with the files (none: cancelled). */
    void answerChooser (const juce::Array<juce::File>& chosen)
    {
        ASSERT_TRUE (pendingChooser != nullptr);
        auto callback = std::move (pendingChooser);
        pendingChooser = nullptr;
        callback (chosen);
    }

protected:
    void launchFileChooser (const ChooserRequest& request, ChooserCallback onChosen) override
    {
        chooserRequests.push_back (request);
        pendingChooser = std::move (onChosen);
    }

private:
    ChooserCallback pendingChooser;
};

/** A menu bar whose file choosers and questions are answered by the test. */
class TestMenuBar : public ChooserAnsweringMenuBar
{
public:
    using ChooserAnsweringMenuBar::ChooserAnsweringMenuBar;

    /** The files asked about, in order. */
    juce::Array<juce::File> replaceQuestions;

    void answerReplaceQuestion (bool replace)
    {
        ASSERT_TRUE (pendingQuestion != nullptr);
        auto callback = std::move (pendingQuestion);
        pendingQuestion = nullptr;
        callback (replace);
    }

protected:
    void askToReplace (const juce::File& file, std::function<void (bool)> onAnswer) override
    {
        replaceQuestions.add (file);
        pendingQuestion = std::move (onAnswer);
    }

private:
    std::function<void (bool)> pendingQuestion;
};

/** The menu as text: items "text#id", "*" when ticked, "!" when disabled; submenus
    "text>(...)"; separators "-"; entries joined by "|". */
inline juce::String describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            entries.add ("-");
            continue;
        }
        auto entry = item.text;
        if (item.subMenu != nullptr)
            entry << ">(" << describeMenu (*item.subMenu) << ")";
        else
            entry << "#" << item.itemID;
        if (item.isTicked)
            entry << "*";
        if (! item.isEnabled && item.subMenu == nullptr)
            entry << "!";
        entries.add (entry);
    }
    return entries.joinIntoString ("|");
}

/** What every preset menu ends with. */
inline juce::String menuCommands()
{
    return "Save as...#1000000|-|Options>(Set preset folder#1000001|Set as default#1000002"
           "|Restore factory presets#1000003)";
}

/** A plug-in with its own preset folder and a menu bar over it, laid out at the width the
    main component gives it. */
class MenuBarFixture : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        makeBar();
    }

    void TearDown() override
    {
        bar.reset();
        PluginFixture::TearDown();
    }

    void makeBar()
    {
        bar = std::make_unique<TestMenuBar> (*plugin, nullptr);
        bar->setBounds (0, 0, 420, 36);
        // As in a window: hit tests only find visible components.
        bar->setVisible (true);
    }

    /** Writes a preset file below the preset folder holding the live state. */
    juce::File addPreset (const juce::String& relativePath) const
    {
        return writePreset (relativePath, plugin->getValueTreeState().copyState());
    }

    juce::Component& item (const juce::String& name)
    {
        auto* found = findNamed (*bar, name);
        EXPECT_NE (found, nullptr) << name;
        return found != nullptr ? *found : *bar;
    }

    juce::Button& button (const juce::String& name) { return dynamic_cast<juce::Button&> (item (name)); }

    void click (const juce::String& name)
    {
        auto& target = item (name);
        clickAt (*bar, target.getBounds().getCentre());
    }

    juce::String presetName() const
    {
        bool isModified = false;
        return plugin->getCurrentPreset (isModified);
    }

    std::unique_ptr<TestMenuBar> bar;
};
} // namespace zr::tz::testing
