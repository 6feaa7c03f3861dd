/*
 * Rounds doubles through the current floating-point mode and scales ints on unsigned magnitudes,
 * putting the sign back last.
 */
#include "platform/base/Rounding.h"

#include <climits>
#include <cmath>

namespace platform {

int64_t Round(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t num = static_cast<int64_t>(a) * b;
  int64_t den = c;
  bool neg = (num < 0) != (den < 0);
  uint64_t n = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
  uint64_t d = den < 0 ? 0 - static_cast<uint64_t>(den) : static_cast<uint64_t>(den);
  uint64_t q = (n + d / 2) / d;  // half away from zero on magnitudes
  // A negative quotient may reach 2147483648, one more than a positive one, because INT_MIN has no
  // positive counterpart.
  if (q > static_cast<uint64_t>(INT_MAX) + (neg ? 1 : 0)) return -1;
  return neg ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

}  // namespace platform
