/*
 * Every external opening goes through one launcher: the replacement given to setInstance when
 * there is one, otherwise a process-wide SystemLauncher made on first use. SystemLauncher checks
 * that its opener program can run and starts it as a child process with the path or address as its
 * only argument. It keeps each started process, with that argument, in a list. A 200 ms timer
 * polls the list while it is non-empty. Ended processes are removed, and any with a nonzero exit
 * code is reported in a message box.
 */
#include "ExternalLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

#include <unistd.h>

namespace zr::tz
{
namespace
{
// Not owned; while non-null, getInstance returns it instead of the shared system launcher.
ExternalLauncher* replacementLauncher = nullptr;

/** How often running openers are asked whether they have ended. */
constexpr int finishedPollMs = 200;

/** The system launcher of the process. It goes when JUCE shuts down, before static objects
    are destroyed, so the openers it still holds are released while JUCE is intact. */
class SharedSystemLauncher : public SystemLauncher, private juce::DeletedAtShutdown
{
public:
    SharedSystemLauncher() = default;
    // Clears the singleton pointer so getInstance can never hand out the deleted object.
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
    // A scheme alone is not enough: an http or https address without a domain is not opened.
    return (scheme == "https" || scheme == "http") && page.getDomain().isNotEmpty();
}

SystemLauncher::SystemLauncher (juce::String opener) : openerProgram (std::move (opener)) { }

SystemLauncher::~SystemLauncher()
{
    stopTimer();
}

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
    // Ended openers are collected on every launch as well as on timer ticks.
    collectFinished();
    // An empty argument is refused without telling the user.
    if (argument.isEmpty())
        return false;

    if (! canRunOpener())
    {
        reportFailedOpening (argument, "Nothing could open it: " + openerProgram +
                                           ", the program that opens files and web pages, was not found.");
        return false;
    }

    auto process = std::make_unique<juce::ChildProcess>();
    // The opener's output goes nowhere: nobody reads it, and a full pipe would stall it.
    if (! process->start (juce::StringArray (openerProgram, argument), 0))
    {
        reportFailedOpening (argument, "Nothing could open it: " + openerProgram +
                                           ", the program that opens files and web pages, could not be started.");
        return false;
    }
    // The argument is kept with its process so a later failure report can name what was being
    // opened.
    started.push_back ({std::move (process), argument});
    // The timer runs for as long as any opener is in the list; collectFinished stops it once the
    // list is empty.
    startTimer (finishedPollMs);
    return true;
}

void SystemLauncher::timerCallback()
{
    collectFinished();
}

void SystemLauncher::collectFinished()
{
    // Asking whether an opener still runs collects the exit status of one that has ended,
    // which is what removes it from the process table.
    std::vector<Started> finished;
    // erase returns the next element, so the iterator is advanced only when the process is kept.
    for (auto it = started.begin(); it != started.end();)
    {
        if (it->process->isRunning())
        {
            ++it;
            continue;
        }
        finished.push_back (std::move (*it));
        it = started.erase (it);
    }
    if (started.empty())
        stopTimer();

    // Exit code 0 counts as success; any other code is reported together with the argument.
    for (const auto& opener : finished)
        if (const auto exitCode = opener.process->getExitCode(); exitCode != 0)
            reportFailedOpening (opener.argument,
                                 openerProgram + " could not open it (exit code " + juce::String (exitCode) + ").");
}

bool SystemLauncher::canRunOpener() const
{
    const auto isRunnable = [] (const juce::File& file)
    { return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0; };
    // A name with a slash is a path, resolved against the current working directory (an absolute
    // one stays as it is), and PATH is not searched.
    if (openerProgram.containsChar ('/'))
        return isRunnable (juce::File::getCurrentWorkingDirectory().getChildFile (openerProgram));

    juce::StringArray folders;
    // PATH is split at colons; an unset PATH gives no folders, so the opener is reported as not
    // found.
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});
    return std::any_of (folders.begin(), folders.end(),
                        [this, &isRunnable] (const juce::String& folder) {
                            // An empty PATH entry is skipped, not read as the current folder.
                            return folder.isNotEmpty() && isRunnable (juce::File (folder).getChildFile (openerProgram));
                        });
}

void SystemLauncher::reportFailedOpening (const juce::String& argument, const juce::String& reason)
{
    // An argument whose scheme starts with "http" is reported as a web page; anything else is
    // treated as a file path, so "/home/u/a.pdf" gives the title "Could not open a.pdf".
    if (juce::URL (argument).getScheme().startsWith ("http"))
    {
        reportFailure ("Could not open the web page",
                       reason + "\n\nOpen this address in your web browser:\n" + argument);
        return;
    }
    reportFailure ("Could not open " + juce::File (argument).getFileName(),
                   reason + "\n\nThe file is here:\n" + argument);
}

void SystemLauncher::reportFailure (const juce::String& title, const juce::String& message)
{
    // No callback: the box only informs.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton (juce::translate ("OK")),
                                  nullptr);
}
} // namespace zr::tz
