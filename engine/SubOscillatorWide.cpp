// The oscillators' AVX2 kernel. This file alone is built for AVX2 and runs only where the
// processor has it; everything it calls is inlined (flatten), so no shared inline function
// is ever emitted from here in AVX2 code for the portable code to pick up at link time.
#include "SubOscillator.h"

template <std::size_t Count>
__attribute__ ((flatten)) void SubOscillator::renderVoicesWide (Voice* voices, const double* fade, std::uint32_t hop,
                                                                double invHop) noexcept
{
    // As the portable kernel, with each oscillator's phases and sines for four samples in
    // one register instead of two.
    std::array<SampleState, Count> live;
    for (std::size_t i = 0; i < Count; ++i)
        live[i] = voices[i].live;
    // The phases and sines of the next four samples are worked out before the current four
    // samples' filter steps: they depend on nothing but n, so the processor computes them
    // while the filter recursions wait on each other.
    const auto tonesFrom = [voices, invHop] (std::uint32_t first)
    {
        const auto start = static_cast<double> (first);
        const auto basis =
            PhaseLaw::Basis<DoubleLanes4>::at (DoubleLanes4 {start, start + 1.0, start + 2.0, start + 3.0} * invHop);
        std::array<DoubleLanes4, Count> tones;
        for (std::size_t i = 0; i < Count; ++i)
            tones[i] = oscillatorSineLanes (voices[i].law.at (basis));
        return tones;
    };
    std::uint32_t n = 1;
    std::array<DoubleLanes4, Count> next {};
    if (n + 3 < hop)
        next = tonesFrom (n);
    for (; n + 3 < hop; n += 4)
    {
        const std::array<DoubleLanes4, Count> tones = next;
        if (n + 7 < hop)
            next = tonesFrom (n + 4);
        for (std::uint32_t j = 0; j < 4; ++j)
            for (std::size_t i = 0; i < Count; ++i)
                stepVoice (voices[i], live[i], fade, n + j, tones[i][j]);
    }
    renderRemaining<Count> (voices, live, fade, n, hop, invHop);
    for (std::size_t i = 0; i < Count; ++i)
        voices[i].live = live[i];
}

template void SubOscillator::renderVoicesWide<1> (Voice*, const double*, std::uint32_t, double) noexcept;
template void SubOscillator::renderVoicesWide<2> (Voice*, const double*, std::uint32_t, double) noexcept;
template void SubOscillator::renderVoicesWide<3> (Voice*, const double*, std::uint32_t, double) noexcept;
