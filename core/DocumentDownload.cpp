#include "DocumentDownload.h"

#include <curl/curl.h>

#include <memory>
#include <type_traits>

namespace zr::tz
{
namespace
{
static_assert (std::is_same_v<curl_off_t, std::int64_t>, "the progress callback's parameters");

struct EasyHandleDeleter
{
    void operator() (CURL* handle) const noexcept { curl_easy_cleanup (handle); }
};

bool isSuccessStatus (long statusCode)
{
    return statusCode >= 200 && statusCode <= 299;
}
} // namespace

DocumentDownload::DocumentDownload (juce::URL documentAddress, Limits downloadLimits)
    : address (std::move (documentAddress)), limits (downloadLimits)
{
}

DocumentDownload::Reply DocumentDownload::fetch()
{
    // A zero time-out would mean no limit at all to the network library.
    if (limits.deadlineMs <= 0 || cancelled)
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
        curl_easy_setopt (curl, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        // A redirect never leaves https: not to plain http, not to any other scheme.
        && curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_MAXREDIRS, static_cast<long> (limits.maxRedirects)) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (limits.connectionTimeoutMs)) ==
            CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_TIMEOUT_MS, static_cast<long> (limits.deadlineMs)) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, &DocumentDownload::receive) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_XFERINFOFUNCTION, &DocumentDownload::progress) == CURLE_OK &&
        curl_easy_setopt (curl, CURLOPT_XFERINFODATA, this) == CURLE_OK;
    if (! configured)
        return {};

    const auto result = curl_easy_perform (curl);

    // An error page is not the document: only a success status counts as a reply.
    long statusCode = 0;
    if (curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &statusCode) != CURLE_OK || ! isSuccessStatus (statusCode))
        return {};
    if (overLimit)
        return {Outcome::tooLarge, {}};
    // A transfer that broke off is no answer: half a document must not replace the stored one.
    if (result != CURLE_OK || body.getDataSize() == 0)
        return {};

    return {Outcome::document, body.getMemoryBlock()};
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

int DocumentDownload::progress (void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    // Non-zero ends the transfer; the network library asks at least about once a second.
    return static_cast<DocumentDownload*> (self)->cancelled ? 1 : 0;
}
} // namespace zr::tz
