/*
 * Supplies the shared frame of every product panel. It paints the background and logo and lays out
 * the menu bar, the soft-bypass button and two overlays. Each timer tick first runs the derived
 * panel's timerTick, then copies the plug-in's soft-bypass flag into the button and the dimming
 * overlay, so a change made elsewhere shows on the next tick. A click on the button writes the
 * flag back to the plug-in. Update-check answers come through UpdateCheckThread's callback and
 * show either the update overlay or a message box.
 */
#include "IMainComponent.h"

#include "PluginUpdateService.h"
#include "WebAddresses.h"

#include <BinaryData.h>
#include <ProductInfo.h>

namespace zr::tz
{
namespace
{
const juce::Colour backgroundColour {0xff02243b};
/** The dimming overlay: the panel's dark blue at alpha 0.7. */
const juce::Colour bypassOverlayColour = juce::Colour (0xff021929).withAlpha (static_cast<juce::uint8> (178));

// Due times lie 20 ms apart and each tick falls on the first refresh at or after its due time. At
// 60 Hz (refreshes 16.7 ms apart), due times 20, 40 and 60 ms land on the refreshes at 33.3, 50
// and 66.7 ms.
constexpr int tickIntervalMs = 20;
constexpr int bypassButtonSizePx = 22;
constexpr int bypassButtonGapPx = 8;
constexpr int menuBarHeightPx = 36;
constexpr int logoHeightPx = 32;
/** The update overlay leaves the logo and the menu bar uncovered. */
constexpr int updateOverlayTopPx = 56;

// An image the cache cannot decode leaves the drawable with an invalid image.
std::unique_ptr<juce::Drawable> imageFromMemory (const char* data, int size)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (juce::ImageCache::getFromMemory (data, size));
    return drawable;
}
} // namespace

IMainComponent::IMainComponent (IPlugin& pluginToUse)
    : IMainComponent (pluginToUse, std::make_unique<PluginUpdateService> (pluginToUse))
{
}

IMainComponent::IMainComponent (IPlugin& pluginToUse, std::unique_ptr<IUpdateService> updates)
    : DisplayRefreshTimer (static_cast<juce::Component&> (*this)), plugin (pluginToUse),
      updateService (std::move (updates)), menuBar (pluginToUse, this), bypassOverlay (bypassOverlayColour),
      updateOverlay (juce::URL (web::accountPageAddress))
{
    // A null service is a precondition failure: the check thread and showUpdateCheckAnswer both
    // dereference it.
    jassert (updateService != nullptr);

    addAndMakeVisible (menuBar);

    const auto off = imageFromMemory (BinaryData::bypassuntoggled_png, BinaryData::bypassuntoggled_pngSize);
    const auto on = imageFromMemory (BinaryData::bypasstoggled_png, BinaryData::bypasstoggled_pngSize);
    // Normal shows the untoggled image; both the pressed state and the toggled-on state show the
    // toggled one.
    softBypassButton.setImages (off.get(), nullptr, on.get(), nullptr, on.get());
    softBypassButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    softBypassButton.setSize (bypassButtonSizePx, bypassButtonSizePx);
    // A click flips the toggle state first; onSoftBypassClicked then reads that new state.
    softBypassButton.setClickingTogglesState (true);
    softBypassButton.setWantsKeyboardFocus (false);
    softBypassButton.onClick = [this] { onSoftBypassClicked(); };
    addAndMakeVisible (softBypassButton);

    // Both overlays start hidden; timerCallback and showUpdateCheckAnswer decide when they show.
    addChildComponent (bypassOverlay);
    addChildComponent (updateOverlay);

    // Created last, after the service, the menu bar and the overlays its answers reach.
    updateChecks = std::make_unique<UpdateCheckThread> (*updateService, [this] (bool updateAvailable)
                                                        { showUpdateCheckAnswer (updateAvailable); });
    startTimer (tickIntervalMs);
}

IMainComponent::~IMainComponent()
{
    // Stops the ticks before members go, so no refresh calls timerCallback while the panel is
    // being destroyed.
    stopTimer();
}

