/*
 * Collects named timing trees and appends them to one log file. openSection opens the file in the
 * home folder on first use and prints the section name. writeTree prints a tree below that section
 * with four significant digits. The destructor calls every registered source before the file
 * closes.
 */
#include "TimingReport.h"

#include "HomePath.h"

#include <juce_core/juce_core.h>

#include <iomanip>
#include <sstream>

namespace zr::tz
{
namespace
{
constexpr const char* rootSectionName = "root";
constexpr int significantDigits = 4;

std::time_t currentCalendarTime()
{
    return std::time (nullptr);
}

std::tm toLocalTime (std::time_t time)
{
    std::tm local {};
    localtime_r (&time, &local);
    return local;
}
} // namespace

TimingReport::TimingReport (std::string filePrefix) : prefix (std::move (filePrefix)) { }

TimingReport::~TimingReport()
{
    // The sources run while the stream is still open, so anything they write through the report
    // still reaches the file.
    for (auto& notify : sources)
        notify (*this);
    sources.clear();
    stream.reset();
}

void TimingReport::addSource (SourceNotification notification)
{
    if (notification)
        sources.push_back (std::move (notification));
}

TimingNode& TimingReport::entry (const std::string& name)
{
    return entries[name];
}

ReportWriter TimingReport::openSection (const std::string& name)
{
    if (stream == nullptr)
    {
        // The name is fixed once, when the first section opens, so its time and thread are those
        // of that call.
        filePath = HomePath::join (HomePath::home(), HomePath (makeFileName (prefix))).toString();
        stream = std::make_unique<std::ofstream> (filePath, std::ios::out | std::ios::app);
    }

    *stream << "[" << name << "]";
    return ReportWriter (stream.get(), true, 0);
}

void TimingReport::writeTree (ReportWriter section, const TimingNode& root)
{
    auto* target = section.getStream();
    // precision() returns the previous setting, which is restored after the tree so later writes
    // keep their format.
    const auto savedPrecision = target != nullptr ? target->precision (significantDigits) : std::streamsize {};

    // The root's inclusive time is the divisor: the root prints relative 1, and a child of 10
    // under 12.5 prints 0.8.
    root.write (section.openChild (rootSectionName), root.inclusive);

    if (target != nullptr)
        target->precision (savedPrecision);
    section.close();
    if (target != nullptr)
        target->flush();
}

std::string TimingReport::makeFileName (const std::string& filePrefix)
{
    return makeFileName (filePrefix, currentCalendarTime(),
                         reinterpret_cast<std::uintptr_t> (juce::Thread::getCurrentThreadId()));
}

std::string TimingReport::makeFileName (const std::string& filePrefix, std::time_t now, std::uintptr_t threadId)
{
    const auto local = toLocalTime (now);
    std::ostringstream name;
    name << (filePrefix.empty() ? defaultPrefix : filePrefix) << "." << std::put_time (&local, "%Y-%m-%d.%H-%M-%S")
         << "." << threadId << "." << static_cast<long long> (now) << ".log";
    return name.str();
}
} // namespace zr::tz
