/*
 * Locates the preset folders from PlatformFolders and the product names, converts between preset
 * files and the names stored for them, and writes a preset tree to disk. writeTree checks the
 * target in a fixed order before writing any bytes, then hands the serialized tree to
 * AtomicFileWriter. Only after a failed write does it look at the folder again, to choose the
 * message.
 */
#include "PresetFiles.h"

#include "AtomicFileWriter.h"
#include "PlatformFolders.h"
#include "StateIds.h"

#include <ProductInfo.h>

#include <cstring>

#include <sys/stat.h>

namespace zr::tz
{
namespace
{
/** A path as messages show it. */
juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
} // namespace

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
    // For folder /p and file /p/Bass/Deep.zrp this gives "Bass/Deep.zrp", which the next step
    // turns into "Bass/Deep".
    auto relative = file.getRelativePathFrom (folder);
    if (relative.endsWith (extension))
        return relative.dropLastCharacters (static_cast<int> (std::strlen (extension)));
    return relative;
}

juce::File PresetFiles::fileForName (const juce::File& folder, const juce::String& name)
{
    // The extension is always appended, so a name must come without it: "Bass\\Deep" in folder /p
    // gives /p/Bass/Deep.zrp, while "Deep.zrp" would give "Deep.zrp.zrp".
    return folder.getChildFile (name.replaceCharacter ('\\', '/') + extension);
}

bool PresetFiles::isReadOnlyFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    struct stat info
    {
    };
    // A file that exists but cannot be stat'ed counts as read-only, so writeTree refuses it rather
    // than trying.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return true;
    // Only the permission bits are tested here, so a file with every write bit cleared is
    // read-only even for a process whose access check would pass.
    const bool anyWriteBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ! anyWriteBit || ! file.hasWriteAccess();
}

juce::Result PresetFiles::writeTree (const juce::ValueTree& tree, const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    if (file == juce::File())
        return juce::Result::fail ("No file was named.");
    if (file.isDirectory())
        return juce::Result::fail (quoted (file) + " is a folder.");
    if (isReadOnlyFile (file))
        return juce::Result::fail (quoted (file) + " is read-only.");
    if (folder.existsAsFile())
        return juce::Result::fail (quoted (folder) + " is a file, not a folder.");
    if (! folder.isDirectory())
        return juce::Result::fail ("The folder " + quoted (folder) + " does not exist.");

    juce::MemoryOutputStream content;
    tree.writeToStream (content);
    if (AtomicFileWriter::replaceWith (file, content.getData(), content.getDataSize()))
        return juce::Result::ok();
    // Reached only after the atomic write failed: an unwritable folder gets its own message, and
    // any other cause gets the general one.
    if (! folder.hasWriteAccess())
        return juce::Result::fail ("The folder " + quoted (folder) + " is not writable.");
    return juce::Result::fail (quoted (file) + " could not be written: its folder may not accept new files, " +
                               "or the disk may be full.");
}
} // namespace zr::tz
