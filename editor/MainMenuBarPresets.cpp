// The preset menu of the menu bar: the folder tree, the commands behind it and the arrows.
#include "MainMenuBar.h"
#include "PresetFolderScan.h"
#include "ProvisionalFolder.h"

#include <PlatformFolders.h>
#include <PresetFiles.h>

namespace zr::tz
{
namespace
{
// The chooser's file filter: a wildcard followed by the preset extension, so only preset files are
// listed.
const juce::String presetPattern = juce::String ("*") + PresetFiles::extension;

/** A folder the preset folder may not be moved to: a file-system root or the home folder. */
bool isRefusedPresetFolder (const juce::File& folder)
{
    // A root is its own parent. The home test ignores letter case, so a path that differs from
    // home only in case is refused as well.
    const bool isRoot = folder.getParentDirectory() == folder;
    const bool isHome = folder.getFullPathName().equalsIgnoreCase (PlatformFolders::home().getFullPathName());
    return isRoot || isHome;
}

/** The file a name typed into the save dialog means: dialogs add no extension of their own. */
juce::File withPresetExtension (const juce::File& chosen)
{
    // A directory, or a name already ending in the extension, comes back unchanged. Any other name
    // gets the extension added after its whole name, so "Pad.old" keeps ".old" and gains the
    // extension after it.
    if (chosen.hasFileExtension (PresetFiles::extension) || chosen.isDirectory())
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + PresetFiles::extension);
}
} // namespace

juce::File MainMenuBar::getPresetFolderFile() const
{
    return PresetFiles::folderFromText (plugin.getPresetFolder());
}

// Rebuilds the whole menu: the preset tree when the folder exists, then "Save as..." and the
// Options submenu. Preset item ids are 1-based positions in presetPaths, so the menu, its owned
// submenus and presetPaths are cleared together to keep ids and indices in step.
void MainMenuBar::buildPresetMenu()
{
    const auto folder = getPresetFolderFile();
    bool isModified = false;
    const auto presetName = plugin.getCurrentPreset (isModified);
    // Records the preset this listing was built for.
    presetListedFor = presetName;

    auto options = std::make_unique<juce::PopupMenu>();
    presetMenu.clear();
    presetSubMenus.clear();
    presetPaths.clear();

    if (folder.isDirectory())
        addPresetFolder (folder, presetMenu, presetName, isModified);

    presetMenu.addSeparator();
    presetMenu.addItem (saveAsId, "Save as...");
    presetMenu.addSeparator();

    options->addItem (setPresetFolderId, "Set preset folder");
    options->addItem (setAsDefaultId, "Set as default");
    options->addItem (restoreFactoryPresetsId, "Restore factory presets");
    presetMenu.addSubMenu ("Options", *options);
    // The Options submenu is handed to presetSubMenus, which the next rebuild clears.
    presetSubMenus.add (options.release());
}

bool MainMenuBar::addPresetFolder (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentPreset,
                                   bool isModified)
{
    // The start folder seeds the visited list, so a link from inside the tree back up to it is
    // skipped too.
    juce::StringArray visitedFolders {PresetFolderScan::canonicalPath (folder)};
    // Relative paths for ticking are always taken from the stored preset folder, not from the
    // folder passed in.
    return addPresetFolderTree (folder, menu, getPresetFolderFile(), currentPreset, isModified, visitedFolders);
}

