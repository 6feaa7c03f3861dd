/*
 * Shifts pixels within a rectangle, row by row in memory when DirectSurface yields a surface and
 * through BitBlt otherwise.
 */
#include "transitions/render/ScrollArea.h"

#include <cstring>

#include "platform/gfx/bitmaps/Blit.h"
#include "transitions/render/DirectSurface.h"

namespace transitions {

using namespace platform;

void ScrollArea(HDC dc, const TRect& area, int dx, int dy) {
  if (!dc || (dx == 0 && dy == 0)) return;
  // Keeps only targets whose source also lies in area: 0..100 moved by dx = 30 leaves 30..100,
  // read from 0..70.
  const TRect dest = area.Offset(dx, dy).Intersect(area);
  if (dest.IsEmpty()) return;
  TPoint at;
  TDib* surface = DirectSurface(dc, area, at);
  if (!surface) {
    BitBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), dc, dest.Left - dx, dest.Top - dy, SRCCOPY);
    return;
  }
  // 15 / 8 would give one byte, but such a pixel takes two.
  const size_t bytes = surface->BitsPerPixel() == 15 ? 2 : static_cast<size_t>(surface->BitsPerPixel() / 8);
  const size_t count = static_cast<size_t>(dest.Width()) * bytes;
  const size_t to = static_cast<size_t>(dest.Left + at.X) * bytes;
  const size_t from = static_cast<size_t>(dest.Left + at.X - dx) * bytes;
  // Rows moving down are taken from the bottom up, so none is read after it was written.
  const int first = dy > 0 ? dest.Bottom - 1 : dest.Top;
  const int last = dy > 0 ? dest.Top - 1 : dest.Bottom;
  const int inc = dy > 0 ? -1 : 1;
  // With dy = 0 source and target share a row and may overlap, which memmove allows.
  for (int y = first; y != last; y += inc)
    std::memmove(surface->ScanLine(y + at.Y) + to, surface->ScanLine(y + at.Y - dy) + from, count);
}

}  // namespace transitions
