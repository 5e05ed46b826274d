// The preset menu of the menu bar: the folder tree, the commands behind it and the arrows.
#include "MainMenuBar.h"
#include "PresetFolderScan.h"

#include <PlatformFolders.h>
#include <PresetFiles.h>

namespace zr::tz
{
namespace
{
const juce::String presetPattern = juce::String ("*") + PresetFiles::extension;

/** A folder the preset folder may not be moved to: a file-system root or the home folder. */
bool isRefusedPresetFolder (const juce::File& folder)
{
    const bool isRoot = folder.getParentDirectory() == folder;
    const bool isHome = folder.getFullPathName().equalsIgnoreCase (PlatformFolders::home().getFullPathName());
    return isRoot || isHome;
}

/** The file a name typed into the save dialog means: dialogs add no extension of their own. */
juce::File withPresetExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension (PresetFiles::extension) || chosen.isDirectory())
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + PresetFiles::extension);
}
} // namespace

juce::File MainMenuBar::getPresetFolderFile() const
{
    return PresetFiles::folderFromText (plugin.getPresetFolder());
}

void MainMenuBar::buildPresetMenu()
{
    const auto folder = getPresetFolderFile();
    bool isModified = false;
    const auto presetName = plugin.getCurrentPreset (isModified);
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
    presetSubMenus.add (options.release());
}

bool MainMenuBar::addPresetFolder (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentPreset,
                                   bool isModified)
{
    juce::StringArray visitedFolders {PresetFolderScan::canonicalPath (folder)};
    return addPresetFolderTree (folder, menu, getPresetFolderFile(), currentPreset, isModified, visitedFolders);
}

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
        menu.addSubMenu (subFolder.getFileName(), *subMenu, true, juce::Image(), ticked);
        menu.addSeparator();
        presetSubMenus.add (subMenu.release());
    }

    bool anyTicked = false;
    for (const auto& file : PresetFolderScan::listPresetFiles (folder))
    {
        const bool ticked =
            ! isModified && file.getRelativePathFrom (presetFolder) == currentPreset + PresetFiles::extension;
        presetPaths.add (file);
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

void MainMenuBar::performPresetMenuItem (int itemId)
{
    handlePresetMenuResult (itemId, presetPaths);
}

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
        plugin.savePreset (PresetFiles::defaultPresetFile (getPresetFolderFile()).getFullPathName(), false);
        return;
    case restoreFactoryPresetsId:
        plugin.installFactoryPresets();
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
    const ChooserRequest request {"Save preset as...", getPresetFolderFile(), presetPattern,
                                  juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                                      juce::FileBrowserComponent::warnAboutOverwriting};
    launchFileChooser (request,
                       [this] (const juce::Array<juce::File>& chosen)
                       {
                           if (chosen.isEmpty())
                           {
                               updateDisplay();
                               return;
                           }

                           const auto& typed = chosen.getFirst();
                           const auto file = withPresetExtension (typed);
                           // The dialog warned only about the name as typed; the file the added
                           // extension names was never shown, so replacing it needs its own answer.
                           if (file != typed && file.exists())
                           {
                               askToReplace (file,
                                             [this, file] (bool replace)
                                             {
                                                 if (replace)
                                                     saveChosenFile (file);
                                                 updateDisplay();
                                             });
                               return;
                           }

                           saveChosenFile (file);
                           updateDisplay();
                       });
}

void MainMenuBar::saveChosenFile (const juce::File& file)
{
    if (PresetFiles::isReadOnlyFile (file))
        return;
    plugin.savePreset (file.getFullPathName(), PresetFiles::isInsideFolder (file, getPresetFolderFile()));
}

void MainMenuBar::choosePresetFolder()
{
    const ChooserRequest request {"Set preset folder",
                                  getPresetFolderFile(),
                                  {},
                                  juce::FileBrowserComponent::openMode |
                                      juce::FileBrowserComponent::canSelectDirectories};
    launchFileChooser (request,
                       [this] (const juce::Array<juce::File>& chosen)
                       {
                           if (! chosen.isEmpty())
                               setChosenPresetFolder (chosen.getFirst());
                           updateDisplay();
                       });
}

void MainMenuBar::setChosenPresetFolder (const juce::File& chosen)
{
    if (chosen.hasWriteAccess() && ! isRefusedPresetFolder (chosen))
        plugin.setPresetFolder (chosen.getFullPathName());
}

void MainMenuBar::launchFileChooser (const ChooserRequest& request, ChooserCallback onChosen)
{
    fileChooser =
        std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.pattern, true, true);
    fileChooser->launchAsync (request.flags,
                              [safeThis = juce::Component::SafePointer<MainMenuBar> (this),
                               onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      onChosen (chooser.getResults());
                              });
}

void MainMenuBar::askToReplace (const juce::File& file, std::function<void (bool)> onAnswer)
{
    replaceBox = std::make_unique<juce::AlertWindow> (
        "Replace preset", "\"" + file.getFileName() + "\" already exists. Do you want to replace it?",
        juce::MessageBoxIconType::WarningIcon, this);
    replaceBox->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    replaceBox->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    replaceBox->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [safeThis = juce::Component::SafePointer<MainMenuBar> (this), onAnswer = std::move (onAnswer)] (int result)
            {
                if (safeThis == nullptr)
                    return;
                // Leaving the modal state leaves the window on screen: an answered question goes.
                safeThis->replaceBox.reset();
                onAnswer (result == 1);
            }),
        false);
}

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
    if (index < 0)
        return;

    // No wrap-around: at either end of the list nothing happens.
    const auto newIndex = index + step;
    if (! juce::isPositiveAndBelow (newIndex, presetPaths.size()))
        return;

    plugin.loadPreset (presetPaths.getReference (newIndex).getFullPathName());
    // The list was read a moment ago and a load changes no file: no need to read it again.
    presetListedFor = plugin.getCurrentPreset (isModified);
    showState();
}
} // namespace zr::tz
