/*
 * Builds a sheet component that paints the logo, two text lines in the embedded faces, a set of
 * named labels, a captioned swatch for each colour id in a table, the accent gradient and several
 * embedded images. The test makes the global look and feel the default, snapshots the sheet and
 * restores the default. It then checks the snapshot's size and the accent swatch's centre pixel,
 * writes the image as a PNG into the sample output directory, reads it back and prints the path
 * for a person to inspect.
 */
#include "LookAndFeel_Global.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
using zr::tz::EmbeddedFonts;
using zr::tz::LookAndFeel_Global;

// The test asserts the snapshot has exactly this size, so changing it here changes the expectation
// too.
constexpr int sampleWidth = 760;
constexpr int sampleHeight = 430;
// The first swatch's rectangle; later swatches step right by 56 + 16 = 72. Its centre, (48, 318),
// is the pixel the test checks.
const juce::Rectangle<int> accentSwatch {20, 300, 56, 36};

struct Swatch
{
    const char* caption;
    int colourId;
};

// Ten entries at x = 20 + 72 * i, so the last swatch ends at 668 + 56 = 724, inside the 760-wide
// sheet.
const Swatch swatches[] = {
    {"accent", LookAndFeel_Global::accentColourId},
    {"label", juce::Label::textColourId},
    {"tab text", juce::TabbedButtonBar::tabTextColourId},
    {"tab line", juce::TabbedButtonBar::tabOutlineColourId},
    {"track", juce::Slider::trackColourId},
    {"thumb", juce::Slider::thumbColourId},
    {"box", juce::Slider::textBoxBackgroundColourId},
    {"highlight", juce::Slider::textBoxHighlightColourId},
    {"button off", juce::TextButton::textColourOffId},
    {"outline", LookAndFeel_Global::buttonOutlineColourId},
};

juce::Image embeddedImage (const char* data, int sizeInBytes)
{
    // ImageCache keeps decoded images keyed on the data, so repeated paints reuse one decode.
    return juce::ImageCache::getFromMemory (data, sizeInBytes);
}

/** A sheet that shows the two drawn faces, labels styled by name, the colour table and the images. */
class LookAndFeelSample : public juce::Component
{
public:
    explicit LookAndFeelSample (LookAndFeel_Global& lookAndFeelToShow) : lookAndFeel (lookAndFeelToShow)
    {
        addLabel ("title", "SUB A  (title)", {20, 130, 220, 22});
        addLabel ("fader", "-12.0 dB  (fader)", {20, 156, 220, 24});
        addLabel ("band fcut", "80 Hz  (band fcut)", {20, 184, 220, 22});
        addLabel ("labelDBFS", "dBFS  (labelDBFS)", {20, 210, 220, 20});
        addLabel ("", "plain label, Gibbs Medium 14 px", {260, 130, 300, 22});
        addLabel ("HorizontalLineWithCenterLabelName", "centre label, 10 pt", {260, 156, 300, 20});
        addLabel ("Copyright", "Copyright label, 6 pt", {260, 184, 300, 16});
        // Labels are placed by fixed bounds, so the sheet's size is set only after they are added.
        setSize (sampleWidth, sampleHeight);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff0d1b24));
        g.drawImage (embeddedImage (BinaryData::logo_png, BinaryData::logo_pngSize), {20.0f, 14.0f, 422.0f, 64.0f});

        g.setColour (juce::Colours::white);
        // A default-constructed Font takes its typeface from the default look and feel, which is
        // why the test installs one before painting.
        g.setFont (juce::Font().withPointHeight (20.0f));
        g.drawText ("Default face (Gibbs Bold): A | B  Copy  PRESET 1", 20, 84, 720, 24, juce::Justification::left);
        g.setColour (lookAndFeel.findColour (juce::Label::textColourId));
        g.setFont (juce::Font (fonts->gibbsMedium).withPointHeight (14.0f));
        g.drawText ("Label face (Gibbs Medium): Sub A  Sub B  Sub C  Saturation  120 Hz  -6.0 dB", 20, 106, 720, 20,
                    juce::Justification::left);

        paintSwatches (g);
        paintImages (g);
    }

