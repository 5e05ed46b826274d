#include "RecordingLauncher.h"

namespace zr::tz::testing
{
namespace
{
/** Installed during static initialisation: before main, and so before any test. */
struct InstalledLauncher
{
    InstalledLauncher() { ExternalLauncher::setInstance (&launcher); }
    ~InstalledLauncher() { ExternalLauncher::setInstance (nullptr); }

    RecordingLauncher launcher;
};

InstalledLauncher installed;
} // namespace

RecordingLauncher& launches()
{
    return installed.launcher;
}
} // namespace zr::tz::testing
