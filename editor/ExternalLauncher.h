#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace zr::tz
{
/** Opens a web page in the browser or a document in the application the desktop gives it.
    Everything the editor opens outside the plug-in goes through the one instance, which a
    test replaces so that nothing starts. Message thread only. */
class ExternalLauncher
{
public:
    virtual ~ExternalLauncher() = default;

    /** Opens an http or https address; any other address is ignored. */
    virtual void openWebPage (const juce::URL& page) = 0;
    /** Opens the file with its default application. */
    virtual void openDocument (const juce::File& document) = 0;

    /** The replacement when one is set, otherwise the system launcher. */
    static ExternalLauncher& getInstance();
    /** Replaces the instance (not owned; it must outlive its use); nullptr restores the
        system launcher. */
    static void setInstance (ExternalLauncher* replacement);

protected:
    static bool isWebAddress (const juce::URL& page);
};

/** Runs the desktop's opener program with the address or the path as its only argument.
    No shell reads the text, so quotes, spaces or $() in it stay part of the one argument,
    and the opener decides by type what to start: an executable target is not run.

    An opener that cannot be found or started, or that ends with an error, is reported to
    the user with the path or the address to open by other means. Every opener started is
    waited for once it ends, so none lingers as a zombie process. */
class SystemLauncher : public ExternalLauncher, private juce::Timer
{
public:
    /** opener is the program that opens addresses and files (xdg-open on Linux). */
    explicit SystemLauncher (juce::String opener = "xdg-open");
    ~SystemLauncher() override;

    void openWebPage (const juce::URL& page) override;
    void openDocument (const juce::File& document) override;

    /** Starts the opener with the argument; false, after telling the user, when it could
        not be started. */
    virtual bool launch (const juce::String& argument);

protected:
    /** Tells the user; shows a message box that does not block and deletes itself. */
    virtual void reportFailure (const juce::String& title, const juce::String& message);

private:
    struct Started
    {
        std::unique_ptr<juce::ChildProcess> process;
        juce::String argument;
    };

    void timerCallback() override;
    /** Waits for the openers that have ended and reports those that ended with an error. */
    void collectFinished();
    void reportFailedOpening (const juce::String& argument, const juce::String& reason);
    /** Whether the opener names a program that exists and may be run, looked up in PATH when
        the name has no folder. */
    bool canRunOpener() const;

    juce::String openerProgram;
    std::vector<Started> started;

    JUCE_DECLARE_NON_COPYABLE (SystemLauncher)
};
} // namespace zr::tz
