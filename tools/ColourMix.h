#pragma once
// The blend the picture-making tools draw their gradients with.
#include <algorithm>
#include <cmath>

#include "platform/gfx/drawing/Colour.h"

namespace tools {

// a at t = 0, b at t = 1 (t is clamped to that range), each channel rounded.
inline platform::TColor MixColour(platform::TColor a, platform::TColor b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const auto channel = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return platform::RGB(channel(platform::GetRValue(a), platform::GetRValue(b)),
                       channel(platform::GetGValue(a), platform::GetGValue(b)),
                       channel(platform::GetBValue(a), platform::GetBValue(b)));
}

}  // namespace tools
