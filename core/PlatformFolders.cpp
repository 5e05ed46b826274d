#include "PlatformFolders.h"

namespace zr::tz
{
namespace
{
juce::File& testRoot()
{
    static juce::File root;
    return root;
}

bool hasTestRoot()
{
    return testRoot() != juce::File();
}
} // namespace

juce::File PlatformFolders::home()
{
    if (hasTestRoot())
        return testRoot().getChildFile ("home");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File PlatformFolders::documents()
{
    if (hasTestRoot())
        return testRoot().getChildFile ("Documents");
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File PlatformFolders::userApplicationData()
{
    if (hasTestRoot())
        return testRoot().getChildFile ("config");
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File PlatformFolders::commonApplicationData()
{
    if (hasTestRoot())
        return testRoot().getChildFile ("common");

    // Only an administrator can write the system-wide folder; an ordinary user keeps
    // the all-users data in a folder of their own so that it still persists.
    juce::File systemWide ("/var/lib");
    if (systemWide.isDirectory() && systemWide.hasWriteAccess())
        return systemWide;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

void PlatformFolders::setRootForTesting (const juce::File& root)
{
    testRoot() = root;
}
} // namespace zr::tz
