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
    std::uint32_t n = 1;
    for (; n + 3 < hop; n += 4)
    {
        const double first = static_cast<double> (n);
        const DoubleLanes4 u = DoubleLanes4 {first, first + 1.0, first + 2.0, first + 3.0} * invHop;
        std::array<DoubleLanes4, Count> tones;
        for (std::size_t i = 0; i < Count; ++i)
            tones[i] = oscillatorSineLanes (voices[i].law.at (u));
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
