#include "ExternalLauncher.h"

#include <juce_events/juce_events.h>

namespace zr::tz
{
namespace
{
ExternalLauncher* replacementLauncher = nullptr;

/** The system launcher of the process. It goes when JUCE shuts down, before static objects
    are destroyed, so the openers it still holds are released while JUCE is intact. */
class SharedSystemLauncher : public SystemLauncher, private juce::DeletedAtShutdown
{
public:
    SharedSystemLauncher() = default;
    ~SharedSystemLauncher() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedSystemLauncher)
};

JUCE_IMPLEMENT_SINGLETON (SharedSystemLauncher)
} // namespace

ExternalLauncher& ExternalLauncher::getInstance()
{
    if (replacementLauncher != nullptr)
        return *replacementLauncher;

    return *SharedSystemLauncher::getInstance();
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
