#pragma once
// The kit's bitmap painter: one routine draws a bitmap into a rectangle by placement flags (plain,
// centred, stretched with or without keeping the aspect, tiled) and transparency flags (a colour key,
// the bitmap's own transparent colour, a given mask), with its palette-aware and clipping wrappers,
// and the alignment helper that places one rectangle inside another.
#include <cstdint>
#include <functional>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace controlkit {

// Drawing flags; they combine.
enum : uint16_t {
  dfClip = 0x0001,                // clip to the destination (the clipping wrappers)
  dfCenter = 0x0008,              // centred at the bitmap's own size
  dfStretch = 0x0010,             // stretched into the destination
  dfTile = 0x0020,                // tiled from the destination's top-left corner
  dfTransparent = 0x0040,         // pixels of the given colour are left out
  dfBitmapTransparent = 0x0080,   // brush copy through the bitmap's own transparent colour
  dfMasked = 0x0100,              // a given monochrome mask (1 = leave out) decides
  dfStretchHeight = 0x0200,       // stretch keeping the aspect: the height fills the destination
  dfStretchWidth = 0x0400,        // stretch keeping the aspect: the width fills the destination
  dfStretchFit = 0x0600,          // stretch keeping the aspect: the whole bitmap fits
  dfPalette = 0x1000,             // realise the bitmap's palette in the destination first
};

enum TSkinAlignment : uint8_t {
  agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft, agBottomCenter,
  agBottomRight
};

// Draws sourceRect of the source canvas into destRect by the flags; drawn receives the rectangle
// painted (empty when nothing was). bitmap is the bitmap object for dfBitmapTransparent or the mask
// for dfMasked; palette goes to the colour-keyed image copy.
void DrawBitmapExt(platform::TCanvas& dest, const platform::TRect& destRect, platform::TCanvas* source,
                   platform::TRect& drawn, platform::TBitmap* bitmap, platform::HPALETTE palette, platform::TColor color,
                   uint16_t flags, const platform::TRect& sourceRect);

// Draws a whole bitmap. A bitmap whose canvas pen sits at x = -1 is not drawn.
void DrawBitmapInRect(platform::TCanvas& canvas, const platform::TRect& rect, platform::TBitmap* bitmap,
                      platform::TRect& drawn, platform::TColor color, uint16_t flags);

// DrawBitmapInRect clipped, with dfClip, to rect moved by offset (x in the low word, y in the high
// word, both signed).
void DrawBitmapClipped(platform::TCanvas& canvas, const platform::TRect& rect, platform::TBitmap* bitmap,
                       int32_t offset, platform::TColor color, uint16_t flags);

// Runs draw with the canvas clipped as DrawBitmapClipped clips, then removes the clip.
void DrawClipped(platform::TCanvas& canvas, const platform::TRect& rect, int32_t offset, uint16_t flags,
                 const std::function<void()>& draw);

// The palette to draw a bitmap with: with dfPalette (unless the application keeps palettes out on
// this display) it is selected into the canvas and realised; otherwise none.
platform::HPALETTE RealizeDrawingPalette(platform::TCanvas& canvas, platform::HPALETTE palette, uint16_t flags);

// Sizes the bitmap to the rectangle and fills it with the colour.
void FillBitmap(platform::TBitmap* bitmap, const platform::TRect& rect, platform::TColor color);

// A rectangle of inner's size placed inside outer by the alignment (centring halves toward zero).
void PlaceAligned(TSkinAlignment alignment, const platform::TRect& inner, const platform::TRect& outer,
                  platform::TRect& placed);

}  // namespace controlkit
