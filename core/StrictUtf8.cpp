#include "StrictUtf8.h"

#include <cstdint>

namespace zr::tz
{
namespace
{
constexpr uint8_t continuationLow = 0x80;
constexpr uint8_t continuationHigh = 0xbf;

/** The bytes a sequence lead allows as its second byte and how many bytes follow the lead.
    The narrowed second-byte ranges are what exclude overlong forms (after E0 and F0),
    surrogates (after ED) and code points past U+10FFFF (after F4). */
struct LeadRule
{
    uint8_t secondLow;
    uint8_t secondHigh;
    size_t numFollowing;
};

bool isContinuation (uint8_t byte) noexcept
{
    return byte >= continuationLow && byte <= continuationHigh;
}

bool ruleForLead (uint8_t lead, LeadRule& rule) noexcept
{
    if (lead >= 0xc2 && lead <= 0xdf)
        rule = {continuationLow, continuationHigh, 1};
    else if (lead == 0xe0)
        rule = {0xa0, continuationHigh, 2};
    else if (lead == 0xed)
        rule = {continuationLow, 0x9f, 2};
    else if (lead >= 0xe1 && lead <= 0xef)
        rule = {continuationLow, continuationHigh, 2};
    else if (lead == 0xf0)
        rule = {0x90, continuationHigh, 3};
    else if (lead >= 0xf1 && lead <= 0xf3)
        rule = {continuationLow, continuationHigh, 3};
    else if (lead == 0xf4)
        rule = {continuationLow, 0x8f, 3};
    else
        return false; // a stray continuation byte, C0 or C1 (always overlong), or F5 to FF
    return true;
}
} // namespace

bool StrictUtf8::isValid (const void* data, size_t numBytes) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    size_t i = 0;
    while (i < numBytes)
    {
        const uint8_t lead = bytes[i++];
        if (lead < continuationLow)
            continue;

        LeadRule rule {};
        if (! ruleForLead (lead, rule) || numBytes - i < rule.numFollowing)
            return false;
        if (bytes[i] < rule.secondLow || bytes[i] > rule.secondHigh)
            return false;
        for (size_t k = 1; k < rule.numFollowing; ++k)
            if (! isContinuation (bytes[i + k]))
                return false;
        i += rule.numFollowing;
    }
    return true;
}
} // namespace zr::tz
