#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace zr::tz
{
/** One HTTP(S) GET of a small document, bounded in every way a server, a proxy or the name
    service could stretch it: one deadline covers the name lookup, connecting, redirects and
    the whole transfer, so a lookup that stalls or a server that trickles its answer cannot
    hold the caller longer than that. Redirects are followed only to https addresses. The
    body is read up to a size limit.

    fetch runs on the calling thread; cancel may come from any other thread and ends the
    exchange at once. A name lookup that is still running then is left to finish on the
    network library's own thread, which runs no code of this plug-in, and the library is
    kept loaded for the rest of the process so that thread still has its code after the
    plug-in is unloaded. */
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
            line that is not a well-formed one with code 200, a transfer that broke off, or
            an empty body. */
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
    ~DocumentDownload();

    Reply fetch();

    /** Makes fetch end at once as if there were no reply. Safe from any thread while this
        object exists. */
    void cancel() noexcept;

private:
    struct TransfersDeleter
    {
        void operator() (void* transfers) const noexcept;
    };

    /** The transfer's result, or nothing when it was cancelled, ran out of time or could
        not run. */
    std::optional<int> perform (void* transfer);
    void readHeaderLine (std::string_view line);
    static std::size_t receive (char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t receiveHeader (char* data, std::size_t size, std::size_t count, void* self);

    juce::URL address;
    Limits limits;
    juce::MemoryOutputStream body;
    bool overLimit = false;
    /** The status of the latest response whose head has begun; nothing while its status
        line is not a well-formed one. */
    std::optional<int> statusCode;
    bool atResponseStart = true;
    std::atomic<bool> cancelled {false};
    /** Created with this object, so that a cancel can always wake the transfer's wait. */
    std::unique_ptr<void, TransfersDeleter> transfers;

    JUCE_DECLARE_NON_COPYABLE (DocumentDownload)
};
} // namespace zr::tz
