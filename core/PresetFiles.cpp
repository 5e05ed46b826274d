#include "PresetFiles.h"

#include "AtomicFileWriter.h"
#include "PlatformFolders.h"
#include "StateIds.h"

#include <ProductInfo.h>

#include <cstring>

#include <sys/stat.h>

namespace zr::tz
{
juce::File PresetFiles::defaultFolder()
{
    return PlatformFolders::documents().getChildFile (product::manufacturer).getChildFile (product::name);
}

juce::File PresetFiles::factoryFolder()
{
    return PlatformFolders::commonApplicationData()
        .getChildFile (product::company)
        .getChildFile ("Factory Presets")
        .getChildFile (product::name);
}

juce::File PresetFiles::folderFromText (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return defaultFolder();
    return juce::File (path);
}

juce::File PresetFiles::defaultPresetFile (const juce::File& folder)
{
    return folder.getChildFile (juce::String (ids::defaultPresetName) + extension);
}

bool PresetFiles::isInsideFolder (const juce::File& file, const juce::File& folder)
{
    return file.isAChildOf (folder);
}

juce::String PresetFiles::presetName (const juce::File& file, const juce::File& folder)
{
    auto relative = file.getRelativePathFrom (folder);
    if (relative.endsWith (extension))
        return relative.dropLastCharacters (static_cast<int> (std::strlen (extension)));
    return relative;
}

juce::File PresetFiles::fileForName (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile (name.replaceCharacter ('\\', '/') + extension);
}

bool PresetFiles::isReadOnlyFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return true;
    const bool anyWriteBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ! anyWriteBit || ! file.hasWriteAccess();
}

bool PresetFiles::writeTree (const juce::ValueTree& tree, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory() || isReadOnlyFile (file) ||
        ! file.getParentDirectory().isDirectory())
        return false;

    juce::MemoryOutputStream content;
    tree.writeToStream (content);
    return AtomicFileWriter::replaceWith (file, content.getData(), content.getDataSize());
}
} // namespace zr::tz
