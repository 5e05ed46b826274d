/*
 * Tests the launcher that hands a document path or web address to an external opener program. The
 * fixture makes a fresh folder holding an executable shell script and a named pipe. The script
 * writes each argument it gets on a line of its own into the pipe, and receivedArguments reads
 * that back, so a test can compare exactly what reached the opener. Other tests override launch or
 * reportFailure to record calls instead of starting programs or showing windows. They cover which
 * addresses are accepted, how the process-wide ExternalLauncher instance is swapped and restored,
 * and that each failing opener gives one report and leaves no zombie process.
 */
#include "EditorTestSupport.h"
#include "RecordingLauncher.h"

#include <ExternalLauncher.h>
#include <PlatformFolders.h>
#include <RealXInput.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace zr::tz;

/** A stand-in opener: a script that writes each of its arguments on a line of its own. */
class SystemLauncherTest : public ::testing::Test
{
protected:
    // The pipe must exist before any test starts the script, because the script's redirection
    // would otherwise create a plain file in its place.
    SystemLauncherTest()
    {
        // A fresh, unused name for each test, so files left by an interrupted run cannot clash
        // with this one.
        folder = PlatformFolders::home().getNonexistentChildFile ("launcher", "");
        EXPECT_TRUE (folder.createDirectory());
        opener = folder.getChildFile ("opener");
        output = folder.getChildFile ("arguments");
        // Opening a FIFO for writing blocks until a reader opens it. The opener's shell therefore
        // waits for receivedArguments, and nothing it writes is lost before the test reads it.
        EXPECT_EQ (::mkfifo (output.getFullPathName().toRawUTF8(), 0600), 0);
        // The redirection covers the whole loop, so the pipe is opened once and closed once; that
        // close is the end of data the reader waits for. Quoting "$a" and printf '%s\n' write each
        // argument verbatim.
        const auto script =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + output.getFullPathName() + "\"\n";
        // No byte-order mark and "\n" line endings. Either of those could stop the kernel from
        // reading the "#!" line as the interpreter.
        EXPECT_TRUE (opener.replaceWithText (script, false, false, "\n"));
        EXPECT_TRUE (opener.setExecutePermission (true));
    }

    // Removes the script, the pipe and any marker file a test created.
    ~SystemLauncherTest() override { folder.deleteRecursively(); }

    /** The arguments the opener received, once it has written them all. */
    juce::StringArray receivedArguments()
    {
        // The opener runs as a process of its own and writes into a pipe: reading waits for
        // it to open the pipe, and the end of the data comes when it closes it. Ten seconds
        // without either fail the test instead of hanging it.
        std::string received;
        // Without O_NONBLOCK, opening the read end of a FIFO blocks until a writer appears. With
        // it, open returns at once and poll does the waiting, under a time limit.
        const int fd = ::open (output.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE (fd, 0);
        if (fd < 0)
            return {};
        for (;;)
        {
            ::pollfd ready {fd, POLLIN, 0};
            // poll returns 0 on timeout and a negative value on error; both end the read with a
            // failure.
            if (::poll (&ready, 1, 10000) <= 0)
            {
                ADD_FAILURE() << "the opener wrote nothing";
                break;
            }
            char buffer[256];
            // A positive count is data. Zero means the writer has closed, which is the end. -1
            // with EAGAIN means the writer is still open but has nothing new, so the loop polls
            // again; any other error stops.
            const auto count = ::read (fd, buffer, sizeof (buffer));
            if (count > 0)
                received.append (buffer, static_cast<size_t> (count));
            else if (count == 0 || errno != EAGAIN)
                break;
        }
        ::close (fd);
        // The last line ends in "\n", which leaves an empty final string. Passing false removes
        // only truly empty strings, so an argument made of spaces would still be counted.
        juce::StringArray lines;
        lines.addLines (juce::String (received));
        lines.removeEmptyStrings (false);
        return lines;
    }

    juce::File folder;
    juce::File opener;
    juce::File output;
};

// Each of the quotes, the $(…) and the backticks would run touch if any shell parsed the path. The
// script itself quotes its argument, so only a shell between the launcher and the script could
// create the marker. A one-element result also shows the path was not split at its spaces.
TEST_F (SystemLauncherTest, DocumentPathIsTheOpenersOnlyArgumentAndNoShellReadsIt)
{
    const auto marker = folder.getChildFile ("ran");
    const auto document = folder.getChildFile ("a \"b\" $(touch " + marker.getFullPathName() + ") `touch " +
                                               marker.getFullPathName() + "`; c.pdf");
    SystemLauncher launcher (opener.getFullPathName());
    launcher.openDocument (document);

    EXPECT_EQ (receivedArguments(), juce::StringArray (document.getFullPathName()));
    EXPECT_FALSE (marker.exists()) << "a shell interpreted the path";
}

TEST_F (SystemLauncherTest, WebPageAddressIsTheOpenersOnlyArgument)
{
    SystemLauncher launcher (opener.getFullPathName());
    launcher.openWebPage (juce::URL ("https://www.example.com/my-account/"));
    EXPECT_EQ (receivedArguments(), juce::StringArray ("https://www.example.com/my-account/"));
}

/** Records what would be started instead of starting it. */
class ArgumentRecorder : public SystemLauncher
{
public:
    // Returns true as if a process had started, so callers carry on as after a real launch.
    bool launch (const juce::String& argument) override
    {
        arguments.add (argument);
        return true;
    }

