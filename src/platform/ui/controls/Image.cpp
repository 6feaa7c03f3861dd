/*
 * Shows a picture at its own size, centred or stretched. A change in the picture, or in the
 * settings that affect its size or coverage, goes through PictureChanged, which refits the control
 * and decides whether it is opaque.
 */
#include "platform/ui/controls/Image.h"

#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace platform {

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle |= csReplicatable;
  StoreBounds(0, 0, 105, 105);
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

// The handler captures this, so it is detached before the picture is destroyed.
TImage::~TImage() { FPicture->OnChange = nullptr; }

TRect TImage::DestRect() const {
  const int w = FPicture->Width(), h = FPicture->Height();
  if (FStretch) return ClientRect();
  // Stretching wins over centring. A picture 125 wide in a control of 105 starts at -10, losing
  // the same amount on both sides.
  if (FCenter) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
  return {0, 0, w, h};
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  const bool wasTransparent = graphic->Transparent();
  graphic->SetTransparent(FTransparent);
  // A stretched picture is averaged, so one shrunk to the control keeps its thin lines and text.
  const int oldMode = FStretch ? SetStretchBltMode(Canvas()->Handle(), HALFTONE) : 0;
  Canvas()->StretchDraw(DestRect(), graphic);
  if (FStretch) SetStretchBltMode(Canvas()->Handle(), oldMode);
  // The graphic's own flag is put back because PictureChanged reads it.
  graphic->SetTransparent(wasTransparent);
}

void TImage::PictureChanged() {
  // Resizing comes before the opaque test, which compares the picture with the new size. An empty
  // picture leaves the size alone.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  if (TGraphic* g = FPicture->Graphic(); g && !FTransparent && !g->Transparent() && FPicture->Width() >= Width() &&
                                          FPicture->Height() >= Height())
    FControlStyle |= csOpaque;
  else
    FControlStyle &= ~csOpaque;
  Invalidate();
}

void TImage::SetStretch(bool value) {
  FStretch = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  FCenter = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  FTransparent = value;
  PictureChanged();
}

void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  PictureChanged();
}

}  // namespace platform
