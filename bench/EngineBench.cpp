#include "SubharmonicEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

/** Time per host block of the whole engine on stereo noise. */
static void BM_EngineNoise (benchmark::State& state)
{
    const int rate = static_cast<int> (state.range (0));
    const auto blockSize = static_cast<std::size_t> (state.range (1));
    SubharmonicEngine engine;
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = rate;
    s.numChannels = 2;
    if (! engine.prepare (s))
    {
        state.SkipWithError ("prepare failed");
        return;
    }
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (blockSize), right (blockSize);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < blockSize; ++i)
        {
            left[i] = noise (random);
            right[i] = noise (random);
        }
        AudioBufferView view;
        view.channels[0] = left.data();
        view.channels[1] = right.data();
        view.numChannels = 2;
        view.numSamples = blockSize;
        benchmark::DoNotOptimize (engine.process (view));
    }
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (blockSize) / rate,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (BM_EngineNoise)->Args ({ 48000, 512 });

BENCHMARK_MAIN();
