#include "transitions/pixels/DitherPattern.h"

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Canvas.h"

namespace transitions {

using namespace platform;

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

void CopyThroughPattern(TBitmap& dest, int x, int y, int width, int height, HDC source, TBitmap* pattern) {
  TCanvas& canvas = dest.Canvas();
  canvas.Brush()->SetBitmap(pattern);
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csBrushValid);
  HDC dc = canvas.Handle();
  // Black pattern bits must come out as all zeros and white ones as all ones for the raster
  // operation to pick between source and destination.
  const TColor text = dc->SetTextColor(clBlack);
  const TColor back = dc->SetBkColor(clWhite);
  BitBlt(dc, x, y, width, height, source, 0, 0, ROP_SOURCE_WHERE_PATTERN_BLACK);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  canvas.Brush()->SetBitmap(nullptr);
}

}  // namespace transitions
