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

/** A failure the bar reported to the user. */
struct ReportedFailure
{
    juce::String title;
    juce::String message;
};

/** A menu bar whose file choosers and questions are answered by the test, and whose
    failure messages the test reads. */
class TestMenuBar : public ChooserAnsweringMenuBar
{
public:
    using ChooserAnsweringMenuBar::ChooserAnsweringMenuBar;

    /** The files asked about, in order. */
    juce::Array<juce::File> replaceQuestions;
    /** The failures reported, in order. */
    std::vector<ReportedFailure> failures;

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

    void reportFailure (const juce::String& title, const juce::String& message) override
    {
        failures.push_back ({title, message});
    }

private:
    std::function<void (bool)> pendingQuestion;
};

/** A window holding a menu bar where the editor holds it. */
template <typename Bar> class BarWindow : public juce::Component
{
public:
    explicit BarWindow (IPlugin& plugin) : bar (plugin, this)
    {
        setSize (765, 597);
        bar.setBounds (337, 16, 420, 36);
        addAndMakeVisible (bar);
        addToDesktop (0);
        setVisible (true);
    }

    Bar bar;
};

/** A press and release of the left button at a point of the screen, delivered through the
    window's peer as the window system delivers them. */
inline void clickOnScreen (juce::Component& window, juce::Point<int> screenPoint)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = peer->globalToLocal (screenPoint.toFloat());
    const auto send = [&] (juce::ModifierKeys buttons, juce::int64 time)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    };
    const auto now = juce::Time::currentTimeMillis();
    send ({}, now);
    send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), now + 1);
    send ({}, now + 2);
}

/** The first text button below root with that text. */
inline juce::TextButton* findButton (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}

/** The first component below root of the type. */
template <typename Type> Type* findChildOfType (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findChildOfType<Type> (*child))
            return found;
    }
    return nullptr;
}

/** The alert window in front, if one is. */
inline juce::AlertWindow* frontAlertWindow()
{
    return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}

inline bool isAnAlertWindowOnScreen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); box != nullptr && box->isVisible())
            return true;
    return false;
}

/** Delivers messages until the condition holds or nothing is left to deliver. */
template <typename Condition> bool pumpUntil (Condition condition)
{
    constexpr int rounds = 50;
    for (int round = 0; round < rounds && ! condition(); ++round)
        dispatchPendingMessages();
    return condition();
}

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
