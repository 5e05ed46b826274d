/*
 * Drives a VUParamSlider bound to the processor's real sub A gain parameter and checks its
 * behaviour through rendered images and synthetic mouse and key events. It covers the meter
 * geometry, mono and stereo readings, scale marks, the thumb marker, value box text and the
 * gestures the slider reports. The fixture owns the processor, looks the parameter up by index,
 * attaches the global look and feel and records the parameter's gesture begins, ends and writes.
 * Tests that sample the meter column first set the gain to +12 dB or -100 dB, which moves the
 * thumb marker out of the sampled rows, then feed a reading and render.
 */
#include <LinkWatcher.h>
#include <LookAndFeel_Global.h>
#include <VUParamSlider.h>
#include <ValueBoxLabel.h>
#include <VarnothProcessor.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using zr::tz::VUParamSlider;
using zr::tz::varnoth::v1::VarnothProcessor;
using namespace zr::tz::testing;

namespace
{
// Parameter index for findParameter; the linked-gesture test takes the next index as the sub B
// gain.
constexpr int subAGain = 3;
// filledRows starts here, so the marker's own opaque pixels near the top never count as meter
// fill.
constexpr int thumbMarkerBottom = 9; // the marker at the top spans 0..7 plus its outline
// Passed as a reading that should draw nothing, alongside the finite ones.
constexpr float minusInfinity = -std::numeric_limits<float>::infinity();

/** A level slider on the real sub A gain parameter, with the editor's value box. */
class LevelSliderTest : public ::testing::Test
{
protected:
    // The default size 63 x 278 is the first geometry case, so fixed-size tests expect a 240-pixel
    // bar.
    LevelSliderTest()
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSize (63, 278);
    }
    // The body runs before any member is destroyed, so the slider drops its pointer while the look
    // and feel still exists.
    ~LevelSliderTest() override { slider.setLookAndFeel (nullptr); }

    // Maps the normalised value back through the parameter's range, so tests compare in dB.
    float gainDb() const { return gain.convertFrom0to1 (gain.getValue()); }
    // Goes through setValueNotifyingHost, so the recorder counts it; tests that check counts call
    // recorder.clear() afterwards.
    void setGainDb (float db) { gain.setValueNotifyingHost (gain.convertTo0to1 (db)); }

    zr::tz::ValueBoxLabel& box()
    {
        // The value box must be the slider's first child; a failed cast records a test failure.
        auto* label = dynamic_cast<zr::tz::ValueBoxLabel*> (slider.getChildComponent (0));
        EXPECT_NE (label, nullptr);
        return *label;
    }

    /** Rows of one pixel column that the meter fills (opaque) between the thumb marker and the bar's foot. */
    static std::vector<int> filledRows (const juce::Image& image, int x, int barHeight)
    {
        // Only fully opaque pixels count, so anti-aliased edges and translucent marks are left
        // out.
        std::vector<int> rows;
        for (int y = thumbMarkerBottom; y < barHeight; ++y)
            if (image.getPixelAt (x, y).getAlpha() == 255)
                rows.push_back (y);
        return rows;
    }

    // Construction follows declaration order: the processor must exist before gain is looked up,
    // and gain before the slider, recorder and mouse that bind to it.
    VarnothProcessor processor;
    juce::RangedAudioParameter& gain = *processor.findParameter (subAGain);
    zr::tz::LookAndFeel_Global lookAndFeel;
    VUParamSlider slider {gain};
    ParameterRecorder recorder {gain};
    MouseEvents mouse {slider};
};

// Expected meter geometry for one panel size; the bar's top is row 0, so barHeight is also the
// foot's row.
struct GeometryCase
{
    int width;
    int height;
    float barX;
    float barWidth;
    float barHeight;
    juce::Rectangle<int> textBox;
};

// Gives gtest a readable case name, such as "63 x 278", in failure output.
void PrintTo (const GeometryCase& c, std::ostream* os)
{
    *os << c.width << " x " << c.height;
}

class LevelSliderGeometry : public LevelSliderTest, public ::testing::WithParamInterface<GeometryCase>
{
};
} // namespace

