/*
 * Loads the built VST3 and VST 2.4 plug-in files through JUCE's hosting classes and checks what a
 * host would see: identity, bus layouts, parameter names and defaults, latency, state transfer and
 * finite output on noise. Every test runs once per FormatCase. SetUp registers the one matching
 * format and scans the file, which must yield exactly one description. load() builds a fresh
 * instance from that description at 44100 Hz with 512-sample blocks. main sets up JUCE's GUI and
 * message support, points HOME at a temporary folder for the whole run and deletes it afterwards.
 */
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

/** Loads the plug-in files the build produced, through JUCE's hosting classes, and checks
    what a host would see. */
namespace
{
// One plug-in file to test. name becomes the test's suffix, path is the built file, isVst3 picks
// the hosting format and which format-specific checks apply, and versionText is the version string
// the scan must report.
struct FormatCase
{
    const char* name;
    const char* path;
    bool isVst3;
    const char* versionText; ///< VST 2.4 carries only the version number, which the host prints in full
};

// The thirty parameter names in the order the host must list them; entry i pairs with entry i of
// expectedDefaults.
const char* const expectedIds[] = {
    "SubA Xover",  "SubB Xover",    "SubC Xover",       "SubA Gain",        "SubB Gain",        "SubC Gain",
    "SubA drive",  "SubB drive",    "SubC drive",       "Sub Dynamics A",   "Sub Dynamics B",   "Sub Dynamics C",
    "Sub Body A",  "Sub Body B",    "Sub Body C",       "Sat Gain",         "Sat drive",        "Sat Color",
    "Sat Lowpass", "Original Gain", "Output Gain",      "Sub Mute A",       "Sub Mute B",       "Sub Mute C",
    "Sat Mute",    "Dry Mute",      "Attack for sub A", "Attack for sub B", "Attack for sub C", "SubA Lower Freq"};

// The normalised (0 to 1) default of each parameter, in expectedIds order, compared within 1e-5.
const float expectedDefaults[] = {
    1.0f / 6.0f, 10.0f / 42.0f, 4.0f / 86.0f, 0,     0, 0, 0, 0, 0, 1, 1, 1, 0,           0, 0, 0, 0,
    0,           2.0f / 9.0f,   0.75f,        0.75f, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f / 11.0f};

void pumpMessages()
{
    // Runs the message loop for 200 ms so that whatever the plug-in posts to the message thread
    // after prepareToPlay or setStateInformation is handled before the checks that follow.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
}

class HostLoad : public ::testing::TestWithParam<FormatCase>
{
protected:
    void SetUp() override
    {
        // The manager owns the format object it is given, and only one is ever added, so getFormat
        // (0) below is always that format.
        formats.addFormat (GetParam().isVst3 ? static_cast<juce::AudioPluginFormat*> (new juce::VST3PluginFormat())
                                             : new juce::VSTPluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, GetParam().path);
        // A file that yields no type or several types fails here; the fatal failure in SetUp makes
        // gtest skip the test body.
        ASSERT_EQ (found.size(), 1) << GetParam().path;
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        // Each call makes a new, independent instance. A null result is recorded with the host's
        // error text, and every caller ASSERTs on it before use.
        auto instance = formats.createPluginInstance (description, 44100.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
};
} // namespace

TEST_P (HostLoad, ReportsTheProductsIdentity)
{
    // The manufacturer, version and instrument flag come from the scan alone, before any instance
    // exists.
    EXPECT_EQ (description.manufacturerName, "Corvanta Audio");
    EXPECT_EQ (description.version, GetParam().versionText);
    EXPECT_FALSE (description.isInstrument);
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Varnoth");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_P (HostLoad, AcceptsMonoAndStereoButNotMixedLayouts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // Builds a layout with exactly one input bus and one output bus.
    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    // VST 2.4 has no way to ask a plug-in about a layout; JUCE's host guesses there.
    if (GetParam().isVst3)
        EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
}

TEST_P (HostLoad, ShowsThirtyParametersInOrderWithDefaults)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    // The VST3 wrapper adds its own bypass parameter at the end.
    ASSERT_EQ (parameters.size(), GetParam().isVst3 ? 31 : 30);
    // Only the first thirty are checked, which leaves out the VST3 bypass at index 30.
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (100), expectedIds[i]) << i;
        // VST 2.4 has no notion of a default value; the current value shows it after loading.
        if (GetParam().isVst3)
            EXPECT_NEAR (parameters[i]->getDefaultValue(), expectedDefaults[i], 1e-5f) << i;
        // Checked for both formats, because right after loading the current value must still equal
        // the default.
        EXPECT_NEAR (parameters[i]->getValue(), expectedDefaults[i], 1e-5f) << i;
    }
}

TEST_P (HostLoad, ReportsFourHopsOfLatency)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // The block size stays at 512 while the rate changes, and the expected latency doubles with
    // it: 4096 samples at 44100 Hz, 8192 at 96000 Hz.
    for (const auto& [rate, latency] : {std::pair {44100.0, 4096}, std::pair {96000.0, 8192}})
    {
        // Releasing first means each rate is prepared from scratch, as a host does when the rate
        // changes.
        plugin->releaseResources();
        plugin->setRateAndBufferSizeDetails (rate, 512);
        plugin->prepareToPlay (rate, 512);
        pumpMessages();
        EXPECT_EQ (plugin->getLatencySamples(), latency) << rate;
    }
    plugin->releaseResources();
}

TEST_P (HostLoad, StateMovesBetweenInstancesAndNoiseStaysFinite)
{
    auto first = load();
    auto second = load();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    const float changed[] = {0.9f, 0.25f, 0.6f, 0.3f};
    // Parameters 0, 3, 18 and 20 are moved to 0.9, 0.25, 0.6 and 0.3. None of these equals its
    // default, so the comparison below shows that the state really moved.
    const int indices[] = {0, 3, 18, 20};
    for (int k = 0; k < 4; ++k)
        first->getParameters()[indices[k]]->setValueNotifyingHost (changed[k]);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    // The whole chunk goes to the second instance. Values are then compared within 1e-4 for all
    // thirty parameters, not just the four changed ones.
    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages();
    for (int i = 0; i < 30; ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), first->getParameters()[i]->getValue(), 1e-4f) << i;

    second->setRateAndBufferSizeDetails (44100.0, 512);
    second->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // A fixed seed keeps the noise, and so any failure, the same on every run.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // Sixteen blocks of stereo noise in [-1, 1). Every output sample must be finite, and the first
    // one that is not stops the test.
    for (int block = 0; block < 16; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, noise (random));
        second->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
    second->releaseResources();
}

// Runs each HostLoad test once per format; the lambda turns the case's name into the suffix, as in
// HostLoad.ReportsTheProductsIdentity/VST3.
INSTANTIATE_TEST_SUITE_P (Formats, HostLoad,
                          ::testing::Values (FormatCase {"VST3", VARNOTH_VST3_PATH, true, "1.4"},
                                             FormatCase {"VST2", VARNOTH_VST2_PATH, false, "1.4.0.0"}),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // JUCE's GUI and message support must exist before any plug-in is scanned or loaded, and must
    // outlive RUN_ALL_TESTS.
    juce::ScopedJuceInitialiser_GUI juce;
    // A unique temporary path, made into a folder here and removed recursively once every test has
    // run.
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    // The plug-in writes its settings and log below the home folder.
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    // The result is held so that the folder can be deleted before main returns it.
    const int result = RUN_ALL_TESTS();
    home.getFile().deleteRecursively();
    return result;
}