private:
    void addLabel (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        // The OwnedArray owns each label, so they live exactly as long as the sheet.
        auto& label = *labels.add (std::make_unique<juce::Label> (name, text));
        label.setBounds (bounds);
        addAndMakeVisible (label);
    }

    void paintSwatches (juce::Graphics& g)
    {
        auto area = accentSwatch;
        for (const auto& swatch : swatches)
        {
            g.setColour (lookAndFeel.findColour (swatch.colourId));
            g.fillRect (area);
            g.setColour (lookAndFeel.findColour (juce::Label::textColourId));
            g.setFont (juce::Font (fonts->gibbsMedium).withHeight (12.0f));
            // Each caption sits 2 pixels below its swatch, in a 14-pixel-high strip.
            g.drawText (swatch.caption, area.translated (0, area.getHeight() + 2).withHeight (14),
                        juce::Justification::centredLeft);
            area.translate (area.getWidth() + 16, 0);
        }

        const juce::Rectangle<float> gradientArea {20.0f, 360.0f, 200.0f, 40.0f};
        // The gradient is built for the exact rectangle it fills, so its ends line up with the
        // shape.
        g.setGradientFill (lookAndFeel.getAccentGradient (gradientArea));
        g.fillRoundedRectangle (gradientArea, 4.0f);
        g.setColour (juce::Colour (0xff147ec1));
        g.fillRoundedRectangle ({240.0f, 360.0f, 80.0f, 40.0f}, 8.0f);
    }

    void paintImages (juce::Graphics& g) const
    {
        // Each image is scaled to fit its box and centred, keeping its proportions.
        const auto draw = [&g] (const char* data, int sizeInBytes, float x, float y, float w, float h) {
            g.drawImage (embeddedImage (data, sizeInBytes), {x, y, w, h}, juce::RectanglePlacement::centred);
        };

        draw (BinaryData::LinkOff_png, BinaryData::LinkOff_pngSize, 580, 130, 50, 52);
        draw (BinaryData::LinkOn_png, BinaryData::LinkOn_pngSize, 640, 130, 50, 52);
        draw (BinaryData::bypassuntoggled_png, BinaryData::bypassuntoggled_pngSize, 580, 200, 31, 33);
        draw (BinaryData::bypasstoggled_png, BinaryData::bypasstoggled_pngSize, 620, 200, 31, 33);
        draw (BinaryData::updateavailable_png, BinaryData::updateavailable_pngSize, 664, 206, 20, 20);
        draw (BinaryData::undoarrow_png, BinaryData::undoarrow_pngSize, 580, 250, 30, 14);
        draw (BinaryData::redoarrow_png, BinaryData::redoarrow_pngSize, 620, 250, 30, 14);
        draw (BinaryData::filled_checkbox_png, BinaryData::filled_checkbox_pngSize, 664, 246, 22, 22);
        draw (BinaryData::slider_png, BinaryData::slider_pngSize, 350, 362, 82, 30);
    }

    LookAndFeel_Global& lookAndFeel;
    // One EmbeddedFonts instance is shared by every holder of this pointer and is freed when the
    // last one goes.
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    juce::OwnedArray<juce::Label> labels;
};

// Draws the sheet into an image and keeps it beside the test program, for a person to look at.
TEST (LookAndFeelSample, RendersFacesPaletteAndImagesToAPng)
{
    auto lookAndFeel = std::make_unique<LookAndFeel_Global>();
    // Must be set before the sheet is built and painted, so the labels and default font resolve
    // through it.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    juce::Image snapshot;
    {
        LookAndFeelSample sample (*lookAndFeel);
        snapshot = sample.createComponentSnapshot (sample.getLocalBounds());
    }
    // Cleared before the unique_ptr frees the look and feel, so JUCE never holds a dangling
    // default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    ASSERT_EQ (sampleWidth, snapshot.getWidth());
    ASSERT_EQ (sampleHeight, snapshot.getHeight());
    EXPECT_EQ (juce::Colour (0xffd22c24), snapshot.getPixelAt (accentSwatch.getCentreX(), accentSwatch.getCentreY()));

    const auto file = juce::File (VARNOTH_SAMPLE_OUTPUT_DIR).getChildFile ("look-and-feel-sample.png");
    // FileOutputStream appends to an existing file, so the old one is removed first to write a
    // fresh PNG.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, out));
    }
    // Reading it back proves the written file decodes as an image of the right width.
    const auto reread = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (sampleWidth, reread.getWidth());
    std::cout << "look-and-feel sample: " << file.getFullPathName() << std::endl;
}
} // namespace
