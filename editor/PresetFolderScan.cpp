/*
 * Lists one level of a folder tree for the preset menu: its subfolders, and its non-hidden files
 * with the preset extension. Both lists are sorted by full path, ignoring case. A folder can also
 * be turned into a path string with its links resolved.
 */
#include "PresetFolderScan.h"

#include <PresetFiles.h>

#include <filesystem>

namespace zr::tz
{
namespace
{
void sortIgnoringCase (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto& pathA = a.getFullPathName();
                   const auto& pathB = b.getFullPathName();
                   const auto ignoringCase = pathA.compareIgnoreCase (pathB);
                   // When two paths differ only in case, a case-sensitive comparison decides, so
                   // "A.zrp" and "a.zrp" always come out in the same order even though std::sort
                   // is not stable.
                   return ignoringCase != 0 ? ignoringCase < 0 : pathA.compare (pathB) < 0;
               });
}
} // namespace

juce::Array<juce::File> PresetFolderScan::listSubFolders (const juce::File& folder)
{
    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*");
    sortIgnoringCase (folders);
    return folders;
}

juce::Array<juce::File> PresetFolderScan::listPresetFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*");
    files.removeIf ([] (const juce::File& file) { return ! file.hasFileExtension (PresetFiles::extension); });
    sortIgnoringCase (files);
    return files;
}

juce::String PresetFolderScan::canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    // If resolving fails, for example because the folder does not exist, the unresolved path is
    // returned.
    if (error)
        return folder.getFullPathName();
    return juce::String (resolved.string());
}
} // namespace zr::tz
