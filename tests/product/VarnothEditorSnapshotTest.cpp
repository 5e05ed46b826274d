/*
 * Renders the editor window with tones playing and writes it as a PNG into VARNOTH_SNAPSHOT_DIR,
 * once for each window width. A prepared processor gets fixed gains and drive. Buttons are clicked
 * on the panel, about two seconds of stereo tones are played, and the meters are ticked once. Then
 * the window is resized keeping its 765 by 597 shape and snapshotted. The test also checks that
 * the original meter shows the tones in its levels and in the pixel at the slider's centre.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
/** Two seconds: long enough for the pitch analysis to lock and the subs to sound. */
constexpr int blocksToPlay = 190;

/** Tones in each sub band, stereo with the right channel quieter. */
void playTones (VarnothProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocksToPlay; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // 190 blocks of 512 samples reach sample 97280, well within int range before the
            // conversion to double.
            const auto t = static_cast<double> (block * blockSize + i) / sampleRate;
            const auto tones = std::sin (juce::MathConstants<double>::twoPi * 45.0 * t) +
                               std::sin (juce::MathConstants<double>::twoPi * 85.0 * t) +
                               std::sin (juce::MathConstants<double>::twoPi * 160.0 * t);
            // The right channel is 0.12 against 0.3 on the left, a ratio of 2.5, so the original
            // meter's levels[0] must exceed levels[1].
            buffer.setSample (0, i, static_cast<float> (0.3 * tones));
            buffer.setSample (1, i, static_cast<float> (0.12 * tones));
        }
        processor.processBlock (buffer, midi);
    }
}

juce::File snapshotFolder()
{
    return juce::File (VARNOTH_SNAPSHOT_DIR);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // juce::FileOutputStream writes at the end of an existing file, so the old snapshot is deleted
    // first rather than appended to.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

class VarnothEditorSnapshotTest : public ::testing::TestWithParam<int>
{
};

TEST_P (VarnothEditorSnapshotTest, RendersTheWholeWindowWithTonesPlaying)
{
    VarnothProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setPlainValue (processor, subGainA, -6.0f);
    setPlainValue (processor, subGainB, -3.0f);
    setPlainValue (processor, subGainC, -12.0f);
    setPlainValue (processor, satGain, -6.0f);
    setPlainValue (processor, satDrive, 50.0f);
    setPlainValue (processor, outputGain, -3.0f);

    auto window = openWindow (processor);
    auto& panel = panelOf (*window);
    click (panel.getLinkButton (1));
    click (panel.getSoloButton (bandSubB));
    click (panel.getSoloButton (bandSubB));
    click (panel.getMuteButton (bandSubC));

    playTones (processor);
    panel.timerCallback();
    zr::tz::testing::pumpMessages();

    const auto width = GetParam();
    // The height keeps the design aspect: 765 gives 597 and 1530 gives round(1194.0) = 1194.
    window->setSize (width, juce::roundToInt (width * 597.0 / 765.0));
    // The snapshot includes all child components, at scale 1 of the resized window.
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (image.getWidth(), width);

    // createDirectory also succeeds when the folder already exists.
    ASSERT_TRUE (snapshotFolder().createDirectory());
    const auto file = snapshotFolder().getChildFile ("panel-" + juce::String (width) + ".png");
    ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

    // The meters show the tones: the original meter's left bar reaches above the middle
    // of the slider (the input peaks near -4 dB, above the -6 dB half-way step).
    const auto scale = static_cast<float> (width) / 765.0f;
    const auto& original = *panel.getLevelSlider (originalGain);
    EXPECT_GT (original.getLevels()[0], -20.0f);
    EXPECT_GT (original.getLevels()[0], original.getLevels()[1]);
    const auto middle = original.getBounds().getCentre().toFloat() * scale;
    // 0xff02243b is the colour the panel paints outside its band panel, so any other colour means
    // the meter drew at the slider's centre.
    EXPECT_NE (image.getPixelAt (juce::roundToInt (middle.x), juce::roundToInt (middle.y)), juce::Colour (0xff02243b));
}

// The name generator turns the widths into test names Width765 and Width1530.
INSTANTIATE_TEST_SUITE_P (WindowWidths, VarnothEditorSnapshotTest, ::testing::Values (765, 1530),
                          [] (const auto& paramInfo) { return "Width" + std::to_string (paramInfo.param); });
} // namespace
