#include "UpdateCheck.h"

#include "SettingsClient.h"
#include "StrictUtf8.h"
#include "UpdateDocument.h"

#include <cstdlib>
#include <cstring>

namespace zr::tz
{
namespace
{
const juce::String storeName {"settings"};
const juce::Identifier lastVersionKey {"lastversion"};
const juce::Identifier releaseNotesKey {"releasenotes"};
const juce::Identifier lastCheckKey {"lastupdatecheck"};

/** Text before the first ".", and text with that part and the "." removed. */
std::pair<juce::String, juce::String> splitAtFirstDot (const juce::String& text)
{
    const int dot = text.indexOfChar ('.');
    if (dot < 0)
        return {text, {}};
    return {text.substring (0, dot), text.substring (dot + 1)};
}

/** The leading decimal number of a version part, 0 when there is none; saturates
    instead of overflowing on absurdly long digit runs. */
long long leadingNumber (const juce::String& text)
{
    return std::strtoll (text.toRawUTF8(), nullptr, 10);
}

/** One number of a stored time: blanks, then one to four decimal digits (years up to
    9999), so no field can overflow on its way into the C library's time functions. */
std::optional<int> readTimeField (const char*& p)
{
    constexpr int maxDigits = 4;
    while (*p == ' ' || *p == '\t')
        ++p;
    int value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (++digits > maxDigits)
            return std::nullopt;
        value = value * 10 + (*p - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

bool isHighSurrogate (juce::juce_wchar c)
{
    return c >= 0xd800 && c <= 0xdbff;
}

bool isLowSurrogate (juce::juce_wchar c)
{
    return c >= 0xdc00 && c <= 0xdfff;
}

/** JUCE's JSON parser turns each "\uXXXX" escape into one character, so a character beyond
    the basic plane, which JSON writers escape as a surrogate pair, arrives as two invalid
    halves. This joins the pairs and replaces stray halves. */
juce::String joinSurrogatePairs (const juce::String& text)
{
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;
    juce::String joined;
    joined.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isHighSurrogate (c) && isLowSurrogate (*p))
            joined += static_cast<juce::juce_wchar> (0x10000 + ((c - 0xd800) << 10) + (p.getAndAdvance() - 0xdc00));
        else if (isHighSurrogate (c) || isLowSurrogate (c))
            joined += replacementCharacter;
        else
            joined += c;
    }
    return joined;
}

int base64Digit (juce::juce_wchar c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<int> (c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<int> (c - 'a') + 26;
    if (c >= '0' && c <= '9')
        return static_cast<int> (c - '0') + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

//==============================================================================
Version::Version (const juce::String& storedText)
{
    // A stored or downloaded text may hold any bytes; JUCE's search for the dot must not
    // run past the end of a cut sequence.
    auto [first, afterFirst] = splitAtFirstDot (StrictUtf8::sanitise (storedText));
    auto [second, afterSecond] = splitAtFirstDot (afterFirst);
    major = first;
    minor = second;
    rest = afterSecond;
}

bool Version::isNewerThan (const Version& other) const
{
    const auto thisMajor = leadingNumber (major);
    const auto otherMajor = leadingNumber (other.major);
    if (thisMajor != otherMajor)
        return thisMajor > otherMajor;

    const auto thisMinor = leadingNumber (minor);
    const auto otherMinor = leadingNumber (other.minor);
    if (thisMinor != otherMinor)
        return thisMinor > otherMinor;

    return rest.compare (other.rest) > 0;
}

void jsonToValueTree (const juce::var& value, juce::ValueTree& tree)
{
    auto* object = value.getDynamicObject();
    if (object == nullptr)
        return;

    for (const auto& member : object->getProperties())
    {
        if (member.value.getDynamicObject() != nullptr)
        {
            juce::ValueTree child (member.name);
            jsonToValueTree (member.value, child);
            tree.appendChild (child, nullptr);
        }
        else if (member.value.isString())
        {
            tree.setProperty (member.name, joinSurrogatePairs (member.value.toString()), nullptr);
        }
        else
        {
            tree.setProperty (member.name, member.value, nullptr);
        }
    }
}

juce::String decodeBase64Text (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int digit = base64Digit (*p);
        if (digit < 0)
            break;
        bits = (bits << 6) | static_cast<std::uint32_t> (digit);
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            bytes.writeByte (static_cast<char> ((bits >> bitCount) & 0xffu));
        }
    }

    return juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getDataSize()));
}

//==============================================================================
UpdateCheck::UpdateCheck (juce::URL url, juce::String version, SettingsClient* settingsClient)
    : documentUrl (std::move (url)), currentVersion (std::move (version)), platformKey (buildPlatformKey),
      settings (settingsClient)
{
}

SettingsFile& UpdateCheck::store() const
{
    return settings->getPropertiesFile (storeName, SettingsClient::allUsers);
}

bool UpdateCheck::isUpdateAvailable()
{
    if (wasCheckedRecently())
        return isStoredVersionNewer();
    return checkOnline();
}

bool UpdateCheck::checkOnline()
{
    return checkOnlineWithin (deadlineMs);
}

bool UpdateCheck::checkOnlineWithin (int timeLimitMs)
{
    beginCheck();
    const juce::ScopeGuard checkEnds {[this] { endCheck(); }};

    const auto document = fetchDocument (juce::jmin (timeLimitMs, deadlineMs));
    if (! document.has_value())
    {
        connectionFailed = true;
        return isStoredVersionNewer();
    }

    connectionFailed = false;
    // Any non-empty reply is an answer, whether or not it can be read.
    markChecked();
    // Judged by the answer itself: a store that could not be written must not turn it into
    // the previous answer.
    return Version (readDocument (*document)).isNewerThan (Version (currentVersion));
}

