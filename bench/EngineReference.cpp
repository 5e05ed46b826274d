/*
 * Renders the engine over a fixed table of cases and either stores each output as a raw float file
 * or checks a fresh render against those files. allCases builds the table. render feeds one case
 * through prepare, then an update and a process per block, and returns the processed channels end
 * to end. record writes these outputs and prints a hash for each. compare renders each case twice,
 * loads the stored file with readRecording and bounds the largest sample difference by kBound.
 * main picks the mode and turns its result into the exit status.
 */
#include "BenchSignals.h"
#include "SubharmonicEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

/* Records the engine's output on a table of signals, rates and settings, or compares the
   output of this build against a recording, so a change to the engine's speed can be
   checked against the output it had before.

     engine_reference record DIR    writes one raw file per case (float samples, channel
                                    after channel) and prints each case's hash
     engine_reference compare DIR   renders every case twice, fails unless both renders
                                    are identical (reproducible) and every sample lies
                                    within 1e-7 of the recording

   The cases: noise, bass and quiet-band material at every supported rate, stereo with
   every path busy, mono busy, plain controls, muted and switched-off paths, and settings
   that move every few blocks over irregular block sizes. */

namespace
{
using namespace benchsignals;

constexpr double kSeconds = 1.5;
// The largest absolute sample difference compare accepts; a NaN anywhere exceeds it.
constexpr double kBound = 1e-7;

enum class Setting
{
    busy,
    mono,
    plain,
    muted,
    moving
};

const char* nameOf (Setting s)
{
    switch (s)
    {
    case Setting::busy:
        return "busy";
    case Setting::mono:
        return "mono";
    case Setting::plain:
        return "plain";
    case Setting::muted:
        return "muted";
    case Setting::moving:
        return "moving";
    }
    return "";
}

// Every setting starts from busyControls. plain replaces them with default Controls, and muted
// silences sub 1, sub 2 (through a gain of negative infinity dB), the saturation path and the dry
// signal.
SubharmonicEngine::Controls controlsFor (Setting s, std::size_t blockIndex)
{
    auto c = busyControls();
    constexpr float kOff = -HUGE_VALF;
    switch (s)
    {
    case Setting::busy:
    case Setting::mono:
        break;
    case Setting::plain:
        c = SubharmonicEngine::Controls {};
        break;
    case Setting::muted:
        c.subMute[1] = true;
        c.subGainDb[2] = kOff;
        c.satMute = true;
        c.dryMute = true;
        break;
    case Setting::moving:
    {
        // A new value every few blocks: gains, drives, mutes and the low-pass glide.
        const auto step = blockIndex / 7;
        // step advances once every 7 blocks, one full cycle of the irregular sizes. Block 24 gives
        // step 3: low-pass 450 Hz, drive 16, sub 0 off, output -3 dB, sub 1 attack 0.75 and no
        // bypass.
        c.satLowpassHz = 150.0f + 100.0f * static_cast<float> (step % 5);
        c.satDrive = 1.0f + static_cast<float> (step % 4) * 5.0f;
        c.subGainDb[0] = step % 3 == 0 ? kOff : -6.0f;
        c.subMute[2] = step % 4 == 1;
        c.satMute = step % 6 == 5;
        c.outputGainDb = -3.0f * static_cast<float> (step % 2);
        c.originalGainDb = step % 5 == 2 ? kOff : 0.0f;
        c.subAttack[1] = 0.25f * static_cast<float> (step % 4);
        c.bypass = step % 11 == 10;
        break;
    }
    }
    return c;
}

std::size_t blockSizeFor (Setting s, std::size_t blockIndex)
{
    // One cycle of these sizes covers 5839 samples; render shortens the last block to what
    // remains.
    constexpr std::size_t kIrregular[] = {1, 37, 512, 1000, 4096, 129, 64};
    return s == Setting::moving ? kIrregular[blockIndex % std::size (kIrregular)] : 512;
}

struct Case
{
    Material material;
    int rate;
    Setting setting;

    std::string name() const
    {
        return std::string (benchsignals::nameOf (material)) + "-" + std::to_string (rate) + "-" + nameOf (setting);
    }
};

// 3 materials × 8 rates × 5 settings gives 120 cases, in a fixed order that compare's report
// follows.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (auto material : {Material::noise, Material::bass, Material::quiet})
        for (int rate : {44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000})
            for (auto setting : {Setting::busy, Setting::mono, Setting::plain, Setting::muted, Setting::moving})
                cases.push_back ({material, rate, setting});
    return cases;
}

