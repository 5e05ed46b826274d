// Writes the factory preset files from the table of preset values:
//     varnoth_make_factory_presets <table file> <output folder>
// Each preset of the table becomes "<output folder>/<its path>.zrp", written by the
// plug-in's own preset save; files of earlier runs are replaced, no other file is touched.
#include "FactoryPresetTable.h"
#include "FactoryPresetWriter.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "varnoth_make_factory_presets: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    using namespace zr::tz::varnoth::v1;
    if (argc != 3)
        return fail ("usage: varnoth_make_factory_presets <table file> <output folder>");

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto table = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    if (! table.existsAsFile())
        return fail ("no table at " + table.getFullPathName());

    std::vector<FactoryPreset> presets;
    if (const auto parsed = FactoryPresetTable::parse (table.loadFileAsString(), presets); parsed.failed())
        return fail (table.getFileName() + " " + parsed.getErrorMessage());

    for (const auto& preset : presets)
    {
        if (const auto written = FactoryPresetWriter::write (preset, folder); written.failed())
            return fail (written.getErrorMessage());
        std::cout << FactoryPresetWriter::fileFor (preset, folder).getFullPathName() << std::endl;
    }
    return 0;
}
