// Feeds arbitrary bytes to the processor as a preset file. A refused file changes nothing a
// host or the user can see; an accepted one leaves every parameter finite and in range, and
// the preset the plug-in saves from it loads, in another instance, to the same state.
#include "FuzzEnvironment.h"
#include "ProcessorChecks.h"

using fuzzchecks::Observable;
using fuzzchecks::VarnothProcessor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    const auto& environment = FuzzEnvironment::get();
    // Like the environment, never destroyed (see FuzzEnvironment).
    static auto& plugin = *new VarnothProcessor();
    static auto& mirror = *new VarnothProcessor();
    static const auto fresh = Observable::of (plugin).block;
    static const auto presets = environment.folder ("presets");
    static const auto fuzzedFile = presets.getChildFile ("fuzzed" + VarnothProcessor::getPresetExtension());
    static const auto savedFile = presets.getChildFile ("saved" + VarnothProcessor::getPresetExtension());

    // Every input starts from the same state in both instances, so a finding replays on its own.
    for (auto* instance : {&plugin, &mirror})
        if (! instance->restoreStateBlock (fresh.getData(), fresh.getSize()))
            failInvariant ("a fresh instance's own block is refused");
    if (! fuzzedFile.replaceWithData (bytes, size))
        failInvariant ("the preset file could not be written");

    const auto before = Observable::of (plugin);
    if (! plugin.loadPreset (fuzzedFile.getFullPathName()))
    {
        if (Observable::of (plugin) != before)
            failInvariant ("a refused preset changed the state");
        return 0;
    }

    fuzzchecks::requireParametersInRange (plugin);
    if (! plugin.savePreset (savedFile.getFullPathName(), false))
        failInvariant ("an accepted preset could not be saved again");
    if (! mirror.loadPreset (savedFile.getFullPathName()))
        failInvariant ("the preset saved after an accepted one is refused");
    fuzzchecks::requireSameState (plugin, mirror);
    return 0;
}
