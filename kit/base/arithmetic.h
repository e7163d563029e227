// Rounding, remainders and powers of ten, each giving what the C library's
// libm gives (round, nearbyint, fmod, pow) for every input, made here so that
// neither the kit nor a door program loads libm: its relocated tables and its
// loader records are two private pages and more in every idle door.
#pragma once

namespace gk {

// To the nearest whole number, halves away from zero (round).
double round_half_away(double x);

// To the nearest whole number, halves to the even one (nearbyint in the
// rounding mode every program starts in; nothing here changes it).
double round_half_even(double x);

// x less the whole multiple of y that leaves the sign of x and less than y
// (fmod): exact, as every remainder of two doubles is.
double remainder_of(double x, double y);

// 10 to the power n, n >= 0, the value pow(10, n) gives: exact up to 10^22,
// then not always the nearest double (10^23 and 10^210 lie one unit above
// it); infinite from 10^309.
double power_of_ten(int n);

}  // namespace gk
