/*
 * Pins the host-visible parameter list: thirty float parameters in a fixed order, each with its
 * id, display name, empty label, range, plain and normalised default, and automation enabled.
 * Further tests check that gains snap to and print tenths of a dB. They also check that one gain
 * step list stays shared across processors, so one instance's destruction leaves the others' gain
 * mapping intact.
 */
#include <GainSteps.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
// For linear ranges defaultNormalised is (default - start) / (end - start), e.g. crossover A gives
// (36 - 32) / 24 = 1/6 and the lowpass gives 200 / 900 = 2/9. The gains are not linear: 0 dB sits
// at 0.75 rather than 100 / 112.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float start, end, defaultValue, defaultNormalised;
};

// The host-visible parameter list, index by index.
const ExpectedParameter expected[] = {
    {"sub_Xover_A", "SubA Xover", 32, 56, 36, 1.0f / 6.0f},
    {"sub_Xover_B", "SubB Xover", 62, 104, 72, 10.0f / 42.0f},
    {"sub_Xover_C", "SubC Xover", 110, 196, 114, 4.0f / 86.0f},
    {"sub_gain_dB_A", "SubA Gain", -100, 12, -100, 0},
    {"sub_gain_dB_B", "SubB Gain", -100, 12, -100, 0},
    {"sub_gain_dB_C", "SubC Gain", -100, 12, -100, 0},
    {"sub_drive_A", "SubA drive", 0, 100, 0, 0},
    {"sub_drive_B", "SubB drive", 0, 100, 0, 0},
    {"sub_drive_C", "SubC drive", 0, 100, 0, 0},
    {"sub_dynamicsA", "Sub Dynamics A", 0, 100, 100, 1},
    {"sub_dynamicsB", "Sub Dynamics B", 0, 100, 100, 1},
    {"sub_dynamicsC", "Sub Dynamics C", 0, 100, 100, 1},
    {"sub_bodyA", "Sub Body A", 0, 100, 0, 0},
    {"sub_bodyB", "Sub Body B", 0, 100, 0, 0},
    {"sub_bodyC", "Sub Body C", 0, 100, 0, 0},
    {"sat_gain_dB", "Sat Gain", -100, 12, -100, 0},
    {"sat_drive", "Sat drive", 0, 100, 0, 0},
    {"sat_color", "Sat Color", 0, 100, 0, 0},
    {"sat_lowpass", "Sat Lowpass", 100, 1000, 300, 2.0f / 9.0f},
    {"original_gain_dB", "Original Gain", -100, 12, 0, 0.75f},
    {"output_gain_dB", "Output Gain", -100, 12, 0, 0.75f},
    {"sub_mute_A", "Sub Mute A", 0, 1, 0, 0},
    {"sub_mute_B", "Sub Mute B", 0, 1, 0, 0},
    {"sub_mute_C", "Sub Mute C", 0, 1, 0, 0},
    {"sat_mute", "Sat Mute", 0, 1, 0, 0},
    {"dry_mute", "Dry Mute", 0, 1, 0, 0},
    {"sub_attackA", "Attack for sub A", 0, 100, 0, 0},
    {"sub_attackB", "Attack for sub B", 0, 100, 0, 0},
    {"sub_attackC", "Attack for sub C", 0, 100, 0, 0},
    {"sub_lowest_freq", "SubA Lower Freq", 8, 30, 10, 1.0f / 11.0f},
};
} // namespace

// Index i in getParameters and findParameter(i) must return the same object, and findParameter
// past the last index returns null.
TEST (ParameterSet, ThirtyParametersInTheirFixedOrder)
{
    VarnothProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 30);
    for (int i = 0; i < 30; ++i)
    {
        const auto& e = expected[i];
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters[i]);
        ASSERT_NE (p, nullptr) << i;
        EXPECT_EQ (p, processor.findParameter (i)) << i;
        EXPECT_EQ (p->paramID, e.id) << i;
        // A maximum length of 100 asks for the full name, uncut.
        EXPECT_EQ (p->getName (100), e.name) << i;
        EXPECT_EQ (p->getLabel(), "") << i;
        EXPECT_FLOAT_EQ (p->range.start, e.start) << e.id;
        EXPECT_FLOAT_EQ (p->range.end, e.end) << e.id;
        EXPECT_FLOAT_EQ (p->get(), e.defaultValue) << e.id;
        // The cast reaches the base class's getDefaultValue, which reports the default in
        // normalised units.
        EXPECT_NEAR (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue(), e.defaultNormalised, 1e-6f)
            << e.id;
        EXPECT_TRUE (p->isAutomatable()) << e.id;
    }
    EXPECT_EQ (processor.findParameter (30), nullptr);
}

// Normalised 0.3 maps through the gain steps to -19.2 dB and prints with one decimal, while a
// crossover keeps the seven-decimal default text.
TEST (ParameterSet, GainsShowOneDecimalAndSnapToTenths)
{
    VarnothProcessor processor;
    auto* gain = processor.findParameter (subGainA);
    gain->setValueNotifyingHost (0.3f);
    EXPECT_NEAR (gain->get(), -19.2f, 1e-4f);
    EXPECT_EQ (gain->getCurrentValueAsText(), "-19.2");
    auto* xover = processor.findParameter (subXoverA);
    EXPECT_EQ (xover->getCurrentValueAsText(), "36.0000000");
}

// The step list's address is the same before any processor exists and after one is destroyed. The
// surviving processor still maps 0.75 to 0 dB and 0.5 to -6 dB.
TEST (ParameterSet, ProcessorsShareOneGainStepList)
{
    const auto* first = &gainStepsDb();
    auto a = std::make_unique<VarnothProcessor>();
    VarnothProcessor b;
    a.reset();
    EXPECT_EQ (&gainStepsDb(), first);
    EXPECT_NEAR (static_cast<juce::AudioProcessorParameter*> (b.findParameter (outputGain))->getValue(), 0.75f, 1e-6f);
    b.findParameter (outputGain)->setValueNotifyingHost (0.5f);
    EXPECT_FLOAT_EQ (b.findParameter (outputGain)->get(), -6.0f);
}
