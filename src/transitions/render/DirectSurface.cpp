/*
 * Checks whether an area can be drawn straight on a device context's pixels and, if so, gives the
 * surface and offset.
 */
#include "transitions/render/DirectSurface.h"

namespace transitions {

using namespace platform;

TDib* DirectSurface(HDC dc, const TRect& area, TPoint& offset) {
  if (!dc || area.IsEmpty()) return nullptr;
  TDib* surface = dc->Surface().get();
  if (!surface || surface->BitsPerPixel() < 8) return nullptr;
  const TRect device = dc->LPtoDP(area);
  const TRegion& clip = dc->EffectiveClip();
  // A clip of several rectangles is refused even where together they cover the area.
  if (clip.Rects().size() != 1 || device.Intersect(clip.Rects().front()) != device) return nullptr;
  const TPoint shift = dc->LPtoDP(TPoint()) + dc->DeviceOffset();
  const TRect onSurface = area.Offset(shift.X, shift.Y);
  if (onSurface.Intersect(surface->Bounds()) != onSurface) return nullptr;
  offset = shift;
  return surface;
}

}  // namespace transitions
