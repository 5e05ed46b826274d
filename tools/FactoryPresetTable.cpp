/*
 * Reads the factory preset table line by line into a list of FactoryPreset. parse strips comments,
 * sends lines starting with '[' to startPreset and every other line to addSetting for the latest
 * preset. The helpers reject paths that are not portable, duplicate presets, unknown or repeated
 * keys, mute parameters, numbers that do not read, and values out of range. Results build up in a
 * local list that reaches the caller only when every line is accepted.
 */
#include "FactoryPresetTable.h"

#include <BandFlags.h>
#include <LinkWatcher.h>
#include <ParameterTable.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace zr::tz::varnoth::v1
{
namespace
{
/** Characters that some file system refuses in a name; a factory preset must install
    anywhere. */
constexpr const char* unportableCharacters = "\\/:*?\"<>|";

bool isPortableName (const juce::String& part)
{
    // Rejects empty parts, names with leading or trailing spaces, and the "." and ".." entries, as
    // well as the characters above.
    return part.isNotEmpty() && part == part.trim() && part != "." && part != ".." &&
           ! part.containsAnyOf (unportableCharacters);
}

bool isPortablePath (const juce::String& path)
{
    const auto parts = juce::StringArray::fromTokens (path, "/", "");
    if (parts.isEmpty())
        return false;
    for (const auto& part : parts)
        if (! isPortableName (part))
            return false;
    return true;
}

/** A decimal number read the same way in every locale; one leading '+' is allowed, as in
    "+6" dB. */
std::optional<float> parseNumber (const juce::String& text)
{
    auto digits = text.toStdString();
    // std::from_chars refuses a leading '+', so one is stripped: "+6" reads 6, while "+-3" and a
    // lone "+" keep it and fail.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.erase (0, 1);
    float value = 0.0f;
    const auto* end = digits.data() + digits.size();
    // from_chars ignores the locale; requiring stop == end rejects trailing text such as "6dB",
    // and isfinite rejects "inf" and "nan", which from_chars accepts.
    const auto [stop, error] = std::from_chars (digits.data(), end, value);
    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<int> findParameter (const juce::String& key)
{
    for (int index = 0; index < numParameters; ++index)
        if (key == parameterDefinitions[static_cast<size_t> (index)].id)
            return index;
    return std::nullopt;
}

bool isMuteParameter (int index)
{
    // The mute parameters lie contiguously from subMuteA to dryMute, one per band in band order.
    return index >= subMuteA && index <= dryMute;
}

bool isBandFlag (const juce::String& key)
{
    for (int band = 0; band < numBands; ++band)
        if (key == BandFlags::soloFlag (band).toString() || key == BandFlags::muteFlag (band).toString())
            return true;
    for (int group = 0; group < VarnothProcessor::LinkWatcher::numGroups; ++group)
        if (key == BandFlags::linkFlag (group).toString())
            return true;
    return false;
}

// Looks only at the current preset, so different presets may set the same key.
bool namesKey (const FactoryPreset& preset, const juce::String& key)
{
    for (const auto& [index, value] : preset.values)
        if (key == parameterDefinitions[static_cast<size_t> (index)].id)
            return true;
    for (const auto& [flag, on] : preset.flags)
        if (key == flag.toString())
            return true;
    return false;
}

juce::Result startPreset (const juce::String& line, std::vector<FactoryPreset>& presets)
{
    // The caller has already seen the leading '['.
    if (! line.endsWithChar (']'))
        return juce::Result::fail ("a preset path ends with ']'");
    // Drops both brackets: "[Drums/Kick]" gives "Drums/Kick".
    const auto path = line.substring (1, line.length() - 1);
    if (! isPortablePath (path))
        return juce::Result::fail ("\"" + path + "\" is no relative path of portable file names");
    // Compared without case, so two presets cannot end up as one file on a file system that
    // ignores case.
    for (const auto& earlier : presets)
        if (earlier.path.equalsIgnoreCase (path))
            return juce::Result::fail ("a second preset named \"" + path + "\"");
    presets.push_back ({path, {}, {}});
    return juce::Result::ok();
}

juce::Result addParameterValue (int index, const juce::String& text, FactoryPreset& preset)
{
    const auto& definition = parameterDefinitions[static_cast<size_t> (index)];
    if (isMuteParameter (index))
        return juce::Result::fail (juce::String (definition.id) +
                                   " follows the band flags: set mute0 to mute4 instead");
    const auto value = parseNumber (text);
    if (! value.has_value())
        return juce::Result::fail ("\"" + text + "\" is no number");
    // Both ends of the parameter's range are allowed.
    if (*value < definition.start || *value > definition.end)
        return juce::Result::fail (juce::String (definition.id) + " = " + text + " lies outside " +
                                   juce::String (definition.start) + " to " + juce::String (definition.end));
    // The value is kept as written; FactoryPresetWriter checks later whether the parameter stores
    // it exactly.
    preset.values.emplace_back (index, *value);
    return juce::Result::ok();
}

juce::Result addSetting (const juce::String& line, FactoryPreset& preset)
{
    if (! line.containsChar ('='))
        return juce::Result::fail ("expected \"name = value\" or \"[preset path]\"");
    // Splits at the first '=' and trims both sides, so "mute0=on" and "mute0 = on" read alike.
    const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = line.fromFirstOccurrenceOf ("=", false, false).trim();
    // A key repeated in one preset is rejected before it is looked up.
    if (namesKey (preset, key))
        return juce::Result::fail (key + " is set twice in \"" + preset.path + "\"");

    // Parameter identifiers are checked before band flags.
    if (const auto index = findParameter (key))
        return addParameterValue (*index, text, preset);

    if (isBandFlag (key))
    {
        // Only the exact, lower-case words are accepted.
        if (text != "on" && text != "off")
            return juce::Result::fail (key + " is \"on\" or \"off\", not \"" + text + "\"");
        preset.flags.emplace_back (key, text == "on");
        return juce::Result::ok();
    }
    return juce::Result::fail ("\"" + key + "\" is neither a parameter nor a band flag");
}
} // namespace

juce::Result FactoryPresetTable::parse (const juce::String& text, std::vector<FactoryPreset>& presets)
{
    presets.clear();
    std::vector<FactoryPreset> read;
    const auto lines = juce::StringArray::fromLines (text);
    for (int i = 0; i < lines.size(); ++i)
    {
        // A '#' anywhere cuts the rest of the line, so a preset path cannot contain one.
        const auto line = lines[i].upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;

        auto result = juce::Result::ok();
        if (line.startsWithChar ('['))
            result = startPreset (line, read);
        else if (read.empty())
            result = juce::Result::fail ("a value before the first [preset path]");
        else
            result = addSetting (line, read.back());

        if (result.failed())
            return juce::Result::fail ("line " + juce::String (i + 1) + ": " + result.getErrorMessage());
    }
    // Reached only when every line was accepted; any failure returns earlier and leaves presets
    // empty.
    presets = std::move (read);
    return juce::Result::ok();
}
} // namespace zr::tz::varnoth::v1
