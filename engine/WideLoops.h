#pragma once

#include "InstructionSet.h"

/** Runs a plain loop (a callable that takes no arguments), built for AVX2 where the
    process chose those kernels (chosenInstructionSet). The callable's body is compiled a
    second time inside a function built for AVX2, where the compiler vectorises it four
    lanes wide instead of two; both builds do the same IEEE operations in the same order
    per element (no fused multiply-add), so the results are the same bit for bit.

    The AVX2 function inlines everything it calls (flatten); whatever could not be inlined
    is called in its portable build, so no AVX2 code reaches other callers.
    VARNOTH_WIDE_KERNELS (set for the engine and everything that links it) says whether
    the build has AVX2 code at all. */
#if VARNOTH_WIDE_KERNELS
template <typename Loop> __attribute__ ((target ("avx2"), flatten)) void runWideLoop (const Loop& loop) noexcept
{
    loop();
}
#endif

template <typename Loop> inline void runLoop (const Loop& loop) noexcept
{
#if VARNOTH_WIDE_KERNELS
    if (chosenInstructionSet() == InstructionSet::avx2)
    {
        runWideLoop (loop);
        return;
    }
#endif
    loop();
}
