#include "RecordingLauncher.h"

#include <ExternalLauncher.h>
#include <PlatformFolders.h>

#include <gtest/gtest.h>

#include <cerrno>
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
    SystemLauncherTest()
    {
        folder = PlatformFolders::home().getNonexistentChildFile ("launcher", "");
        EXPECT_TRUE (folder.createDirectory());
        opener = folder.getChildFile ("opener");
        output = folder.getChildFile ("arguments");
        EXPECT_EQ (::mkfifo (output.getFullPathName().toRawUTF8(), 0600), 0);
        const auto script =
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + output.getFullPathName() + "\"\n";
        EXPECT_TRUE (opener.replaceWithText (script, false, false, "\n"));
        EXPECT_TRUE (opener.setExecutePermission (true));
    }

    ~SystemLauncherTest() override { folder.deleteRecursively(); }

    /** The arguments the opener received, once it has written them all. */
    juce::StringArray receivedArguments()
    {
        // The opener runs as a process of its own and writes into a pipe: reading waits for
        // it to open the pipe, and the end of the data comes when it closes it. Ten seconds
        // without either fail the test instead of hanging it.
        std::string received;
        const int fd = ::open (output.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE (fd, 0);
        if (fd < 0)
            return {};
        for (;;)
        {
            ::pollfd ready {fd, POLLIN, 0};
            if (::poll (&ready, 1, 10000) <= 0)
            {
                ADD_FAILURE() << "the opener wrote nothing";
                break;
            }
            char buffer[256];
            const auto count = ::read (fd, buffer, sizeof (buffer));
            if (count > 0)
                received.append (buffer, static_cast<size_t> (count));
            else if (count == 0 || errno != EAGAIN)
                break;
        }
        ::close (fd);
        juce::StringArray lines;
        lines.addLines (juce::String (received));
        lines.removeEmptyStrings (false);
        return lines;
    }

    juce::File folder;
    juce::File opener;
    juce::File output;
};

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
    bool launch (const juce::String& argument) override
    {
        arguments.add (argument);
        return true;
    }

    juce::StringArray arguments;
};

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

TEST_F (SystemLauncherTest, EmptyArgumentStartsNothing)
{
    SystemLauncher launcher (opener.getFullPathName());
    EXPECT_FALSE (launcher.launch (""));
    launcher.openDocument (juce::File());
    EXPECT_TRUE (launcher.launch ("after"));
    EXPECT_EQ (receivedArguments(), juce::StringArray ("after"));
}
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