/** The engine's output for one case, channel after channel; empty when the engine refused. */
std::vector<float> render (const Case& k)
{
    const int channels = k.setting == Setting::mono ? 1 : 2;
    auto signal = makeSignal (k.material, k.rate, channels, kSeconds);
    SubharmonicEngine engine;
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = k.rate;
    s.numChannels = channels;
    if (! engine.prepare (s))
        return {};
    const std::size_t length = signal[0].size();
    std::size_t position = 0;
    for (std::size_t block = 0; position < length; ++block)
    {
        const std::size_t n = std::min (blockSizeFor (k.setting, block), length - position);
        // update runs before every block, even for settings that never change.
        if (! engine.update (SubharmonicEngine::makeDynamicParameters (controlsFor (k.setting, block))))
            return {};
        AudioBufferView view;
        view.numChannels = static_cast<std::uint32_t> (channels);
        view.numSamples = n;
        for (std::size_t c = 0; c < signal.size(); ++c)
            view.channels[c] = signal[c].data() + position;
        if (! engine.process (view))
            return {};
        position += n;
    }
    std::vector<float> out;
    for (const auto& channel : signal)
        out.insert (out.end(), channel.begin(), channel.end());
    return out;
}

// A 64-bit hash over the samples' bytes, mixed with an xor and a multiply per byte, so the printed
// value changes with any bit of the output.
std::uint64_t hashOf (const std::vector<float>& samples)
{
    std::uint64_t h = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples.data());
    for (std::size_t i = 0; i < samples.size() * sizeof (float); ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

std::vector<float> readRecording (const std::string& path)
{
    // Opening at the end lets tellg give the file size. Bytes short of a whole float are dropped,
    // and any failure yields an empty vector.
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    if (! in)
        return {};
    const auto bytes = static_cast<std::size_t> (in.tellg());
    std::vector<float> samples (bytes / sizeof (float));
    in.seekg (0);
    in.read (reinterpret_cast<char*> (samples.data()), static_cast<std::streamsize> (samples.size() * sizeof (float)));
    return in ? samples : std::vector<float> {};
}

bool record (const std::string& folder)
{
    for (const auto& k : allCases())
    {
        const auto out = render (k);
        std::ofstream file (folder + "/" + k.name() + ".f32", std::ios::binary);
        file.write (reinterpret_cast<const char*> (out.data()),
                    static_cast<std::streamsize> (out.size() * sizeof (float)));
        // An empty render counts as a failure. The first failing case stops the recording, so
        // later cases are left unwritten.
        if (out.empty() || ! file)
        {
            std::printf ("%s: could not render or write\n", k.name().c_str());
            return false;
        }
        std::printf ("%-28s %016llx\n", k.name().c_str(), static_cast<unsigned long long> (hashOf (out)));
    }
    return true;
}

bool compare (const std::string& folder)
{
    bool good = true;
    double worst = 0.0;
    std::size_t identical = 0;
    const auto cases = allCases();
    for (const auto& k : cases)
    {
        const auto out = render (k);
        const auto again = render (k);
        const auto recorded = readRecording (folder + "/" + k.name() + ".f32");
        // A failed render, or one whose length differs from the stored file, fails the case
        // without a sample comparison.
        if (out.empty() || out.size() != recorded.size())
        {
            std::printf ("%-28s missing or different length\n", k.name().c_str());
            good = false;
            continue;
        }
        const bool reproducible =
            out.size() == again.size() && std::memcmp (out.data(), again.data(), out.size() * sizeof (float)) == 0;
        double difference = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            const double d = std::abs (static_cast<double> (out[i]) - static_cast<double> (recorded[i]));
            // Once any difference is NaN the maximum stays NaN. Since NaN <= kBound is false, the
            // case falls out of bound.
            difference = std::isnan (d) || std::isnan (difference) ? NAN : std::max (difference, d);
        }
        const bool within = difference <= kBound;
        identical += difference == 0.0 ? 1 : 0;
        worst = std::isnan (difference) ? difference : std::max (worst, difference);
        // Cases that match bit for bit print nothing; any other case prints, even when it is
        // within bound.
        if (! within || ! reproducible || difference > 0.0)
            std::printf ("%-28s %016llx max difference %.3g%s%s\n", k.name().c_str(),
                         static_cast<unsigned long long> (hashOf (out)), difference, within ? "" : "  OUT OF BOUND",
                         reproducible ? "" : "  NOT REPRODUCIBLE");
        good = good && within && reproducible;
    }
    std::printf ("%zu cases, %zu identical, largest difference %.3g: %s\n", cases.size(), identical, worst,
                 good ? "within bound" : "FAILED");
    return good;
}
} // namespace

int main (int argc, char** argv)
{
    // A wrong argument count or an unknown mode exits with 2, and failure of either mode exits
    // with 1.
    if (argc != 3 || (std::strcmp (argv[1], "record") != 0 && std::strcmp (argv[1], "compare") != 0))
    {
        std::fprintf (stderr, "usage: %s record|compare FOLDER\n", argv[0]);
        return 2;
    }
    const bool ok = std::strcmp (argv[1], "record") == 0 ? record (argv[2]) : compare (argv[2]);
    return ok ? 0 : 1;
}
