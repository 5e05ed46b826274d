/*
 * Checks that the editor's level meters mirror the processor's meter readings. Each test feeds a
 * prepared VarnothProcessor synthetic tones through processBlock, opens the editor, and calls
 * timerCallback once by hand. It then compares every level slider's four-entry level array with
 * processor.getMeterReadings(). A sub band k uses readings 2k and 2k+1 and the saturation band
 * uses 6 and 7. The original meter uses 10 to 13 and the output meter uses 14 to 17. The last test
 * ticks the meters while a second thread keeps changing the sample rate under processBlock, and
 * checks that no level turns into NaN.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

namespace
{
// Shared by prepare and playTones: blockSize is both the length of every buffer fed in and the
// maximum block size the processor is prepared for.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Tones in the three sub bands, a second apart in level per channel. */
void playTones (VarnothProcessor& processor, int channels, int blocks)
{
    // The buffer is reused across blocks: every sample of every channel is rewritten before each
    // processBlock, so whatever the processor left in it from the last block never reaches the
    // next one.
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    // An absolute sample counter keeps each sine continuous across blocks; for example, block 2
    // starts at sample 1024, t = 1024 / 48000 ≈ 21.3 ms.
    long long sample = 0;
    for (int block = 0; block < blocks; ++block)
    {
        for (int c = 0; c < channels; ++c)
        {
            // Channel 0 is four times louder than the others (0.4 against 0.1, about 12 dB), which
            // is what lets the stereo test expect r[10] > r[12].
            const auto level = c == 0 ? 0.4 : 0.1;
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = static_cast<double> (sample + i) / sampleRate;
                const auto value = level * (std::sin (juce::MathConstants<double>::twoPi * 50.0 * t) +
                                            std::sin (juce::MathConstants<double>::twoPi * 90.0 * t) +
                                            std::sin (juce::MathConstants<double>::twoPi * 150.0 * t));
                buffer.setSample (c, i, static_cast<float> (value));
            }
        }
        processor.processBlock (buffer, midi);
        sample += blockSize;
    }
}

