/*
 * Gives a panel its background by copying the matching part of a bitmap held by a provider behind
 * it. Drawing first maps the panel's client corner into that bitmap, then copies straight from it
 * or, when the face has active background effects, goes through a separate effect picture.
 */
#include "controlkit/controls/SkinPanel.h"

namespace controlkit {

using platform::TPoint;
using platform::TRect;

TSkinCustomPanel::TSkinCustomPanel(platform::TComponent* owner) : TSkinCustomControl(owner) {
  SetControlStyle(platform::csAcceptsControls | platform::csCaptureMouse | platform::csClickEvents |
                  platform::csOpaque | platform::csDoubleClicks | platform::csReplicatable);
  SetColor(platform::clBtnFace);
}

// With Width 104 and ClientWidth 100 the mapped point moves 2 to the right; without a provider the
// point comes back unchanged.
TPoint TSkinCustomPanel::MapBackPoint(TPoint point) {
  if (!TSkinCustomControl::HasBackProvider()) return point;
  TPoint p = MapToParentBack(this, point);
  return {p.X + (Width() - ClientWidth()) / 2, p.Y + (Height() - ClientHeight()) / 2};
}

platform::TBitmap* TSkinCustomPanel::GetBackBitmap() {
  platform::TBitmap* bitmap = TSkinCustomControl::GetBackBitmap();
  if (bitmap && GetFaceBackFX()->Active()) bitmap->SetPixelFormat(platform::pf24bit);
  return bitmap;
}

bool TSkinCustomPanel::DrawBackground(platform::TCanvas& canvas, const TRect& rect, uint32_t, TPoint origin) {
  if (LoadingOrDestroying()) return false;
  platform::TBitmap* back = TSkinCustomControl::GetBackBitmap();
  if (!back) return false;
  const TPoint o = TSkinCustomPanel::MapBackPoint({0, 0});
  TRect source = rect;
  TSkinBitmapEffectObject* fx = GetFaceBackFX();
  // The effect picture starts at the panel's own corner, so only origin is added here, while the
  // plain copy below adds o as well. During the effect pass this branch is skipped and the
  // background is copied unaltered.
  if (fx->Active() && !BackFXPass()) {
    source.Offset(origin.X, origin.Y);
    if (fx->CacheValid() && fx->Cache()) {
      canvas.CopyRect(rect, &fx->Cache()->Canvas(), source);
    } else {
      platform::TBitmap temp;
      temp.SetPixelFormat(platform::pf24bit);
      temp.SetSize(ClientWidth() + 2, ClientHeight() + 2);
      fx->ApplyEffectsTo(*back, platform::Bounds(o.X, o.Y, ClientWidth(), ClientHeight()), temp);
      canvas.CopyRect(rect, &temp.Canvas(), source);
    }
    return true;
  }
  source.Offset(origin.X + o.X, origin.Y + o.Y);
  canvas.CopyRect(rect, &back->Canvas(), source);
  return true;
}

}  // namespace controlkit
