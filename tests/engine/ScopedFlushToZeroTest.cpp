/*
 * Tests a guard object that, while alive, has the floating-point unit flush subnormal results to
 * zero, and on destruction restores the mode it found. It also checks that nested guards and the
 * rounding mode come back unchanged. The helpers multiply through volatile operands so that each
 * product is computed at run time under the current mode.
 */
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace
{
/** Half the smallest normal double: a subnormal result unless the unit flushes it. */
double halfOfSmallestNormal()
{
    // Without volatile the product could be folded at compile time, where the flush mode has no
    // effect.
    volatile double smallest = std::numeric_limits<double>::min();
    volatile double half = 0.5;
    return smallest * half;
}

/** The same through an operand that is itself subnormal. */
double subnormalOperandTimesOne()
{
    volatile double subnormal = std::numeric_limits<double>::denorm_min();
    volatile double one = 1.0;
    return subnormal * one;
}
} // namespace

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
TEST (ScopedFlushToZero, FlushesSubnormalResultsOnlyWhileAlive)
{
    ASSERT_GT (halfOfSmallestNormal(), 0.0) << "the test expects subnormals to start enabled";
    {
        const ScopedFlushToZero flush;
        EXPECT_EQ (halfOfSmallestNormal(), 0.0);
    }
    EXPECT_GT (halfOfSmallestNormal(), 0.0);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Built only for x86, where an operand that is itself subnormal is read as zero while the guard is
// alive.
TEST (ScopedFlushToZero, ReadsSubnormalOperandsAsZero)
{
    const ScopedFlushToZero flush;
    EXPECT_EQ (subnormalOperandTimesOne(), 0.0);
}
#endif

TEST (ScopedFlushToZero, RestoresTheModeItFoundIncludingRoundingAndNesting)
{
    const int rounding = std::fegetround();
    // Rounding is set to upward first, so restoring the full saved state differs from resetting to
    // defaults.
    ASSERT_EQ (std::fesetround (FE_UPWARD), 0);
    const auto before = ScopedFlushToZero::read();
    {
        const ScopedFlushToZero outer;
        const auto flushing = ScopedFlushToZero::read();
        {
            const ScopedFlushToZero inner;
        }
        // Leaving the inner guard must give back the outer guard's flushing mode, not the mode
        // from before both.
        EXPECT_EQ (ScopedFlushToZero::read(), flushing);
        EXPECT_EQ (std::fegetround(), FE_UPWARD);
    }
    EXPECT_EQ (ScopedFlushToZero::read(), before);
    EXPECT_EQ (std::fegetround(), FE_UPWARD);
    // Puts back the test process's original rounding mode.
    std::fesetround (rounding);
}
