#include "StalledNameLookup.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <dlfcn.h>
#include <netdb.h>
#include <pthread.h>

namespace
{
/** Shared with lookups on threads the test does not own (the network library leaves an
    abandoned lookup running), so it is never destroyed: such a thread may still wait on it
    while the program exits. */
struct StallState
{
    std::mutex lock;
    std::condition_variable changed;
    bool active = false;
    std::string host;
    int lookupsStarted = 0;
    int lookupsInProgress = 0;
    bool gaveUp = false;
};

StallState& state()
{
    static auto& shared = *new StallState();
    return shared;
}

using LookupFunction = int (*) (const char*, const char*, const addrinfo*, addrinfo**);

LookupFunction systemLookup()
{
    static const auto function = reinterpret_cast<LookupFunction> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return function;
}

int stall()
{
    // A new thread takes its creator's name: the lookup's thread says what it is instead,
    // so a test can tell it from the thread that started the lookup.
    pthread_setname_np (pthread_self(), "stalled lookup");
    auto& shared = state();
    std::unique_lock<std::mutex> guard (shared.lock);
    ++shared.lookupsStarted;
    ++shared.lookupsInProgress;
    shared.changed.notify_all();
    if (! shared.changed.wait_for (guard, std::chrono::milliseconds (StalledNameLookup::stallMs),
                                   [&shared] { return ! shared.active; }))
        shared.gaveUp = true;
    --shared.lookupsInProgress;
    shared.changed.notify_all();
    return EAI_AGAIN;
}

bool isStalled (const char* host)
{
    auto& shared = state();
    const std::lock_guard<std::mutex> guard (shared.lock);
    return shared.active && host != nullptr && shared.host == host;
}
} // namespace

extern "C" int getaddrinfo (const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (isStalled (host))
        return stall();
    const auto function = systemLookup();
    return function != nullptr ? function (host, service, hints, result) : EAI_SYSTEM;
}

StalledNameLookup::StalledNameLookup (const std::string& host)
{
    auto& shared = state();
    const std::lock_guard<std::mutex> guard (shared.lock);
    jassert (! shared.active);
    shared.active = true;
    shared.host = host;
    shared.lookupsStarted = 0;
    shared.gaveUp = false;
}

StalledNameLookup::~StalledNameLookup()
{
    auto& shared = state();
    const std::lock_guard<std::mutex> guard (shared.lock);
    shared.active = false;
    shared.changed.notify_all();
}

juce::URL StalledNameLookup::urlFor (const juce::String& path)
{
    return juce::URL (juce::String ("http://") + defaultHost + ":9" + path);
}

bool StalledNameLookup::waitForLookup (int timeoutMs) const
{
    auto& shared = state();
    std::unique_lock<std::mutex> guard (shared.lock);
    return shared.changed.wait_for (guard, std::chrono::milliseconds (timeoutMs),
                                    [&shared] { return shared.lookupsStarted > 0; });
}

bool StalledNameLookup::hasGivenUp() const
{
    auto& shared = state();
    const std::lock_guard<std::mutex> guard (shared.lock);
    return shared.gaveUp;
}

int StalledNameLookup::getLookupsInProgress() const
{
    auto& shared = state();
    const std::lock_guard<std::mutex> guard (shared.lock);
    return shared.lookupsInProgress;
}
