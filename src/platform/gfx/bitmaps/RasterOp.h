#pragma once
// Ternary raster operation codes. A code holds in its bits 16..23 the truth table of the result
// over pattern (0xF0), source (0xCC) and destination (0xAA) bits.
#include <cstdint>

namespace platform {

enum : uint32_t {
  SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
  CAPTUREBLT = 0x40000000, NOMIRRORBITMAP = 0x80000000,
};

// The truth-table byte of a raster operation code.
constexpr uint8_t RopIndex(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
// Whether the operation reads the source / the pattern.
constexpr bool RopUsesSource(uint32_t rop) {
  const uint8_t i = RopIndex(rop);
  return ((i >> 2) & 0x33) != (i & 0x33);
}
constexpr bool RopUsesPattern(uint32_t rop) {
  const uint8_t i = RopIndex(rop);
  return ((i >> 4) & 0x0F) != (i & 0x0F);
}
// Applies a raster operation to whole words (each bit independently).
uint32_t ApplyRop(uint8_t ropIndex, uint32_t pattern, uint32_t source, uint32_t dest);

}  // namespace platform
