// VarnothEditor's construction: the sliders, labels and buttons of the panel and their layout.
#include "VarnothEditor.h"

#include "LinkWatcher.h"

#include <BinaryData.h>
#include <PluginUpdateService.h>

namespace zr::tz::varnoth::v1
{
namespace
{
// This is the timer period behind showMeters: 50 ms gives 20 meter refreshes a second.
constexpr int meterIntervalMs = 50;

/** Labels showing whole numbers, and those that add " Hz". */
constexpr std::array<int, 19> wholeNumberLabels {subXoverA,     subXoverB,    subXoverC,    subDriveA,    subDriveB,
                                                 subDriveC,     subDynamicsA, subDynamicsB, subDynamicsC, subBodyA,
                                                 subBodyB,      subBodyC,     satDrive,     satColor,     satLowpass,
                                                 subLowestFreq, subAttackA,   subAttackB,   subAttackC};
// All four Hz labels are also in wholeNumberLabels, so sub A's crossover shows as "36 Hz".
constexpr std::array<int, 4> hertzLabels {subXoverA, subXoverB, subXoverC, subLowestFreq};

// Gives the member initialisers a reference to a parameter. The assertion catches, in debug
// builds, an index the processor has no parameter for.
juce::RangedAudioParameter& parameterAt (VarnothProcessor& processor, int index)
{
    auto* parameter = processor.findParameter (index);
    jassert (parameter != nullptr);
    return *parameter;
}

// Decodes an embedded PNG through the image cache, so decoding the same data again reuses the
// cached image.
std::unique_ptr<juce::Drawable> linkImage (const void* data, int size)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (juce::ImageCache::getFromMemory (data, size));
    return drawable;
}
} // namespace

// Delegates to the other constructor, using the processor's own update service.
VarnothEditor::VarnothEditor (VarnothProcessor& processor)
    : VarnothEditor (processor, std::make_unique<PluginUpdateService> (processor))
{
}

