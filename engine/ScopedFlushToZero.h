#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

/** While it lives, the calling thread's floating-point unit flushes subnormal results to
    zero and reads subnormal operands as zero; its destructor restores the mode it found.

    A recursive filter whose input has fallen silent decays through the subnormal range,
    where every operation on such a value costs many times a normal one. Subnormals lie
    below 2.2e-308 (double) and 1.2e-38 (float), far under anything audible, so treating
    them as zero changes no output a listener or a meter could notice. On x86 this sets
    the FTZ and DAZ bits of MXCSR, on 64-bit ARM the FZ bit of FPCR; elsewhere the mode
    is left alone. */
class ScopedFlushToZero
{
public:
    ScopedFlushToZero() noexcept : saved (read()) { write (saved | kFlushBits); }
    ~ScopedFlushToZero() { write (saved); }
    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

    /** The thread's floating-point control word as this platform reads it. */
    static std::uint64_t read() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        return _mm_getcsr();
#elif defined(__aarch64__)
        std::uint64_t fpcr = 0;
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
        return fpcr;
#else
        return 0;
#endif
    }

private:
#if defined(__x86_64__) || defined(__i386__)
    static constexpr std::uint64_t kFlushBits = 0x8040; // FTZ (bit 15) and DAZ (bit 6)
#elif defined(__aarch64__)
    static constexpr std::uint64_t kFlushBits = std::uint64_t {1} << 24; // FZ
#else
    static constexpr std::uint64_t kFlushBits = 0;
#endif

    static void write (std::uint64_t mode) noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_setcsr (static_cast<unsigned int> (mode));
#elif defined(__aarch64__)
        __asm__ __volatile__("msr fpcr, %0" : : "r"(mode));
#else
        static_cast<void> (mode);
#endif
    }

    std::uint64_t saved;
};
