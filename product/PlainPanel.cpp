/*
 * Builds the bare main component and gives it the panel's design size.
 */
#include "PlainPanel.h"

namespace zr::tz::varnoth::v1
{
PlainPanel::PlainPanel (VarnothProcessor& processor) : IMainComponent (processor)
{
    setSize (designWidth, designHeight);
}

PlainPanel::~PlainPanel() = default;
} // namespace zr::tz::varnoth::v1
