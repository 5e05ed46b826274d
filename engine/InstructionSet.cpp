/*
 * Reports which kernel builds can run here and fixes the choice once per process.
 */
#include "InstructionSet.h"

#include <cstdlib>
#include <cstring>

bool isAvailable (InstructionSet set) noexcept
{
    switch (set)
    {
    case InstructionSet::portable:
        return true;
    case InstructionSet::avx2:
#if VARNOTH_WIDE_KERNELS
        // Checks the running processor, not the build machine.
        return __builtin_cpu_supports ("avx2");
#else
        return false;
#endif
    }
    return false;
}

InstructionSet chosenInstructionSet() noexcept
{
    // A function-local static is initialised once, even under concurrent calls, so later changes
    // to the environment are not seen.
    static const InstructionSet chosen = []
    {
        const char* forced = std::getenv ("VARNOTH_KERNELS");
        if (forced != nullptr && std::strcmp (forced, "portable") == 0)
            return InstructionSet::portable;
        return isAvailable (InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::portable;
    }();
    return chosen;
}
