#pragma once
// The pixel work of the masked effects on 1-bit masks: copying the new picture into the work
// bitmap wherever the mask is black (0), combining a frame's mask with the mask of everything
// revealed so far, and inverting a mask. Mask bytes hold 8 pixels, the most significant bit
// leftmost.
//
// Every routine works only inside a frame's area: the outer rectangle less the inner one, which
// did not change. The outer rectangle's edges are widened and the inner one's narrowed to the
// routine's unit (8 pixels for mask bytes, 32 for mask words) and both are cut to the bitmaps.
#include <algorithm>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace transitions {

// Calls band for the parts of outer outside inner (above, below, left and right of it), or for
// outer itself when inner is empty; edges aligned to unit as above and cut to width x height.
template <class TBand>
void ForEachAreaBand(const platform::TRect& inner, const platform::TRect& outer, int unit, int width, int height,
                     TBand&& band) {
  const auto down = [unit](int v) { return v >= 0 ? v / unit * unit : -((-v + unit - 1) / unit * unit); };
  const auto up = [&down, unit](int v) { return down(v + unit - 1); };
  const platform::TRect all{0, 0, width, height};
  const platform::TRect out = platform::TRect{down(outer.Left), outer.Top, up(outer.Right), outer.Bottom}.Intersect(all);
  if (out.IsEmpty()) return;
  const platform::TRect in = platform::TRect{up(inner.Left), inner.Top, down(inner.Right), inner.Bottom}.Intersect(out);
  if (in.IsEmpty()) {
    band(out);
    return;
  }
  if (in.Top > out.Top) band(platform::TRect{out.Left, out.Top, out.Right, in.Top});
  if (out.Bottom > in.Bottom) band(platform::TRect{out.Left, in.Bottom, out.Right, out.Bottom});
  if (in.Left > out.Left) band(platform::TRect{out.Left, in.Top, in.Left, in.Bottom});
  if (out.Right > in.Right) band(platform::TRect{in.Right, in.Top, out.Right, in.Bottom});
}

// True for a bitmap with pixels of that many bits a pixel; the routines leave any other alone.
bool HasBits(platform::TBitmap* bitmap, int bitsPerPixel);

// Copies source pixels into dest where the mask bit is 0. Dest and source share the pixel format
// (4, 8, 15, 16, 24 or 32 bits; other formats copy nothing); pixels beyond any of the three
// bitmaps are left alone. 4-bit pixels change by halves of a byte.
void MaskedCopy(platform::TBitmap* dest, platform::TBitmap* source, platform::TBitmap* mask,
                const platform::TRect& inner, const platform::TRect& outer, platform::TPixelFormat pixelFormat);

// Per 32-pixel word of the area: accumulated := mask AND accumulated, mask := mask OR NOT the old
// accumulated. Afterwards the mask is black only where this frame reveals what no earlier frame
// did, and the accumulated mask is black wherever any frame has.
void AccumulateMask(platform::TBitmap* mask, platform::TBitmap* accumulated, const platform::TRect& inner,
                    const platform::TRect& outer);

// Sets the bits of the rectangle (cut to the mask) white (1) or black (0).
void FillMaskRect(platform::TBitmap* mask, const platform::TRect& r, bool white);

// Every bit of the mask inverted.
void InvertMask(platform::TBitmap* mask);

}  // namespace transitions
