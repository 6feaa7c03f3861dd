/*
 * Measures, positions and draws item text with the canvas's font, for 8-bit and Unicode items
 * alike. The extent functions ask the system for plain text widths. The placement functions have
 * Place obtain a reordered layout, which is then turned into caret positions or into runs to draw.
 * They return false when the system's layout is not usable, so a caller needs another way to place
 * the text. On both routes a zero-width space in Unicode text is made to take no room, whatever
 * advance the font gives it.
 */
#include "richdoc/text/TextMeasure.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"
#include "richdoc/text/DisplayText.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {

using namespace platform;

namespace {

// The canvas's DC with its font selected.
HDC TextDC(TCanvas& canvas) {
  canvas.RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
  return canvas.Handle();
}

// Measured on the DC each time because the advance depends on the font selected there; callers
// subtract it from the system's widths.
int ZeroWidthSpaceAdvance(HDC dc) {
  TSize size;
  GetTextExtentPoint32W(dc, &kZeroWidthSpace, 1, &size);
  return size.cx;
}

// Visual position -> logical character; empty unless the order is a permutation.
std::vector<int> VisualToLogical(const std::vector<uint32_t>& order) {
  // -1 marks a visual position not yet claimed, which exposes duplicates. The order {1, 2, 0}
  // inverts to {2, 0, 1}, while {0, 0} claims position 0 twice and gives an empty result.
  std::vector<int> logical(order.size(), -1);
  for (size_t k = 0; k < order.size(); ++k) {
    if (order[k] >= order.size() || logical[order[k]] >= 0) return {};
    logical[order[k]] = static_cast<int>(k);
  }
  return logical;
}

// The string as the system places it. The advance of a zero-width space is taken as 0.
bool Place(HDC dc, std::string_view s, const WideString& wide, TDVItemOptions options, int expectedWidth,
           TDVPlacement& placement) {
  const bool unicode = IsUnicodeItem(options);
  const int n = ItemTextLength(s, options);
  if (n == 0) return false;
  // Order and Classes are indexed by logical character but Dx by visual position; the code that
  // reads a placement depends on this difference.
  placement.Order.assign(static_cast<size_t>(n), 0);
  placement.Dx.assign(static_cast<size_t>(n), 0);
  placement.Classes.assign(static_cast<size_t>(n), 0);
  std::vector<char16_t> glyphs(static_cast<size_t>(n));
  GCP_RESULTS results;
  results.lpOrder = placement.Order.data();
  results.lpDx = placement.Dx.data();
  results.lpClass = placement.Classes.data();
  results.lpGlyphs = glyphs.data();
  results.nGlyphs = static_cast<uint32_t>(n);
  uint32_t flags = GCP_REORDER | GCP_GLYPHSHAPE | GCP_USEKERNING | GCP_DIACRITIC;
  // Ligatures are requested only when the font reports support for them.
  if (GetFontLanguageInfo(dc) & GCP_LIGATE) flags |= GCP_LIGATE;
  const uint32_t placed = unicode ? GetCharacterPlacementW(dc, wide.data(), n, 0, &results, flags)
                                  : GetCharacterPlacementA(dc, s.data(), n, 0, &results, flags);
  if (placed == 0 || results.nGlyphs == 0) return false;
  // The low word of the result is the width of the placed text. A layout more than one unit away
  // from the caller's width is refused, since its positions would not line up with text measured
  // the other way: for 100, only 99 to 101 pass.
  if (std::abs(static_cast<int>(placed & 0xFFFF) - expectedWidth) > 1) return false;
  // Dx is visual, so the entry to clear is found through Order. The bound check is needed here
  // because Order has not yet been verified as a permutation.
  if (unicode)
    for (int k = 0; k < n; ++k)
      if (wide[static_cast<size_t>(k)] == kZeroWidthSpace &&
          placement.Order[static_cast<size_t>(k)] < placement.Dx.size())
        placement.Dx[placement.Order[static_cast<size_t>(k)]] = 0;
  return true;
}

}  // namespace

