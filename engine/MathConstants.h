#pragma once

/** pi and 2 pi rounded to the nearest double (2 pi is the exact double of that pi). */
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/** ln 10 rounded to the nearest double: 10^x = e^(x ln 10). */
constexpr double kLn10 = 2.30258509299404568402;
