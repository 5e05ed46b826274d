// What a level slider asks to repaint as readings arrive, in a window on a display: the
// readings come many times a second, and most of them change nothing on screen.
#include "EditorTestSupport.h"

#include <VUParamSlider.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
using zr::tz::VUParamSlider;
using zr::tz::testing::RepaintRequests;

/** Readings as the panel's timer hands them over, in dB. */
struct Reading
{
    bool stereo;
    float rms0, rms1, peak0, peak1;

    void showOn (VUParamSlider& slider) const
    {
        if (stereo)
            slider.setStereo (rms0, rms1, peak0, peak1);
        else
            slider.setMono (rms0, peak0);
    }
};

constexpr float silence = -std::numeric_limits<float>::infinity();

Reading mono (float rms, float peak)
{
    return {false, rms, silence, peak, silence};
}

Reading stereo (float rms0, float rms1, float peak0, float peak1)
{
    return {true, rms0, rms1, peak0, peak1};
}

/** A level slider at a sub band's size in a window of its own. */
class LevelSliderRepaints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! zr::tz::testing::hasDisplay())
            GTEST_SKIP() << "repaints reach only a showing window: run under a display (scripts/test.sh uses Xvfb)";
        window.setSize (200, 300);
        slider.setBounds (20, 10, 63, 278);
        window.addAndMakeVisible (slider);
        window.addToDesktop (0);
        window.setVisible (true);
        zr::tz::testing::dispatchPendingMessages();
    }

    zr::tz::testing::TestProcessor processor;
    juce::RangedAudioParameter& gain = processor.add ("gain", "SubA Gain", {-100.0f, 12.0f}, 0.0f);
    juce::Component window;
    VUParamSlider slider {gain};
};

enum class Repainted
{
    nothing,
    meterColumn,
    wholeSlider
};

struct ReadingCase
{
    const char* name;
    Reading first;
    Reading second;
    Repainted expected;
};

class LevelSliderReadings : public LevelSliderRepaints, public ::testing::WithParamInterface<ReadingCase>
{
};

TEST_P (LevelSliderReadings, RepaintsOnlyWhatTheReadingChangesOnScreen)
{
    const auto& c = GetParam();
    c.first.showOn (slider);
    auto& requests = RepaintRequests::attachTo (slider);

    c.second.showOn (slider);
    // The same reading again, as the timer delivers while nothing moves.
    c.second.showOn (slider);

    const auto geometry = slider.getMeterGeometry();
    switch (c.expected)
    {
    case Repainted::nothing:
        EXPECT_EQ (requests.wholeComponent + requests.parts, 0);
        break;
    case Repainted::meterColumn:
    {
        EXPECT_EQ (requests.wholeComponent, 0);
        EXPECT_EQ (requests.parts, 1);
        // The bars' column: nothing of the scale to their right or of the value box below.
        const auto column = juce::Rectangle<float> (geometry.barX - 2.0f, 0.0f, geometry.barWidth * 4.0f / 3.0f + 6.0f,
                                                    geometry.barHeight + 4.0f)
                                .getSmallestIntegerContainer();
        EXPECT_TRUE (column.contains (requests.area)) << requests.area.toString() << " outside " << column.toString();
        EXPECT_FALSE (requests.area.intersects (geometry.textBox)) << requests.area.toString();
        break;
    }
    case Repainted::wholeSlider:
        EXPECT_EQ (requests.wholeComponent, 1);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Readings, LevelSliderReadings,
    ::testing::Values (
        ReadingCase {"SameReading", mono (-12.0f, -6.0f), mono (-12.0f, -6.0f), Repainted::nothing},
        // A hundredth of a decibel moves a bar by about a fiftieth of a pixel here.
        ReadingCase {"WellBelowAPixel", mono (-12.0f, -6.0f), mono (-12.01f, -6.01f), Repainted::nothing},
        ReadingCase {"SilenceStaysSilent", mono (silence, silence), mono (-120.0f, -100.0f), Repainted::nothing},
        ReadingCase {"RmsBarMoves", mono (-12.0f, -6.0f), mono (-9.0f, -6.0f), Repainted::meterColumn},
        ReadingCase {"PeakMarkerMoves", mono (-12.0f, -6.0f), mono (-12.0f, -3.0f), Repainted::meterColumn},
        ReadingCase {"BarAppears", mono (silence, silence), mono (-12.0f, -6.0f), Repainted::meterColumn},
        ReadingCase {"SecondChannelMoves", stereo (-12.0f, -20.0f, -6.0f, -9.0f), stereo (-12.0f, -15.0f, -6.0f, -9.0f),
                     Repainted::meterColumn},
        ReadingCase {"MonoBecomesStereo", mono (-12.0f, -6.0f), stereo (-12.0f, -12.0f, -6.0f, -6.0f),
                     Repainted::wholeSlider}),
    [] (const ::testing::TestParamInfo<ReadingCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (LevelSliderRepaints, AsksForNoRepaintWhileTheWindowIsHiddenAndShowsTheLatestReadingAfter)
{
    auto& requests = RepaintRequests::attachTo (slider);
    window.setVisible (false);

    for (const auto rms : {-30.0f, -20.0f, -10.0f})
        slider.setMono (rms, rms + 6.0f);
    EXPECT_EQ (requests.wholeComponent + requests.parts, 0);
    EXPECT_EQ (slider.getLevels()[0], -10.0f) << "the reading is kept for the next paint";

    window.setVisible (true);
    requests.clear();
    slider.setMono (-3.0f, 0.0f);
    EXPECT_EQ (requests.parts, 1) << "a showing window repaints again";
}
} // namespace