TSize GetItemTextExtent(TCanvas& canvas, std::string_view s, TDVItemOptions options) {
  HDC dc = TextDC(canvas);
  TSize size;
  if (!IsUnicodeItem(options)) {
    GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
    return size;
  }
  const WideString w = RawUnicodeToWide(s);
  GetTextExtentPoint32W(dc, w.data(), static_cast<int>(w.size()), &size);
  const auto zeroWidth = std::count(w.begin(), w.end(), kZeroWidthSpace);
  // The extra measurement is made only when there is something to subtract: two such spaces with
  // an advance of 3 bring a width of 50 down to 44.
  if (zeroWidth > 0) size.cx -= static_cast<int>(zeroWidth) * ZeroWidthSpaceAdvance(dc);
  return size;
}

// The three output pointers may each be null. When given, extents needs room for one int per
// character, and its entries are cumulative widths from the start of the string.
void GetItemTextExtentEx(TCanvas& canvas, std::string_view s, int maxExtent, TDVItemOptions options, int* fit,
                         int* extents, TSize* size) {
  HDC dc = TextDC(canvas);
  TSize whole;
  int fits = 0;
  if (!IsUnicodeItem(options)) {
    GetTextExtentExPointA(dc, s.data(), static_cast<int>(s.size()), maxExtent, &fits, extents, &whole);
  } else {
    const WideString w = RawUnicodeToWide(s);
    const int n = static_cast<int>(w.size());
    const bool hasZeroWidth = std::find(w.begin(), w.end(), kZeroWidthSpace) != w.end();
    std::vector<int> own;
    // The correction below works on the individual extents, so a local buffer stands in when the
    // caller passed none.
    if (hasZeroWidth && !extents) {
      own.resize(w.size());
      extents = own.data();
    }
    GetTextExtentExPointW(dc, w.data(), n, maxExtent, &fits, extents, &whole);
    if (hasZeroWidth) {
      const int advance = ZeroWidthSpaceAdvance(dc);
      // The shift accumulates, because each extent includes all the zero-width spaces before it.
      // For a letter, a zero-width space and a letter, each with advance 5, extents 5, 10, 15
      // become 5, 5, 10 and the whole width becomes 10.
      int shift = 0;
      for (int k = 0; k < n; ++k) {
        if (w[static_cast<size_t>(k)] == kZeroWidthSpace) shift += advance;
        extents[k] -= shift;
      }
      whole.cx -= shift;
      while (fits < n && extents[fits] <= maxExtent) ++fits;
    }
  }
  if (fit) *fit = fits;
  if (size) *size = whole;
}

// Entry k of the result is the caret before logical character k, counting from 0, and entry n is
// the caret after the last one. The walk goes from left to right over visual positions, adding up
// advances. For two right-to-left characters with Order {1, 0} and Dx {4, 6} the result is {10, 4,
// 0}. A malformed placement gives an empty vector.
std::vector<int> CaretPositionsFromPlacement(const TDVPlacement& placement) {
  const std::vector<int> logical = VisualToLogical(placement.Order);
  const size_t n = placement.Order.size();
  if (logical.empty() || placement.Dx.size() < n || placement.Classes.size() < n) return {};
  std::vector<int> positions(n + 1, 0);
  int x = 0;
  for (size_t v = 0; v < n; ++v) {
    const auto k = static_cast<size_t>(logical[v]);
    const int advance = placement.Dx[v];
    const bool rightToLeft = placement.Classes[k] == GCPCLASS_ARABIC;
    // The caret after a character lies on its left edge in right-to-left text and on its right
    // edge otherwise.
    positions[k + 1] = rightToLeft ? x : x + advance;
    // Only the first character sets its own leading edge; the caret before a later one is the
    // trailing edge of its logical predecessor, which matters where the direction changes.
    if (k == 0) positions[0] = rightToLeft ? x + advance : x;
    x += advance;
  }
  return positions;
}

