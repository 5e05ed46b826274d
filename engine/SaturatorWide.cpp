// The saturator's AVX2 kernel. This file alone is built for AVX2 and runs only where the
// processor has it; everything it calls is inlined (flatten), so no shared inline function
// is ever emitted from here in AVX2 code for the portable code to pick up at link time.
#include "Saturator.h"

__attribute__ ((flatten)) void Saturator::saturatePairWide (PairPass& pass) noexcept
{
    // The envelope chains advance one sample at a time as in the portable kernel; the curve,
    // the costly part, then takes two samples of both channels in one register.
    const PairPass local = pass;
    BasicBiquadState<DoubleLanes> chain = pass.states;
    const DoubleLanes4 positives {local.positives[0], local.positives[1], local.positives[0], local.positives[1]};
    const DoubleLanes4 negatives {local.negatives[0], local.negatives[1], local.negatives[0], local.negatives[1]};
    std::uint32_t j = 0;
    for (; j + 1 < local.hop; j += 2)
    {
        const DoubleLanes early = local.shiftedSample (chain, j);
        const DoubleLanes late = local.shiftedSample (chain, j + 1);
        const DoubleLanes4 a {early[0], early[1], late[0], late[1]};
        const double earlyGain = local.makeUp.at (j);
        const double lateGain = local.makeUp.at (j + 1);
        const DoubleLanes4 out = saturationCurve (a, a >= 0.0 ? positives : negatives, absolute (a)) *
                                 DoubleLanes4 {earlyGain, earlyGain, lateGain, lateGain};
        local.left[j] = out[0];
        local.right[j] = out[1];
        local.left[j + 1] = out[2];
        local.right[j + 1] = out[3];
    }
    for (; j < local.hop; ++j)
        local.saturateOne (chain, j);
    pass.states = chain;
}
