/*
 * Scores likeness for two numbers by relative difference, and for two colours by a penalty per
 * channel.
 */
#include "richdoc/support/SimilarityWeights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/base/Rounding.h"

namespace richdoc {

using namespace platform;

int IntSimilarityWeight(int a, int b, int weight) {
  // Doubles keep the difference of two distant ints from overflowing. With a = 10, b = 8 and
  // weight 50 the share is 0.8 and the score 40; b = 30 gives a share of -1 and -50.
  const double diff = std::fabs(static_cast<double>(a) - static_cast<double>(b));
  const double share =
      a != 0 ? 1.0 - diff / std::fabs(static_cast<double>(a)) : 1.0 - std::fabs(static_cast<double>(b));
  const double value = std::clamp(share * weight, static_cast<double>(std::numeric_limits<int>::min()),
                                  static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(Round(value));
}

namespace {

bool IsLight(TColor rgb) { return GetRValue(rgb) > 64 || GetGValue(rgb) > 64 || GetBValue(rgb) > 64; }

}  // namespace

int ColorSimilarityWeight(TColor a, TColor b, int weight, int extra) {
  if (a == clNone && b == clNone) return 3 * weight + extra;
  if (a == clNone || b == clNone) return 0;
  const TColor ra = ColorToRGB(a), rb = ColorToRGB(b);
  const int64_t w = weight;
  int64_t value = 0;
  // Each channel is divided on its own and truncated: a difference of 100 at weight 10 costs 1000
  // / 255 = 3.
  value -= std::abs(GetRValue(ra) - GetRValue(rb)) * w / 255;
  value -= std::abs(GetGValue(ra) - GetGValue(rb)) * w / 255;
  value -= std::abs(GetBValue(ra) - GetBValue(rb)) * w / 255;
  if (IsLight(ra) == IsLight(rb)) value += extra;
  return static_cast<int>(value);
}

}  // namespace richdoc
