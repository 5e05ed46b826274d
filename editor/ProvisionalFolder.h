#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Makes a folder exist for as long as this object lives, and then removes the folders it
    made that are still empty. A file dialog can open only in a folder that exists; this
    lets it open in one that is yet to be made, without leaving an empty folder behind when
    nothing was put there. Nothing that held a file, or existed before, is removed. */
class ProvisionalFolder
{
public:
    explicit ProvisionalFolder (const juce::File& folder);
    ~ProvisionalFolder();

    ProvisionalFolder (const ProvisionalFolder&) = delete;
    ProvisionalFolder& operator= (const ProvisionalFolder&) = delete;

private:
    /** The folders this object made, the deepest first. */
    juce::Array<juce::File> made;
};
} // namespace zr::tz
