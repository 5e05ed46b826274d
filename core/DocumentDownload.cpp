#include "DocumentDownload.h"

#include "HttpStatusLine.h"

#include <curl/curl.h>
#include <dlfcn.h>

namespace zr::tz
{
namespace
{
/** The only status whose body is the document. */
constexpr long documentStatusCode = 200;

struct EasyHandleDeleter
{
    void operator() (CURL* handle) const noexcept { curl_easy_cleanup (handle); }
};

/** An aborted transfer leaves a name lookup still in progress running on the network
    library's resolver thread, which returns into the library when the system's lookup
    answers, seconds or minutes later. By then the host may have unloaded this plug-in and,
    with it, the library: holding the library open for the rest of the process keeps that
    thread's code where it is. */
bool keepNetworkLibraryLoaded()
{
    static const bool kept = []
    {
        Dl_info library {};
        if (dladdr (reinterpret_cast<void*> (&curl_multi_init), &library) == 0 || library.dli_fname == nullptr)
            return false;
        return dlopen (library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    return kept;
}

bool isBlankLine (std::string_view line)
{
    return line == "\r\n" || line == "\n";
}

int millisecondsUntil (juce::uint32 deadline)
{
    return static_cast<int> (deadline - juce::Time::getMillisecondCounter());
}
} // namespace

void DocumentDownload::TransfersDeleter::operator() (void* multi) const noexcept
{
    curl_multi_cleanup (static_cast<CURLM*> (multi));
}

DocumentDownload::DocumentDownload (juce::URL documentAddress, Limits downloadLimits)
    : address (std::move (documentAddress)), limits (downloadLimits), transfers (curl_multi_init())
{
}

DocumentDownload::~DocumentDownload() = default;

void DocumentDownload::cancel() noexcept
{
    cancelled = true;
    if (transfers != nullptr)
        curl_multi_wakeup (static_cast<CURLM*> (transfers.get()));
}

DocumentDownload::Reply DocumentDownload::fetch()
{
    // A zero time-out would mean no limit at all to the network library.
    if (limits.deadlineMs <= 0 || cancelled || transfers == nullptr || ! keepNetworkLibraryLoaded())
        return {};

    const std::unique_ptr<CURL, EasyHandleDeleter> handle (curl_easy_init());
    if (handle == nullptr)
        return {};

    auto* curl = handle.get();
    const auto url = address.toString (true);
    const juce::String userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;
    const bool configured =
        curl_easy_setopt (curl, CURLOPT_URL, url.toRawUTF8()) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // An abort never waits for a name lookup in progress: its thread is left to finish
        // on its own. Without this the library waits for the system's lookup to answer,
        // however long that takes, so no deadline or cancel could hold.
        curl_easy_setopt (curl, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        // A redirect never leaves https: not to plain http, not to any other scheme.
        && curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_MAXREDIRS, static_cast<long> (limits.maxRedirects)) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (limits.connectionTimeoutMs)) ==
            CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_TIMEOUT_MS, static_cast<long> (limits.deadlineMs)) == CURLE_OK &&
        // A proxy's answer to the tunnel request is not the server's status line.
        curl_easy_setopt (curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_HEADERFUNCTION, &DocumentDownload::receiveHeader) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, &DocumentDownload::receive) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (! configured)
        return {};

    const auto result = perform (curl);
    if (! result.has_value())
        return {};

    // An error page is not the document, and neither is the body of an answer whose status
    // line is damaged (the network library reads some such lines as a success).
    long libraryStatusCode = 0;
    if (statusCode != documentStatusCode ||
        curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &libraryStatusCode) != CURLE_OK ||
        libraryStatusCode != documentStatusCode)
        return {};
    if (overLimit)
        return {Outcome::tooLarge, {}};
    // A transfer that broke off is no answer: half a document must not replace the stored one.
    if (*result != CURLE_OK || body.getDataSize() == 0)
        return {};

    return {Outcome::document, body.getMemoryBlock()};
}

std::optional<int> DocumentDownload::perform (void* transfer)
{
    auto* multi = static_cast<CURLM*> (transfers.get());
    auto* curl = static_cast<CURL*> (transfer);
    if (curl_multi_add_handle (multi, curl) != CURLM_OK)
        return std::nullopt;
    // Leaves no wait behind: a name lookup in progress is abandoned, not awaited.
    const juce::ScopeGuard removed {[multi, curl] { curl_multi_remove_handle (multi, curl); }};

    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (limits.deadlineMs);
    while (! cancelled)
    {
        int running = 0;
        if (curl_multi_perform (multi, &running) != CURLM_OK)
            return std::nullopt;
        if (running == 0)
        {
            int queued = 0;
            while (const auto* message = curl_multi_info_read (multi, &queued))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    return static_cast<int> (message->data.result);
            return std::nullopt;
        }

        // The library's own time-outs end the transfer too; this bound holds whatever it
        // is doing. A cancel wakes the wait.
        const auto remainingMs = millisecondsUntil (deadline);
        if (remainingMs <= 0 || curl_multi_poll (multi, nullptr, 0, remainingMs, nullptr) != CURLM_OK)
            return std::nullopt;
    }
    return std::nullopt;
}

void DocumentDownload::readHeaderLine (std::string_view line)
{
    // Each response (an interim one, a redirect, the last) begins with its status line;
    // trailers after the body are not heads.
    if (atResponseStart && body.getDataSize() == 0)
        statusCode = readHttpStatusCode (line);
    atResponseStart = isBlankLine (line);
}

std::size_t DocumentDownload::receiveHeader (char* data, std::size_t size, std::size_t count, void* self)
{
    const auto bytes = size * count;
    static_cast<DocumentDownload*> (self)->readHeaderLine ({data, bytes});
    return bytes;
}

std::size_t DocumentDownload::receive (char* data, std::size_t size, std::size_t count, void* self)
{
    auto& download = *static_cast<DocumentDownload*> (self);
    const auto bytes = size * count;
    if (download.body.getDataSize() + bytes > download.limits.maxBytes)
    {
        // Returning fewer bytes than given ends the transfer.
        download.overLimit = true;
        return 0;
    }
    download.body.write (data, bytes);
    return bytes;
}
} // namespace zr::tz
