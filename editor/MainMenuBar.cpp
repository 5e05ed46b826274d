// The menu bar's construction, its buttons and the update notice.
#include "MainMenuBar.h"

#include "IMainComponent.h"
#include "Shapes.h"

#include <BinaryData.h>

namespace zr::tz
{
namespace
{
constexpr int iconButtonSizePx = 16;
constexpr int textButtonHeightPx = 16;
/** Starting width of the A/B and Copy buttons; both are then fitted to their text. */
constexpr int compareButtonStartWidthPx = 18;
constexpr int arrowButtonWidthPx = 26;
constexpr int presetButtonWidthPx = 128;
constexpr int barWidthPx = 128;
constexpr int barHeightPx = 32;
/** Space around every item of the row, and the row's inset from the bar's sides. */
constexpr float itemMarginPx = 4.0f;
constexpr int rowInsetPx = 4;

const juce::Colour barColour {0x4c000000};
constexpr float barCornerSize = 2.0f;
/** The preset name dims while the state differs from the preset. */
constexpr juce::uint8 modifiedPresetAlpha = 0x99;

const juce::String abButtonName {"button a b"};
} // namespace

MainMenuBar::MainMenuBar (IPlugin& pluginToUse, juce::Component* owner)
    : plugin (pluginToUse), infoMenu (owner), updateButton ("button update"), undoButton ("button undo"),
      redoButton ("button redo"), abButton (abButtonName), copyButton ("button a b copy", "COPY"),
      presetButton ("button preset")
{
    setUpImageButton (undoButton, BinaryData::undoarrow_png, BinaryData::undoarrow_pngSize);
    undoButton.onClick = [this] { plugin.undo(); };

    setUpImageButton (redoButton, BinaryData::redoarrow_png, BinaryData::redoarrow_pngSize);
    redoButton.onClick = [this] { plugin.redo(); };

    setUpTextButton (abButton, "A | B", juce::Button::ConnectedOnRight);
    abButton.onClick = [this] { plugin.swapCompareState(); };

    setUpTextButton (copyButton, "Copy", juce::Button::ConnectedOnLeft);
    copyButton.onClick = [this] { plugin.copyStateToCompare(); };

    Shapes::LeftArrow leftArrow;
    previousButton.setImages (&leftArrow);
    previousButton.setSize (arrowButtonWidthPx, textButtonHeightPx);
    previousButton.setWantsKeyboardFocus (false);
    previousButton.onClick = [this] { loadPreviousPreset(); };
    previousButton.addMouseListener (this, false);
    addAndMakeVisible (previousButton);

    presetButton.setButtonText ("PRESET 1");
    presetButton.setSize (presetButtonWidthPx, textButtonHeightPx);
    presetButton.setWantsKeyboardFocus (false);
    presetButton.onClick = [this] { showPresetMenu(); };
    addAndMakeVisible (presetButton);

    Shapes::RightArrow rightArrow;
    nextButton.setImages (&rightArrow);
    nextButton.setSize (arrowButtonWidthPx, textButtonHeightPx);
    nextButton.setWantsKeyboardFocus (false);
    nextButton.onClick = [this] { loadNextPreset(); };
    nextButton.addMouseListener (this, false);
    addAndMakeVisible (nextButton);

    infoMenu.setName ("info menu");
    infoMenu.setSize (iconButtonSizePx, iconButtonSizePx);
    infoMenu.setText ("i");
    addAndMakeVisible (infoMenu);
    fillInfoMenu (owner);

    setUpImageButton (updateButton, BinaryData::updateavailable_png, BinaryData::updateavailable_pngSize);
    updateButton.setButtonText (juce::translate ("Update available"));
    // Unlike the other buttons it keeps the framework's default and takes the keyboard focus.
    updateButton.setWantsKeyboardFocus (true);
    updateButton.onClick = [this]
    {
        if (auto* mainComponent = dynamic_cast<IMainComponent*> (getParentComponent()))
            mainComponent->checkForUpdates();
    };

    plugin.addListener (this);
    plugin.getUndoManager().addChangeListener (this);

    updateDisplay();

    juce::Component* const visibleItems[] = {&undoButton,     &redoButton,   &abButton,  &copyButton,
                                             &previousButton, &presetButton, &nextButton};
    for (auto* item : visibleItems)
        addBarItem (item, true);
    // Hidden but in the row: it keeps its place, so showing it moves nothing.
    addBarItem (&updateButton, false);
    addBarItem (&infoMenu, true);

    setSize (barWidthPx, barHeightPx);
}

MainMenuBar::~MainMenuBar()
{
    plugin.removeListener (this);
    plugin.getUndoManager().removeChangeListener (this);
    // An open preset or information menu closes with the window.
    juce::PopupMenu::dismissAllActiveMenus();
    // So do a file chooser and a question or message; their answers find the bar gone and do
    // nothing.
    fileChooser.reset();
    alertBox.reset();
    cancelPendingUpdate();
}

void MainMenuBar::setUpImageButton (juce::ImageButton& button, const void* pngData, int pngSize)
{
    const auto image = juce::ImageCache::getFromMemory (pngData, pngSize);
    const juce::Colour noOverlay = juce::Colours::transparentBlack;
    // One image for every state, scaled into the button keeping its proportions.
    button.setImages (false, true, true, image, 1.0f, noOverlay, {}, 1.0f, noOverlay, {}, 1.0f, noOverlay, 0.0f);
    button.setSize (iconButtonSizePx, iconButtonSizePx);
    button.setWantsKeyboardFocus (false);
    addAndMakeVisible (button);
}

void MainMenuBar::setUpTextButton (juce::TextButton& button, const juce::String& text, int connectedEdges)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setSize (compareButtonStartWidthPx, textButtonHeightPx);
    // Fitted once the button is in the bar, so the bar's button font sets the width.
    button.changeWidthToFitText();
    button.setWantsKeyboardFocus (false);
    button.setConnectedEdges (connectedEdges);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
}

