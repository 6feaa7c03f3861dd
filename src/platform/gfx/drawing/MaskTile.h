#pragma once
// A coverage mask blended once in one colour over one plain pixel value, as 32-bit pixels (the
// mask's width x height). A glyph keeps one: drawn again over a plain background of that value it
// is copied, not mixed again (TDeviceContext::BlendMask fills and uses it). A word keeps one for
// its glyphs together (TDeviceContext::BlendMasksTiled).
#include <cstdint>
#include <vector>

namespace platform {

struct TMaskTile {
  uint32_t Solid = 0;
  uint32_t Under = 0;
  std::vector<uint32_t> Pixels;
};

// One mask of several drawn as one: its coverage (Width x Height, rows packed) at (X, Y) in the
// box they are drawn in.
struct TMaskPart {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  const uint8_t* Coverage = nullptr;
};

}  // namespace platform
