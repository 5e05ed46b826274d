/*
 * Tests TimingReport, which writes trees of TimingNode timings into a log file in the home folder,
 * and its ReportWriter sections. A section is opened by name, and writeTree prints the root's
 * inclusive and exclusive totals, each also given relative to the root's inclusive total, then the
 * children in name order. A leaf with equal totals prints a single timing line. The first test
 * destroys the report before reading the file; the others read it while the report is still alive.
 * Sources registered with addSource are called with the report when it is destroyed.
 */
#include <PlatformFolders.h>
#include <TimingReport.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using zr::tz::ReportWriter;
using zr::tz::TimingNode;
using zr::tz::TimingReport;

namespace
{
// A childless node whose inclusive and exclusive times are equal; the expected texts show it
// written as one [timing] line.
TimingNode leaf (float total)
{
    TimingNode node;
    node.inclusive = total;
    node.exclusive = total;
    return node;
}

// Reads the whole file while the report may still exist, so the expected text must already be in
// the file at that point.
juce::String readReport (const TimingReport& report)
{
    return juce::File (report.getFilePath()).loadFileAsString();
}
} // namespace

TEST (TimingReport, WritesTheFrameExampleExactly)
{
    TimingNode root;
    root.inclusive = 12.5f;
    root.exclusive = 2.5f;
    root.children["dsp"] = leaf (10.0f);

    // The path is copied out because the report itself is gone once the block ends.
    juce::String path;
    {
        TimingReport report ("frametest");
        report.writeTree (report.openSection ("frame"), root);
        path = report.getFilePath();
    }

    // The file is created directly in the home folder.
    EXPECT_EQ (juce::File (path).getParentDirectory(), zr::tz::PlatformFolders::home());
    // Relative values divide by the root's inclusive 12.5: 12.5 gives 1, 2.5 gives 0.2 and 10
    // gives 0.8.
    EXPECT_EQ (juce::File (path).loadFileAsString(), "[frame] {\n"
                                                     "  [root] {\n"
                                                     "    [inclusive](total:12.5)(relative:1)\n"
                                                     "    [exclusive](total:2.5)(relative:0.2)\n"
                                                     "    [dsp] {\n"
                                                     "      [timing](total:10)(relative:0.8)\n"
                                                     "    }\n"
                                                     "  }\n"
                                                     "}\n");
}

TEST (TimingReport, ChildrenFollowInNameOrderWithFourSignificantDigits)
{
    TimingNode root;
    root.inclusive = 3.0f;
    root.exclusive = 0.0f;
    // mix is inserted before analysis but printed after it, so children follow name order rather
    // than insertion order.
    auto& mix = root.children["mix"];
    mix.inclusive = 2.0f;
    mix.exclusive = 1.0f;
    mix.children["ramp"] = leaf (1.0f);
    root.children["analysis"] = leaf (1.0f);

    TimingReport report ("ordertest");
    report.writeTree (report.openSection ("block"), root);
    // A second section is appended after the first in the same file.
    report.writeTree (report.openSection ("second"), leaf (2.0f));

    // Relative values divide by the root's 3 at every depth, not by the parent's total: ramp's 1
    // gives 0.3333 even though mix totals 2, and mix's 2 gives 0.6667.
    EXPECT_EQ (readReport (report), "[block] {\n"
                                    "  [root] {\n"
                                    "    [inclusive](total:3)(relative:1)\n"
                                    "    [exclusive](total:0)(relative:0)\n"
                                    "    [analysis] {\n"
                                    "      [timing](total:1)(relative:0.3333)\n"
                                    "    }\n"
                                    "    [mix] {\n"
                                    "      [inclusive](total:2)(relative:0.6667)\n"
                                    "      [exclusive](total:1)(relative:0.3333)\n"
                                    "      [ramp] {\n"
                                    "        [timing](total:1)(relative:0.3333)\n"
                                    "      }\n"
                                    "    }\n"
                                    "  }\n"
                                    "}\n"
                                    "[second] {\n"
                                    "  [root] {\n"
                                    "    [timing](total:2)(relative:1)\n"
                                    "  }\n"
                                    "}\n");
}

TEST (TimingReport, ARootTotalOfZeroGivesARelativeValueThatIsNotANumber)
{
    TimingReport report ("zerotest");
    // With a root total of 0 the relative value is 0 divided by 0, which comes out as NaN.
    report.writeTree (report.openSection ("idle"), leaf (0.0f));
    EXPECT_TRUE (readReport (report).contains ("[timing](total:0)(relative:")) << readReport (report);
    EXPECT_TRUE (readReport (report).containsIgnoreCase ("nan")) << readReport (report);
}

TEST (TimingReport, FileNameCarriesPrefixLocalTimeThreadAndSeconds)
{
    // The fixed instant is turned into local time with the same strftime format, so the
    // expectation holds in any time zone.
    const std::time_t when = 1605364200;
    std::tm local {};
    localtime_r (&when, &local);
    char stamp[32] {};
    std::strftime (stamp, sizeof (stamp), "%Y-%m-%d.%H-%M-%S", &local);

    // An empty prefix gets a default one. The name is made of the prefix, the local time stamp,
    // the given thread number and the raw seconds, then ".log".
    EXPECT_EQ (TimingReport::makeFileName ("", when, 1234), std::string ("corvanta.") + stamp + ".1234.1605364200.log");
    EXPECT_EQ (TimingReport::makeFileName ("dsp", when, 7), std::string ("dsp.") + stamp + ".7.1605364200.log");
    // The one-argument form uses the current time and thread, so only the shape of the name is
    // checked.
    EXPECT_TRUE (std::regex_match (TimingReport::makeFileName (""),
                                   std::regex (R"(corvanta\.\d{4}-\d{2}-\d{2}\.\d{2}-\d{2}-\d{2}\.\d+\.\d+\.log)")));
}

TEST (TimingReport, NotifiesItsSourcesWithItselfWhenDestroyed)
{
    int notifiedWithTheReport = 0;
    {
        TimingReport report ("sourcetest");
        // The address is captured so the callback can tell that it was handed this very report.
        const TimingReport* address = &report;
        const auto source = [&notifiedWithTheReport, address] (TimingReport& r)
        {
            if (&r == address)
                ++notifiedWithTheReport;
        };
        report.addSource (source);
        // The same source added twice is called twice, so sources are not merged.
        report.addSource (source);
        EXPECT_EQ (notifiedWithTheReport, 0);
    }
    // Both calls happen only when the report is destroyed at the end of the block.
    EXPECT_EQ (notifiedWithTheReport, 2);
}

TEST (ReportWriter, AClosedWriterWritesNothing)
{
    std::ostringstream out;
    ReportWriter section (&out, true, 0);
    section.close();
    auto child = section.openChild ("late");
    child.indent() << "ignored";
    child.close();
    // The only output is a single line break: neither the late child nor its indent writes
    // anything after the parent was closed.
    EXPECT_EQ (out.str(), "\n");
}
