// Installs the factory presets and the manual where the plug-in looks for them, for the
// user who runs it:
//     varnoth_install_content <factory preset folder> <manual PDF>
#include "ContentInstaller.h"

#include <MainMenuBar.h>
#include <PresetFiles.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "varnoth_install_content: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    using zr::tz::ContentInstaller;
    if (argc != 3)
        return fail ("usage: varnoth_install_content <factory preset folder> <manual PDF>");

    const auto presets = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto manual = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    int installed = 0;
    if (const auto copied = ContentInstaller::installFactoryPresets (presets, installed); copied.failed())
        return fail (copied.getErrorMessage());
    std::cout << "Installed " << installed << " factory presets in "
              << zr::tz::PresetFiles::factoryFolder().getFullPathName() << std::endl;

    if (const auto copied = ContentInstaller::installManual (manual); copied.failed())
        return fail (copied.getErrorMessage());
    std::cout << "Installed the manual as " << zr::tz::MainMenuBar::getManualFile().getFullPathName() << std::endl;
    return 0;
}