    juce::StringArray arguments;
};

// Only http and https addresses with a host reach launch. Other schemes, a bare option, a plain
// path, a scheme with no host and an empty string are all dropped.
TEST (SystemLauncher, OnlyWebAddressesAreOpenedAsWebPages)
{
    ArgumentRecorder launcher;
    for (const auto* address :
         {"file:///bin/sh", "javascript:alert(1)", "-v", "ftp://example.com/x", "https://", "/usr/bin/xterm", ""})
        launcher.openWebPage (juce::URL (address));
    EXPECT_TRUE (launcher.arguments.isEmpty()) << launcher.arguments.joinIntoString (" ");

    launcher.openWebPage (juce::URL ("http://www.example.com/a?b=1"));
    launcher.openWebPage (juce::URL ("https://www.example.com/my-account/"));
    EXPECT_EQ (launcher.arguments,
               juce::StringArray ("http://www.example.com/a?b=1", "https://www.example.com/my-account/"));
}

// Neither the empty string nor a default File reaches the script. The later "after" call proves
// the opener works, and the pipe holds only that one line.
TEST_F (SystemLauncherTest, EmptyArgumentStartsNothing)
{
    SystemLauncher launcher (opener.getFullPathName());
    EXPECT_FALSE (launcher.launch (""));
    launcher.openDocument (juce::File());
    EXPECT_TRUE (launcher.launch ("after"));
    EXPECT_EQ (receivedArguments(), juce::StringArray ("after"));
}
// The recorder from launches() is installed for the whole test run. Setting nullptr makes
// getInstance fall back to one SystemLauncher, which is returned again on later calls.
// Reinstalling the recorder keeps later tests from starting real programs.
TEST (ExternalLauncher, ReplacementTakesEveryOpeningAndNoneRestoresTheSystemLauncher)
{
    auto& recorder = zr::tz::testing::launches();
    EXPECT_EQ (&ExternalLauncher::getInstance(), &recorder) << "the test run never reaches the system";

    ExternalLauncher::setInstance (nullptr);
    auto& system = ExternalLauncher::getInstance();
    EXPECT_NE (dynamic_cast<SystemLauncher*> (&system), nullptr);
    EXPECT_EQ (&ExternalLauncher::getInstance(), &system) << "one system launcher per process";
    ExternalLauncher::setInstance (&recorder);
    EXPECT_EQ (&ExternalLauncher::getInstance(), &recorder);
}
} // namespace

namespace
{
using zr::tz::testing::deliverUntil;
using zr::tz::testing::dispatchPendingMessages;

/** Whether a process still has an entry in the process table, as a zombie does until its
    parent waits for it. */
bool hasProcessEntry (int pid)
{
    // Relies on Linux /proc. The pid's directory remains until the parent reaps the process, so
    // its absence means the launcher waited for it.
    return juce::File ("/proc").getChildFile (juce::String (pid)).exists();
}

/** A system launcher whose reports to the user are kept instead of shown. */
class ReportingLauncher : public SystemLauncher
{
public:
    using SystemLauncher::SystemLauncher;

