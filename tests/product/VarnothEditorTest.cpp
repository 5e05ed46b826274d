/*
 * Checks the editor's static state as a user first sees it. The fixture opens the window on a
 * fresh processor and pumps the posted messages. The tests then check each control's design
 * rectangle and which labels and buttons are visible. They also check the default label and
 * value-box texts, the children's stacking order, and the panel's own painting, read back pixel by
 * pixel. A separate test opens the window three times and verifies that this changes no parameter,
 * sends nothing to the host, and leaves the undo and compare state alone.
 */
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

namespace
{
class VarnothEditorTest : public ::testing::Test
{
protected:
    // The initialisers rely on declaration order: processor exists before window is built from it,
    // and panel binds to the editor inside window.
    VarnothEditorTest() : window (openWindow (processor)), panel (panelOf (*window))
    {
        // As a user first sees it: after the messages the window's opening posted.
        zr::tz::testing::pumpMessages();
    }

    juce::Label& label (int index) { return *panel.getLabel (index); }
    juce::Slider& slider (int index) { return *panel.getLevelSlider (index); }

    /** The text in a level slider's value box, as drawn. */
    juce::String valueBoxText (int index)
    {
        // Rendering first makes the value box hold the text as drawn. The first Label child of the
        // slider is taken as its box, and an empty string comes back if there is none.
        zr::tz::testing::render (panel);
        for (auto* child : slider (index).getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return box->getText();
        return {};
    }

    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
    VarnothEditor& panel;
};

// Each entry looks its component up through a function, so the lookup runs against the fixture's
// panel at test time.
struct Placement
{
    const char* what;
    std::function<juce::Component&(VarnothEditor&)> component;
    juce::Rectangle<int> bounds;
};

juce::Component& labelAt (VarnothEditor& p, int index)
{
    return *p.getLabel (index);
}

juce::Component& sliderAt (VarnothEditor& p, int index)
{
    return *p.getLevelSlider (index);
}

TEST_F (VarnothEditorTest, PlacesEveryControlAtItsDesignRectangle)
{
    using R = juce::Rectangle<int>;
    // Rectangles are in design coordinates of the 765 by 597 panel.
    const std::vector<Placement> placements {
        {"lowest frequency", [](auto& p) -> auto& {return labelAt (p, subLowestFreq);
}
, R (27, 134, 42, 19)
} // namespace
, {"sub A slider", [](auto& p) -> auto& {return sliderAt (p, subGainA);
}
, R (69, 134, 63, 278)
}
, {"crossover A", [](auto& p) -> auto& {return labelAt (p, subXoverA);
}
, R (132, 134, 63, 19)
}
, {"sub B slider", [](auto& p) -> auto& {return sliderAt (p, subGainB);
}
, R (195, 134, 63, 278)
}
, {"crossover B", [](auto& p) -> auto& {return labelAt (p, subXoverB);
}
, R (258, 134, 63, 19)
}
, {"sub C slider", [](auto& p) -> auto& {return sliderAt (p, subGainC);
}
, R (321, 134, 63, 278)
}
, {"crossover C", [](auto& p) -> auto& {return labelAt (p, subXoverC);
}
, R (384, 134, 63, 19)
}
, {"saturation slider", [](auto& p) -> auto& {return sliderAt (p, satGain);
}
, R (457, 134, 63, 278)
}
, {"original slider", [](auto& p) -> auto& {return sliderAt (p, originalGain);
}
, R (542, 114, 138, 323)
}
, {"output slider", [](auto& p) -> auto& {return sliderAt (p, outputGain);
}
, R (640, 114, 138, 323)
}
, {"solo 0", [](auto& p) -> auto& {return p.getSoloButton (0);
}
, R (67, 409, 22, 22)
}
, {"link 0", [](auto& p) -> auto& {return p.getLinkButton (0);
}
, R (89, 412, 22, 16)
}
, {"mute 0", [](auto& p) -> auto& {return p.getMuteButton (0);
}
, R (111, 409, 22, 22)
}
, {"solo 1", [](auto& p) -> auto& {return p.getSoloButton (1);
}
, R (193, 409, 22, 22)
}
, {"link 1", [](auto& p) -> auto& {return p.getLinkButton (1);
}
, R (215, 412, 22, 16)
}
, {"mute 1", [](auto& p) -> auto& {return p.getMuteButton (1);
}
, R (237, 409, 22, 22)
}
, {"solo 2", [](auto& p) -> auto& {return p.getSoloButton (2);
}
, R (319, 409, 22, 22)
}
, {"link 2", [](auto& p) -> auto& {return p.getLinkButton (2);
}
, R (341, 412, 22, 16)
}
, {"mute 2", [](auto& p) -> auto& {return p.getMuteButton (2);
}
, R (363, 409, 22, 22)
}
, {"solo 3", [](auto& p) -> auto& {return p.getSoloButton (3);
}
, R (455, 409, 22, 22)
}
, {"link 3", [](auto& p) -> auto& {return p.getLinkButton (3);
}
, R (477, 412, 22, 16)
}
, {"mute 3", [](auto& p) -> auto& {return p.getMuteButton (3);
}
, R (499, 409, 22, 22)
}
, {"dry mute", [](auto& p) -> auto& {return p.getMuteButton (4);
}
, R (600, 440, 22, 22)
}
, {"drive A", [](auto& p) -> auto& {return labelAt (p, subDriveA);
}
, R (60, 457, 80, 19)
}
, {"drive B", [](auto& p) -> auto& {return labelAt (p, subDriveB);
}
, R (186, 457, 80, 19)
}
, {"drive C", [](auto& p) -> auto& {return labelAt (p, subDriveC);
}
, R (312, 457, 80, 19)
}
, {"sat drive", [](auto& p) -> auto& {return labelAt (p, satDrive);
}
, R (448, 457, 80, 19)
}
, {"dynamics A", [](auto& p) -> auto& {return labelAt (p, subDynamicsA);
}
, R (60, 502, 80, 19)
}
, {"dynamics B", [](auto& p) -> auto& {return labelAt (p, subDynamicsB);
}
, R (186, 502, 80, 19)
}
, {"dynamics C", [](auto& p) -> auto& {return labelAt (p, subDynamicsC);
}
, R (312, 502, 80, 19)
}
, {"sat color", [](auto& p) -> auto& {return labelAt (p, satColor);
}
, R (448, 502, 80, 19)
}
, {"attack A", [](auto& p) -> auto& {return labelAt (p, subAttackA);
}
, R (60, 547, 38, 19)
}
, {"body A", [](auto& p) -> auto& {return labelAt (p, subBodyA);
}
, R (102, 547, 38, 19)
}
, {"attack B", [](auto& p) -> auto& {return labelAt (p, subAttackB);
}
, R (186, 547, 38, 19)
}
, {"body B", [](auto& p) -> auto& {return labelAt (p, subBodyB);
}
, R (228, 547, 38, 19)
}
, {"attack C", [](auto& p) -> auto& {return labelAt (p, subAttackC);
}
, R (312, 547, 38, 19)
}
, {"body C", [](auto& p) -> auto& {return labelAt (p, subBodyC);
}
, R (354, 547, 38, 19)
}
, {"sat low pass", [](auto& p) -> auto& {return labelAt (p, satLowpass);
}
, R (448, 547, 80, 19)
}
,
}
;

// The panel itself must sit at its design size before its children are compared.
EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 765, 597));
for (const auto& placement : placements)
{
    // Every control must both match its rectangle exactly and be visible.
    auto& component = placement.component (panel);
    EXPECT_EQ (component.getBounds(), placement.bounds) << placement.what;
    EXPECT_TRUE (component.isVisible()) << placement.what;
}
}