// The buses layout must be set before prepareToPlay so that the channel count is known when the
// processor prepares. The ASSERT_TRUE only leaves this helper, not the calling test, which is why
// the mono test asserts the channel count again.
void prepare (VarnothProcessor& processor, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

using Levels = std::array<float, 4>;

// processor is declared before window, so it is built first and destroyed last; the editor
// therefore never outlives the processor it shows.
class VarnothEditorMetersTest : public ::testing::Test
{
protected:
    // Must run before panel() or slider(), which dereference window.
    void open() { window = openWindow (processor); }
    VarnothEditor& panel() { return panelOf (*window); }

    // Raises the three sub gains and the saturation gain to -6 dB and the drive to 60, so those
    // meters carry signal; call it before playing tones.
    void loudBands()
    {
        for (const auto index : {subGainA, subGainB, subGainC, satGain})
            setPlainValue (processor, index, -6.0f);
        setPlainValue (processor, satDrive, 60.0f);
    }

    const zr::tz::VUParamSlider& slider (int index) { return *panel().getLevelSlider (index); }

    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
};

// The processor is never prepared here, so every meter must read minus infinity at entries 0 and
// 2.
TEST_F (VarnothEditorMetersTest, WithoutAnEngineEveryMeterShowsMinusInfinity)
{
    open();
    EXPECT_EQ (panel().getTimerInterval(), 50);
    // Calling the timer callback directly makes the meter update happen at a known point instead
    // of waiting for the 50 ms timer.
    panel().timerCallback();
    const auto off = -std::numeric_limits<float>::infinity();
    for (const auto index : {subGainA, subGainB, subGainC, satGain, originalGain, outputGain})
    {
        EXPECT_EQ (slider (index).getLevels()[0], off) << index;
        EXPECT_EQ (slider (index).getLevels()[2], off) << index;
    }
}

// 200 blocks of 512 samples make 102400 samples, about 2.13 s at 48 kHz.
TEST_F (VarnothEditorMetersTest, StereoInputShowsTwoMetersOnTheOriginalAndOutput)
{
    prepare (processor, 2);
    loudBands();
    playTones (processor, 2, 200);
    open();
    panel().timerCallback();

    // No audio is processed after the tick, so these readings are exactly what the editor copied,
    // and exact float equality holds.
    const auto r = processor.getMeterReadings();
    EXPECT_TRUE (slider (originalGain).isStereo());
    // Stereo sliders interleave the channels: {ch0 first, ch1 first, ch0 second, ch1 second},
    // taken from readings 10, 12, 11 and 13.
    EXPECT_EQ (slider (originalGain).getLevels(), (Levels {r[10], r[12], r[11], r[13]}));
    EXPECT_TRUE (slider (outputGain).isStereo());
    EXPECT_EQ (slider (outputGain).getLevels(), (Levels {r[14], r[16], r[15], r[17]}));

    // The saturation meter shows channel 0 only; the subs are mono.
    EXPECT_FALSE (slider (satGain).isStereo());
    EXPECT_EQ (slider (satGain).getLevels()[0], r[6]);
    EXPECT_EQ (slider (satGain).getLevels()[2], r[7]);
    for (int sub = 0; sub < 3; ++sub)
    {
        const auto& levels = slider (subGainA + sub).getLevels();
        EXPECT_FALSE (slider (subGainA + sub).isStereo());
        // Sub 0 uses readings 0 and 1, sub 2 uses 4 and 5.
        EXPECT_EQ (levels[0], r[static_cast<size_t> (2 * sub)]) << sub;
        EXPECT_EQ (levels[2], r[static_cast<size_t> (2 * sub + 1)]) << sub;
    }

    // The tones really reached the meters, louder on the left.
    EXPECT_GT (r[10], r[12]);
    EXPECT_GT (r[10], -30.0f);
    EXPECT_GT (r[0], -100.0f);
}

TEST_F (VarnothEditorMetersTest, MonoInputShowsOneMeterOnTheOriginalAndOutput)
{
    prepare (processor, 1);
    playTones (processor, 1, 100);
    open();
    panel().timerCallback();

    const auto r = processor.getMeterReadings();
    // Confirms the mono layout took effect, because a failed assertion inside prepare does not
    // stop this test.
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_FALSE (slider (originalGain).isStereo());
    // With one channel only entries 0 and 2 carry the readings, taken from 10 and 11.
    EXPECT_EQ (slider (originalGain).getLevels()[0], r[10]);
    EXPECT_EQ (slider (originalGain).getLevels()[2], r[11]);
    EXPECT_FALSE (slider (outputGain).isStereo());
    EXPECT_EQ (slider (outputGain).getLevels()[0], r[14]);
    EXPECT_EQ (slider (outputGain).getLevels()[2], r[15]);
    EXPECT_GT (r[10], -30.0f);
}

TEST_F (VarnothEditorMetersTest, ReadingWhileTheAudioThreadRebuildsTheEngineIsSafe)
{
    prepare (processor, 2);
    open();

    // Each block at a new rate makes the audio thread replace the engine.
    std::atomic<bool> stop {false};
    // The audio thread runs unsynchronised with the test thread, so the readings are taken while
    // the engine is being replaced.
    std::thread audio (
        [this, &stop]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int block = 0; ! stop; ++block)
            {
                // Each block is silence plus one 0.5 impulse at sample 0.
                buffer.clear();
                buffer.setSample (0, 0, 0.5f);
                // The rate alternates between 44100 and 48000, so each block differs in rate from
                // the one before.
                processor.setRateAndBufferSizeDetails (block % 2 == 0 ? 44100.0 : 48000.0, blockSize);
                processor.processBlock (buffer, midi);
            }
        });

    // 200 meter ticks on the test thread race the audio thread; a NaN in any of the output meter's
    // four levels fails at once.
    for (int tick = 0; tick < 200; ++tick)
    {
        panel().timerCallback();
        for (const auto level : slider (outputGain).getLevels())
            ASSERT_FALSE (std::isnan (level));
    }
    // The thread must be stopped and joined before the fixture destroys the processor it uses.
    stop = true;
    audio.join();
}
} // namespace
