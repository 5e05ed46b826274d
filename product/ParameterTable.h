/*
 * Defines the 30 parameters once, in a fixed order: the enum gives each one its index, and the
 * table gives, at that same index, its id, display name, range, default value and whether it uses
 * the stepped gain range. Both lists must keep the same order and length. Adding a parameter means
 * adding an enumerator and a table row at the same position, before numParameters.
 */
#pragma once

#include <array>
#include <cstddef>

namespace zr::tz::varnoth::v1
{
/** The 30 parameters in their one fixed order: the index is the host's parameter index,
    the key of the processor's parameter map, and the numbering the engine mapping, the
    link watcher and the editor share. */
enum ParameterIndex : int
{
    // Each A, B, C family is consecutive because the editor reaches a sub's member as the A member
    // plus the sub number (0 to 2). For example, subDriveA + 2 is subDriveC.
    subXoverA,
    subXoverB,
    subXoverC,
    subGainA,
    subGainB,
    subGainC,
    subDriveA,
    subDriveB,
    subDriveC,
    subDynamicsA,
    subDynamicsB,
    subDynamicsC,
    subBodyA,
    subBodyB,
    subBodyC,
    satGain,
    satDrive,
    satColor,
    satLowpass,
    originalGain,
    outputGain,
    // The editor addresses the mute parameters as subMuteA + band for each of its bands, so these
    // five must stay adjacent.
    subMuteA,
    subMuteB,
    subMuteC,
    satMute,
    dryMute,
    subAttackA,
    subAttackB,
    subAttackC,
    subLowestFreq,
    // This is not a parameter. It counts the enumerators above it (30), sizes the table below, and
    // must stay last.
    numParameters
};

struct ParameterDefinition
{
    const char* id;
    const char* name;
    // start, end and defaultValue are in the parameter's own units. For example, the crossovers
    // are in Hz (36 for sub A) and the gains are in dB (-100 to 12).
    float start;
    float end;
    float defaultValue;
    bool steppedGain; ///< uses the shared stepped gain range instead of a linear one
};

// Row i describes the parameter whose enum value is i. For example, row 3 is "sub_gain_dB_A", and
// subGainA is 3.
inline constexpr std::array<ParameterDefinition, numParameters> parameterDefinitions {{
    {"sub_Xover_A", "SubA Xover", 32.0f, 56.0f, 36.0f, false},
    {"sub_Xover_B", "SubB Xover", 62.0f, 104.0f, 72.0f, false},
    {"sub_Xover_C", "SubC Xover", 110.0f, 196.0f, 114.0f, false},
    {"sub_gain_dB_A", "SubA Gain", -100.0f, 12.0f, -100.0f, true},
    {"sub_gain_dB_B", "SubB Gain", -100.0f, 12.0f, -100.0f, true},
    {"sub_gain_dB_C", "SubC Gain", -100.0f, 12.0f, -100.0f, true},
    {"sub_drive_A", "SubA drive", 0.0f, 100.0f, 0.0f, false},
    {"sub_drive_B", "SubB drive", 0.0f, 100.0f, 0.0f, false},
    {"sub_drive_C", "SubC drive", 0.0f, 100.0f, 0.0f, false},
    {"sub_dynamicsA", "Sub Dynamics A", 0.0f, 100.0f, 100.0f, false},
    {"sub_dynamicsB", "Sub Dynamics B", 0.0f, 100.0f, 100.0f, false},
    {"sub_dynamicsC", "Sub Dynamics C", 0.0f, 100.0f, 100.0f, false},
    {"sub_bodyA", "Sub Body A", 0.0f, 100.0f, 0.0f, false},
    {"sub_bodyB", "Sub Body B", 0.0f, 100.0f, 0.0f, false},
    {"sub_bodyC", "Sub Body C", 0.0f, 100.0f, 0.0f, false},
    {"sat_gain_dB", "Sat Gain", -100.0f, 12.0f, -100.0f, true},
    {"sat_drive", "Sat drive", 0.0f, 100.0f, 0.0f, false},
    {"sat_color", "Sat Color", 0.0f, 100.0f, 0.0f, false},
    {"sat_lowpass", "Sat Lowpass", 100.0f, 1000.0f, 300.0f, false},
    {"original_gain_dB", "Original Gain", -100.0f, 12.0f, 0.0f, true},
    {"output_gain_dB", "Output Gain", -100.0f, 12.0f, 0.0f, true},
    {"sub_mute_A", "Sub Mute A", 0.0f, 1.0f, 0.0f, false},
    {"sub_mute_B", "Sub Mute B", 0.0f, 1.0f, 0.0f, false},
    {"sub_mute_C", "Sub Mute C", 0.0f, 1.0f, 0.0f, false},
    {"sat_mute", "Sat Mute", 0.0f, 1.0f, 0.0f, false},
    {"dry_mute", "Dry Mute", 0.0f, 1.0f, 0.0f, false},
    {"sub_attackA", "Attack for sub A", 0.0f, 100.0f, 0.0f, false},
    {"sub_attackB", "Attack for sub B", 0.0f, 100.0f, 0.0f, false},
    {"sub_attackC", "Attack for sub C", 0.0f, 100.0f, 0.0f, false},
    {"sub_lowest_freq", "SubA Lower Freq", 8.0f, 30.0f, 10.0f, false},
}};
} // namespace zr::tz::varnoth::v1
