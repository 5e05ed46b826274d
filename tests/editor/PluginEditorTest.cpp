/*
 * Tests the plugin editor shell, which wraps a main component drawn at a fixed design size. The
 * shell opens at that size or at a width kept in shared settings. It holds the design's aspect
 * ratio between two thirds and twice the design, and it scales the panel with a transform instead
 * of resizing it. Each test builds a processor and opens a shell around a RecordingPanel through
 * openEditor. It then checks the shell's bounds, its constrainer, the panel's transform and where
 * presses land on the panel. The fixture clears the stored width first, so every test starts from
 * the design size.
 */
#include "EditorTestSupport.h"

#include <IMainComponent.h>
#include <PluginEditor.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace zr::tz;
using zr::tz::testing::clickAt;

// 765 by 597 gives a ratio of about 1.2814, and the limits checked below follow from it: 510 by
// 398 is two thirds of the design and 1530 by 1194 is twice it.
constexpr int designWidth = 765;
constexpr int designHeight = 597;
/** The window's aspect ratio as the shell computes it, in single precision. */
const float designRatio = static_cast<float> (designWidth) / static_cast<float> (designHeight);

/** A main component of the product's design size that records where presses land. */
class RecordingPanel : public juce::Component
{
public:
    RecordingPanel() { setSize (designWidth, designHeight); }
    // pressedAt starts at -1, -1, so a press that never reached the panel shows up as a position
    // no click could give.
    void mouseDown (const juce::MouseEvent& e) override { pressedAt = e.position; }
    juce::Point<float> pressedAt {-1.0f, -1.0f};
};

class PluginEditorTest : public ::testing::Test
{
protected:
    // The width key lives in a settings file that every processor instance reads, so a width left
    // behind by an earlier test would change the opening size; removing it makes each test open at
    // 765 by 597.
    PluginEditorTest() { settings().removeValue (PluginEditor::widthKey); }

    // Returns the properties file the editor stores its width in, shared by all users, so tests
    // can seed or read that width directly.
    zr::tz::SettingsFile& settings() { return processor.getPropertiesFile ("settings", SettingsClient::allUsers); }

    /** A shell as the editor factory builds it, around a recording panel. */
    std::unique_ptr<PluginEditor> openEditor()
    {
        // The main component is set before the shell is shown, as the editor factory does; panel
        // keeps a raw pointer to the panel, which the editor owns, so it is valid only while that
        // editor lives.
        auto editor = std::make_unique<PluginEditor> (processor);
        auto content = std::make_unique<RecordingPanel>();
        panel = content.get();
        editor->setMainComponent (std::move (content));
        editor->setVisible (true);
        return editor;
    }

    // The expected panel transform is the window size over the design size on each axis; for
    // example, a 1530 by 1194 window gives a scale of 2 on both axes.
    static juce::AffineTransform scaleOf (const juce::Component& window)
    {
        return juce::AffineTransform::scale (static_cast<float> (window.getWidth()) / designWidth,
                                             static_cast<float> (window.getHeight()) / designHeight);
    }

    varnoth::v1::VarnothProcessor processor;
    RecordingPanel* panel = nullptr;
};

TEST_F (PluginEditorTest, OpensAtTheDesignSizeKeepingItsRatioWithinTwoThirdsAndTwiceTheDesign)
{
    auto editor = openEditor();
    EXPECT_EQ (editor->getWidth(), 765);
    EXPECT_EQ (editor->getHeight(), 597);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The ratio is compared exactly, as the single-precision quotient widened to double, because
    // that is how the shell hands it to the constrainer.
    EXPECT_EQ (constrainer->getFixedAspectRatio(), static_cast<double> (designRatio));
    EXPECT_EQ (constrainer->getMinimumWidth(), 510);
    EXPECT_EQ (constrainer->getMinimumHeight(), 398);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1530);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1194);

    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 765, 597));
    EXPECT_TRUE (panel->getTransform().isIdentity());
}

// A size a host asks for, and the bounds the constrainer must turn it into.
struct HostResize
{
    juce::Rectangle<int> requested;
    juce::Rectangle<int> expected;
};

// gtest prints a parameter with this in test names and failure messages; the requested rectangle
// alone tells the cases apart.
void PrintTo (const HostResize& c, std::ostream* os)
{
    *os << "requested " << c.requested.toString();
}

class PluginEditorHostResize : public PluginEditorTest, public ::testing::WithParamInterface<HostResize>
{
};

