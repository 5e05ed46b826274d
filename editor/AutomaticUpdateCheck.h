#pragma once

#include "IUpdateService.h"

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Runs the update service's automatic check once, on a thread of its own, so that opening
    the editor never waits for the network. The answer has no visible effect: the service
    stores it for later checks.

    The service must outlive this object. Destruction cancels a request in flight and then
    waits for the thread, so closing never waits for the network and the thread never
    touches the service after it is gone. */
class AutomaticUpdateCheck : private juce::Thread
{
public:
    /** Starts the check at once. */
    explicit AutomaticUpdateCheck (IUpdateService& updateService);
    ~AutomaticUpdateCheck() override;

private:
    void run() override;

    IUpdateService& service;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomaticUpdateCheck)
};
} // namespace zr::tz
