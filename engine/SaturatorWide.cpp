// The saturator's AVX2 kernel. This file alone is built for AVX2 and runs only where the
// processor has it; everything it calls is inlined (flatten), so no shared inline function
// is ever emitted from here in AVX2 code for the portable code to pick up at link time.
#include "Saturator.h"

__attribute__ ((flatten)) void Saturator::saturatePairWide (PairPass& pass) noexcept
{
    // The envelope chains advance one sample at a time as in the portable kernel; the curve,
    // the costly part, then takes two samples of both channels in one register.
    const DoubleLanes4 positives {pass.positives[0], pass.positives[1], pass.positives[0], pass.positives[1]};
    const DoubleLanes4 negatives {pass.negatives[0], pass.negatives[1], pass.negatives[0], pass.negatives[1]};
    std::uint32_t j = 0;
    for (; j + 1 < pass.hop; j += 2)
    {
        const DoubleLanes early = pass.shiftedSample (j);
        const DoubleLanes late = pass.shiftedSample (j + 1);
        const DoubleLanes4 a {early[0], early[1], late[0], late[1]};
        const double earlyGain = pass.makeUp.at (j);
        const double lateGain = pass.makeUp.at (j + 1);
        const DoubleLanes4 out = saturationCurve (a, a >= 0.0 ? positives : negatives, absolute (a)) *
                                 DoubleLanes4 {earlyGain, earlyGain, lateGain, lateGain};
        pass.left[j] = out[0];
        pass.right[j] = out[1];
        pass.left[j + 1] = out[2];
        pass.right[j + 1] = out[3];
    }
    for (; j < pass.hop; ++j)
        pass.saturateOne (j);
}
