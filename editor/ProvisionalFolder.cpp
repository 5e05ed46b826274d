#include "ProvisionalFolder.h"

#include <FolderCreation.h>

namespace zr::tz
{
ProvisionalFolder::ProvisionalFolder (const juce::File& folder)
{
    juce::Array<juce::File> missing;
    for (auto f = folder; ! f.exists() && f.getParentDirectory() != f; f = f.getParentDirectory())
        missing.add (f);

    // A folder that cannot be made is no error here: the dialog then opens where it can.
    static_cast<void> (makeFolder (folder));
    for (const auto& f : missing)
        if (f.isDirectory())
            made.add (f);
}

ProvisionalFolder::~ProvisionalFolder()
{
    // Deleting a folder removes it only while it is empty; once one holds something, so do
    // the folders above it.
    for (const auto& f : made)
        if (! f.deleteFile())
            return;
}
} // namespace zr::tz
