#pragma once
// A coverage mask blended once in one colour over one plain pixel value, as 32-bit pixels (the
// mask's width x height). A glyph keeps one: drawn again over a plain background of that value it
// is copied, not mixed again (TDeviceContext::BlendMask fills and uses it).
#include <cstdint>
#include <vector>

namespace platform {

struct TMaskTile {
  uint32_t Solid = 0;
  uint32_t Under = 0;
  std::vector<uint32_t> Pixels;
};

}  // namespace platform
