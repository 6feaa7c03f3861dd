#pragma once
// Block transfers with ternary raster operations (RasterOp.h); every one of the 256 operations
// works, on pixel values of the destination's format. Between formats: a monochrome source draws
// its 0 bits in the destination DC's text colour and its 1 bits in its background colour; a colour
// source into a monochrome destination gives 1 where the pixel equals the source DC's background
// colour.
#include <cstdint>

#include "platform/gfx/bitmaps/RasterOp.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace platform {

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