TEST_P (LevelSliderGeometry, MinusSixDecibelsFillsTheBottomHalfOfTheBar)
{
    const auto c = GetParam();
    // Resizing replaces the fixture's default size, so each case lays out from its own width and
    // height.
    slider.setSize (c.width, c.height);
    setGainDb (12.0f); // thumb marker at the top, out of the way
    slider.setMono (-6.0f, minusInfinity);

    const auto geometry = slider.getMeterGeometry();
    EXPECT_NEAR (geometry.barX, c.barX, 1.0e-3f);
    EXPECT_NEAR (geometry.barWidth, c.barWidth, 1.0e-3f);
    EXPECT_FLOAT_EQ (geometry.barHeight, c.barHeight);
    EXPECT_EQ (geometry.textBox, c.textBox);

    const auto image = render (slider);
    // The column through the bar's centre, e.g. int(15.801 + 11.398 / 2) = int(21.5) = 21.
    const auto column = static_cast<int> (c.barX + c.barWidth / 2.0f);
    // -6 dB is expected to sit exactly half way, e.g. row 120 of a 240-pixel bar.
    const auto half = c.barHeight / 2.0f;
    const auto rows = filledRows (image, column, static_cast<int> (c.barHeight));
    ASSERT_FALSE (rows.empty());
    // Anti-aliasing may soften the one row the bar's top edge cuts, and the rounded foot
    // meets the bar's bottom edge only at the column's centre.
    EXPECT_NEAR (rows.front(), half, 1.0f);
    // The fill must reach the foot, row 239 for a 240-pixel bar.
    EXPECT_NEAR (rows.back(), c.barHeight - 1.0f, 1.0f);
    // A contiguous run means first-to-last spans exactly the number of filled rows.
    EXPECT_EQ (static_cast<int> (rows.size()), rows.back() - rows.front() + 1) << "no gaps in the bar";

    // Three rows above the foot stays clear of the rounded edge's anti-aliasing.
    const auto foot = image.getPixelAt (column, static_cast<int> (c.barHeight) - 3);
    EXPECT_GT (foot.getRed(), 150) << "the bar's foot is the gradient's red";
    // Four pixels left of the bar, ten rows below the half mark, e.g. (11, 130) in the first case,
    // must stay fully transparent.
    EXPECT_EQ (image.getPixelAt (static_cast<int> (c.barX) - 4, static_cast<int> (half) + 10).getAlpha(), 0)
        << "nothing left of the bar";
    // Painting sets the drag distance to the bar height, so a full-height drag covers the whole
    // range.
    EXPECT_EQ (slider.getMouseDragSensitivity(), static_cast<int> (c.barHeight));
}

// In both cases the bar is 38 pixels shorter than the panel (278 to 240, 323 to 285), the text box
// sits 10 below the bar, and the 60-wide box is centred: (63 - 60) / 2 = 1 and (138 - 60) / 2 =
// 39.
INSTANTIATE_TEST_SUITE_P (PanelSizes, LevelSliderGeometry,
                          ::testing::Values (GeometryCase {63, 278, 15.8010f, 11.398f, 240.0f, {1, 250, 60, 28}},
                                             GeometryCase {138, 323, 52.3785f, 13.243f, 285.0f, {39, 295, 60, 28}}));

TEST_F (LevelSliderTest, OffReadingsDrawNothing)
{
    // A baseline with no reading, so the off readings can be compared against it pixel for pixel.
    setGainDb (12.0f);
    const auto untouched = render (slider);
    const auto geometry = slider.getMeterGeometry();
    const auto column = static_cast<int> (geometry.barX + geometry.barWidth / 2.0f);

    // Minus infinity and levels at or below -100 dB all count as off.
    for (const auto off : {minusInfinity, -100.0f, -120.0f})
    {
        slider.setMono (off, off);
        const auto mono = render (slider);
        EXPECT_TRUE (filledRows (mono, column, static_cast<int> (geometry.barHeight)).empty()) << off;
        // Every row of the column, the marker included, must match the baseline, so an off reading
        // leaves no trace at all.
        for (int y = 0; y < slider.getHeight(); ++y)
            ASSERT_EQ (mono.getPixelAt (column, y), untouched.getPixelAt (column, y)) << off << " at row " << y;

        // The stereo path is checked only for fill, not pixel equality.
        slider.setStereo (off, off, off, off);
        const auto stereo = render (slider);
        EXPECT_TRUE (filledRows (stereo, column, static_cast<int> (geometry.barHeight)).empty()) << off;
    }
}

