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
inline DoubleLanes absolute (DoubleLanes x) noexcept
{
    const UnsignedLanes allButSign = {~(std::uint64_t {1} << 63), ~(std::uint64_t {1} << 63)};
    return sameBits<DoubleLanes> (sameBits<UnsignedLanes> (x) & allButSign);
}
