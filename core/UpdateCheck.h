#pragma once

#include "DocumentDownload.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>

namespace zr::tz
{
class SettingsClient;
class SettingsFile;

/** A dotted version text split into major, minor and the rest: "1.4.2" gives 1, 4 and 2;
    a text without a dot is all major. */
struct Version
{
    juce::String major;
    juce::String minor;
    juce::String rest;

    /** Any text is accepted: invalid UTF-8 in it reads as U+FFFD. */
    explicit Version (const juce::String& text);

    /** Newer when the major number is greater, or the majors are equal and the minor
        number is greater, or both are equal and the rest sorts after the other's as text.
        Numbers are the leading digits of each part (none counts as 0). */
    bool isNewerThan (const Version& other) const;
};

/** Copies a parsed JSON object into tree: object members become child trees named after
    the member, every other member becomes a property. A value that is not an object adds
    nothing. */
void jsonToValueTree (const juce::var& value, juce::ValueTree& tree);

/** Decodes standard Base64 ("=" padded) and reads the bytes as text (UTF-16 after a
    byte-order mark, UTF-8 otherwise). Decoding stops at the first character outside the
    alphabet and keeps the bytes decoded so far. */
juce::String decodeBase64Text (const juce::String& text);

/** Learns whether a newer version exists from a small JSON document fetched over HTTP(S),
    and remembers the answer in the all-users settings ("lastversion", "releasenotes"
    as Base64 of the UTF-8 bytes, "lastupdatecheck" as local time).

    The document holds one object per product, keyed by the application name; in it the
    member named after the platform gives the latest version and "releasenotes" the notes
    ("<br>" marks a line break). Its texts are only stored and handed out as plain text.

    Nothing here needs the message thread: a check may run on a background thread, one
    check at a time per object, and another thread may cancel it. */
class UpdateCheck
{
public:
    /** Where the update document lives. The host is a reserved example domain, so nothing
        real is contacted until a real server is configured. */
    static constexpr const char* defaultDocumentAddress =
        "https://updates.example.com/corvantaaudio-eb/corvantaaudioplugins.json";

    /** The member of the product's entry that names the latest version for this build. */
    static constexpr const char* buildPlatformKey =
#if defined(_WIN32)
        "windows";
#elif defined(__APPLE__)
        "mac";
#else
        "linux";
#endif

    static constexpr int defaultConnectionTimeoutMs = 4000;
    /** The whole exchange (name lookup, connection, redirects, transfer) ends by then,
        counting as no connection, however slowly the name service or the server answers. */
    static constexpr int exchangeDeadlineMs = 5000;
    static constexpr int maxRedirects = 5;
    /** An answer younger than this makes isUpdateAvailable use the stored answer. */
    static constexpr std::time_t recentCheckSeconds = 20 * 60 * 60;
    /** The real document is a few kilobytes; anything longer is not read into memory. */
    static constexpr int maxDocumentBytes = 1 << 20;
    static constexpr const char* timeFormat = "%Y-%m-%d %H:%M:%S";
    static constexpr const char* neverChecked = "2000-01-01 00:00:00";

    UpdateCheck (juce::URL documentUrl, juce::String currentVersion, SettingsClient* settings);

    /** The stored answer when one was received in the last 20 hours, else an online check. */
    bool isUpdateAvailable();

    /** Asks the server. True when the document names a newer version; without a reply,
        when the stored latest version is newer. */
    bool checkOnline();
    /** checkOnline with the exchange ending after timeLimitMs at the latest (none left:
        no connection, without asking). */
    bool checkOnlineWithin (int timeLimitMs);

    /** Ends the online check in progress from any thread, at once even while the name
        lookup, the connection or the server stalls: the check returns as if there were no
        connection and stores nothing. Without a check in progress this does nothing. */
    void cancelPendingRequest();

    /** The last online check got no reply (no connection, the deadline, a redirect away
        from https, a status line that is not a well-formed one with code 200, an empty
        body, or a cancel). */
    bool hasConnectionFailed() const noexcept
    {
        return connectionFailed.load();
    }

    juce::String getStoredLatestVersion() const;
    juce::String getStoredReleaseNotes() const;
    juce::String getCurrentVersion() const
    {
        return currentVersion;
    }

    bool wasCheckedRecently() const;
    bool isStoredVersionNewer() const;
    void storeResult (const juce::String& latestVersion, const juce::String& releaseNotes);
    /** Records the current local time as the time of the last answer. */
    void markChecked();

    /** Changes the deadline of the whole exchange (the connection time-out stays within it). */
    void setDeadlineMs (int timeLimitMs) noexcept
    {
        deadlineMs = timeLimitMs;
    }

    static juce::String formatLocalTime (std::time_t time);
    /** The time a "lastupdatecheck" text names, or nothing when it does not hold six numbers
        of a real date and time (years up to 9999). */
    static std::optional<std::time_t> parseLocalTime (const juce::String& text);

private:
    /** A check counts as in progress from its start, so that a cancel reaches it even
        before its request exists. */
    void beginCheck();
    void endCheck();
    /** The reply's body, or nothing when there was no usable reply or the check was cancelled. */
    std::optional<juce::String> fetchDocument (int timeLimitMs);
    /** Publishes the request about to connect, or returns false when the check was cancelled. */
    bool beginRequest (DocumentDownload& request);
    void endRequest();
    bool wasCancelled();
    /** Stores what the reply says and returns the latest version it names. */
    juce::String readDocument (const juce::String& text);
    SettingsFile& store() const;

    juce::URL documentUrl;
    juce::String currentVersion;
    juce::String platformKey;
    SettingsClient* settings;
    std::atomic<bool> connectionFailed {false};
    int deadlineMs = exchangeDeadlineMs;

    std::mutex requestLock;
    /** Guarded by requestLock: checks running, whether the running check was cancelled,
        and its request while one exists. */
    int checksInProgress = 0;
    bool checkCancelled = false;
    DocumentDownload* requestInFlight = nullptr;
};
} // namespace zr::tz
