#pragma once

#include <ErrorLog.h>
#include <ErrorLogWriter.h>

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{
/** Log lines in a failure message, one after another. */
inline void PrintTo (const StringArray& lines, std::ostream* os)
{
    *os << '[' << lines.joinIntoString (" | ") << ']';
}
} // namespace juce

/** The error log's lines once every line the audio threads queued has been written. */
inline juce::StringArray flushedErrorLogLines()
{
    juce::SharedResourcePointer<zr::tz::ErrorLogWriter>()->flush();
    juce::StringArray lines;
    lines.addLines (juce::File (zr::tz::ErrorLog::path()).loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