TEST_F (LevelSliderTest, StereoChannelsDrawOnlyTheirOwnReadings)
{
    setGainDb (12.0f);
    slider.setStereo (-6.0f, minusInfinity, 0.0f, minusInfinity);
    const auto geometry = slider.getMeterGeometry();
    // Each channel is two thirds of the bar width, and the right channel starts 2 pixels after the
    // left one ends.
    const auto channelWidth = geometry.barWidth * 2.0f / 3.0f;
    const auto image = render (slider);

    // Centre of the left channel, e.g. int(15.801 + 7.599 / 2) = 19 for the default size.
    const auto left = static_cast<int> (geometry.barX + channelWidth / 2.0f);
    const auto right = static_cast<int> (geometry.barX + channelWidth + 2.0f + channelWidth / 2.0f);
    const auto leftRows = filledRows (image, left, static_cast<int> (geometry.barHeight));
    ASSERT_FALSE (leftRows.empty());
    EXPECT_NEAR (leftRows.back(), geometry.barHeight - 1.0f, 1.0f);
    // With -6 dB RMS the left fill starts near this row: 2 rows below it is opaque and 5 rows
    // above it is not.
    const auto half = static_cast<int> (geometry.barHeight / 2.0f);
    EXPECT_EQ (image.getPixelAt (left, half + 2).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (left, half - 5).getAlpha(), 255);
    // The peak marker at 0 dB (three quarters up) stands apart from the RMS bar.
    const auto peakRow = static_cast<int> (geometry.barHeight * 0.25f);
    EXPECT_EQ (image.getPixelAt (left, peakRow).getAlpha(), 255);
    // The right channel got only off readings, so it must be empty.
    EXPECT_TRUE (filledRows (image, right, static_cast<int> (geometry.barHeight)).empty());
}

// Checks scaleMarkText directly, with no component; -100 dB and below read as "-inf".
TEST (LevelSliderScale, MarksReadFromPlusTwelveDownToMinusInfinity)
{
    const std::vector<std::pair<float, juce::String>> marks {
        {12.0f, "+12"},  {6.0f, "+6"},    {0.0f, "0"},     {-3.0f, "-3"},     {-6.0f, "-6"},
        {-12.0f, "-12"}, {-24.0f, "-24"}, {-48.0f, "-48"}, {-100.0f, "-inf"}, {-120.0f, "-inf"},
    };
    for (const auto& [db, text] : marks)
        EXPECT_EQ (VUParamSlider::scaleMarkText (db), text) << db;
}

TEST_F (LevelSliderTest, ScaleStandsRightOfTheBars)
{
    const auto image = render (slider);
    // Scale text is searched from 8 pixels right of the centre line, e.g. 63 / 2 + 8 = 39.
    const auto scaleX = slider.getWidth() / 2 + 8;
    // Nine marks spread over the bar less 10 pixels: (240 - 10) / 8 = 28.75, truncated to 28.
    const auto step = static_cast<int> ((slider.getMeterGeometry().barHeight - 10.0f) / 8.0f);
    auto inkInRow = [&image, scaleX] (int top, int bottom)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = scaleX; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    return true;
        return false;
    };
    // Each mark must have some pixel above half alpha in its 12-row band starting at mark * step.
    for (int mark = 0; mark < 9; ++mark)
        EXPECT_TRUE (inkInRow (mark * step, mark * step + 12)) << "mark " << mark;
}