// The six level sliders are bound to the six gain parameters in their initialisers, before the
// body runs.
VarnothEditor::VarnothEditor (VarnothProcessor& processor, std::unique_ptr<IUpdateService> updates)
    : IMainComponent (processor, std::move (updates)), subASlider (parameterAt (processor, subGainA)),
      subBSlider (parameterAt (processor, subGainB)), subCSlider (parameterAt (processor, subGainC)),
      saturationSlider (parameterAt (processor, satGain)), originalSlider (parameterAt (processor, originalGain)),
      outputSlider (parameterAt (processor, outputGain)), plugin (processor)
{
    // DrawableButton::setImages keeps its own copies, so these two drawables only need to live
    // until the constructor returns.
    const auto linkOff = linkImage (BinaryData::LinkOff_png, BinaryData::LinkOff_pngSize);
    const auto linkOn = linkImage (BinaryData::LinkOn_png, BinaryData::LinkOn_pngSize);

    // One solo, mute and link button is made for every band, the dry band included.
    // layOutBandButtons later hides the solo and link buttons of the dry band.
    for (int band = 0; band < numBands; ++band)
    {
        auto* mute = muteButtons.add (std::make_unique<juce::TextButton> ("M"));
        mute->addListener (this);
        addAndMakeVisible (mute);
        // States are set without notification, so buttonClicked does not fire while the editor is
        // still being built.
        mute->setToggleState (isMuted (band), juce::dontSendNotification);

        auto* solo = soloButtons.add (std::make_unique<juce::TextButton> ("S"));
        solo->addListener (this);
        addAndMakeVisible (solo);
        solo->setToggleState (isSoloed (band), juce::dontSendNotification);

        auto* link =
            linkButtons.add (std::make_unique<juce::DrawableButton> ("link", juce::DrawableButton::ImageFitted));
        link->setImages (linkOff.get(), nullptr, nullptr, nullptr, linkOn.get());
        link->addListener (this);
        addAndMakeVisible (link);
        link->setToggleState (plugin.getLinkWatcher().isLinked (band), juce::dontSendNotification);
    }

    // Labels are keyed by parameter index and made only for parameters the processor has.
    for (int index = 0; index < numParameters; ++index)
    {
        if (auto* parameter = processor.findParameter (index))
        {
            auto label = std::make_unique<ParameterLabel> (*parameter);
            addAndMakeVisible (*label);
            labels[index] = std::move (label);
        }
    }

    // at() throws instead of inserting an empty entry when a label is missing.
    for (const auto index : hertzLabels)
        labels.at (index)->setSuffix (" Hz");
    for (const auto index : wholeNumberLabels)
        labels.at (index)->setDecimals (0);

    for (auto* slider : {&subASlider, &subBSlider, &subCSlider, &saturationSlider, &originalSlider, &outputSlider})
        addAndMakeVisible (slider);

    // Each band's mute parameter gets an attachment whose callback only schedules a refresh,
    // because it runs under the parameter's lock.
    for (int band = 0; band < numBands; ++band)
        muteAttachments.add (std::make_unique<juce::ParameterAttachment> (
            parameterAt (processor, subMuteA + band), [this] (float value) { onMuteParameterChanged (value); }));
    // sendInitialUpdate calls each callback once with the current value, which queues one
    // asynchronous refreshBandStates.
    for (auto* attachment : muteAttachments)
        attachment->sendInitialUpdate();

    saturationSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);

    // Presses on every control reach mouseDown, so linked edits start wherever the user grabs.
    removeMouseListener (this);
    // With the nested flag set, presses on any descendant arrive here too. event.originalComponent
    // names the pressed control, which linkGroupOf relies on.
    addMouseListener (this, true);

    // A broadcast from the processor re-reads the flags. The listener is removed first thing in
    // the destructor.
    plugin.addChangeListener (this);

    // These calls write the mute parameters, dimming and link colours from the saved flags before
    // the first paint.
    refreshBandStates();
    refreshLinkButtons();

    startTimer (meterIntervalMs);
    // setSize comes last because it runs resized, whose layout uses label() and every button, so
    // all of them must already exist.
    setSize (designWidth, designHeight);
}

VarnothEditor::~VarnothEditor()
{
    plugin.removeChangeListener (this);
    // The attachments are cleared before the buttons, so no mute callback arrives while the
    // buttons are being deleted.
    muteAttachments.clear();
    linkButtons.clear();
    soloButtons.clear();
    muteButtons.clear();
}

// Returns null for a parameter without a label. label() instead throws for one.
ParameterLabel* VarnothEditor::getLabel (int parameterIndex) const
{
    const auto found = labels.find (parameterIndex);
    return found != labels.end() ? found->second.get() : nullptr;
}

juce::Label& VarnothEditor::label (int parameterIndex) const
{
    return *labels.at (parameterIndex);
}

VUParamSlider* VarnothEditor::getLevelSlider (int parameterIndex)
{
    switch (parameterIndex)
    {
    case subGainA:
        return &subASlider;
    case subGainB:
        return &subBSlider;
    case subGainC:
        return &subCSlider;
    case satGain:
        return &saturationSlider;
    case originalGain:
        return &originalSlider;
    case outputGain:
        return &outputSlider;
    default:
        return nullptr;
    }
}

// This is valid for sub 0 to 2 only. For example, sub 2 gives subGainC, which is subCSlider.
VUParamSlider& VarnothEditor::subSlider (int sub)
{
    return *getLevelSlider (subGainA + sub);
}

// Positions are fixed in the 765 by 597 design space, and the base layout goes first.
void VarnothEditor::resized()
{
    IMainComponent::resized();

    subASlider.setBounds (69, 134, 63, 278);
    subBSlider.setBounds (195, 134, 63, 278);
    subCSlider.setBounds (321, 134, 63, 278);
    saturationSlider.setBounds (457, 134, 63, 278);
    originalSlider.setBounds (542, 114, 138, 323);
    outputSlider.setBounds (640, 114, 138, 323);

    layOutLabels();
    layOutBandButtons();
    repaint();
}

