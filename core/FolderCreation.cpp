/*
 * Creates a folder with its missing parents and reports failures as messages a user can read.
 * makeFolder first walks up to the nearest existing ancestor to catch a file standing in the way.
 * createWithParents then recurses to the top and creates each level on the way back down.
 */
#include "FolderCreation.h"

namespace zr::tz
{
namespace
{
juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

/** One level at a time from the top, so that a folder another process made meanwhile is
    taken as made at whichever level that happened. */
juce::Result createWithParents (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();
    const auto parent = folder.getParentDirectory();
    if (parent == folder)
        return juce::Result::fail ("no disk holds it");
    if (auto madeParent = createWithParents (parent); madeParent.failed())
        return madeParent;
    const auto made = folder.createDirectory();
    // A failed createDirectory still counts when the folder exists afterwards, as when another
    // process made it in between.
    return made.wasOk() || folder.isDirectory() ? juce::Result::ok() : made;
}
} // namespace

juce::Result makeFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();

    // Walks up until something exists or the top is reached: for /a/b/c with only /a present,
    // existing ends as /a.
    auto existing = folder;
    while (! existing.exists() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();
    if (existing == folder && folder.existsAsFile())
        return juce::Result::fail (quoted (folder) + " is a file, not a folder.");
    if (existing.existsAsFile())
        return juce::Result::fail ("The folder " + quoted (folder) + " cannot be made: " + quoted (existing) +
                                   " is a file, not a folder.");

    if (const auto made = createWithParents (folder); made.failed())
        return juce::Result::fail ("The folder " + quoted (folder) + " could not be made: " + made.getErrorMessage());
    return juce::Result::ok();
}
} // namespace zr::tz