TEST_F (LevelSliderTest, ClickLeavesTheValueAndDragMovesItFromWhereItStarted)
{
    // Before any paint the drag distance follows the component height less 5, here 273.
    EXPECT_EQ (slider.getMouseDragSensitivity(), 278 - 5);
    render (slider); // the first paint sets the drag distance to the bar height, 240
    setGainDb (-6.0f);
    recorder.clear();

    // The press is at row 200, while the -6 dB marker sits near row 116.
    mouse.press ({30.0f, 200.0f});
    EXPECT_FLOAT_EQ (gainDb(), -6.0f) << "a click far from the thumb does not move it";
    mouse.dragTo ({30.0f, 140.0f}); // 60 of 240 pixels up: a quarter of the range
    EXPECT_FLOAT_EQ (gainDb(), 0.0f);
    // This lands 60 pixels below the press, not at an absolute position, so the value runs a
    // quarter of the range below the start: -24 dB.
    mouse.dragTo ({30.0f, 260.0f}); // 60 pixels below the press
    EXPECT_FLOAT_EQ (gainDb(), -24.0f);
    mouse.release ({30.0f, 260.0f}, true);

    // A whole press-drag-release is exactly one gesture, with every write inside it.
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    EXPECT_EQ (recorder.writesOutsideGesture, 0);
}

TEST_F (LevelSliderTest, ValueBoxReadsMinusInfinityAtTheRangeStart)
{
    // The range start, -100 dB, reads as -Inf; anything above it shows one decimal.
    setGainDb (-100.0f);
    render (slider);
    EXPECT_EQ (box().getText(), "-Inf dB");
    setGainDb (-99.9f);
    render (slider);
    EXPECT_EQ (box().getText(), "-99.9 dB");
}

TEST_F (LevelSliderTest, ValueBoxArrowStepsTheParameterWithoutAGesture)
{
    setGainDb (-48.0f);
    recorder.clear();
    box().showEditor();
    // The key goes straight to the open editor; the text must update while it stays open.
    box().getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));

    EXPECT_NEAR (gainDb(), -47.9f, 1.0e-4f);
    ASSERT_NE (box().getCurrentTextEditor(), nullptr);
    EXPECT_EQ (box().getCurrentTextEditor()->getText(), "-47.9 dB");
    // The arrow step is a single write with no gesture around it.
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (recorder.writesOutsideGesture, 1);
}

TEST_F (LevelSliderTest, ValueBoxTypedValueIsOneWriteAndTheWheelDoesNothing)
{
    recorder.clear();
    box().showEditor();
    box().getCurrentTextEditor()->setText ("-12");
    box().getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The typed value is committed only after queued messages run.
    pumpMessages();
    EXPECT_FLOAT_EQ (gainDb(), -12.0f);
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (recorder.writesOutsideGesture, 1);

    MouseEvents boxMouse {box()};
    // Wheeling over the value box, not the slider, must leave the value alone.
    boxMouse.wheel ({10.0f, 10.0f}, 1.0f);
    EXPECT_FLOAT_EQ (gainDb(), -12.0f);
}

