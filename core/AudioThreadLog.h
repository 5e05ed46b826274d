#pragma once

#include "ErrorLogWriter.h"
#include "LogLineQueue.h"

namespace zr::tz
{
/** The error log as an audio thread uses it: lines posted here are written to the log by
    the shared writer thread, in order and once per run of repeats, and lines the queue had
    no room for are counted there; whatever is still queued is written when this object is
    destroyed. */
class AudioThreadLog : public LogLineQueue
{
public:
    AudioThreadLog() { writer->add (*this); }
    ~AudioThreadLog() { writer->remove (*this); }

private:
    juce::SharedResourcePointer<ErrorLogWriter> writer;

    JUCE_DECLARE_NON_COPYABLE (AudioThreadLog)
};
} // namespace zr::tz
