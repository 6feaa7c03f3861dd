#pragma once
// Pixel effects on 24-bit bitmaps (blue, green, red bytes): mirroring, grey scale, inversion,
// brightness and blending. Each reads a source rectangle (right and bottom exclusive) and writes
// at a destination point; source and destination may be one bitmap.
#include <cstdint>

#include "platform/base/Exception.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace controlkit {

class ESkinWrongPixelFormat : public platform::Exception {
public:
  using platform::Exception::Exception;
};

void MirrorLeftRight(platform::TBitmap& source, const platform::TRect& rect, platform::TBitmap& dest,
                     platform::TPoint at);
void MirrorTopBottom(platform::TBitmap& source, const platform::TRect& rect, platform::TBitmap& dest,
                     platform::TPoint at);
// grey = round(0.3 red) + round(0.59 green) + round(0.11 blue), halves to even.
void GrayScale(platform::TBitmap& source, const platform::TRect& rect, platform::TBitmap& dest, platform::TPoint at);
void InvertColors(platform::TBitmap& source, const platform::TRect& rect, platform::TBitmap& dest,
                  platform::TPoint at);
void AdjustBrightness(platform::TBitmap& source, const platform::TRect& rect, platform::TBitmap& dest,
                      platform::TPoint at, int amount);
// target = factor x source1 + (1 - factor) x source2 over the rectangle (both sources read at the
// rectangle, the target written at the point): each channel s2 + round(factor x (s1 - s2)), halves
// to even, kept within 0 .. 255. Every bitmap must be 24-bit. Works in place; the target may be
// either source, moved or not.
void BlendBitmaps(platform::TBitmap& source1, platform::TBitmap& source2, const platform::TRect& rect,
                  platform::TBitmap& target, platform::TPoint at, double factor);

}  // namespace controlkit
