#include "transitions/pixels/DitherPattern.h"

#include <cstring>

#include "platform/gfx/drawing/Canvas.h"

namespace transitions {

using namespace platform;

namespace {

int Mod8(int v) { return v & 7; }

// Rows of the pattern as bit masks: bit x of row y is set where the cell is black.
std::array<uint8_t, 8> BlackCells(TBitmap& pattern) {
  std::array<uint8_t, 8> rows{};
  const TDib& dib = *pattern.Dib();
  for (int y = 0; y < 8 && y < dib.Height(); ++y)
    for (int x = 0; x < 8 && x < dib.Width(); ++x)
      if (dib.PixelColor(x, y) == clBlack) rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(1u << x);
  return rows;
}

// One loop per pixel size. A source row steps by the pixel size; the single value by nothing.
// Pixel (x, y) of r is read at (x, y) and written at (x, y) + at.
template <size_t Bytes>
void CopyBlackCells(TDib& dest, TPoint at, const TRect& r, TPoint origin, const std::array<uint8_t, 8>& black,
                    const TDib* source, const uint8_t* value) {
  const size_t step = source ? Bytes : 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint8_t cells = black[static_cast<size_t>(Mod8(y - origin.Y))];
    if (!cells) continue;
    uint8_t* out = dest.ScanLine(y + at.Y) + static_cast<ptrdiff_t>(at.X) * static_cast<ptrdiff_t>(Bytes);
    const uint8_t* in = source ? source->ScanLine(y) : value;
    // Only the columns of black cells are visited: every eighth pixel from each one's first.
    for (int cell = 0; cell < 8; ++cell) {
      if (!((cells >> cell) & 1)) continue;
      for (int x = r.Left + Mod8(cell + origin.X - r.Left); x < r.Right; x += 8)
        std::memcpy(out + static_cast<size_t>(x) * Bytes, in + static_cast<size_t>(x) * step, Bytes);
    }
  }
}

}  // namespace

std::unique_ptr<TBitmap> CreateDitherPattern() {
  auto pattern = std::make_unique<TBitmap>();
  pattern->SetMonochrome(true);
  pattern->SetSize(8, 8);
  pattern->Dib()->Fill(clWhite);
  return pattern;
}

void SetDitherCell(TBitmap* pattern, int n) {
  if (!pattern || n < 1 || n > static_cast<int>(DitherOrder.size())) return;
  const TDitherCell cell = DitherOrder[static_cast<size_t>(n - 1)];
  TDib& dib = *pattern->Dib();
  dib.SetPixelValue(cell.X, cell.Y, dib.ColorToValue(clBlack));
}

void SetDitherCells(TBitmap* pattern, int count) {
  for (int n = 1; n <= count; ++n) SetDitherCell(pattern, n);
}

// Done on the pixels rather than through a raster operation with the pattern as brush: that picks
// cleanly only where black and white are the first and the last entries of the palette.
void CopyThroughPattern(TBitmap& dest, const TRect& r, const TDib* source, uint32_t value, TBitmap* pattern) {
  TDib& out = *dest.Dib();
  if (source && (source->Width() != out.Width() || source->Height() != out.Height() ||
                 source->BitsPerPixel() != out.BitsPerPixel()))
    throw EInvalidGraphicOperation("Pattern copy between pictures of different sizes or formats");
  const TRect area = r.Intersect(out.Bounds());
  if (!pattern || area.IsEmpty()) return;
  const std::array<uint8_t, 8> black = BlackCells(*pattern);
  const TPoint origin = dest.Canvas().Handle()->BrushOrg();
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);  // the pixel's bytes, lowest first, as rows store them
  switch (out.BitsPerPixel()) {
    case 8: CopyBlackCells<1>(out, TPoint(), area, origin, black, source, bytes); break;
    case 15:
    case 16: CopyBlackCells<2>(out, TPoint(), area, origin, black, source, bytes); break;
    case 24: CopyBlackCells<3>(out, TPoint(), area, origin, black, source, bytes); break;
    case 32: CopyBlackCells<4>(out, TPoint(), area, origin, black, source, bytes); break;
    default: throw EInvalidGraphicOperation("Pattern copy in a pixel format below 8 bits");
  }
}

void CopyThroughPatternAt(TDib& surface, TPoint offset, const TRect& r, const TDib& source, TBitmap* pattern,
                          TPoint brushOrigin) {
  if (surface.BitsPerPixel() != 32 || source.BitsPerPixel() != 32)
    throw EInvalidGraphicOperation("Pattern copy onto a surface needs 32-bit pictures");
  const TRect area = r.Intersect(source.Bounds()).Intersect(surface.Bounds().Offset(-offset.X, -offset.Y));
  if (!pattern || area.IsEmpty()) return;
  CopyBlackCells<4>(surface, offset, area, brushOrigin, BlackCells(*pattern), &source, nullptr);
}

}  // namespace transitions
