#include "LogSpectrumFft.h"
#include "RealFft.h"
#include "SubharmonicEngine.h"

#include <benchmark/benchmark.h>

#include "BenchSignals.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <malloc.h>
#include <random>
#include <vector>

/* The engine on realistic material, against its floor.

   BM_Engine runs the whole engine on a looped 4-second signal (signal 0: white noise;
   1: a bass line, a 55 Hz tone with its second and fourth harmonics under a slow swell,
   over a little noise; 2: the quiet band, 16 seconds of which the first quarter second
   is the bass line and the rest only a 2 kHz tone, so the subs and their filters fall
   silent and decay towards the subnormal range) with every path busy:
   the three subs at 0 dB with their drives into the saturation path at full, the
   saturation path at 0 dB with its drive at full (18) and colour at half. The signal is
   generated before timing starts; the timed loop only copies each host block in and
   processes it. Rates 44.1, 48 and 96 kHz, mono and stereo, host blocks of 64, 512 and
   4096 samples. The headline row is signal:1/channels:2/rate:48000/block:512. Counters
   (all plain numbers):
     realtime_x     seconds of audio processed per second of the thread's CPU time
                    (1 = just real time; 150 = one instance takes 1/150 of a core);
     core_percent   the same as a share of one core, 100 / realtime_x;
     fft_share      the part of that CPU time the engine's transforms alone would take;
     fft_multiple   the engine's time as a multiple of those transforms, 1 / fft_share;
     instance_kB    heap memory one prepared engine holds (the allocator's count of bytes
                    in use, before construction and after prepare).
   One hop's transforms are a forward and an inverse 4N-point transform per channel plus
   the pitch tracker's 4N-point forward transform, through the engine's own RealFft and
   as the engine calls it (unscaled, the inverse overwriting its spectrum). The engine's
   CPU time is taken over slices of 16 hops of audio (with the copying of each host block
   into place, a few hundredths of a percent; a thread-CPU clock read costs a system call,
   which around every block of 64 would count for several percent); after each slice the
   timer pauses and the same number of hops of bare transforms is timed (after one
   untimed round that warms their data), so the two figures alternate in short slices and
   see the same load on a shared machine.
   BM_HopTransforms times exactly those transforms per hop, as a baseline of its own. */

namespace
{
using benchsignals::Material;

constexpr double kSignalSeconds = 4.0;
/** The quiet band loops over a longer signal: silent filters take six to eight seconds to
    decay from full level into the subnormal range, where a slow unit would show. */
constexpr double kQuietSignalSeconds = 16.0;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}

/** Bytes the process holds on the heap, including blocks mapped on their own. */
double heapBytesInUse()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks) + static_cast<double> (info.hblkhd);
}

/** Forward and inverse per channel plus the log-spectrum forward: one hop's transforms. */
struct HopTransforms
{
    HopTransforms (int rate, int channels, std::size_t hop)
        : frame (4 * hop, 0.25),
          spectra (static_cast<std::size_t> (channels), std::vector<std::complex<double>> (2 * hop + 1))
    {
        std::uint64_t order = 0;
        while ((std::size_t {1} << order) < 4 * hop)
            ++order;
        ok = main.init (order, RealFft::Scaling::none) &&
             logSpectrum.init (static_cast<std::uint32_t> (rate), 4 * hop, 1800.0);
        std::mt19937 random (2);
        std::uniform_real_distribution<double> value (-1.0, 1.0);
        for (auto& x : frame)
            x = value (random);
        for (auto& x : logSpectrum.getLogSpectrum())
            x = value (random);
    }

    bool run()
    {
        bool good = true;
        for (auto& spectrum : spectra)
            good = main.forward (frame, spectrum) && main.inverseOverwriting (spectrum, frame) && good;
        return logSpectrum.forward() && good;
    }

    RealFft main;
    LogSpectrumFft logSpectrum;
    std::vector<double> frame;
    std::vector<std::vector<std::complex<double>>> spectra;
    bool ok = false;
};

std::size_t hopFor (int rate)
{
    return rate > 50000 ? 2048 : 1024;
}

/** Times hops rounds of one hop's transforms, after one untimed round that brings their
    data back into the cache. */
double timeTransforms (HopTransforms& transforms, std::size_t hops)
{
    benchmark::DoNotOptimize (transforms.run());
    const double start = threadCpuSeconds();
    for (std::size_t i = 0; i < hops; ++i)
        benchmark::DoNotOptimize (transforms.run());
    return threadCpuSeconds() - start;
}

/** Engine time and transform time alternate in slices of this many hops of audio, so both
    see the same load on a shared machine. */
constexpr std::size_t kSliceHops = 16;
} // namespace