// 11 labels are hidden, so with a label for every parameter, 19 visible means numParameters is 30.
TEST_F (VarnothEditorTest, ShowsNineteenValueLabelsAndHidesTheRest)
{
    const std::vector<int> hidden {subGainA, subGainB, subGainC, satGain, originalGain, outputGain,
                                   subMuteA, subMuteB, subMuteC, satMute, dryMute};
    int visible = 0;
    for (int index = 0; index < numParameters; ++index)
    {
        ASSERT_NE (panel.getLabel (index), nullptr) << index;
        // A label is expected hidden exactly when its index appears in the hidden list.
        const auto shouldHide = std::find (hidden.begin(), hidden.end(), index) != hidden.end();
        EXPECT_EQ (label (index).isVisible(), ! shouldHide) << index;
        visible += label (index).isVisible() ? 1 : 0;
    }
    EXPECT_EQ (visible, 19);
}

TEST_F (VarnothEditorTest, DryBandShowsOnlyItsMuteButton)
{
    // Every band before bandDry shows both its solo and its link button.
    for (int band = 0; band < bandDry; ++band)
    {
        EXPECT_TRUE (panel.getSoloButton (band).isVisible()) << band;
        EXPECT_TRUE (panel.getLinkButton (band).isVisible()) << band;
    }
    EXPECT_TRUE (panel.getMuteButton (bandDry).isVisible());
    EXPECT_FALSE (panel.getSoloButton (bandDry).isVisible());
    EXPECT_FALSE (panel.getLinkButton (bandDry).isVisible());
    EXPECT_EQ (panel.getMuteButton (bandDry).getButtonText(), "M");
    EXPECT_EQ (panel.getSoloButton (0).getButtonText(), "S");
    EXPECT_EQ (panel.getLinkButton (0).getName(), "link");
}

