#pragma once

#include <map>
#include <string>

namespace zr::tz
{
class ReportWriter;

/** One named section of a timing tree: its total time, the part of it not spent in its
    children, and the children by name. Times are in whatever unit the caller measured;
    the report prints them as given and as a share of the root's total. */
struct TimingNode
{
    float inclusive = 0.0f;
    float exclusive = 0.0f;
    std::map<std::string, TimingNode> children;

    /** Writes this node below the writer C and closes C: a leaf as one "timing" line, a node
        with children as "inclusive" and "exclusive" lines followed by its children in name
        order. */
    void write (ReportWriter section, float rootTotal) const;
};

/** Writes "(total:v)(relative:v/rootTotal)" after the writer's bracketed name and closes it.
    A root total of 0 gives a relative value that is not a number. */
void writeTimingValues (float value, float rootTotal, ReportWriter writer);
} // namespace zr::tz
