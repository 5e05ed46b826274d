#include "ExternalLauncher.h"

namespace zr::tz
{
namespace
{
ExternalLauncher* replacementLauncher = nullptr;
} // namespace

ExternalLauncher& ExternalLauncher::getInstance()
{
    if (replacementLauncher != nullptr)
        return *replacementLauncher;

    static SystemLauncher systemLauncher;
    return systemLauncher;
}

void ExternalLauncher::setInstance (ExternalLauncher* replacement)
{
    replacementLauncher = replacement;
}

bool ExternalLauncher::isWebAddress (const juce::URL& page)
{
    const auto scheme = page.getScheme();
    return (scheme == "https" || scheme == "http") && page.getDomain().isNotEmpty();
}

SystemLauncher::SystemLauncher (juce::String opener) : openerProgram (std::move (opener)) { }

SystemLauncher::~SystemLauncher() = default;

void SystemLauncher::openWebPage (const juce::URL& page)
{
    if (isWebAddress (page))
        launch (page.toString (true));
}

void SystemLauncher::openDocument (const juce::File& document)
{
    launch (document.getFullPathName());
}

bool SystemLauncher::launch (const juce::String& argument)
{
    // Asking whether a finished opener still runs collects its exit status, so none of them
    // lingers as a zombie process.
    for (int i = started.size(); --i >= 0;)
        if (! started.getUnchecked (i)->isRunning())
            started.remove (i);

    if (argument.isEmpty())
        return false;

    auto process = std::make_unique<juce::ChildProcess>();
    // The opener's output goes nowhere: nobody reads it, and a full pipe would stall it.
    if (! process->start (juce::StringArray (openerProgram, argument), 0))
        return false;
    started.add (std::move (process));
    return true;
}
} // namespace zr::tz