// Crossovers and the lowest frequency carry " Hz". The other labels show bare whole numbers.
TEST_F (VarnothEditorTest, LabelsShowTheDefaultsInTheirFormats)
{
    const std::vector<std::pair<int, juce::String>> expected {
        {subXoverA, "36 Hz"}, {subXoverB, "72 Hz"},  {subXoverC, "114 Hz"}, {subLowestFreq, "10 Hz"}, {subDriveA, "0"},
        {subDriveC, "0"},     {subDynamicsA, "100"}, {subDynamicsC, "100"}, {subBodyB, "0"},          {subAttackA, "0"},
        {subAttackC, "0"},    {satDrive, "0"},       {satColor, "0"},       {satLowpass, "300"},
    };
    for (const auto& [index, text] : expected)
        EXPECT_EQ (label (index).getText(), text) << index;
}

// 40.9 shows as "40 Hz", so the label truncates rather than rounds (rounding would give 41), and
// the parameter keeps 40.9.
TEST_F (VarnothEditorTest, LabelsShowWholeNumbersAndLeaveTheValueAsSet)
{
    setPlainValue (processor, subXoverA, 40.9f);
    zr::tz::testing::pumpMessages();
    EXPECT_EQ (label (subXoverA).getText(), "40 Hz");
    EXPECT_FLOAT_EQ (processor.getParameterValue (subXoverA), 40.9f);
}

/** Every parameter a label shows, hidden labels included; the mute parameters follow the
    band flags and stay as the flags set them. */
std::vector<int> labelledParameters()
{
    // Skips every index from subMuteA through dryMute inclusive.
    std::vector<int> indices;
    for (int index = 0; index < numParameters; ++index)
        if (index < subMuteA || index > dryMute)
            indices.push_back (index);
    return indices;
}

/** As a host sees it: through the base class. */
juce::AudioProcessorParameter& hostParameter (VarnothProcessor& processor, int index)
{
    // findParameter's result is used through the host-facing base class, so getValue and
    // setValueNotifyingHost work on normalised values.
    return *processor.findParameter (index);
}

// Detects an editor that writes back the rounded value it displays, or notifies the host, while
// opening or ticking.
TEST (VarnothEditorOpening, OpeningAndClosingTheWindowChangesNoStateAndTellsTheHostNothing)
{
    VarnothProcessor processor;
    // Fractions no label shows in full: each lies a little above a whole number.
    for (const auto index : labelledParameters())
        hostParameter (processor, index).setValueNotifyingHost (0.4192f + 0.01f * static_cast<float> (index));
    // Bringing the state tree up to date before taking the compare copy gives a baseline that
    // matches the parameters; the asserts then confirm nothing starts out undoable or different
    // from the compare copy.
    processor.getValueTreeState().copyState();
    processor.copyStateToCompare();
    ASSERT_FALSE (processor.getUndoManager().canUndo());
    ASSERT_EQ (processor.getCompareIndicator(), 0);

    std::vector<float> before;
    // One recorder per labelled parameter, in the same order as before and as
    // labelledParameters().
    std::vector<std::unique_ptr<zr::tz::testing::ParameterRecorder>> recorders;
    for (const auto index : labelledParameters())
    {
        before.push_back (hostParameter (processor, index).getValue());
        recorders.push_back (std::make_unique<zr::tz::testing::ParameterRecorder> (hostParameter (processor, index)));
    }

    // Each window pumps its opening messages, gets one meter tick and is destroyed at the end of
    // the iteration.
    for (int opening = 0; opening < 3; ++opening)
    {
        auto window = openWindow (processor);
        zr::tz::testing::pumpMessages();
        panelOf (*window).timerCallback();
        zr::tz::testing::pumpMessages();
    }
    zr::tz::testing::pumpMessages();
    // The state tree takes parameter values on a timer; reading it takes them at once.
    processor.getValueTreeState().copyState();

    const auto indices = labelledParameters();
    for (size_t i = 0; i < indices.size(); ++i)
    {
        // Exact equality: even a write of the same displayed value rounded to a whole number would
        // change the fraction.
        EXPECT_EQ (hostParameter (processor, indices[i]).getValue(), before[i]) << indices[i];
        EXPECT_EQ (recorders[i]->writesOutsideGesture + recorders[i]->writesInGesture, 0) << indices[i];
        EXPECT_EQ (recorders[i]->begins, 0) << indices[i];
    }
    EXPECT_FALSE (processor.getUndoManager().canUndo());
    EXPECT_EQ (processor.getCompareIndicator(), 0);
}

