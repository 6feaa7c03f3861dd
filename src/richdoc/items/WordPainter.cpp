/*
 * Builds a zigzag of points under a word's rectangle and strokes it on the canvas, borrowing the
 * canvas pen and restoring its colour and width.
 */
#include "richdoc/items/WordPainter.h"

#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/styles/DVStyle.h"

namespace richdoc {

std::vector<platform::TPoint> MisspellWavePoints(const platform::TRect& wordRect) {
  std::vector<platform::TPoint> points;
  for (int x = wordRect.Left; x < wordRect.Right && static_cast<int>(points.size()) < DVMisspellMaxPoints; x += 2)
    points.emplace_back(x, points.size() % 2 == 0 ? wordRect.Bottom - 2 : wordRect.Bottom);
  if (points.size() < 2) return {};
  // Left 10 and Right 15 give x 10, 12, 14, and the last becomes 15. A width of 2 or less yields
  // one point at most, hence no wave.
  points.back().X = wordRect.Right;
  return points;
}

void TDVWordMisspellPainter::Paint(platform::TCanvas& canvas, const platform::TRect& wordRect, const TDVStyle& style) {
  const std::vector<platform::TPoint> points = MisspellWavePoints(wordRect);
  if (points.empty()) return;
  platform::TPen& pen = *canvas.Pen();
  const platform::TColor color = pen.Color();
  const int width = pen.Width();
  pen.SetColor(style.LiveSpellingColor());
  pen.SetWidth(1);
  canvas.Polyline(points);
  pen.SetColor(color);
  pen.SetWidth(width);
}

}  // namespace richdoc