void MainMenuBar::updateDisplay()
{
    const juce::ScopedLock lock (displayLock);
    buildPresetMenu();
    showState();
}

void MainMenuBar::showState()
{
    const juce::ScopedLock lock (displayLock);

    bool isModified = false;
    const auto presetName = plugin.getCurrentPreset (isModified);
    // Another preset became current through a load, a save or a restore, any of which may
    // have changed the folder. It is listed again from the message loop, never from inside
    // the state change that reported it, which may hold the plug-in's state lock.
    if (presetName != presetListedFor)
        triggerAsyncUpdate();

    // A name stored with a sub-folder shows only its last part; names written by other
    // platforms may use either separator.
    const auto lastSeparator = juce::jmax (presetName.lastIndexOfChar ('\\'), presetName.lastIndexOfChar ('/'));
    const auto shownName = presetName.substring (lastSeparator + 1);
    presetButton.setButtonText (shownName);
    presetButton.setColour (juce::TextButton::textColourOffId,
                            juce::Colours::white.withAlpha (isModified ? modifiedPresetAlpha : juce::uint8 {0xff}));

    const auto endName = [this] (const juce::File& file)
    { return presetPaths.isEmpty() ? juce::String() : file.getFileNameWithoutExtension(); };
    previousButton.setEnabled (shownName != endName (presetPaths.getFirst()));
    nextButton.setEnabled (shownName != endName (presetPaths.getLast()));

    undoButton.setEnabled (plugin.canUndo());
    redoButton.setEnabled (plugin.canRedo());

    const auto indicator = plugin.getCompareIndicator();
    copyButton.setEnabled (indicator != 0);
    abButton.setName (abButtonName + (indicator == 1 ? ";A" : indicator == 2 ? ";B" : ""));
    abButton.repaint();
}

void MainMenuBar::addBarItem (juce::Component* item, bool visible)
{
    insertBarItem (-1, item, visible);
}

void MainMenuBar::insertBarItem (int index, juce::Component* item, bool visible)
{
    barItems.insert (index, item);
    addChildComponent (item, -1);
    item->setVisible (visible);
}

void MainMenuBar::setUpdateButtonVisible (bool visible)
{
    updateButton.setVisible (visible);
}

void MainMenuBar::paint (juce::Graphics& g)
{
    // Two pixels wider than the bar, so the right-hand corners fall outside it.
    g.setColour (barColour);
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (getWidth() + 2), static_cast<float> (getHeight()),
                            barCornerSize);
}

void MainMenuBar::resized()
{
    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.alignContent = juce::FlexBox::AlignContent::center;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.justifyContent = juce::FlexBox::JustifyContent::flexEnd;

    // Hidden items are laid out too: they keep their place in the row. Items never shrink:
    // each takes its current size as its basis, so a layout in a bar too narrow for the
    // row (the bar is built at 128 pixels) must not wear the sizes down for later layouts.
    for (auto* item : barItems)
    {
        auto flexItem = juce::FlexItem (*item)
                            .withWidth (static_cast<float> (item->getWidth()))
                            .withHeight (static_cast<float> (item->getHeight()))
                            .withMargin (juce::FlexItem::Margin (itemMarginPx));
        flexItem.flexShrink = 0.0f;
        row.items.add (flexItem);
    }

    row.performLayout (
        juce::Rectangle<int> (rowInsetPx, 0, juce::jmax (0, getWidth() - 2 * rowInsetPx), juce::jmax (0, getHeight())));
}

void MainMenuBar::pluginStateChanged()
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        cancelPendingUpdate();
        showState();
        return;
    }
    triggerAsyncUpdate();
}

void MainMenuBar::pluginStateReplaced()
{
    triggerAsyncUpdate();
}

void MainMenuBar::handleAsyncUpdate()
{
    cancelPendingUpdate();
    bool isModified = false;
    if (plugin.getCurrentPreset (isModified) != presetListedFor)
        updateDisplay();
    else
        showState();
}

void MainMenuBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (dynamic_cast<juce::UndoManager*> (source) != nullptr)
        showState();
}
} // namespace zr::tz
