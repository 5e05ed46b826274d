// Feeds arbitrary bytes to the processor as a host's state block. A refused block changes
// nothing a host or the user can see; an accepted one leaves every parameter finite and in
// range, and the block the plug-in saves next restores, in another instance, to the same block.
#include "FuzzEnvironment.h"
#include "ProcessorChecks.h"

using fuzzchecks::Observable;
using fuzzchecks::VarnothProcessor;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    FuzzEnvironment::get();
    // Like the environment, never destroyed (see FuzzEnvironment).
    static auto& plugin = *new VarnothProcessor();
    static auto& mirror = *new VarnothProcessor();
    static const auto fresh = Observable::of (plugin).block;

    // Every input starts from the same state in both instances, so a finding replays on its own.
    for (auto* instance : {&plugin, &mirror})
        if (! instance->restoreStateBlock (fresh.getData(), fresh.getSize()))
            failInvariant ("a fresh instance's own block is refused");

    const auto before = Observable::of (plugin);
    if (! plugin.restoreStateBlock (bytes, size))
    {
        if (Observable::of (plugin) != before)
            failInvariant ("a refused block changed the state");
        return 0;
    }

    fuzzchecks::requireParametersInRange (plugin);
    const auto saved = Observable::of (plugin).block;
    if (! mirror.restoreStateBlock (saved.getData(), saved.getSize()))
        failInvariant ("the block saved after an accepted one is refused");
    if (Observable::of (mirror).block != saved)
        failInvariant ("saving, restoring and saving again changes the block");
    fuzzchecks::requireSameState (plugin, mirror);
    return 0;
}
