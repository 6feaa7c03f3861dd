#pragma once
// Laying a colour over a rectangle of a bitmap with a given translucency (the glass of the
// background options). Every channel goes through a table built for the colour, the translucency
// and the pixel format; the tables are kept in the transition context and built again only when
// one of those changes.
#include <array>
#include <cstdint>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace transitions {

// The tables of the last fill: one entry per input value of each channel (256 for 8-bit channels,
// 32 for 5-bit fields, 64 for the 6-bit green of 16-bit pixels).
struct TTranslucencyTables {
  platform::TPixelFormat PixelFormat = platform::pfDevice;  // pfDevice: nothing built yet
  uint32_t Color = 0;                                       // the colour as the format stores it
  int Translucency = -1;
  std::array<uint8_t, 256> Red{};
  std::array<uint8_t, 256> Green{};
  std::array<uint8_t, 256> Blue{};
};

// Translucency runs from 0 (the colour itself) to 255 (nothing changes) on 15- to 32-bit bitmaps;
// with a pattern it counts 64ths, and the first 64 - translucency dither cells take the colour.
// Only the part of rect inside the bitmap changes; a 32-bit pixel's fourth byte is left alone.
// Palette bitmaps change only through a pattern. Raises EInvalidGraphicOperation when pixelFormat
// is not the bitmap's own (pfDevice stands for 32 bits).
void TranslucentFill(platform::TBitmap* bitmap, platform::TBitmap* pattern, platform::TPixelFormat pixelFormat,
                     int translucency, const platform::TRect& rect, platform::TColor color);

}  // namespace transitions
