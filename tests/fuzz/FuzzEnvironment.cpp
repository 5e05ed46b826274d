/*
 * Sets up the run's single environment: a new temporary root, registered for recursive deletion at
 * exit, with the platform folders redirected into it. It also provides child folders on demand and
 * an abort that reports a broken invariant.
 */
#include "FuzzEnvironment.h"

#include <PlatformFolders.h>

#include <cstdio>
#include <cstdlib>

namespace
{
juce::File& temporaryRoot()
{
    // This function-local static is what the atexit handler reads. It holds the root path that the
    // constructor stores.
    static juce::File root;
    return root;
}

void removeTemporaryRoot()
{
    temporaryRoot().deleteRecursively();
}
} // namespace

FuzzEnvironment& FuzzEnvironment::get()
{
    static auto* environment = new FuzzEnvironment();
    return *environment;
}

FuzzEnvironment::FuzzEnvironment()
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("varnoth-fuzz", {}))
{
    root.createDirectory();
    temporaryRoot() = root;
    // Registered only after the root is recorded, so the handler deletes this run's folder. It
    // runs on a normal exit, not after abort.
    std::atexit (removeTemporaryRoot);
    zr::tz::PlatformFolders::setRootForTesting (root);
    // The home folder always exists on a real system; the other folders may not.
    zr::tz::PlatformFolders::home().createDirectory();
}

juce::File FuzzEnvironment::folder (const juce::String& name) const
{
    const auto child = root.getChildFile (name);
    child.createDirectory();
    return child;
}

void failInvariant (const char* what)
{
    std::fprintf (stderr, "Broken invariant: %s\n", what);
    std::abort();
}
