#pragma once
// The two rounding rules the components rely on, one helper each.
#include <cstdint>

namespace platform {

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t Round(double value);
// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the result overflows int.
int MulDiv(int a, int b, int c);

}  // namespace platform
