#pragma once

#include <juce_core/juce_core.h>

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
    and the opener decides by type what to start: an executable target is not run. */
class SystemLauncher : public ExternalLauncher
{
public:
    /** opener is the program that opens addresses and files (xdg-open on Linux). */
    explicit SystemLauncher (juce::String opener = "xdg-open");
    ~SystemLauncher() override;

    void openWebPage (const juce::URL& page) override;
    void openDocument (const juce::File& document) override;

    /** Starts the opener with the argument; false when it could not be started. A failure
        is not reported to the user. */
    virtual bool launch (const juce::String& argument);

private:
    juce::String openerProgram;
    /** Openers still running: they are waited for (reaped) once they have finished. */
    juce::OwnedArray<juce::ChildProcess> started;

    JUCE_DECLARE_NON_COPYABLE (SystemLauncher)
};
} // namespace zr::tz
