#include <PanelTestSupport.h>
#include <PlatformFolders.h>
#include <PluginEditor.h>
#include <VarnothEditor.h>
#include <VarnothProcessor.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

/* The message thread's cost of one change of the plug-in's state while the window is open,
   with an empty preset folder and with a large preset library (4,000 presets, 100 in each
   of 40 sub-folders), over the real processor and its editor window.

   BM_FaderDrag moves a level fader as a drag does, then lets the value-tree state write
   the new value into the state tree (its periodic flush) and delivers the messages that
   posted, as the message loop would: the menu bar hears of the change twice, from the
   plug-in and from the undo manager. BM_HostAutomation sets the same parameter from a
   host thread (not timed) and then times the same flush and messages. A large library
   should cost about what an empty folder costs: the ratio of the two rows is the figure
   to read.

   BM_OpenPresetMenu times what opening the preset menu or pressing an arrow costs: one
   listing of the folder tree and the menu built from it. */

namespace juce
{
// JUCE's own message dispatch, which its modal loops use; modal loops are compiled out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using zr::tz::varnoth::v1::VarnothEditor;
using zr::tz::varnoth::v1::VarnothProcessor;

constexpr int subFolders = 40;
constexpr int presetsPerFolder = 100;

void pumpMessages()
{
    constexpr int limit = 10000;
    for (int i = 0; i < limit && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

void writePreset (const juce::File& file)
{
    VarnothProcessor processor;
    juce::MemoryOutputStream preset;
    processor.getValueTreeState().copyState().writeToStream (preset);
    file.replaceWithData (preset.getData(), preset.getDataSize());
}

/** An empty preset folder or the large library, each made once. */
juce::File presetFolder (bool library)
{
    auto folder = zr::tz::PlatformFolders::documents().getChildFile (library ? "library" : "empty");
    if (folder.isDirectory())
        return folder;
    folder.createDirectory();
    if (! library)
        return folder;

    const auto first = folder.getChildFile ("Folder 00/Preset 000.zrp");
    first.getParentDirectory().createDirectory();
    writePreset (first);
    for (int f = 0; f < subFolders; ++f)
    {
        const auto subFolder = folder.getChildFile ("Folder " + juce::String (f).paddedLeft ('0', 2));
        subFolder.createDirectory();
        for (int p = 0; p < presetsPerFolder; ++p)
            first.copyFileTo (subFolder.getChildFile ("Preset " + juce::String (p).paddedLeft ('0', 3) + ".zrp"));
    }
    return folder;
}

/** The preset loaded over the empty folder: one beside it, so the folder stays empty. */
juce::File presetOutside()
{
    auto file = zr::tz::PlatformFolders::documents().getChildFile ("Outside.zrp");
    if (! file.existsAsFile())
        writePreset (file);
    return file;
}

/** The processor with its window open over the chosen preset folder. A preset is loaded
    in both cases, so the plug-in compares every change with one (the library's first), and
    the two cases differ only in the folder. */
struct OpenWindow
{
    explicit OpenWindow (bool library)
    {
        const auto folder = presetFolder (library);
        processor.setPresetFolder (folder.getFullPathName());
        const auto preset = library ? folder.getChildFile ("Folder 00/Preset 000.zrp") : presetOutside();
        processor.loadPreset (preset.getFullPathName());
        window = zr::tz::varnoth::v1::testing::openWindow (processor);
        editor = &zr::tz::varnoth::v1::testing::panelOf (*window);
        pumpMessages();
    }

    ~OpenWindow()
    {
        window.reset();
        pumpMessages();
    }

    OpenWindow (const OpenWindow&) = delete;
    OpenWindow& operator= (const OpenWindow&) = delete;

    /** The values the fader moves between, in its own units. */
    double valueFor (juce::int64 step) const
    {
        const auto& slider = fader();
        const auto share = step % 2 == 0 ? 0.3 : 0.6;
        return slider.getMinimum() + share * (slider.getMaximum() - slider.getMinimum());
    }

    juce::Slider& fader() const { return *editor->getLevelSlider (zr::tz::varnoth::v1::subGainA); }

    /** What the message thread does with a new parameter value: the periodic flush into
        the state tree (copyState is its public form) and the messages that posted. */
    void flushAndDeliver()
    {
        benchmark::DoNotOptimize (processor.getValueTreeState().copyState());
        pumpMessages();
    }

    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
    VarnothEditor* editor = nullptr;
};

void BM_FaderDrag (benchmark::State& state)
{
    OpenWindow open (state.range (0) != 0);
    juce::int64 step = 0;
    for (auto _ : state)
    {
        open.fader().setValue (open.valueFor (step++), juce::sendNotificationSync);
        open.flushAndDeliver();
    }
}

void BM_HostAutomation (benchmark::State& state)
{
    OpenWindow open (state.range (0) != 0);
    auto* parameter = open.processor.findParameter (zr::tz::varnoth::v1::subGainA);
    juce::int64 step = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto value = step++ % 2 == 0 ? 0.3f : 0.6f;
        std::thread host ([parameter, value] { parameter->setValueNotifyingHost (value); });
        host.join();
        state.ResumeTiming();
        open.flushAndDeliver();
    }
}

void BM_OpenPresetMenu (benchmark::State& state)
{
    OpenWindow open (state.range (0) != 0);
    zr::tz::MainMenuBar* bar = nullptr;
    for (auto* child : open.editor->getChildren())
        if (auto* found = dynamic_cast<zr::tz::MainMenuBar*> (child))
            bar = found;
    if (bar == nullptr)
    {
        state.SkipWithError ("the window has no menu bar");
        return;
    }
    for (auto _ : state)
        bar->buildPresetMenu();
}

BENCHMARK (BM_FaderDrag)->ArgName ("library")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HostAutomation)->ArgName ("library")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_OpenPresetMenu)->ArgName ("library")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Every file the plug-in and the bench write goes below a temporary folder.
    const juce::TemporaryFile root;
    root.getFile().createDirectory();
    zr::tz::PlatformFolders::setRootForTesting (root.getFile());

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    zr::tz::PlatformFolders::setRootForTesting ({});
    root.getFile().deleteRecursively();
    return 0;
}