TEST_P (PluginEditorHostResize, KeepsTheRatioAndLimitsAndDrawsThePanelScaled)
{
    auto editor = openEditor();
    editor->setBoundsConstrained (GetParam().requested);
    EXPECT_EQ (editor->getLocalBounds(), GetParam().expected);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 765, 597)) << "the panel keeps its design size";
    EXPECT_EQ (panel->getTransform(), scaleOf (*editor));
}

// Worked cases: 1000 by 780 lies within the limits and is kept; 1000 by 597 keeps the width and
// takes the height from the ratio, 1000 / 1.2814 ≈ 780.4, giving 780; 2000 by 1561 is clamped to
// the maximum 1530 by 1194; 300 by 234 is raised to the minimum 510 by 398.
INSTANTIATE_TEST_SUITE_P (Sizes, PluginEditorHostResize,
                          ::testing::Values (HostResize {{0, 0, 1000, 780}, {0, 0, 1000, 780}},
                                             HostResize {{0, 0, 1000, 597}, {0, 0, 1000, 780}},
                                             HostResize {{0, 0, 2000, 1561}, {0, 0, 1530, 1194}},
                                             HostResize {{0, 0, 300, 234}, {0, 0, 510, 398}}));

TEST_F (PluginEditorTest, SizeSetWithoutTheConstrainerTakesTheHeightOfTheRatio)
{
    auto editor = openEditor();
    // A plain setSize skips the constrainer, yet the shell still derives the height from the
    // width: 1000 gives 780.
    editor->setSize (1000, 597);
    EXPECT_EQ (editor->getHeight(), 780);
    EXPECT_EQ (panel->getTransform(), juce::AffineTransform::scale (1000.0f / 765.0f, 780.0f / 597.0f));
}

TEST_F (PluginEditorTest, ReopensAtTheWidthItWasClosedAtInEveryInstance)
{
    // The temporary editor writes its width as "900" when resized. A second processor's editor
    // then opens at that width, with the height from the ratio: 900 / 1.2814 ≈ 702.4, giving 702.
    openEditor()->setSize (900, 702);
    EXPECT_EQ (settings().getValue (PluginEditor::widthKey), "900");

    varnoth::v1::VarnothProcessor otherInstance;
    PluginEditor editor (otherInstance);
    editor.setMainComponent (std::make_unique<RecordingPanel>());
    EXPECT_EQ (editor.getWidth(), 900);
    EXPECT_EQ (editor.getHeight(), 702);
}

struct StoredWidth
{
    const char* stored;
    int expectedWidth;
    int expectedHeight;
};

void PrintTo (const StoredWidth& c, std::ostream* os)
{
    *os << "stored \"" << c.stored << "\"";
}

class PluginEditorStoredWidth : public PluginEditorTest, public ::testing::WithParamInterface<StoredWidth>
{
};

TEST_P (PluginEditorStoredWidth, OpensAtAPositiveStoredWidthElseAtTheDesignSize)
{
    // The width is stored before the editor opens, since the shell reads it when the main
    // component is set.
    settings().setValue (PluginEditor::widthKey, GetParam().stored);
    auto editor = openEditor();
    EXPECT_EQ (editor->getWidth(), GetParam().expectedWidth);
    EXPECT_EQ (editor->getHeight(), GetParam().expectedHeight);
    EXPECT_EQ (panel->getTransform(), scaleOf (*editor));
}

// The stored text is read as a number and the fraction is dropped: "900.7" gives 900 wide and 702
// high. "2000" gives 1560, since 2000 / 1.2814 ≈ 1560.8 is truncated and the 1194 limit is not
// applied. Text that is not a number, empty, zero, negative, too large ("1e300") or NaN falls back
// to 765 by 597.
INSTANTIATE_TEST_SUITE_P (Values, PluginEditorStoredWidth,
                          ::testing::Values (StoredWidth {"1000", 1000, 780}, StoredWidth {"765", 765, 597},
                                             StoredWidth {"900.7", 900, 702},
                                             // The limits act on resizing, not on the stored width.
                                             StoredWidth {"2000", 2000, 1560}, StoredWidth {"400", 400, 312},
                                             StoredWidth {"wide", 765, 597}, StoredWidth {"", 765, 597},
                                             StoredWidth {"0", 765, 597}, StoredWidth {"-300", 765, 597},
                                             StoredWidth {"1e300", 765, 597}, StoredWidth {"nan", 765, 597}));