TEST_F (VarnothEditorTest, ValueBoxesShowTheGainsAtTheirDefaults)
{
    // The sub and saturation gains start silent and show "-Inf dB"; the original and output gains
    // start at unity and show "0.0 dB".
    for (const auto index : {subGainA, subGainB, subGainC, satGain})
        EXPECT_EQ (valueBoxText (index), "-Inf dB") << index;
    EXPECT_EQ (valueBoxText (originalGain), "0.0 dB");
    EXPECT_EQ (valueBoxText (outputGain), "0.0 dB");
}

// A child's index in the panel's child list is its stacking order: a higher index is drawn on top.
TEST_F (VarnothEditorTest, SlidersLieAboveTheLabelsAndTheBypassButtonAboveAll)
{
    const auto& children = panel.getChildren();
    // indexOf takes a non-const pointer, hence the const_cast.
    const auto position = [&children] (const juce::Component* c)
    { return children.indexOf (const_cast<juce::Component*> (c)); };
    EXPECT_GT (position (&slider (subGainA)), position (&label (numParameters - 1)));
    EXPECT_GT (position (&slider (outputGain)), position (&slider (subGainA)));
    EXPECT_GT (position (&label (0)), position (&panel.getLinkButton (bandDry)));
    EXPECT_GT (position (&panel.getLinkButton (0)), position (&panel.getSoloButton (0)));
    EXPECT_EQ (children.getLast()->getName(), "button soft bypass");
}

/** The panel's own painting at design size, without its children. */
class VarnothEditorPaintTest : public VarnothEditorTest
{
protected:
    // The image is cleared to transparent and only the panel's paint runs, so children do not
    // appear in it.
    VarnothEditorPaintTest() : image (juce::Image::ARGB, VarnothEditor::designWidth, VarnothEditor::designHeight, true)
    {
        juce::Graphics g (image);
        panel.paint (g);
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Image image;
};

TEST_F (VarnothEditorPaintTest, BandPanelDarkensBehindTheSaturationColumn)
{
    EXPECT_EQ (at (100, 300), juce::Colour (0xff021929));
    // The saturation column at x = 500 uses the band panel colour at 0.8 brightness.
    EXPECT_EQ (at (500, 300), juce::Colour (0xff021929).withMultipliedBrightness (0.8f));
    EXPECT_EQ (at (600, 590), juce::Colour (0xff02243b)) << "outside the band panel";
}

TEST_F (VarnothEditorPaintTest, SeparatorsRunAtTheLabelCentresWithGapsForTheRowTitles)
{
    const juce::Colour line {0xff1f3441};
    // The verticals sit at the crossover label centres: 132 + 63 / 2 = 163.5 gives 163, and
    // likewise 289 and 415. At y = 550 only the one at 415 reaches down.
    for (const auto x : {163, 289, 415})
        EXPECT_EQ (at (x, 300), line) << "vertical at " << x;
    EXPECT_EQ (at (415, 550), line);
    EXPECT_NE (at (163, 550), line);

    // Each horizontal separator is broken by a gap centred on x = 226, the centre of the B column
    // labels (186 + 80 / 2). For example at y = 489 with a half gap of 45, x = 179 is line, x =
    // 183 is not, x = 269 is not, and x = 273 is line.
    for (const auto& [y, halfGap] : std::vector<std::pair<int, int>> {{444, 30}, {489, 45}, {534, 60}})
    {
        EXPECT_EQ (at (70, y), line) << y;
        EXPECT_EQ (at (226 - halfGap - 2, y), line) << y;
        EXPECT_NE (at (226 - halfGap + 2, y), line) << y;
        EXPECT_NE (at (226 + halfGap - 2, y), line) << y;
        EXPECT_EQ (at (226 + halfGap + 2, y), line) << y;
        EXPECT_EQ (at (390, y), line) << y;
    }
}

/** Whether any pixel in the area differs from the band panel's colour there, that is
    whether something (a title) is drawn in it. */
bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    // The scan goes row by row and stops at the first differing pixel. An empty area returns
    // false.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != background)
                return true;
    return false;
}

TEST_F (VarnothEditorPaintTest, TitlesStandInTheirRectangles)
{
    // The areas cover the column and row titles, including the three row titles above the B labels
    // at y 437, 482 and 527.
    const juce::Colour panelColour {0xff021929};
    using R = juce::Rectangle<int>;
    for (const auto& area : {R (165, 84, 123, 20), R (69, 107, 63, 20), R (195, 107, 63, 20), R (321, 107, 63, 20),
                             R (186, 437, 80, 15), R (186, 482, 80, 15), R (176, 527, 100, 15)})
        EXPECT_TRUE (hasInk (image, area, panelColour)) << area.toString();

    // Between the titles of the two sub rows nothing is drawn.
    EXPECT_FALSE (hasInk (image, R (60, 462, 80, 10), panelColour));
}
} // namespace