static void BM_Engine (benchmark::State& state)
{
    const auto material = static_cast<Material> (state.range (0));
    const int channels = static_cast<int> (state.range (1));
    const int rate = static_cast<int> (state.range (2));
    const auto blockSize = static_cast<std::size_t> (state.range (3));

    const double heapBefore = heapBytesInUse();
    SubharmonicEngine engine;
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = rate;
    s.numChannels = channels;
    if (! engine.prepare (s) ||
        ! engine.update (SubharmonicEngine::makeDynamicParameters (benchsignals::busyControls())))
    {
        state.SkipWithError ("engine set-up failed");
        return;
    }
    const double instanceBytes = heapBytesInUse() - heapBefore;
    const auto signal = benchsignals::makeSignal (material, rate, channels,
                                                  material == Material::quiet ? kQuietSignalSeconds : kSignalSeconds);
    const std::size_t length = signal[0].size() - signal[0].size() % blockSize;
    std::vector<std::vector<float>> block (signal.size(), std::vector<float> (blockSize));
    HopTransforms transforms (rate, channels, hopFor (rate));
    if (! transforms.ok)
    {
        state.SkipWithError ("transform set-up failed");
        return;
    }

    const std::size_t hop = hopFor (rate);
    std::size_t position = 0;
    std::size_t samples = 0;
    std::size_t sliceSamples = 0;
    std::size_t transformHops = 0;
    double engineCpu = 0.0;
    double transformCpu = 0.0;
    bool failed = false;
    double sliceStart = threadCpuSeconds();
    for (auto _ : state)
    {
        AudioBufferView view;
        view.numChannels = static_cast<std::uint32_t> (channels);
        view.numSamples = blockSize;
        for (std::size_t c = 0; c < block.size(); ++c)
        {
            std::copy_n (signal[c].begin() + static_cast<std::ptrdiff_t> (position), blockSize, block[c].begin());
            view.channels[c] = block[c].data();
        }
        failed = ! engine.process (view) || failed;
        benchmark::DoNotOptimize (block[0].data());
        position = (position + blockSize) % length;
        samples += blockSize;

        sliceSamples += blockSize;
        if (sliceSamples >= kSliceHops * hop)
        {
            engineCpu += threadCpuSeconds() - sliceStart;
            state.PauseTiming();
            const std::size_t hops = sliceSamples / hop;
            transformCpu += timeTransforms (transforms, hops);
            transformHops += hops;
            sliceSamples -= hops * hop;
            state.ResumeTiming();
            sliceStart = threadCpuSeconds();
        }
    }
    engineCpu += threadCpuSeconds() - sliceStart;
    if (failed)
        state.SkipWithError ("process failed");
    if (transformHops == 0) // a run shorter than one slice still gets its baseline
    {
        transformHops = kSliceHops;
        transformCpu = timeTransforms (transforms, transformHops);
    }

    const double audioSeconds = static_cast<double> (samples) / rate;
    const double hops = static_cast<double> (samples) / static_cast<double> (hop);
    const double fftSeconds = transformCpu / static_cast<double> (transformHops) * hops;
    state.counters["realtime_x"] = engineCpu > 0.0 ? audioSeconds / engineCpu : 0.0;
    state.counters["core_percent"] = audioSeconds > 0.0 ? 100.0 * engineCpu / audioSeconds : 0.0;
    state.counters["fft_share"] = engineCpu > 0.0 ? fftSeconds / engineCpu : 0.0;
    state.counters["fft_multiple"] = fftSeconds > 0.0 ? engineCpu / fftSeconds : 0.0;
    state.counters["instance_kB"] = instanceBytes / 1024.0;
    state.SetLabel (benchsignals::nameOf (material));
}

static void engineArguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({"signal", "channels", "rate", "block"});
    for (int material : {0, 1, 2})
        for (int channels : {1, 2})
            for (int rate : {44100, 48000, 96000})
                for (int block : {64, 512, 4096})
                    b->Args ({material, channels, rate, block});
}
BENCHMARK (BM_Engine)->Apply (engineArguments)->Unit (benchmark::kMicrosecond);

static void BM_HopTransforms (benchmark::State& state)
{
    const int channels = static_cast<int> (state.range (0));
    const int rate = static_cast<int> (state.range (1));
    HopTransforms transforms (rate, channels, hopFor (rate));
    if (! transforms.ok)
    {
        state.SkipWithError ("transform set-up failed");
        return;
    }
    std::int64_t hops = 0;
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (transforms.run());
        ++hops;
    }
    const double cpu = threadCpuSeconds() - cpuStart;
    // One iteration is one hop of audio: the transforms alone run this much faster than real time.
    state.counters["realtime_x"] =
        cpu > 0.0 ? static_cast<double> (hops) * static_cast<double> (hopFor (rate)) / rate / cpu : 0.0;
}
BENCHMARK (BM_HopTransforms)
    ->ArgNames ({"channels", "rate"})
    ->ArgsProduct ({{1, 2}, {44100, 48000, 96000}})
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