// Walks the tree depth first. Each subfolder becomes a submenu and is filled before this folder's
// own presets are added, so presetPaths holds a subfolder's presets ahead of its parent's. Returns
// true only when a preset directly in this folder is ticked.
bool MainMenuBar::addPresetFolderTree (const juce::File& folder, juce::PopupMenu& menu, const juce::File& presetFolder,
                                       const juce::String& currentPreset, bool isModified,
                                       juce::StringArray& visitedFolders)
{
    for (const auto& subFolder : PresetFolderScan::listSubFolders (folder))
    {
        // A link back into a folder already listed would recurse without end.
        if (! visitedFolders.addIfNotAlreadyThere (PresetFolderScan::canonicalPath (subFolder)))
            continue;

        auto subMenu = std::make_unique<juce::PopupMenu>();
        const bool ticked =
            addPresetFolderTree (subFolder, *subMenu, presetFolder, currentPreset, isModified, visitedFolders);
        // The submenu is ticked when the current preset sits directly in that subfolder.
        menu.addSubMenu (subFolder.getFileName(), *subMenu, true, juce::Image(), ticked);
        menu.addSeparator();
        presetSubMenus.add (subMenu.release());
    }

    bool anyTicked = false;
    for (const auto& file : PresetFolderScan::listPresetFiles (folder))
    {
        // The current name is a path relative to the preset folder without its extension, so a
        // current "Bass/Deep" ticks the file Bass/Deep plus the extension. A modified preset ticks
        // nothing.
        const bool ticked =
            ! isModified && file.getRelativePathFrom (presetFolder) == currentPreset + PresetFiles::extension;
        presetPaths.add (file);
        // The id is the list size after adding, so the first file gets 1 and an id n maps back to
        // presetPaths[n - 1].
        menu.addItem (presetPaths.size(), file.getFileNameWithoutExtension(), true, ticked);
        menu.addSeparator();
        anyTicked = anyTicked || ticked;
    }
    return anyTicked;
}

void MainMenuBar::showPresetMenu()
{
    updateDisplay();

    // The choice acts on the files the menu showed, even if the list is rebuilt meanwhile.
    presetMenu.showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&presetButton),
        [safeThis = juce::Component::SafePointer<MainMenuBar> (this), pathsShown = presetPaths] (int itemId)
        {
            if (safeThis != nullptr)
                safeThis->handlePresetMenuResult (itemId, pathsShown);
        });
}

// Unlike the popup's callback, this acts on presetPaths as it is now.
void MainMenuBar::performPresetMenuItem (int itemId)
{
    handlePresetMenuResult (itemId, presetPaths);
}

// Fixed command ids are tried first. Any other id is a 1-based index into pathsShown, so id 3
// loads pathsShown[2]. An id outside 1 to the list size, such as the 0 of a dismissed menu, does
// nothing.
void MainMenuBar::handlePresetMenuResult (int itemId, const juce::Array<juce::File>& pathsShown)
{
    switch (itemId)
    {
    case saveAsId:
        saveAs();
        return;
    case setPresetFolderId:
        choosePresetFolder();
        return;
    case setAsDefaultId:
        saveAsDefault();
        return;
    case restoreFactoryPresetsId:
        restoreFactoryPresets();
        return;
    default:
        break;
    }

    if (itemId >= 1 && itemId <= pathsShown.size())
    {
        plugin.loadPreset (pathsShown.getReference (itemId - 1).getFullPathName());
        updateDisplay();
    }
}

void MainMenuBar::saveAs()
{
    // A dialog opens in its folder only when that exists: in a new user's missing preset
    // folder it would open in the folder above, and a typed name would land there. The
    // folder is made for the dialog and removed again when nothing was saved into it.
    const auto presetFolder = getPresetFolderFile();
    // Once moved into the chooser callback, the ProvisionalFolder lives as long as that callback
    // does.
    auto provisional = std::make_shared<ProvisionalFolder> (presetFolder);
    // Save mode with the chooser's own overwrite warning, opening in the preset folder and listing
    // only preset files.
    const ChooserRequest request {"Save preset as...", presetFolder, presetPattern,
                                  juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                                      juce::FileBrowserComponent::warnAboutOverwriting};
    launchFileChooser (request,
                       [this, provisional = std::move (provisional)] (const juce::Array<juce::File>& chosen)
                       {
                           // An empty result means the dialog was cancelled, so nothing is saved.
                           if (chosen.isEmpty())
                           {
                               updateDisplay();
                               return;
                           }

                           const auto& typed = chosen.getFirst();
                           // A typed "Lead" becomes "Lead" plus the extension, a file the dialog
                           // never checked.
                           const auto file = withPresetExtension (typed);
                           // The dialog warned only about the name as typed; the file the added
                           // extension names was never shown, so replacing it needs its own answer.
                           if (file != typed && file.exists())
                           {
                               // The save waits for the answer, which arrives later; returning
                               // here keeps the save below from running first.
                               askToReplace (file,
                                             [this, file] (bool replace)
                                             {
                                                 if (replace)
                                                     saveChosenFile (file);
                                                 updateDisplay();
                                             });
                               return;
                           }

                           // Here the file is either the one the dialog already warned about or
                           // one that does not exist yet.
                           saveChosenFile (file);
                           updateDisplay();
                       });
}