namespace
{
// Compares red, green and blue only, so alpha is ignored, unlike isNear.
bool closeColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST_F (LevelSliderTest, MeterRunsFromRedAtTheFootToOrangeAtTheTop)
{
    // -100 dB puts the thumb marker at the foot, below row 222.
    setGainDb (-100.0f); // thumb marker at the foot, below the sampled rows
    // A +12 dB reading fills the whole bar, so both sampled rows are lit.
    slider.setMono (12.0f, minusInfinity);
    const auto geometry = slider.getMeterGeometry();
    const auto column = static_cast<int> (geometry.barX + geometry.barWidth / 2.0f);
    const auto image = render (slider);

    // Rows between the segment lines (every 4 pixels up from the foot at 240).
    const auto top = image.getPixelAt (column, 14);
    // Row 222 is near the foot and row 14 near the top; both must match the expected colours
    // within 12 per channel.
    const auto low = image.getPixelAt (column, 222);
    EXPECT_TRUE (closeColour (top, juce::Colour (0xffd29424), 12)) << top.toDisplayString (true);
    EXPECT_TRUE (closeColour (low, juce::Colour (0xffd22c24), 12)) << low.toDisplayString (true);
    EXPECT_GT (top.getSaturation(), 0.6f);
}

TEST_F (LevelSliderTest, DimmedSliderDrawsItsMeterWashedOutAndAMutedOneGrey)
{
    slider.setMono (12.0f, minusInfinity);
    const auto geometry = slider.getMeterGeometry();
    const auto column = static_cast<int> (geometry.barX + geometry.barWidth / 2.0f);

    // Partial alpha on the slider alone must wash the meter out to low saturation.
    slider.setAlpha (0.7f);
    const auto dimmed = render (slider).getPixelAt (column, 14);
    EXPECT_LT (dimmed.getSaturation(), 0.1f) << dimmed.toDisplayString (true);

    slider.setAlpha (1.0f);
    // A ";mute" suffix on the name must draw the meter with equal red, green and blue.
    slider.setName (slider.getName() + ";mute");
    const auto muted = render (slider).getPixelAt (column, 14);
    EXPECT_EQ (muted.getRed(), muted.getGreen());
    EXPECT_EQ (muted.getGreen(), muted.getBlue());
}

TEST_F (LevelSliderTest, DisabledSliderFadesToHalf)
{
    slider.setEnabled (false);
    render (slider);
    EXPECT_NEAR (slider.getAlpha(), 0.5f, 1.0f / 255.0f); // JUCE keeps alpha as a byte
}

TEST_F (LevelSliderTest, ThumbMarkerFollowsTheValue)
{
    setGainDb (-6.0f); // half way: the marker's top at (240 - 7) / 2
    const auto geometry = slider.getMeterGeometry();
    const auto image = render (slider);
    // One pixel right of the marker's left edge, e.g. int(15.801 - 2) + 1 = 14.
    const auto outlineX = static_cast<int> (geometry.barX - 2.0f) + 1;
    // (240 - 7) / 2 = 116.5, so row 119 must be pure white and row 113 mostly transparent.
    const auto markerTop = (geometry.barHeight - 7.0f) * 0.5f;
    EXPECT_EQ (image.getPixelAt (outlineX, static_cast<int> (markerTop) + 3), juce::Colours::white);
    EXPECT_LT (image.getPixelAt (outlineX, static_cast<int> (markerTop) - 3).getAlpha(), 128);
}

TEST_F (LevelSliderTest, ValueBoxBackgroundTakesTheSliderColourAndMayBeTransparent)
{
    const auto box = slider.getMeterGeometry().textBox;
    // Four pixels into the box at its centre row, e.g. (5, 264) for the default size.
    const juce::Point<int> inside {box.getX() + 4, box.getCentreY()};
    EXPECT_EQ (render (slider).getPixelAt (inside.x, inside.y), juce::Colour (0xff021929));

    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    // With a fully transparent box colour, nothing underneath shows in the rendered image.
    EXPECT_EQ (render (slider).getPixelAt (inside.x, inside.y).getAlpha(), 0);
}

TEST_F (LevelSliderTest, WheelAndTypedValuesStartNoLinkedGestures)
{
    // The link watcher opens a gesture on every parameter of a row when one of them starts
    // one; single writes must not set that off.
    auto& subBGain = *processor.findParameter (subAGain + 1);
    // Rows 0 and 1 are linked, so a gesture on sub A would also open one on sub B.
    processor.getLinkWatcher().setLinked (0, true);
    processor.getLinkWatcher().setLinked (1, true);
    ParameterRecorder subB {subBGain};

    // The wheel, an arrow step and a typed value all run before the counts are read; none may
    // start a gesture on either parameter.
    mouse.wheel ({30.0f, 100.0f}, 0.5f);
    box().showEditor();
    box().getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    box().getCurrentTextEditor()->setText ("-3");
    box().getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages();

    EXPECT_FLOAT_EQ (gainDb(), -3.0f);
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (subB.begins, 0);
    EXPECT_EQ (subB.writesOutsideGesture + subB.writesInGesture, 0);
}

TEST_F (LevelSliderTest, UpFromMinusInfinityGoesOneStepAboveTheRangeStart)
{
    setGainDb (-100.0f);
    render (slider);
    box().showEditor();
    ASSERT_EQ (box().getCurrentTextEditor()->getText(), "-Inf dB");
    // The editor shows -Inf at the range start, and one up step lands exactly 0.1 dB above it.
    box().getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_NEAR (gainDb(), -99.9f, 1.0e-4f);
}
