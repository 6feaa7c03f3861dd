#include "transitions/render/ScrollArea.h"

#include <cstring>

#include "platform/gfx/bitmaps/Blit.h"

namespace transitions {

using namespace platform;

namespace {

bool Inside(const TRect& inner, const TRect& outer) { return inner.Intersect(outer) == inner; }

}  // namespace

void ScrollArea(HDC dc, const TRect& area, int dx, int dy) {
  if (!dc || (dx == 0 && dy == 0)) return;
  const TRect dest = area.Offset(dx, dy).Intersect(area);
  if (dest.IsEmpty()) return;
  TDib* surface = dc->Surface().get();
  const TRect device = dc->LPtoDP(dest);
  const TRegion& clip = dc->EffectiveClip();
  const TPoint off = dc->DeviceOffset();
  const bool direct = surface && surface->BitsPerPixel() >= 8 && clip.Rects().size() == 1 &&
                      Inside(device, clip.Rects().front()) &&
                      Inside(device.Offset(off.X - dx, off.Y - dy), surface->Bounds()) &&
                      Inside(device.Offset(off.X, off.Y), surface->Bounds());
  if (!direct) {
    BitBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), dc, dest.Left - dx, dest.Top - dy, SRCCOPY);
    return;
  }
  const size_t bytes = surface->BitsPerPixel() == 15 ? 2 : static_cast<size_t>(surface->BitsPerPixel() / 8);
  const size_t count = static_cast<size_t>(device.Width()) * bytes;
  const size_t to = static_cast<size_t>(device.Left + off.X) * bytes;
  const size_t from = static_cast<size_t>(device.Left + off.X - dx) * bytes;
  // Rows moving down are taken from the bottom up, so none is read after it was written.
  const int first = dy > 0 ? device.Bottom - 1 : device.Top;
  const int last = dy > 0 ? device.Top - 1 : device.Bottom;
  const int inc = dy > 0 ? -1 : 1;
  for (int y = first; y != last; y += inc)
    std::memmove(surface->ScanLine(y + off.Y) + to, surface->ScanLine(y + off.Y - dy) + from, count);
}

}  // namespace transitions
