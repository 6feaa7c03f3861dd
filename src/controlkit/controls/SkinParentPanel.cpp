/*
 * Holds an optional buffer with the panel's picture and offers it as the background for whatever
 * asks. While the buffer exists, bitmap, coordinates and drawing are answered from it; without it
 * these requests go on to the bevel panel class. RebuildBackBuffer decides whether a buffer is
 * needed, and loading, resizing and property changes all lead to it.
 */
#include "controlkit/controls/SkinParentPanel.h"

#include "controlkit/base/SkinApplication.h"
#include "controlkit/drawing/SkinDraw.h"
#include "controlkit/base/SkinSystem.h"

namespace controlkit {

using platform::TPoint;
using platform::TRect;

TSkinCustomParentPanel::TSkinCustomParentPanel(platform::TComponent* owner) : TSkinCustomBevelPanel(owner) {}

TSkinCustomParentPanel::~TSkinCustomParentPanel() = default;

void TSkinCustomParentPanel::SetFDSupport(bool value) {
  if (value == FFDSupport) return;
  FFDSupport = value;
  if (!(ComponentState() & (platform::csLoading | platform::csDesigning))) BackUpdate();
}

void TSkinCustomParentPanel::DropBuffer() {
  FBuffer.reset();
  SetRepaintOnChange(true);
}

platform::TBitmap& TSkinCustomParentPanel::Buffer() {
  if (!FBuffer) FBuffer = std::make_unique<platform::TBitmap>();
  return *FBuffer;
}

bool TSkinCustomParentPanel::HasValidImage() {
  return ImageList() && ImageList()->IsValidImage(ListIndex(), ImageIndex());
}

void TSkinCustomParentPanel::RebuildBackBuffer(bool force) {
  if (LoadingOrDestroying()) return;
  const bool faceTransparent = GetFaceTransparent();
  // A buffer is worth keeping in two cases: an opaque face with a valid image, or a transparent
  // face whose active effects run in the effect pass.
  const bool keep = (!faceTransparent && HasValidImage()) ||
                    (faceTransparent && GetFaceBackFX()->Active() && BackFXPass());
  if (!keep) return DropBuffer();
  // An unforced call, as made by Resize, does no work when the buffer already has the panel's
  // exact size.
  if (!force && FBuffer && FBuffer->Width() == Width() && FBuffer->Height() == Height()) return;
  if (FBuffer && (FBuffer->Width() != Width() || FBuffer->Height() != Height())) FBuffer.reset();
  platform::TBitmap& buffer = Buffer();
  buffer.SetPixelFormat(platform::pf24bit);
  buffer.SetSize(Width(), Height());
  // A transparent face in the effect pass can get here without an image; the buffer then exists at
  // the right size but nothing is drawn into it.
  if (!HasValidImage()) return;
  const bool paletteOff = (SkinApplication().Options() & 1) != 0 && ColorDepth() < 9;
  TRect drawn;
  ImageList()->DrawInRect(buffer.Canvas(), {0, 0, Width(), Height()}, drawn, ListIndex(), ImageIndex(),
                          paletteOff ? 0x20 : 0x1020);
}

bool TSkinCustomParentPanel::NeedsParentBackground() {
  return FBuffer != nullptr || TSkinCustomBevelPanel::NeedsParentBackground();
}

bool TSkinCustomParentPanel::HasBackProvider() {
  // An opaque panel can offer only its own buffer. A transparent one lets the inherited class
  // answer, whether or not it has a buffer.
  if (!GetFaceTransparent()) return FBuffer != nullptr;
  return TSkinCustomBevelPanel::HasBackProvider();
}

platform::TBitmap* TSkinCustomParentPanel::GetBackBitmap() {
  if (FBuffer) return FBuffer.get();
  return TSkinCustomBevelPanel::GetBackBitmap();
}

TPoint TSkinCustomParentPanel::MapBackPoint(TPoint point) {
  if (!FBuffer) return TSkinCustomBevelPanel::MapBackPoint(point);
  // The buffer has the panel's own size and starts at its corner, so no shift is needed.
  return point;
}

bool TSkinCustomParentPanel::DrawBackground(platform::TCanvas& canvas, const TRect& rect, uint32_t flags,
                                            TPoint origin) {
  if (ComponentState() & platform::csLoading) return false;
  if (!FBuffer) return TSkinCustomBevelPanel::DrawBackground(canvas, rect, flags, origin);
  TRect dest = rect;
  // For a part of the panel, origin shifts the reading position: a rect at 10, 10 with origin 5, 5
  // is read from 15, 15.
  TPoint source{rect.Left + origin.X, rect.Top + origin.Y};
  // When the whole client area is asked for, only the clip rectangle is copied, from the same
  // position in the buffer.
  if (rect == ClientRect()) {
    dest = canvas.ClipRect();
    source = dest.TopLeft();
  }
  canvas.CopyRect(dest, &FBuffer->Canvas(), platform::Bounds(source.X, source.Y, dest.Width(), dest.Height()));
  return true;
}

void TSkinCustomParentPanel::BackUpdate() {
  // In the effect pass the buffer is derived from the background, so it must be renewed before the
  // inherited update runs.
  if (BackFXPass()) RebuildBackBuffer(true);
  TSkinCustomBevelPanel::BackUpdate();
}

void TSkinCustomParentPanel::DoChange(platform::TObject* sender) {
  if (IsUpdating()) return;
  RebuildBackBuffer(true);
  if (sender == Bevel()) Perform(CM_SKINBEVELCHANGED, 0, 0);
  Invalidate();
}

void TSkinCustomParentPanel::Loaded() {
  TSkinCustomBevelPanel::Loaded();
  // Rebuilds asked for during loading were ignored, so the first buffer is made here, after the
  // inherited call has ended the loading state.
  RebuildBackBuffer(true);
}

// Runs for every size change, with or without a window yet.
void TSkinCustomParentPanel::Resize() {
  TSkinCustomBevelPanel::Resize();
  if (!(ComponentState() & platform::csLoading)) RebuildBackBuffer(false);
}

void TSkinCustomParentPanel::WndProc(platform::TMessage& message) {
  switch (message.Msg) {
    case CM_SKINBEVELCHANGED:
      // A system border belongs to the window itself, so a change needs a new window; without a
      // handle there is nothing to recreate.
      if (Bevel()->SystemBorder() && HandleAllocated()) RecreateWnd();
      return;
    default: TSkinCustomBevelPanel::WndProc(message);
  }
}

}  // namespace controlkit