    juce::StringArray reports;

protected:
    // Keeps title and message as one string, so a test can search both at once.
    void reportFailure (const juce::String& title, const juce::String& message) override
    {
        reports.add (title + "\n" + message);
    }
};

struct OpenerCase
{
    const char* name;
    /** The opener's script, or nullptr for an opener that does not exist. */
    const char* script;
    bool webPage;
    /** Text the report must hold; nullptr when nothing is to be reported. */
    const char* reported;
};

void PrintTo (const OpenerCase& c, std::ostream* os)
{
    *os << c.name;
}

class SystemLauncherOutcome : public SystemLauncherTest, public ::testing::WithParamInterface<OpenerCase>
{
};

// Each opener first writes its own pid into a file and then runs the case's command. Cases with no
// script leave the program absent.
TEST_P (SystemLauncherOutcome, TellsTheUserWhatFailedAndLeavesNoZombie)
{
    const auto& param = GetParam();
    auto program = folder.getChildFile (param.script != nullptr ? "exiting-opener" : "missing-opener");
    const auto pidFile = folder.getChildFile ("pid");
    if (param.script != nullptr)
    {
        // $$ is the shell's own pid, written before the case's command so that openerGone can look
        // it up after the shell exits.
        const auto script = "#!/bin/sh\necho $$ > \"" + pidFile.getFullPathName() + "\"\n" + param.script + "\n";
        ASSERT_TRUE (program.replaceWithText (script, false, false, "\n"));
        ASSERT_TRUE (program.setExecutePermission (true));
    }
    // The space in the name checks that the report shows the full path unchanged.
    const auto manual = folder.getChildFile ("the manual.pdf");
    const juce::String address {"https://www.example.com/"};

    ReportingLauncher launcher (program.getFullPathName());
    if (param.webPage)
        launcher.openWebPage (juce::URL (address));
    else
        launcher.openDocument (manual);

    const auto shouldReport = param.reported != nullptr;
    // Before the script has written its pid, loadFileAsString gives an empty string and
    // getIntValue gives 0, so this stays false. A missing opener never started and counts as gone
    // at once.
    const auto openerGone = [&]
    {
        const auto pid = pidFile.loadFileAsString().getIntValue();
        return param.script == nullptr || (pid > 0 && ! hasProcessEntry (pid));
    };
    // Bounds a failing wait only: an opener that ends at once is waited for within moments.
    EXPECT_TRUE (deliverUntil ([&] { return openerGone() && launcher.reports.isEmpty() != shouldReport; }))
        << "opener waited for: " << openerGone() << ", reports: " << launcher.reports.size();
    if (! shouldReport)
    {
        EXPECT_TRUE (launcher.reports.isEmpty()) << launcher.reports.joinIntoString ("\n");
        return;
    }
    ASSERT_EQ (launcher.reports.size(), 1);
    const auto& report = launcher.reports[0];
    EXPECT_TRUE (report.contains (param.reported)) << report;
    EXPECT_TRUE (report.contains (param.webPage ? address : manual.getFullPathName())) << report;
}

// A missing program for each kind of target, exit codes 3 and 4, and an exit code 0 that must
// report nothing.
INSTANTIATE_TEST_SUITE_P (Openers, SystemLauncherOutcome,
                          ::testing::Values (OpenerCase {"MissingOpenerForTheManual", nullptr, false, "was not found"},
                                             OpenerCase {"MissingOpenerForTheWebsite", nullptr, true, "was not found"},
                                             OpenerCase {"FailingOpenerForTheManual", "exit 3", false, "exit code 3"},
                                             OpenerCase {"FailingOpenerForTheWebsite", "exit 4", true, "exit code 4"},
                                             OpenerCase {"SucceedingOpener", "exit 0", false, nullptr}),
                          [] (const ::testing::TestParamInfo<OpenerCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

// The base reportFailure is left in place here, so a real AlertWindow should reach the desktop.
TEST (SystemLauncher, AnOpenerThatCannotBeStartedIsShownToTheUser)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "the report is a window: run under a display (scripts/test.sh uses Xvfb)";

    SystemLauncher launcher ("/nonexistent/opener");
    const auto manual = juce::File ("/nonexistent/folder/varnoth-manual.pdf");
    launcher.openDocument (manual);

    // Scans the desktop's top-level components on each delivery until one is an AlertWindow.
    juce::AlertWindow* box = nullptr;
    EXPECT_TRUE (deliverUntil (
        [&box]
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents() && box == nullptr; ++i)
                box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
            return box != nullptr;
        }));
    ASSERT_NE (box, nullptr) << "nothing was shown";
    EXPECT_TRUE (box->isVisible());
    EXPECT_TRUE (box->getName().contains (manual.getFileName())) << box->getName();
    // Closes the box, and dispatching lets the closing finish before the test ends.
    box->exitModalState (0);
    dispatchPendingMessages();
}
} // namespace