void MainMenuBar::saveChosenFile (const juce::File& file)
{
    // Whether the file lies inside the preset folder is passed along. A failure is shown with the
    // error message that savePreset returned.
    const auto saved =
        plugin.savePreset (file.getFullPathName(), PresetFiles::isInsideFolder (file, getPresetFolderFile()));
    if (saved.failed())
        reportFailure ("Preset not saved", "The preset \"" + file.getFileNameWithoutExtension() +
                                               "\" could not be saved.\n\n" + saved.getErrorMessage());
}

void MainMenuBar::saveAsDefault()
{
    const auto file = PresetFiles::defaultPresetFile (getPresetFolderFile());
    if (const auto saved = plugin.savePreset (file.getFullPathName(), false); saved.failed())
        reportFailure ("Default preset not saved",
                       "The default preset could not be saved.\n\n" + saved.getErrorMessage());
}

void MainMenuBar::restoreFactoryPresets()
{
    // As with the save commands, only a failure shows a message; success is silent.
    if (const auto restored = plugin.installFactoryPresets(); restored.failed())
        reportFailure ("Factory presets not restored",
                       "The factory presets could not be restored.\n\n" + restored.getErrorMessage());
}

void MainMenuBar::choosePresetFolder()
{
    // Picks directories only, with no file pattern, and opens in the current preset folder.
    const ChooserRequest request {"Set preset folder",
                                  getPresetFolderFile(),
                                  {},
                                  juce::FileBrowserComponent::openMode |
                                      juce::FileBrowserComponent::canSelectDirectories};
    launchFileChooser (request,
                       [this] (const juce::Array<juce::File>& chosen)
                       {
                           // A cancelled dialog leaves the folder unchanged; the display is
                           // refreshed either way.
                           if (! chosen.isEmpty())
                               setChosenPresetFolder (chosen.getFirst());
                           updateDisplay();
                       });
}

void MainMenuBar::setChosenPresetFolder (const juce::File& chosen)
{
    const auto& path = chosen.getFullPathName();
    juce::String whyNot;
    // The checks run in order and stop at the first reason found, so plugin.setPresetFolder is
    // asked only once the folder is neither refused nor unwritable.
    if (isRefusedPresetFolder (chosen))
        whyNot = "It holds more than presets: choose a folder of its own, not the home folder or the top of a disk.";
    else if (! chosen.hasWriteAccess())
        whyNot = "It is not writable.";
    else if (const auto stored = plugin.setPresetFolder (path); stored.failed())
        whyNot = stored.getErrorMessage();
    // No reason means the folder was stored, and nothing is shown.
    if (whyNot.isEmpty())
        return;

    // The folder named last is read back from the settings: the one really stored.
    reportFailure ("Preset folder not changed", "\"" + path + "\" was not made the preset folder.\n\n" + whyNot +
                                                    "\n\nThe preset folder is still \"" + plugin.getPresetFolder() +
                                                    "\".");
}

void MainMenuBar::launchFileChooser (const ChooserRequest& request, ChooserCallback onChosen)
{
    // The chooser is kept as a member because it must outlive this call while it runs
    // asynchronously; launching another replaces it.
    fileChooser =
        std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.pattern, true, true);
    fileChooser->launchAsync (request.flags,
                              [safeThis = juce::Component::SafePointer<MainMenuBar> (this),
                               onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                              {
                                  // A menu bar deleted while the dialog was open gets no callback.
                                  if (safeThis != nullptr)
                                      onChosen (chooser.getResults());
                              });
}

