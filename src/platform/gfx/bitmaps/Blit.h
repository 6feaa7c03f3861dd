#pragma once
// Block transfers with ternary raster operations. A raster operation code holds in its bits
// 16..23 the truth table of the result over pattern (0xF0), source (0xCC) and destination (0xAA)
// bits; every one of the 256 operations works, on pixel values of the destination's format.
// Between formats: a monochrome source draws its 0 bits in the destination DC's text colour and
// its 1 bits in its background colour; a colour source into a monochrome destination gives 1
// where the pixel equals the source DC's background colour.
#include <cstdint>

#include "platform/gfx/drawing/DeviceContext.h"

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

// Coordinates are logical in each DC. Source may be null when the operation does not read it.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, uint32_t rop);
// Negative sizes mirror. COLORONCOLOR (and the AND/OR modes) pick the nearest source pixel;
// HALFTONE averages the source pixels under each destination pixel.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, uint32_t rop);
bool PatBlt(HDC dest, int x, int y, int width, int height, uint32_t rop);
// Copies through a monochrome mask: where the mask bit is 1 the foreground operation (low byte of
// rop's high word), else the background one (bits 24..31).
bool MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask, int mx,
             int my, uint32_t rop);
// Draws source pixels except those of the transparent colour (transparent bitmaps use it).
bool TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                    int sourceHeight, TColor transparent);
// Rows bottom-up as in a DIB; returns the number of rows drawn, 0 on error.
int StretchDIBits(HDC dest, int x, int y, int width, int height, int sx, int sy, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop);


}  // namespace platform
