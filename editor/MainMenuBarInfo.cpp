// The information menu of the menu bar and its update check item.
#include "IMainComponent.h"
#include "MainMenuBar.h"
#include "WebAddresses.h"

#include <PlatformFolders.h>
#include <ProductInfo.h>

namespace zr::tz
{
// The manual is a PDF named after the product in lower case with "-manual.pdf" appended, placed in
// the company's folder under the shared application data folder; nothing here checks that it
// exists.
juce::File MainMenuBar::getManualFile()
{
    const auto manualName = juce::String (product::name).toLowerCase() + "-manual.pdf";
    return PlatformFolders::commonApplicationData().getChildFile (product::company).getChildFile (manualName);
}

void MainMenuBar::fillInfoMenu (juce::Component* owner)
{
    infoMenu.clearItems();
    infoMenu.addItem (juce::String ("v") + product::versionString);
    // The owner is held through a SafePointer, so if it is deleted before the item is chosen, the
    // action gets null and the cast below does nothing.
    infoMenu.addItem (juce::String::fromUTF8 ("Check for Updates\xe2\x80\xa6"),
                      [safeOwner = juce::Component::SafePointer<juce::Component> (owner)]
                      { checkForUpdatesItemAction (safeOwner.getComponent()); });
    infoMenu.addItem ("Website", juce::URL (web::websiteAddress));
    infoMenu.addItem ("Manual", juce::URL (getManualFile()));
}

void MainMenuBar::checkForUpdatesItemAction (juce::Component* owner)
{
    if (auto* mainComponent = dynamic_cast<IMainComponent*> (owner))
        mainComponent->checkForUpdates();
}
} // namespace zr::tz
