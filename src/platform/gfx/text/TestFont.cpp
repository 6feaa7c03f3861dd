/*
 * Builds a face whose numbers follow from the LOGFONT alone by integer arithmetic, with no font
 * file opened. The constructor works out the metrics, and the advance and glyph loaders later read
 * them back, so boxes and widths agree.
 */
#include "platform/gfx/text/TestFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {
constexpr int32_t kMaxSize = 2000;
}

// The height is widened to 64 bits before its sign is dropped, as the lowest 32-bit value has no
// positive counterpart. A height of -20 gives descent 4, ascent 16, external leading 2 and width
// 10.
TTestFontFace::TTestFontFace(const LOGFONT& lf) {
  // Absurd sizes are held to what a screen can show.
  auto h = static_cast<int32_t>(lf.lfHeight == 0 ? 16 : std::min<int64_t>(std::abs(int64_t{lf.lfHeight}), kMaxSize));
  int32_t w = lf.lfWidth > 0 ? std::min(lf.lfWidth, kMaxSize) : std::max(1, h / 2);
  FMetrics.Height = h;
  FMetrics.Descent = h / 5;
  FMetrics.Ascent = h - FMetrics.Descent;
  FMetrics.InternalLeading = 0;
  FMetrics.ExternalLeading = h / 8;
  FMetrics.AveCharWidth = w;
  FMetrics.MaxCharWidth = w;
  FMetrics.Weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  FMetrics.Italic = lf.lfItalic != 0;
  FMetrics.FixedPitch = true;
  FMetrics.Family = FF_MODERN;
  FMetrics.EmSquare = h;
  FMetrics.UnderscorePosition = -std::max(1, FMetrics.Descent / 2);
  FMetrics.UnderscoreSize = std::max(1, h / 16);
  FMetrics.StrikeoutPosition = FMetrics.Ascent / 3;
  FMetrics.StrikeoutSize = std::max(1, h / 16);
  FEscapement = lf.lfEscapement;
}

int32_t TTestFontFace::LoadAdvance(char16_t) { return FMetrics.AveCharWidth; }

TGlyph TTestFontFace::LoadGlyph(char16_t c) {
  TGlyph g;
  // Empty coverage means no ink to the drawing code; the advance is still a full cell.
  if (c == u' ' || c == 0xA0) return g;
  g.Left = 0;
  g.Top = -FMetrics.Ascent;
  g.Width = FMetrics.AveCharWidth;
  g.Height = FMetrics.Height;
  g.Coverage.assign(static_cast<size_t>(g.Width) * static_cast<size_t>(g.Height), 255);
  return g;
}

}  // namespace platform
