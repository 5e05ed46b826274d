// Writes the seed corpora of the fuzz targets from real states: the blocks and preset
// files the processor itself saves, settings files as the plug-in writes them, and an
// update document of the served form. Run it when the stored formats change:
//     build-fuzz/tests/fuzz/fuzz_seed_writer tests/fuzz/corpus
#include "FuzzEnvironment.h"

#include <ProductInfo.h>
#include <SettingsClient.h>
#include <UpdateCheck.h>
#include <VarnothProcessor.h>

namespace
{
using zr::tz::SettingsClient;
using zr::tz::varnoth::v1::numParameters;
using zr::tz::varnoth::v1::VarnothProcessor;

// Writes one seed file after creating the corpus subfolder. A seed with the same name is replaced,
// and any failure stops the run.
void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    if (! folder.getChildFile (name).replaceWithData (data, size))
        failInvariant ("a seed could not be written");
}

/** The processor with every parameter moved and the editor's band flags set. */
void moveEverything (VarnothProcessor& plugin)
{
    // Spreads the values across the parameters from 0.1 up to just below 0.9, so each parameter
    // lands on a distinct value away from both ends. For example, with 10 parameters, index 5 gets
    // 0.1 + 0.8 * 5 / 10 = 0.5.
    for (int index = 0; index < numParameters; ++index)
        plugin.findParameter (index)->setValueNotifyingHost (0.1f + 0.8f * static_cast<float> (index) /
                                                                        static_cast<float> (numParameters));
    plugin.setSoftBypass (true);
    // Sets two preset-state properties, so the moved seeds also carry non-default values outside
    // the parameter list.
    plugin.setPresetStateProperty ("solo2", true);
    plugin.setPresetStateProperty ("link3", true);
}

void writeStateSeeds (const juce::File& corpus)
{
    VarnothProcessor plugin;
    const auto presets = FuzzEnvironment::get().folder ("presets");
    // Each call saves the current state twice under one name: as a host state block, and as a
    // preset file written into the temporary presets folder and then read back as bytes. This
    // gives the two corpora matching pairs.
    const auto saveBoth = [&] (const juce::String& name)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        write (corpus.getChildFile ("host_state"), name, block.getData(), block.getSize());
        const auto preset = presets.getChildFile (name + VarnothProcessor::getPresetExtension());
        if (! plugin.savePreset (preset.getFullPathName(), false))
            failInvariant ("a seed preset could not be saved");
        juce::MemoryBlock file;
        preset.loadFileAsData (file);
        write (corpus.getChildFile ("preset_file"), name, file.getData(), file.getSize());
    };
    // Saved before moveEverything, so the first pair holds the default state.
    saveBoth ("fresh");
    moveEverything (plugin);
    saveBoth ("moved");
}

/** A settings file of one scope, prefixed with the byte that picks the scope. */
void writeSettingsSeed (const juce::File& corpus, const juce::String& name, int scope,
                        const juce::StringPairArray& values)
{
    namespace product = zr::tz::product;
    {
        // This client sets the values and goes out of scope before a second client locates the
        // settings file whose text becomes the seed.
        SettingsClient client (product::company, product::word, product::majorVersion);
        for (const auto& key : values.getAllKeys())
            client.setValue (key, values[key], "settings", scope);
    }
    SettingsClient client (product::company, product::word, product::majorVersion);
    const auto file = client.getSettingsFile ("settings", scope);
    juce::MemoryOutputStream seed;
    // The leading byte follows SettingsFileFuzzer's rule: an even byte selects all users and an
    // odd byte the current user.
    seed.writeByte (static_cast<char> (scope == SettingsClient::allUsers ? 0 : 1));
    seed << file.loadFileAsString();
    write (corpus.getChildFile ("settings_file"), name, seed.getData(), seed.getDataSize());
    // Removed so the settings written here do not remain for later seeds.
    file.deleteFile();
}

void writeSettingsSeeds (const juce::File& corpus)
{
    juce::StringPairArray allUsers;
    allUsers.set ("UIWidth", "1046");
    allUsers.set ("lastversion", "1.4.2");
    // The release notes are Base64-encoded here, with markup and a non-ASCII character, so the
    // seed exercises decoding.
    allUsers.set ("releasenotes", juce::Base64::toBase64 ("Faster<br>\xc3\xbc"));
    allUsers.set ("lastupdatecheck", "2026-12-13 10:00:00");
    writeSettingsSeed (corpus, "all-users", SettingsClient::allUsers, allUsers);

    juce::StringPairArray currentUser;
    currentUser.set ("preset_folder", "/home/user/Documents/Corvanta/Varnoth Presets");
    writeSettingsSeed (corpus, "current-user", SettingsClient::currentUser, currentUser);
}

void writeUpdateDocumentSeed (const juce::File& corpus)
{
    const juce::String document = R"({"otherproduct1plugin": {"windows": "2.0"},
 "varnoth1plugin": {"windows": "1.4.2", "mac": "1.4.2", "linux": "1.4.2",
                    "releasenotes": "Faster \u00fcber<br>\u65b0\ud83c\udfb5"}})";
    write (corpus.getChildFile ("update_document"), "current.json", document.toRawUTF8(), document.getNumBytesAsUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    // Expects exactly one argument, the corpus folder, resolved against the working directory.
    // Wrong usage returns 2.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // Set up before any processor or settings client is created, so their folders land under the
    // temporary root.
    FuzzEnvironment::get();
    writeStateSeeds (corpus);
    writeSettingsSeeds (corpus);
    writeUpdateDocumentSeed (corpus);
    return 0;
}