void MainMenuBar::askToReplace (const juce::File& file, std::function<void (bool)> onAnswer)
{
    // Replace returns 1 and answers to Return; Cancel returns 0 and answers to Escape.
    auto box = std::make_unique<juce::AlertWindow> (
        "Replace preset", "\"" + file.getFileName() + "\" already exists. Do you want to replace it?",
        juce::MessageBoxIconType::WarningIcon, this);
    box->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Only result 1 counts as yes, so any other way of closing the box answers no.
    showAlertBox (std::move (box), [onAnswer = std::move (onAnswer)] (int result) { onAnswer (result == 1); });
}

void MainMenuBar::reportFailure (const juce::String& title, const juce::String& message)
{
    auto box = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::WarningIcon, this);
    // The one button answers to both Return and Escape, and the result is ignored.
    box->addButton (juce::translate ("OK"), 0, juce::KeyPress (juce::KeyPress::returnKey),
                    juce::KeyPress (juce::KeyPress::escapeKey));
    showAlertBox (std::move (box), [] (int) {});
}

void MainMenuBar::showAlertBox (std::unique_ptr<juce::AlertWindow> box, std::function<void (int)> onResult)
{
    // alertBox owns the window; a new box replaces and destroys any box still shown.
    alertBox = std::move (box);
    // The final false leaves deletion to alertBox rather than to the modal manager.
    alertBox->enterModalState (true,
                               juce::ModalCallbackFunction::create (
                                   [safeThis = juce::Component::SafePointer<MainMenuBar> (this), shown = alertBox.get(),
                                    onResult = std::move (onResult)] (int result)
                                   {
                                       if (safeThis == nullptr)
                                           return;
                                       // Leaving the modal state leaves the window on screen: an
                                       // answered box goes, unless another one has taken its place.
                                       if (safeThis->alertBox.get() == shown)
                                           safeThis->alertBox.reset();
                                       onResult (result);
                                   }),
                               false);
}

// Steps follow presetPaths in menu order, where a subfolder's presets come before the folder's own
// files.
void MainMenuBar::loadNextPreset()
{
    stepPreset (1);
}

void MainMenuBar::loadPreviousPreset()
{
    stepPreset (-1);
}

void MainMenuBar::mouseEnter (const juce::MouseEvent& event)
{
    if (event.eventComponent == &previousButton || event.eventComponent == &nextButton)
        updateDisplay();
}

// Finds the current preset in presetPaths by its path relative to the preset folder, then loads
// its neighbour. The modified flag is not consulted, so a changed preset still steps from its own
// place. With a list A/x, A/y, z and A/y current, a step of 1 loads z.
void MainMenuBar::stepPreset (int step)
{
    bool isModified = false;
    const auto target = plugin.getCurrentPreset (isModified) + PresetFiles::extension;

    updateDisplay();

    const auto presetFolder = getPresetFolderFile();
    int index = -1;
    for (int i = 0; i < presetPaths.size() && index < 0; ++i)
        if (presetPaths.getReference (i).getRelativePathFrom (presetFolder) == target)
            index = i;
    // A current preset not found in the list, such as one outside the preset folder, leaves the
    // step undone.
    if (index < 0)
        return;

    // No wrap-around: at either end of the list nothing happens.
    const auto newIndex = index + step;
    // At index 0 a step of -1 gives -1, and a step past the last entry gives the list size; both
    // are rejected.
    if (! juce::isPositiveAndBelow (newIndex, presetPaths.size()))
        return;

    plugin.loadPreset (presetPaths.getReference (newIndex).getFullPathName());
    // The list was read a moment ago and a load changes no file: no need to read it again.
    presetListedFor = plugin.getCurrentPreset (isModified);
    showState();
}
} // namespace zr::tz