void IMainComponent::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillRect (getLocalBounds());

    // The cache keeps the decoded logo; an undecodable one draws nothing.
    const auto logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    if (! logo.isValid())
        return;
    // Width keeps the aspect ratio at the fixed 32 px height: a 300 by 64 logo draws 150 px wide.
    const auto logoWidth = juce::jmax (0, logo.getWidth() * logoHeightPx / logo.getHeight());
    g.drawImage (logo, juce::Rectangle<int> (marginX, marginY, logoWidth, logoHeightPx).toFloat(),
                 juce::RectanglePlacement::fillDestination);
}

void IMainComponent::resized()
{
    // Right edge flush with the component, top at the margin.
    menuBar.setBounds (getWidth() - menuBarWidth, marginY, menuBarWidth, menuBarHeightPx);

    // Centred vertically on the bar: (36 - 22) / 2 puts the button 7 px below the bar's top, 8 px
    // to its left.
    softBypassButton.setTopLeftPosition (menuBar.getX() - softBypassButton.getWidth() - bypassButtonGapPx,
                                         menuBar.getY() + (menuBarHeightPx - softBypassButton.getHeight()) / 2);
    // Raised above later siblings without taking keyboard focus.
    softBypassButton.toFront (false);

    bypassOverlay.setBounds (0, 0, getWidth(), getHeight());
    updateOverlay.setBounds (0, updateOverlayTopPx, getWidth(), juce::jmax (0, getHeight() - updateOverlayTopPx));
}

void IMainComponent::timerCallback()
{
    timerTick();

    const auto bypassed = plugin.getSoftBypass();
    softBypassButton.setToggleState (bypassed, juce::dontSendNotification);
    // Directly behind the button in z-order, so the overlay covers the panel's other components
    // while the button stays clickable to turn bypass off.
    bypassOverlay.toBehind (&softBypassButton);
    bypassOverlay.setVisible (bypassed);
}

int IMainComponent::getControlParameterIndex (juce::Component&)
{
    // By default no component maps to a host parameter.
    return -1;
}

// Empty by default; a derived panel puts its per-tick work here.
void IMainComponent::timerTick() { }

void IMainComponent::onSoftBypassClicked()
{
    // A modified click leaves the flag alone; the next tick puts the button back.
    const auto modifiers = juce::ModifierKeys::currentModifiers;
    // The click has already flipped the button; returning here leaves the plug-in unchanged, so
    // the next tick flips the button back.
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return;

    plugin.setSoftBypass (softBypassButton.getToggleState());
}

void IMainComponent::checkForUpdates()
{
    // The thread decides what to do when a manual check is already running.
    updateChecks->startManualCheck();
}

bool IMainComponent::isCheckingForUpdates() const noexcept
{
    return updateChecks->isManualCheckRunning();
}

void IMainComponent::showUpdateCheckAnswer (bool available)
{
    // The button is set before any message shows, so it is current behind the box.
    menuBar.setUpdateButtonVisible (available);

    if (available)
    {
        // Brought forward and given focus before it is filled and shown.
        updateOverlay.toFront (true);
        updateOverlay.setVersionInfo (updateService->getCurrentVersion(), updateService->getStoredLatestVersion(),
                                      updateService->getStoredReleaseNotes());
        updateOverlay.setVisible (true);
        return;
    }

    auto options = juce::MessageBoxOptions().withButton (juce::translate ("OK")).withAssociatedComponent (this);
    // Separates "no reply" from "no newer version", which otherwise give the same false answer.
    if (updateService->hasConnectionFailed())
        options = options.withIconType (juce::MessageBoxIconType::WarningIcon)
                      .withTitle ("Network issue")
                      .withMessage ("Could not connect to Corvanta's server.");
    else
        options = options.withIconType (juce::MessageBoxIconType::NoIcon)
                      .withTitle ("No available update")
                      .withMessage (juce::String ("You are running the latest version of ") + product::name + ".");
    showMessageBox (options);
}

void IMainComponent::showMessageBox (const juce::MessageBoxOptions& options)
{
    // No callback, since the box only informs.
    juce::AlertWindow::showAsync (options, nullptr);
}
} // namespace zr::tz