// Takes a 1-based inclusive range of logical characters and returns its visible pieces from left
// to right. A range that is contiguous in the text can fall into several pieces on screen, hence
// the list.
std::vector<TDVPlacedRun> PlacedRuns(const TDVPlacement& placement, int first, int last) {
  const std::vector<int> logical = VisualToLogical(placement.Order);
  const int n = static_cast<int>(placement.Order.size());
  std::vector<TDVPlacedRun> runs;
  if (logical.empty() || static_cast<int>(placement.Dx.size()) < n) return runs;
  auto shown = [&](int v) {
    return logical[static_cast<size_t>(v)] >= first - 1 && logical[static_cast<size_t>(v)] <= last - 1;
  };
  int x = 0;
  for (int v = 0; v < n;) {
    if (!shown(v)) {
      // Characters outside the range still move x, so that each run's X is measured from the left
      // edge of the whole string.
      x += placement.Dx[static_cast<size_t>(v++)];
      continue;
    }
    TDVPlacedRun run{logical[static_cast<size_t>(v)], 1, x, placement.Dx[static_cast<size_t>(v)]};
    int step = 0;
    while (v + 1 < n && shown(v + 1)) {
      const int d = logical[static_cast<size_t>(v + 1)] - logical[static_cast<size_t>(v)];
      // A run goes on only while logical neighbours follow each other in one direction. The visual
      // sequence 0, 1, 4, 3, 2, 5 splits into 0-1, 4-2 and 5.
      if ((d != 1 && d != -1) || (step != 0 && d != step)) break;
      step = d;
      ++v;
      ++run.Count;
      run.Width += placement.Dx[static_cast<size_t>(v)];
      // In a descending run the lowest index comes last. Keeping the minimum makes First and Count
      // describe a plain substring, which the drawing code relies on.
      run.First = std::min(run.First, logical[static_cast<size_t>(v)]);
    }
    x += run.Width;
    runs.push_back(run);
    ++v;
  }
  return runs;
}

bool GetCaretPositionsByPlacement(TCanvas& canvas, std::string_view s, std::vector<int>& positions, int expectedWidth,
                                  TDVItemOptions options) {
  HDC dc = TextDC(canvas);
  const WideString wide = IsUnicodeItem(options) ? RawUnicodeToWide(s) : WideString();
  TDVPlacement placement;
  if (!Place(dc, s, wide, options, expectedWidth, placement)) return false;
  positions = CaretPositionsFromPlacement(placement);
  return !positions.empty();
}

bool GetSelectionBoundsByPlacement(TCanvas& canvas, std::string_view s, int first, int count, int expectedWidth,
                                   TDVItemOptions options, int& left, int& right) {
  std::vector<int> positions;
  if (!GetCaretPositionsByPlacement(canvas, s, positions, expectedWidth, options)) return false;
  const int n = static_cast<int>(positions.size()) - 1;
  // Checked before indexing; on failure left and right keep their old values. A count of 0 is
  // accepted and gives two equal bounds.
  if (first < 1 || count < 0 || first - 1 + count > n) return false;
  left = positions[static_cast<size_t>(first - 1)];
  right = positions[static_cast<size_t>(first - 1 + count)];
  // In right-to-left text the starting caret is the right one: with positions {10, 4, 0}, the
  // first character gives 10 and 4, swapped to 4 and 10.
  if (left > right) std::swap(left, right);
  return true;
}

bool DrawTextByPlacement(int x, int y, int first, int last, TCanvas& canvas, std::string_view s, int expectedWidth,
                         TDVItemOptions options) {
  HDC dc = TextDC(canvas);
  const bool unicode = IsUnicodeItem(options);
  const WideString wide = unicode ? RawUnicodeToWide(s) : WideString();
  TDVPlacement placement;
  if (!Place(dc, s, wide, options, expectedWidth, placement)) return false;
  const std::vector<TDVPlacedRun> runs = PlacedRuns(placement, first, last);
  // Advances in logical order, as the drawing call takes them.
  std::vector<int> dx(placement.Order.size());
  // Dx is visual, so each character's advance is looked up through its visual position.
  for (size_t k = 0; k < dx.size(); ++k) dx[k] = placement.Dx[placement.Order[k]];
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Comes after the early return, so that Changing is matched by Changed on the way out.
  canvas.Changing();
  for (const TDVPlacedRun& run : runs) {
    // The box covers just this run's width, so the opaque fill and the clipping stay off the
    // neighbouring text.
    const TRect box(x + run.X, y, x + run.X + run.Width, y + tm.tmHeight);
    const auto count = static_cast<uint32_t>(run.Count);
    // The same offset is applied to the text and to dx, which keeps each advance with its
    // character.
    const auto at = static_cast<size_t>(run.First);
    if (unicode)
      ExtTextOutW(dc, box.Left, y, ETO_CLIPPED | ETO_OPAQUE, &box, wide.data() + at, count, dx.data() + at);
    else
      ExtTextOutA(dc, box.Left, y, ETO_CLIPPED | ETO_OPAQUE, &box, s.data() + at, count, dx.data() + at);
  }
  canvas.Changed();
  return true;
}

}  // namespace richdoc
