#pragma once
// What one pass of an effect works with: the pass's starting and final pictures, the work bitmap
// (if the effect wants one) and the render window's canvas, its size, and the work pixel format.
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace transitions {

struct TTETransitionData {
  platform::TBitmap* Bitmap = nullptr;      // the work bitmap, or null
  platform::TBitmap* SrcImage = nullptr;    // the old picture, or the intermediate one in a second pass
  platform::TBitmap* DstImage = nullptr;    // the picture the pass ends on
  platform::TCanvas* RenderCanvas = nullptr;
  int Width = 0;                            // the render window's size
  int Height = 0;
  platform::TPixelFormat PixelFormat = platform::pfDevice;
  bool HighColorDisplay = true;             // more than 8 bits a pixel

  // Where effects draw: the work bitmap when there is one, else the render window.
  platform::TCanvas* Canvas() const { return Bitmap ? &Bitmap->Canvas() : RenderCanvas; }
};

}  // namespace transitions
