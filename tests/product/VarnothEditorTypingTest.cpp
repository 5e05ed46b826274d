// Values typed into the panel's fields with real key strokes, in a window on a display.
#include "PanelTestSupport.h"

#include <RealXInput.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;
using zr::tz::testing::deliverUntil;

namespace
{
/** The panel's window on the desktop, and a keyboard and mouse that reach it through the
    X server. */
class VarnothEditorTypingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! input.isAvailable())
            GTEST_SKIP() << "real key strokes need a display with the XTEST extension (scripts/test.sh uses Xvfb)";
        window = openWindow (processor);
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        window->toFront (true);
        ASSERT_TRUE (deliverUntil ([this] { return window->getPeer() != nullptr && window->isShowing(); }));
    }

    /** The editable box of a level slider, or else the value label of the parameter. */
    juce::Label& field (int index)
    {
        auto& panel = panelOf (*window);
        if (auto* slider = panel.getLevelSlider (index))
            for (auto* child : slider->getChildren())
                if (auto* box = dynamic_cast<juce::Label*> (child))
                    return *box;
        return *panel.getLabel (index);
    }

    float value (int index) { return processor.findParameter (index)->get(); }

    /** Clicks the field, types the text over the value it shows and presses Return. */
    void typeInto (int index, const juce::String& text)
    {
        auto& label = field (index);
        input.click (label.getScreenBounds().getCentre());
        ASSERT_TRUE (deliverUntil ([&label] { return label.isBeingEdited(); })) << "the field did not open";
        input.type (text);
        const auto typed = [&label, &text]
        {
            auto* editor = label.getCurrentTextEditor();
            return editor != nullptr && editor->getText() == text;
        };
        ASSERT_TRUE (deliverUntil (typed)) << "the keys did not reach the field";
        input.key ("Return");
        ASSERT_TRUE (deliverUntil ([&label] { return ! label.isBeingEdited(); }));
        zr::tz::testing::pumpMessages();
    }

    zr::tz::testing::RealXInput input;
    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
};

struct TypedCase
{
    const char* name;
    int field;
    float before;
    const char* typed;
    float after;
};

void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedValues : public VarnothEditorTypingTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P (TypedValues, SetWhatReadsAsANumberInTheFieldsUnitAndKeepTheValueOtherwise)
{
    const auto& param = GetParam();
    setPlainValue (processor, param.field, param.before);
    zr::tz::testing::pumpMessages();
    ASSERT_FLOAT_EQ (value (param.field), param.before);

    typeInto (param.field, param.typed);

    EXPECT_FLOAT_EQ (value (param.field), param.after) << "typed \"" << param.typed << "\"";
}

constexpr float silentDb = -100.0f;

INSTANTIATE_TEST_SUITE_P (Fields, TypedValues,
                          ::testing::Values (TypedCase {"LevelWordFromSilence", subGainA, silentDb, "abc", silentDb},
                                             TypedCase {"LevelWord", subGainA, -12.0f, "abc", -12.0f},
                                             TypedCase {"LevelNan", subGainA, -12.0f, "nan", -12.0f},
                                             TypedCase {"LevelOtherUnit", subGainA, -12.0f, "5 Hz", -12.0f},
                                             TypedCase {"LevelMinusInfinity", subGainA, -12.0f, "-inf", silentDb},
                                             TypedCase {"LevelWithUnitAndBlanks", subGainA, silentDb, "  5 dB", 5.0f},
                                             TypedCase {"LevelNumber", subGainA, silentDb, "-6.5", -6.5f},
                                             TypedCase {"LevelAboveRange", subGainA, -12.0f, "99", 12.0f},
                                             TypedCase {"CrossoverWord", subXoverA, 40.0f, "abc", 40.0f},
                                             TypedCase {"CrossoverNan", subXoverA, 40.0f, "nan", 40.0f},
                                             TypedCase {"CrossoverMinusInfinity", subXoverA, 40.0f, "-inf", 40.0f},
                                             TypedCase {"CrossoverOtherUnit", subXoverA, 40.0f, "45 dB", 40.0f},
                                             TypedCase {"CrossoverWithUnit", subXoverA, 40.0f, "45 Hz", 45.0f},
                                             TypedCase {"CrossoverBelowRange", subXoverA, 40.0f, "5", 32.0f}),
                          [] (const ::testing::TestParamInfo<TypedCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });
} // namespace
