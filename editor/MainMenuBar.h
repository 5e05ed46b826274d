#pragma once

#include "InfoMenu.h"

#include <IPlugin.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zr::tz
{
/** The strip at the top right of the editor with the global commands: undo and redo, the
    A/B comparison ("A | B" and "Copy"), preset browsing (previous arrow, the preset button
    that opens the preset menu, next arrow), the update button (hidden until a manual check
    finds a newer version) and the information button.

    The bar keeps itself current by listening to the plug-in and to its undo manager. A
    state change reported on the message thread updates the bar at once; one reported on any
    other thread is handed to the message thread. Such updates never touch the disk: they
    place the arrows in the preset list as last read. updateDisplay reads the list again:
    when the bar is built, when the menu opens, when an arrow is pointed at or pressed, after
    a preset chosen from the menu is loaded, after "Save as..." and "Set preset folder", and,
    from the message loop (never while the plug-in's state lock is held), once a load, a save
    or a restore has made another preset current. Menus and file choosers are asynchronous
    and do nothing once the bar is gone. */
class MainMenuBar : public juce::Component,
                    public IPlugin::Listener,
                    public juce::ChangeListener,
                    public juce::AsyncUpdater
{
public:
    /** What a file chooser is opened with. */
    struct ChooserRequest
    {
        juce::String title;
        juce::File initialLocation;
        juce::String pattern;
        int flags = 0;
    };
    /** Receives the chosen files: none when the user cancelled. */
    using ChooserCallback = std::function<void (const juce::Array<juce::File>&)>;

    /** Menu item ids of the preset menu's commands; presets take the ids 1 to N. */
    enum PresetMenuId
    {
        saveAsId = 1000000,
        setPresetFolderId = 1000001,
        setAsDefaultId = 1000002,
        restoreFactoryPresetsId = 1000003
    };

    /** owner is the main component: the parent of the information popup, and the component
        whose manual update check the update button runs. */
    MainMenuBar (IPlugin& plugin, juce::Component* owner);
    ~MainMenuBar() override;

    /** Lists the preset folder again and brings every button up to date with the plug-in.
        Message thread only, and never while the plug-in's state lock is held. */
    void updateDisplay();

    /** Appends (or inserts at index; out of range appends) an item of the layout row, makes
        it a child of the bar and sets its visibility. */
    void addBarItem (juce::Component* item, bool visible);
    void insertBarItem (int index, juce::Component* item, bool visible);

    void setUpdateButtonVisible (bool visible);

    /** Fills the information button's list: the version line, "Check for Updates…" (the
        owner's manual update check), the website and the manual. */
    void fillInfoMenu (juce::Component* owner);
    /** The user manual: a PDF in the maker's folder of the all-users data folder. */
    static juce::File getManualFile();

    //==============================================================================
    /** Lists the preset folder and its sub-folders on disk and rebuilds the preset menu and
        the list of preset files from them. */
    void buildPresetMenu();
    /** Adds the folder's tree (sub-folders as submenus first, then its preset files) to the
        menu; true when a preset file directly in the folder is ticked. */
    bool addPresetFolder (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentPreset,
                          bool isModified);
    /** Opens the preset menu under the preset button; the choice is carried out later. */
    void showPresetMenu();
    /** Carries out a preset menu item, as a choice of the menu last built does. */
    void performPresetMenuItem (int itemId);
    /** Step to the next or previous preset file of the menu's order; nothing at the ends. */
    void loadNextPreset();
    void loadPreviousPreset();

    const juce::PopupMenu& getPresetMenu() const noexcept { return presetMenu; }
    const juce::Array<juce::File>& getPresetPaths() const noexcept { return presetPaths; }
    const juce::Array<juce::Component*>& getBarItems() const noexcept { return barItems; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    void pluginStateChanged() override;
    void pluginStateReplaced() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    /** Pointing at an arrow lists the preset folder again, so the arrow is enabled for a file
        that another program added since. */
    void mouseEnter (const juce::MouseEvent& event) override;

protected:
    /** Opens a file chooser without blocking and hands the chosen files to onChosen, unless
        the bar was deleted meanwhile. Tests answer here in place of a real dialog. */
    virtual void launchFileChooser (const ChooserRequest& request, ChooserCallback onChosen);
    /** Asks without blocking whether the existing file may be replaced; onAnswer runs with
        the answer unless the bar was deleted meanwhile. Tests answer here in place of a box. */
    virtual void askToReplace (const juce::File& file, std::function<void (bool replace)> onAnswer);
    /** Tells the user, without blocking, that something they asked for did not happen and
        why. Tests read the message here in place of a box. */
    virtual void reportFailure (const juce::String& title, const juce::String& message);

private:
    /** Brings every button up to date from the plug-in and the preset list as last read,
        without touching the disk. */
    void showState();
    static void checkForUpdatesItemAction (juce::Component* owner);
    void setUpImageButton (juce::ImageButton& button, const void* pngData, int pngSize);
    void setUpTextButton (juce::TextButton& button, const juce::String& text, int connectedEdges);
    void handlePresetMenuResult (int itemId, const juce::Array<juce::File>& pathsShown);
    void saveAs();
    void saveChosenFile (const juce::File& file);
    void saveAsDefault();
    void restoreFactoryPresets();
    void choosePresetFolder();
    void setChosenPresetFolder (const juce::File& chosen);
    bool addPresetFolderTree (const juce::File& folder, juce::PopupMenu& menu, const juce::File& presetFolder,
                              const juce::String& currentPreset, bool isModified, juce::StringArray& visitedFolders);
    void stepPreset (int step);
    juce::File getPresetFolderFile() const;
    /** Shows the box in front of the window; onResult runs with the button's result, after the
        box is gone, unless the bar was deleted meanwhile. */
    void showAlertBox (std::unique_ptr<juce::AlertWindow> box, std::function<void (int result)> onResult);

    IPlugin& plugin;
    InfoMenu infoMenu;
    juce::ImageButton updateButton;
    juce::ImageButton undoButton;
    juce::ImageButton redoButton;
    juce::TextButton abButton;
    juce::TextButton copyButton;
    juce::DrawableButton previousButton {"button preset prev", juce::DrawableButton::ImageFitted};
    juce::TextButton presetButton;
    juce::DrawableButton nextButton {"button preset next", juce::DrawableButton::ImageFitted};
    juce::Array<juce::Component*> barItems;
    juce::Array<juce::File> presetPaths;
    juce::PopupMenu presetMenu;
    juce::OwnedArray<juce::PopupMenu> presetSubMenus;
    /** The current preset's name when the preset folder was last listed. */
    juce::String presetListedFor;
    juce::CriticalSection displayLock;
    /** The open chooser; launchAsync needs it alive until it answers. Deleting it closes it. */
    std::unique_ptr<juce::FileChooser> fileChooser;
    /** The question or message on screen; deleting it closes it. */
    std::unique_ptr<juce::AlertWindow> alertBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenuBar)
};
} // namespace zr::tz
