#pragma once

/** The instruction sets the engine's per-sample kernels are built for.

    The portable kernels use what every x86-64 (or other) processor has. On x86-64 the
    busiest kernels are built a second time for AVX2 and picked at prepare time when the
    processor runs it. Both do the same IEEE operations on every sample in the same order
    (no fused multiply-add), so their output is identical bit for bit; only the number of
    samples computed per instruction differs. */
enum class InstructionSet
{
    portable,
    avx2
};

/** True when this build holds kernels for the set and this processor runs them. */
bool isAvailable (InstructionSet set) noexcept;

/** The widest available set, unless the environment variable VARNOTH_KERNELS is
    "portable" (a way to run a build's tests or measurements on the portable kernels too).
    Read once per process. */
InstructionSet chosenInstructionSet() noexcept;
