#pragma once
// The 8 x 8 ordered dither that stands in for blending on palette displays: a monochrome pattern
// bitmap whose cells are switched to black one by one in a fixed order, and a copy that takes the
// source where the pattern is black and keeps the destination where it is white.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"

namespace transitions {

struct TDitherCell {
  uint8_t X;
  uint8_t Y;
};

// The order in which the 64 cells are switched on (the standard 8 x 8 ordered-dither order), so
// that every count of cells is spread as evenly as it can be.
inline constexpr std::array<TDitherCell, 64> DitherOrder{{
    {4, 4}, {0, 0}, {4, 0}, {0, 4}, {6, 6}, {2, 2}, {6, 2}, {2, 6}, {6, 4}, {2, 0}, {6, 0}, {2, 4}, {4, 6},
    {0, 2}, {4, 2}, {0, 6}, {5, 7}, {1, 3}, {5, 3}, {1, 7}, {7, 5}, {3, 1}, {7, 1}, {3, 5}, {7, 7}, {3, 3},
    {7, 3}, {3, 7}, {5, 5}, {1, 1}, {5, 1}, {1, 5}, {5, 4}, {1, 0}, {5, 0}, {1, 4}, {7, 6}, {3, 2}, {7, 2},
    {3, 6}, {7, 4}, {3, 0}, {7, 0}, {3, 4}, {5, 6}, {1, 2}, {5, 2}, {1, 6}, {6, 7}, {2, 3}, {6, 3}, {2, 7},
    {4, 5}, {0, 1}, {4, 1}, {0, 5}, {4, 7}, {0, 3}, {4, 3}, {0, 7}, {6, 5}, {2, 1}, {6, 1}, {2, 5},
}};

// A monochrome 8 x 8 pattern, all white.
std::unique_ptr<platform::TBitmap> CreateDitherPattern();
// Sets the cell at entry n (from 1) of DitherOrder to black; other n are ignored.
void SetDitherCell(platform::TBitmap* pattern, int n);
// Sets the cells at entries 1..count to black.
void SetDitherCells(platform::TBitmap* pattern, int count);

// The source where the pattern is black, the destination where it is white: within r (clipped
// to dest), every pixel under a black cell of the pattern, lined up with dest's brush origin, takes
// source's pixel at the same place (source the size and format of dest) or, without a source, the
// value (as dest's format stores it). Raises EInvalidGraphicOperation for formats below 8 bits.
void CopyThroughPattern(platform::TBitmap& dest, const platform::TRect& r, const platform::TDib* source, uint32_t value,
                        platform::TBitmap* pattern);

// The same straight onto a surface (the pixels a window's DC draws on): within r (cut to the
// source and to the surface), pixel (x, y) under a black cell, lined up with brushOrigin, takes
// source's pixel (x, y) and lands at (x, y) + offset. Both 32 bits a pixel, else
// EInvalidGraphicOperation.
void CopyThroughPatternAt(platform::TDib& surface, platform::TPoint offset, const platform::TRect& r,
                          const platform::TDib& source, platform::TBitmap* pattern, platform::TPoint brushOrigin);

}  // namespace transitions
