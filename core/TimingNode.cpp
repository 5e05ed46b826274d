/*
 * Writes a timing tree recursively: each node opens child writers for its values and its children,
 * and every writer is closed by the function it is passed to. The root's total is passed down
 * unchanged, so every relative value is a share of the root.
 */
#include "TimingNode.h"

#include "ReportWriter.h"

namespace zr::tz
{
void TimingNode::write (ReportWriter section, float rootTotal) const
{
    if (children.empty())
    {
        writeTimingValues (inclusive, rootTotal, section.openChild ("timing"));
    }
    else
    {
        writeTimingValues (inclusive, rootTotal, section.openChild ("inclusive"));
        writeTimingValues (exclusive, rootTotal, section.openChild ("exclusive"));
        for (const auto& [name, child] : children)
            child.write (section.openChild (name), rootTotal);
    }
    section.close();
}

void writeTimingValues (float value, float rootTotal, ReportWriter writer)
{
    if (auto* stream = writer.getStream())
        *stream << "(total:" << value << ")(relative:" << value / rootTotal << ")";
    writer.close();
}
} // namespace zr::tz