// Every label is hidden first and only the placed ones are shown again, so the six gain labels and
// the five mute labels stay hidden.
void VarnothEditor::layOutLabels()
{
    for (auto& [index, parameterLabel] : labels)
        parameterLabel->setVisible (false);

    const auto place = [this] (int index, int x, int y, int width)
    {
        auto& placed = label (index);
        placed.setBounds (x, y, width, 19);
        placed.setVisible (true);
    };

    place (subLowestFreq, 27, 134, 42);
    place (subXoverA, 132, 134, 63);
    place (subXoverB, 258, 134, 63);
    place (subXoverC, 384, 134, 63);

    // Band rows below each column, 45 pixels apart, from the column's slider centre.
    constexpr int rowSpacing = 45;
    // With sub A's bottom at 134 + 278 = 412, the rows start at 457, 502 and 547. A 19-pixel label
    // on the last row ends at 566, inside the 597-pixel height.
    const auto rowsTop = subASlider.getBottom() + 7 + 38;
    for (int sub = 0; sub < 3; ++sub)
    {
        // This centres an 80-pixel row on the column. For sub A, 69 + 63 / 2 - 40 = 60, giving 60
        // to 140.
        const auto left = subSlider (sub).getX() + subSlider (sub).getWidth() / 2 - 40;
        place (subDriveA + sub, left, rowsTop, 80);
        place (subDynamicsA + sub, left, rowsTop + rowSpacing, 80);
        // Attack and body share the third row at 38 pixels each, with a 4-pixel gap between them.
        place (subAttackA + sub, left, rowsTop + 2 * rowSpacing, 38);
        place (subBodyA + sub, left + 42, rowsTop + 2 * rowSpacing, 38);
    }

    // For the saturation column, 457 + 31 - 40 = 448.
    const auto satLeft = saturationSlider.getX() + saturationSlider.getWidth() / 2 - 40;
    place (satDrive, satLeft, rowsTop, 80);
    place (satColor, satLeft, rowsTop + rowSpacing, 80);
    place (satLowpass, satLeft, rowsTop + 2 * rowSpacing, 80);
}

void VarnothEditor::layOutBandButtons()
{
    // The sub columns share the foot of the sub A slider.
    const auto foot = subASlider.getBottom() + 7;
    const std::array<juce::Slider*, 4> columns {&subASlider, &subBSlider, &subCSlider, &saturationSlider};

    // The columns array holds one slider for each band before bandDry.
    for (int band = 0; band < bandDry; ++band)
    {
        const auto* column = columns[static_cast<size_t> (band)];
        // For sub A, the centre is 69 + 31 = 100, so solo spans 67 to 89, link spans 89 to 111 and
        // mute spans 111 to 133.
        const auto centre = column->getX() + column->getWidth() / 2;
        soloButtons.getUnchecked (band)->setBounds (centre - 33, foot - 10, 22, 22);
        linkButtons.getUnchecked (band)->setBounds (centre - 11, foot - 7, 22, 16);
        muteButtons.getUnchecked (band)->setBounds (centre + 11, foot - 10, 22, 22);
        soloButtons.getUnchecked (band)->setVisible (true);
        muteButtons.getUnchecked (band)->setVisible (true);
    }

    // The dry band has only a mute button, under the original slider.
    const auto dryX = originalSlider.getX() - 11 + originalSlider.getWidth() / 2;
    // 437 + 3.5 truncates to 440.
    const auto dryY = static_cast<int> (originalSlider.getBottom() + 3.5);
    muteButtons.getUnchecked (bandDry)->setBounds (dryX, dryY, 22, 22);
    muteButtons.getUnchecked (bandDry)->setVisible (true);
    soloButtons.getUnchecked (bandDry)->setVisible (false);
    linkButtons.getUnchecked (bandDry)->setVisible (false);
}
} // namespace zr::tz::varnoth::v1
