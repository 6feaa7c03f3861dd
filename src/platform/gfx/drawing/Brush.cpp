/*
 * Builds the GDI brush object on demand from a colour, a style or a pattern bitmap: an effective
 * change drops the cached handle and fires OnChange, and the next Handle call makes a new one.
 */
#include "platform/gfx/drawing/Brush.h"

#include "platform/gfx/bitmaps/Bitmap.h"

namespace platform {

TBrush::~TBrush() { DeleteObject(FHandle); }

void TBrush::Changed() {
  DeleteObject(FHandle);
  FHandle = 0;
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor value) {
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle && !FBitmap) return;
  FStyle = value;
  FBitmap = nullptr;
  Changed();
}

// There is no equality test, so setting the same bitmap again rebuilds the pattern from its
// current pixels.
void TBrush::SetBitmap(TBitmap* value) {
  FBitmap = value;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (FHandle) return FHandle;
  if (FBitmap && !FBitmap->Empty()) {
    FHandle = CreatePatternBrush(FBitmap->Handle());
  } else {
    switch (FStyle) {
      case bsSolid: FHandle = CreateSolidBrush(ColorToRGB(FColor)); break;
      case bsClear: {
        LOGBRUSH lb;
        lb.lbStyle = BS_NULL;
        FHandle = CreateBrushIndirect(lb);
        break;
      }
      // The hatch styles follow bsHorizontal in order, so bsVertical (3) less bsHorizontal (2)
      // gives hatch 1.
      default: FHandle = CreateHatchBrush(static_cast<int>(FStyle) - static_cast<int>(bsHorizontal), ColorToRGB(FColor));
    }
  }
  return FHandle;
}

void TBrush::Assign(const TBrush& source) {
  if (&source == this) return;
  FColor = source.FColor;
  FStyle = source.FStyle;
  FBitmap = source.FBitmap;
  Changed();
}

}  // namespace platform
