#pragma once

#include "ReportWriter.h"
#include "TimingNode.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zr::tz
{
/** A timing report: a text file in the user's home folder, opened for appending on the
    first section, into which timing trees are written as indented blocks:

        [frame] {
          [root] {
            [inclusive](total:12.5)(relative:1)
            [exclusive](total:2.5)(relative:0.2)
            [dsp] {
              [timing](total:10)(relative:0.8)
            }
          }
        }

    Values are printed with four significant digits. The file is named from a prefix, the
    local date and time, the calling thread and the seconds since 1970, so reports of
    different runs and threads never share a file. A file that cannot be opened swallows
    the writes. */
class TimingReport
{
public:
    /** Called with the report when it is destroyed, so a timing source can hand in its
        last figures or forget the report. */
    using SourceNotification = std::function<void (TimingReport&)>;

    static constexpr const char* defaultPrefix = "corvanta";

    explicit TimingReport (std::string filePrefix = {});
    ~TimingReport();

    TimingReport (const TimingReport&) = delete;
    TimingReport& operator= (const TimingReport&) = delete;

    void addSource (SourceNotification notification);

    /** The named entry, created empty on first use; entries live as long as the report. */
    TimingNode& entry (const std::string& name);

    /** Writes "[name]" and returns the writer of that section; the first call opens the file. */
    ReportWriter openSection (const std::string& name);

    /** Writes root as "[root]" below the section, then closes the section. */
    void writeTree (ReportWriter section, const TimingNode& root);

    /** The file the report writes to; empty until the first section is opened. */
    const std::string& getFilePath() const noexcept { return filePath; }

    /** prefix.YYYY-MM-DD.hh-mm-ss.thread.seconds.log, with "corvanta" for an empty prefix. */
    static std::string makeFileName (const std::string& prefix);
    static std::string makeFileName (const std::string& prefix, std::time_t now, std::uintptr_t threadId);

private:
    std::map<std::string, TimingNode> entries;
    std::vector<SourceNotification> sources;
    std::string prefix;
    std::unique_ptr<std::ofstream> stream;
    std::string filePath;
};
} // namespace zr::tz
