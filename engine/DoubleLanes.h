#pragma once

#include <cstdint>
#include <cstring>

/** Two doubles side by side in one vector register (GCC and Clang vector extensions).
    Every arithmetic operation on it is the same IEEE operation on each lane, so a lane
    computes exactly what the same scalar code computes; work on two independent values
    (two channels, two samples) then costs one operation instead of two. */
typedef double DoubleLanes __attribute__ ((vector_size (16)));

/** The matching integer lanes: comparisons of DoubleLanes give these (all ones or 0). */
typedef std::int64_t IntegerLanes __attribute__ ((vector_size (16)));

/** Unsigned integer lanes, for bit arithmetic that may wrap. */
typedef std::uint64_t UnsignedLanes __attribute__ ((vector_size (16)));

/** Four doubles in one 32-byte register, with their integer lanes. Only code built for
    AVX2 (the wide kernels) passes these by value; elsewhere GCC would split them. */
typedef double DoubleLanes4 __attribute__ ((vector_size (32)));
typedef std::int64_t IntegerLanes4 __attribute__ ((vector_size (32)));
typedef std::uint64_t UnsignedLanes4 __attribute__ ((vector_size (32)));

/** The integer lanes and lane count that go with a type of double lanes, so code written
    once serves both widths. */
template <typename Lanes> struct LaneTraits;

template <> struct LaneTraits<DoubleLanes>
{
    using Integers = IntegerLanes;
    using Unsigned = UnsignedLanes;
    static constexpr int count = 2;
};

template <> struct LaneTraits<DoubleLanes4>
{
    using Integers = IntegerLanes4;
    using Unsigned = UnsignedLanes4;
    static constexpr int count = 4;
};

/** The same bits seen as another type of the same size (a double as an integer, lanes of
    doubles as lanes of integers, and back). */
template <typename To, typename From> inline To sameBits (const From& from) noexcept
{
    static_assert (sizeof (To) == sizeof (From), "types of one size");
    To to;
    std::memcpy (&to, &from, sizeof (To));
    return to;
}

/** |x| in each lane, exactly as std::abs: the sign bit cleared (so -0 gives +0). */
template <typename Lanes> inline Lanes absolute (Lanes x) noexcept
{
    using Unsigned = typename LaneTraits<Lanes>::Unsigned;
    const Unsigned allButSign = Unsigned {} + ~(std::uint64_t {1} << 63);
    return sameBits<Lanes> (sameBits<Unsigned> (x) & allButSign);
}

/** function applied to each lane on its own: the slow path of the lane-wise functions. */
template <typename Lanes, typename Function> inline Lanes eachLane (Lanes x, Function function) noexcept
{
    Lanes each {};
    for (int i = 0; i < LaneTraits<Lanes>::count; ++i)
        each[i] = function (x[i]);
    return each;
}

/** True when every lane of a comparison's result is set. */
template <typename Integers> inline bool allLanes (Integers set) noexcept
{
    constexpr int count = static_cast<int> (sizeof (Integers) / sizeof (set[0]));
    for (int i = 0; i < count; ++i)
        if (set[i] == 0)
            return false;
    return true;
}

#ifdef __AVX__
/** The four-lane forms read the lanes' sign bits in one instruction instead of testing
    the lanes one by one. A comparison sets all of a lane's bits or none. */
inline bool allLanes (IntegerLanes4 set) noexcept
{
    return __builtin_ia32_movmskpd256 (sameBits<DoubleLanes4> (set)) == 0xf;
}

inline bool isUniformMask (IntegerLanes4 masks) noexcept
{
    const int signs = __builtin_ia32_movmskpd256 (sameBits<DoubleLanes4> (masks));
    return signs == 0 || signs == 0xf;
}
#endif

/** True when a mask (each lane all ones or all zeros, as comparisons give) is the same in
    every lane. */
template <typename Integers> inline bool isUniformMask (Integers masks) noexcept
{
    constexpr int count = static_cast<int> (sizeof (Integers) / sizeof (masks[0]));
    for (int i = 1; i < count; ++i)
        if (masks[i] != masks[0])
            return false;
    return true;
}
