#include "MainMenuBar.h"

#include "IMainComponent.h"

#include <BinaryData.h>

namespace zr::tz
{
namespace
{
constexpr int updateButtonSizePx = 16;
/** The update button's distance from the bar's right edge: the information button and
    the margins around both buttons lie to its right. */
constexpr int updateButtonRightInsetPx = 48;
const juce::Colour barColour{0x4c000000};
constexpr float barCornerSize = 2.0f;
} // namespace

MainMenuBar::MainMenuBar (IPlugin&, juce::Component* ownerComponent) : owner (ownerComponent)
{
    updateButton.setName ("button update");
    updateButton.setButtonText (juce::translate ("Update available"));
    const auto image =
        juce::ImageCache::getFromMemory (BinaryData::updateavailable_png, BinaryData::updateavailable_pngSize);
    updateButton.setImages (false, true, true, image, 1.0f, juce::Colours::transparentBlack, {}, 1.0f,
                            juce::Colours::transparentBlack, {}, 1.0f, juce::Colours::transparentBlack);
    updateButton.setSize (updateButtonSizePx, updateButtonSizePx);
    updateButton.onClick = [this]
    {
        if (auto* mainComponent = dynamic_cast<IMainComponent*> (owner))
            mainComponent->checkForUpdates();
    };
    addChildComponent (updateButton);
    setSize (128, 32);
}

MainMenuBar::~MainMenuBar() = default;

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
    updateButton.setTopLeftPosition (getWidth() - updateButtonRightInsetPx,
                                     (getHeight() - updateButton.getHeight()) / 2);
}
} // namespace zr::tz
