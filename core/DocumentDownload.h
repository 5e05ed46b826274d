#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zr::tz
{
/** One HTTP(S) GET of a small document, bounded in every way a server or a proxy could
    stretch it: one deadline covers connecting, redirects and the whole transfer, so a
    server that trickles its answer cannot hold the caller longer than that. Redirects are
    followed only to https addresses. The body is read up to a size limit.

    fetch runs on the calling thread; cancel may come from any other thread and ends the
    exchange within about a second. */
class DocumentDownload
{
public:
    struct Limits
    {
        int connectionTimeoutMs;
        /** For the whole exchange, from the start of fetch; at most this long in any case. */
        int deadlineMs;
        int maxRedirects;
        std::size_t maxBytes;
    };

    enum class Outcome
    {
        /** No answer: no connection, the deadline or a cancel, a refused redirect, a status
            other than 2xx, a transfer that broke off, or an empty body. */
        noReply,
        /** A body longer than the limit; it is not kept. */
        tooLarge,
        document
    };

    struct Reply
    {
        Outcome outcome = Outcome::noReply;
        juce::MemoryBlock body;
    };

    DocumentDownload (juce::URL address, Limits limits);

    Reply fetch();

    /** Makes fetch end soon as if there were no reply. Safe from any thread. */
    void cancel() noexcept { cancelled = true; }

private:
    static std::size_t receive (char* data, std::size_t size, std::size_t count, void* self);
    static int progress (void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    juce::URL address;
    Limits limits;
    juce::MemoryOutputStream body;
    bool overLimit = false;
    std::atomic<bool> cancelled {false};

    JUCE_DECLARE_NON_COPYABLE (DocumentDownload)
};
} // namespace zr::tz
