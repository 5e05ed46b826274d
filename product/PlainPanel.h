#pragma once

#include "VarnothProcessor.h"

#include <IMainComponent.h>

namespace zr::tz::varnoth::v1
{
/** The product's window content until its controls are built: the main component (logo,
    menu bar, soft bypass, overlays) alone, at the product panel's design size. */
class PlainPanel : public IMainComponent
{
public:
    static constexpr int designWidth = 765;
    static constexpr int designHeight = 597;

    explicit PlainPanel (VarnothProcessor& processor);
    ~PlainPanel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlainPanel)
};
} // namespace zr::tz::varnoth::v1
