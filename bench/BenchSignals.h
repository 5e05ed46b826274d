#pragma once

#include "MathConstants.h"
#include "SubharmonicEngine.h"

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

/** The material and settings the engine's benchmark and its output reference share. */
namespace benchsignals
{
enum class Material
{
    noise = 0, ///< white noise: every band busy
    bass = 1,  ///< a 55 Hz tone with its second and fourth harmonics under a slow swell, over a little noise
    quiet = 2  ///< a quarter second of the bass line, then only a 2 kHz tone: the subs fall silent
};

inline const char* nameOf (Material material)
{
    switch (material)
    {
    case Material::noise:
        return "noise";
    case Material::bass:
        return "bass";
    case Material::quiet:
        return "quiet";
    }
    return "";
}

/** seconds of material per channel at rate; the same seed every time. */
inline std::vector<std::vector<float>> makeSignal (Material material, int rate, int channels, double seconds)
{
    const auto n = static_cast<std::size_t> (seconds * rate);
    constexpr double kQuietAfterSeconds = 0.25;
    std::mt19937 random (1);
    std::uniform_real_distribution<float> white (-0.5f, 0.5f);
    std::vector<std::vector<float>> s (static_cast<std::size_t> (channels), std::vector<float> (n));
    for (std::size_t c = 0; c < s.size(); ++c)
        for (std::size_t i = 0; i < n; ++i)
        {
            const double t = static_cast<double> (i) / rate;
            if (material == Material::noise)
                s[c][i] = white (random);
            else if (material == Material::quiet && t >= kQuietAfterSeconds)
                s[c][i] = static_cast<float> (0.3 * std::sin (2.0 * kPi * 2000.0 * t));
            else
            {
                const double swell = 0.6 + 0.4 * std::sin (2.0 * kPi * 0.5 * t);
                const double tone = 0.5 * std::sin (2.0 * kPi * 55.0 * t) +
                                    0.2 * std::sin (2.0 * kPi * 110.0 * t + 0.3) +
                                    0.05 * std::sin (2.0 * kPi * 220.0 * t + static_cast<double> (c));
                s[c][i] = static_cast<float> (swell * tone) + 0.01f * white (random);
            }
        }
    return s;
}

/** Every path busy: the three subs at 0 dB with their drives into the saturation path at
    full, the saturation path at 0 dB with its drive at full (18) and colour at half. */
inline SubharmonicEngine::Controls busyControls()
{
    SubharmonicEngine::Controls c;
    c.subGainDb = {0.0f, 0.0f, 0.0f};
    c.subDrive = {3.0f, 5.0f, 10.0f}; // each sub's full drive
    c.subDynamics = {0.5f, 0.5f, 0.5f};
    c.subBody = {0.3f, 0.3f, 0.3f};
    c.subAttack = {0.5f, 0.5f, 0.5f};
    c.satGainDb = 0.0f;
    c.satDrive = 18.0f; // full drive
    c.satColor = 0.5f;
    return c;
}
} // namespace benchsignals
