#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Makes the system's name lookup of one host name stall, as a name server that never
    answers does, without any network. The test programs that link StalledNameLookup.cpp
    carry their own getaddrinfo, which the dynamic linker gives every library in the
    process in place of the C library's (as an LD_PRELOAD stand-in would be): it holds a
    lookup of the stalled name until the stall is released or stallMs have passed, then
    answers that the name could not be resolved. Every other name goes to the C library.
    A thread held in the lookup is named "stalled lookup".

    One stall at a time; it is released when this object goes. */
class StalledNameLookup
{
public:
    /** Longer than any lookup a test lets run to its end. */
    static constexpr int stallMs = 60000;
    static constexpr const char* defaultHost = "stalled-lookup.test";

    explicit StalledNameLookup (const std::string& host = defaultHost);
    ~StalledNameLookup();

    /** An address on the default host, at a port nothing needs to listen on. */
    static juce::URL urlFor (const juce::String& path);

    /** Waits until a lookup of the stalled name has begun; false when none did within timeoutMs. */
    bool waitForLookup (int timeoutMs) const;
    /** A lookup lasted stallMs and was answered as failed. */
    bool hasGivenUp() const;
    /** Lookups of the stalled name still being held. */
    int getLookupsInProgress() const;

    JUCE_DECLARE_NON_COPYABLE (StalledNameLookup)
};