TEST_F (PluginEditorTest, PanelReceivesMousePositionsInDesignCoordinates)
{
    auto editor = openEditor();
    // At 1530 by 1194 the scale is 2 on each axis, so a press at 1000, 600 in the shell reaches
    // the panel at 500, 300.
    editor->setBoundsConstrained ({0, 0, 1530, 1194});
    // The inverse of a single-precision scale is exact to a few ulps.
    constexpr float tolerance = 0.001f;
    EXPECT_EQ (clickAt (*editor, {1000, 600}), panel);
    EXPECT_NEAR (panel->pressedAt.x, 500.0f, tolerance);
    EXPECT_NEAR (panel->pressedAt.y, 300.0f, tolerance);

    // At 510 by 398 both scales are two thirds (510 / 765 and 398 / 597), so 254 maps to 381 and
    // 200 maps to 300.
    editor->setBoundsConstrained ({0, 0, 510, 398});
    EXPECT_EQ (clickAt (*editor, {254, 200}), panel);
    EXPECT_NEAR (panel->pressedAt.x, 381.0f, tolerance);
    EXPECT_NEAR (panel->pressedAt.y, 300.0f, tolerance);
}

TEST_F (PluginEditorTest, ShellOfWidthZeroLaysOutItsPanelUnscaled)
{
    auto editor = openEditor();
    // A zero size would give a zero scale, which cannot be inverted to map mouse positions; the
    // panel stays untransformed at its design bounds instead.
    editor->setSize (0, 0);
    EXPECT_TRUE (panel->getTransform().isIdentity());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 765, 597));
}

TEST_F (PluginEditorTest, PanelThatResizesItselfSetsANewDesignSizeAndRatio)
{
    auto editor = openEditor();
    // The panel's new size becomes the design size. The shell keeps its width of 765 and takes the
    // height 765 / (400 / 300) = 573.75, truncated to 573, and the constrainer's ratio becomes 400
    // / 300 in single precision.
    panel->setSize (400, 300);
    EXPECT_EQ (editor->getWidth(), 765);
    EXPECT_EQ (editor->getHeight(), 573) << "765 / (400 / 300), truncated";
    EXPECT_EQ (editor->getConstrainer()->getFixedAspectRatio(), static_cast<double> (400.0f / 300.0f));
    EXPECT_EQ (panel->getTransform(), juce::AffineTransform::scale (765.0f / 400.0f, 573.0f / 300.0f));
}

TEST_F (PluginEditorTest, WithoutAMainComponentTheShellKeepsItsSize)
{
    // Built directly rather than through openEditor, because this test wants no panel.
    PluginEditor editor (processor);
    editor.setSize (300, 200);
    // A null main component leaves the shell at its own size and adds no child.
    editor.setMainComponent (nullptr);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

/** A main component that reports a fixed host parameter index for every component. */
class IndexPanel : public IMainComponent
{
public:
    // The base class needs an update service; a FakeUpdateService over fresh UpdateAnswers
    // supplies one.
    IndexPanel (IPlugin& processorToUse, int indexToReport)
        : IMainComponent (processorToUse, std::make_unique<zr::tz::testing::FakeUpdateService> (
                                              std::make_shared<zr::tz::testing::UpdateAnswers>())),
          index (indexToReport)
    {
        setSize (designWidth, designHeight);
    }
    // Returns the same index whichever component is asked about, so the shell's answer depends on
    // this value alone.
    int getControlParameterIndex (juce::Component&) override { return index; }

private:
    int index;
};

class PluginEditorParameterIndex : public PluginEditorTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P (PluginEditorParameterIndex, AnswersTheMainComponentsIndexAndMinusOneForAnyNegative)
{
    PluginEditor editor (processor);
    editor.setMainComponent (std::make_unique<IndexPanel> (processor, GetParam().first));
    EXPECT_EQ (editor.getControlParameterIndex (editor), GetParam().second);
}

// 5 and 0 pass through unchanged, -1 stays -1, and -7, like any other negative, becomes -1.
INSTANTIATE_TEST_SUITE_P (Indices, PluginEditorParameterIndex,
                          ::testing::Values (std::pair {5, 5}, std::pair {0, 0}, std::pair {-1, -1},
                                             std::pair {-7, -1}));

TEST_F (PluginEditorTest, AnswersMinusOneForAMainComponentOfAnotherKind)
{
    auto editor = openEditor();
    // RecordingPanel is not an IMainComponent, so the shell has nothing to ask and answers -1.
    EXPECT_EQ (editor->getControlParameterIndex (*panel), -1);
}
} // namespace