void UpdateCheck::cancelPendingRequest()
{
    const std::lock_guard<std::mutex> guard (requestLock);
    if (checksInProgress == 0)
        return;
    checkCancelled = true;
    if (requestInFlight != nullptr)
        requestInFlight->cancel();
}

void UpdateCheck::beginCheck()
{
    const std::lock_guard<std::mutex> guard (requestLock);
    ++checksInProgress;
}

void UpdateCheck::endCheck()
{
    const std::lock_guard<std::mutex> guard (requestLock);
    if (--checksInProgress == 0)
        checkCancelled = false;
}

bool UpdateCheck::beginRequest (DocumentDownload& request)
{
    const std::lock_guard<std::mutex> guard (requestLock);
    if (checkCancelled)
        return false;
    requestInFlight = &request;
    return true;
}

void UpdateCheck::endRequest()
{
    const std::lock_guard<std::mutex> guard (requestLock);
    requestInFlight = nullptr;
}

bool UpdateCheck::wasCancelled()
{
    const std::lock_guard<std::mutex> guard (requestLock);
    return checkCancelled;
}

std::optional<juce::String> UpdateCheck::fetchDocument (int timeLimitMs)
{
    DocumentDownload request (documentUrl, {juce::jmin (defaultConnectionTimeoutMs, timeLimitMs), timeLimitMs,
                                            maxRedirects, static_cast<std::size_t> (maxDocumentBytes)});
    if (! beginRequest (request))
        return std::nullopt;
    // Unpublished before the request goes away, however this returns.
    const juce::ScopeGuard requestEnds {[this] { endRequest(); }};

    const auto reply = request.fetch();
    // A cancel that came as the transfer ended still counts: the check was abandoned.
    if (reply.outcome == DocumentDownload::Outcome::noReply || wasCancelled())
        return std::nullopt;
    if (reply.outcome == DocumentDownload::Outcome::tooLarge)
        return juce::String(); // an answer, but not one worth reading

    return juce::String::createStringFromData (reply.body.getData(), static_cast<int> (reply.body.getSize()));
}

juce::String UpdateCheck::readDocument (const juce::String& text)
{
    // The raw bytes, checked before anything walks them as text.
    const char* const bytes = text.toRawUTF8();
    const auto answer =
        UpdateDocument::read (bytes, std::strlen (bytes), juce::String (settings->getAppName()), platformKey);
    storeResult (answer.latestVersion, answer.releaseNotes);
    return answer.latestVersion;
}

void UpdateCheck::storeResult (const juce::String& latestVersion, const juce::String& releaseNotes)
{
    auto& file = store();
    file.setValue (lastVersionKey.toString(), latestVersion);
    file.setValue (releaseNotesKey.toString(),
                   juce::Base64::toBase64 (releaseNotes.toRawUTF8(), releaseNotes.getNumBytesAsUTF8()));
}

void UpdateCheck::markChecked()
{
    store().setValue (lastCheckKey.toString(), formatLocalTime (std::time (nullptr)));
}

juce::String UpdateCheck::getStoredLatestVersion() const
{
    return store().getValue (lastVersionKey.toString(), {});
}

juce::String UpdateCheck::getStoredReleaseNotes() const
{
    return decodeBase64Text (store().getValue (releaseNotesKey.toString(), {}));
}

bool UpdateCheck::isStoredVersionNewer() const
{
    const auto stored = getStoredLatestVersion();
    return stored.isNotEmpty() && Version (stored).isNewerThan (Version (currentVersion));
}

bool UpdateCheck::wasCheckedRecently() const
{
    const auto checkedAt = parseLocalTime (store().getValue (lastCheckKey.toString(), neverChecked));
    // A damaged entry counts as never checked, so the next opening asks the server; so does
    // a time in the future, left by a clock that was once set ahead, which would otherwise
    // keep the check switched off until that date.
    const auto now = std::time (nullptr);
    if (! checkedAt.has_value() || *checkedAt > now)
        return false;
    return now < *checkedAt + recentCheckSeconds;
}

juce::String UpdateCheck::formatLocalTime (std::time_t time)
{
    std::tm local {};
    localtime_r (&time, &local);
    char text[20] {};
    if (std::strftime (text, sizeof (text), timeFormat, &local) == 0)
        return neverChecked;
    return text;
}

std::optional<std::time_t> UpdateCheck::parseLocalTime (const juce::String& text)
{
    const char* p = text.toRawUTF8();
    std::tm local {};
    const std::pair<int*, char> fields[] = {{&local.tm_year, '-'}, {&local.tm_mon, '-'}, {&local.tm_mday, ' '},
                                            {&local.tm_hour, ':'}, {&local.tm_min, ':'}, {&local.tm_sec, '\0'}};
    for (const auto& [field, separator] : fields)
    {
        const auto value = readTimeField (p);
        if (! value.has_value())
            return std::nullopt;
        *field = *value;
        if (separator == '-' || separator == ':')
        {
            if (*p != separator)
                return std::nullopt;
            ++p;
        }
    }

    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60)
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const auto time = std::mktime (&local);
    if (time == static_cast<std::time_t> (-1))
        return std::nullopt;
    return time;
}
} // namespace zr::tz
