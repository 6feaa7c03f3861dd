/*
 * Stores a region as a list of rectangles in bands: those of one band share top and bottom and run
 * left to right without touching, and the bands run downwards. Shapes, bitmaps and Combine produce
 * spans for a row or strip and pass them to AppendBand, which joins a band to the one above when
 * their spans match. That keeps one list per area, which EqualRgn relies on. The handle functions
 * at the end wrap regions in registered objects and change them in place.
 */
#include "platform/gfx/drawing/Region.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/bitmaps/Dib.h"

namespace platform {

namespace {

// A band covers the rectangles First to First + Count - 1 of a region's list.
struct TBand {
  int32_t Top;
  int32_t Bottom;
  size_t First;
  size_t Count;
};

// Groups neighbours with the same Top, so it depends on the list being sorted by band.
std::vector<TBand> BandsOf(const std::vector<TRect>& rects) {
  std::vector<TBand> bands;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i;
    while (j < rects.size() && rects[j].Top == rects[i].Top) ++j;
    bands.push_back({rects[i].Top, rects[i].Bottom, i, j - i});
    i = j;
  }
  return bands;
}

bool ApplyMode(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Merges two sorted span lists (x0, x1 pairs) under a boolean operation.
void CombineSpans(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int mode, std::vector<int32_t>& out) {
  out.clear();
  size_t i = 0, j = 0;
  bool inA = false, inB = false, in = false;
  // Sweeps the ends of both lists from left to right. Each end flips whether x is inside its list,
  // and x is written only where the combined answer flips. For [0, 10) OR [5, 20), 0 opens the
  // span, 5 and 10 change nothing and 20 closes it, giving [0, 20).
  while (i < a.size() || j < b.size()) {
    const int32_t x = std::min(i < a.size() ? a[i] : INT32_MAX, j < b.size() ? b[j] : INT32_MAX);
    // All ends at x are taken before the mode is applied, so [0, 5) OR [5, 9) gives one span with
    // no cut at 5.
    while (i < a.size() && a[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < b.size() && b[j] == x) {
      inB = !inB;
      ++j;
    }
    const bool now = ApplyMode(mode, inA, inB);
    if (now != in) {
      out.push_back(x);
      in = now;
    }
  }
}

void SpansAt(const std::vector<TRect>& rects, const TBand* band, std::vector<int32_t>& spans) {
  spans.clear();
  // No band means the region has nothing in this strip, which counts as an empty span list.
  if (!band) return;
  for (size_t k = band->First; k < band->First + band->Count; ++k) {
    const TRect& r = rects[k];
    if (!spans.empty() && spans.back() == r.Left) spans.back() = r.Right;
    else {
      spans.push_back(r.Left);
      spans.push_back(r.Right);
    }
  }
}

// Pixels of row j inside a w x h ellipse: [s, w - s), or none (false). Exact for every size a
// rectangle can have: the squares are taken in 128 bits.
bool EllipseRow(int64_t w, int64_t h, int64_t j, int64_t& s) {
  using U = unsigned __int128;
  // Twice the distance from the row's centre to the middle of the box, which keeps it whole. In a
  // 4 x 4 ellipse row 0 has dy = 3, so rhs = 16 * (16 - 9) = 112 and most = 7. The largest t with
  // t * t <= 7 is 2, lowered to 1 for parity, so s = (4 - 1 - 1) / 2 = 1 and the row holds pixels
  // 1 and 2.
  const int64_t dy = std::abs(2 * j + 1 - h);
  // Keeps hh - dy * dy from wrapping below zero in unsigned arithmetic.
  if (dy > h) return false;
  const U hh = U(h) * U(h);
  const U rhs = U(w) * U(w) * (hh - U(dy) * U(dy));
  // The widest t = |2i + 1 - w| with t^2 h^2 <= rhs, that is t^2 <= rhs / h^2 rounded down (t^2
  // is whole), and t of the parity of w - 1.
  const U most = rhs / hh;
  // The double root may be rounded, so the search starts above it and steps down with exact
  // integer tests.
  int64_t t = static_cast<int64_t>(std::sqrt(static_cast<double>(most))) + 2;
  while (t >= 0 && U(t) * U(t) > most) --t;
  if (t >= 0 && ((t ^ (w - 1)) & 1)) --t;
  // With an even w the smallest possible |2i + 1 - w| is 1, so a t of 0 has just stepped to -1: no
  // pixel centre of this row is inside.
  if (t < 0) return false;
  s = (w - 1 - t) / 2;
  return true;
}

}  // namespace

TRegion::TRegion(const TRect& r) {
  if (!r.IsEmpty()) FRects.push_back(r);
}

// Adds the rows [top, bottom) with spanCount pairs of left and right. Callers must add bands from
// top to bottom with the spans sorted and apart, as nothing here checks that. An empty band adds
// nothing.
void TRegion::AppendBand(int top, int bottom, const int32_t* spans, int spanCount) {
  if (spanCount <= 0 || bottom <= top) return;
  const size_t n = static_cast<size_t>(spanCount);
  // The last band runs from FLastBand to the end of the list. It is stretched only if it ends
  // exactly at top and has the same spans: [2, 8) added for row 0 and then row 1 becomes one
  // rectangle two rows high.
  if (!FRects.empty() && FRects.back().Bottom == top && FRects.size() - FLastBand == n) {
    bool same = true;
    for (size_t k = 0; k < n && same; ++k)
      same = FRects[FLastBand + k].Left == spans[2 * k] && FRects[FLastBand + k].Right == spans[2 * k + 1];
    if (same) {
      for (size_t k = FLastBand; k < FRects.size(); ++k) FRects[k].Bottom = bottom;
      return;
    }
  }
  FLastBand = FRects.size();
  for (size_t k = 0; k < n; ++k) FRects.push_back({spans[2 * k], top, spans[2 * k + 1], bottom});
}

TRegion TRegion::FromRects(const std::vector<TRect>& rects) {
  TRegion result;
  for (const TRect& r : rects) result = result.Union(TRegion(r));
  return result;
}

TRect TRegion::Bounds() const {
  if (FRects.empty()) return {};
  TRect b = FRects.front();
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Right = std::max(b.Right, r.Right);
  }
  // Bands run downwards, so the first rectangle has the top and the last the bottom; only the
  // sides need the scan.
  b.Bottom = FRects.back().Bottom;
  return b;
}

bool TRegion::Contains(TPoint p) const {
  for (const TRect& r : FRects) {
    // The list is sorted by Top, so no later rectangle can hold the point.
    if (r.Top > p.Y) break;
    if (r.Contains(p)) return true;
  }
  return false;
}

bool TRegion::Intersects(const TRect& rect) const {
  if (rect.IsEmpty()) return false;
  for (const TRect& r : FRects) {
    if (r.Top >= rect.Bottom) break;
    if (!r.Intersect(rect).IsEmpty()) return true;
  }
  return false;
}

TRegion TRegion::Combine(const TRegion& other, int mode) const {
  if (mode == RGN_COPY) return *this;
  const std::vector<TBand> a = BandsOf(FRects), b = BandsOf(other.FRects);
  std::vector<int32_t> ys;
  ys.reserve(2 * (a.size() + b.size()));
  for (const TBand& band : a) ys.insert(ys.end(), {band.Top, band.Bottom});
  for (const TBand& band : b) ys.insert(ys.end(), {band.Top, band.Bottom});
  // The tops and bottoms of both regions cut the plane into strips in which neither region
  // changes. Bands 0 to 10 and 5 to 15 give the cuts 0, 5, 10 and 15, so three strips are
  // combined.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  TRegion result;
  std::vector<int32_t> spansA, spansB, spans;
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int32_t y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.size() && a[ia].Bottom <= y0) ++ia;
    while (ib < b.size() && b[ib].Bottom <= y0) ++ib;
    // A band that starts at or above y0 and ends below it covers the whole strip, since its own
    // bottom is one of the cuts. The indexes ia and ib only move forward, as the strips do.
    const TBand* bandA = ia < a.size() && a[ia].Top <= y0 ? &a[ia] : nullptr;
    const TBand* bandB = ib < b.size() && b[ib].Top <= y0 ? &b[ib] : nullptr;
    if (!bandA && !bandB) continue;
    SpansAt(FRects, bandA, spansA);
    SpansAt(other.FRects, bandB, spansB);
    CombineSpans(spansA, spansB, mode, spans);
    result.AppendBand(y0, y1, spans.data(), static_cast<int>(spans.size() / 2));
  }
  return result;
}

TRegion TRegion::Intersect(const TRect& r) const {
  // A rectangle cut by a rectangle is one rectangle or nothing, so the band work can be skipped.
  if (FRects.size() == 1) return TRegion(FRects.front().Intersect(r));
  return Combine(TRegion(r), RGN_AND);
}

void TRegion::Offset(int dx, int dy) {
  for (TRect& r : FRects) r = r.Offset(dx, dy);
}

TRegion TRegion::RoundRect(const TRect& bounds, int width, int height, const TRect& within) {
  TRegion result;
  if (bounds.IsEmpty()) return result;
  // Taken in 64 bits, because the distance between two 32-bit coordinates can overflow 32 bits.
  const int64_t w = int64_t{bounds.Right} - bounds.Left, h = int64_t{bounds.Bottom} - bounds.Top;
  const int64_t ew = std::clamp<int64_t>(width, 0, w), eh = std::clamp<int64_t>(height, 0, h);
  // A corner ellipse less than 2 pixels wide or high rounds nothing off, so the plain rectangle is
  // the answer.
  if (ew < 2 || eh < 2) return TRegion(bounds.Intersect(within));
  const int64_t left = std::max(bounds.Left, within.Left), right = std::min(bounds.Right, within.Right);
  // Only rows inside within are visited, so the work depends on the visible part and not on the
  // height of the shape.
  const int64_t firstRow = std::max<int64_t>(0, int64_t{within.Top} - bounds.Top);
  const int64_t endRow = std::min<int64_t>(h, int64_t{within.Bottom} - bounds.Top);
  for (int64_t j = firstRow; j < endRow; ++j) {
    int64_t ej = -1;  // the row of the corner ellipse this row lies on
    // Rows near the top use the upper half of the corner ellipse, rows near the bottom the lower
    // half, and those between keep the full width. With h = 10 and eh = 4, rows 0 and 1 use
    // ellipse rows 0 and 1, and rows 8 and 9 use 2 and 3.
    if (j < eh / 2) ej = j;
    else if (j >= h - eh / 2) ej = eh - (h - j);
    int64_t inset = 0;
    if (ej >= 0 && !EllipseRow(ew, eh, ej, inset)) continue;
    // The inset is measured from bounds and only then clipped, so clipping does not move the
    // curve.
    const int32_t span[2] = {static_cast<int32_t>(std::max(bounds.Left + inset, left)),
                             static_cast<int32_t>(std::min(bounds.Right - inset, right))};
    const auto row = static_cast<int32_t>(bounds.Top + j);
    if (span[0] < span[1]) result.AppendBand(row, row + 1, span, 1);
  }
  return result;
}

TRegion TRegion::Ellipse(const TRect& bounds, const TRect& within) {
  // The corner ellipse is the whole box, however wide (RoundRect holds it to the box).
  return RoundRect(bounds, INT32_MAX, INT32_MAX, within);
}

TRegion TRegion::Polygon(const TPoint* points, int count, int fillMode, const TRect& within) {
  const int counts[1] = {count};
  return PolyPolygon(points, counts, 1, fillMode, within);
}

// points holds the polygons one after another and counts their lengths; each is closed back to its
// first point. All edges go into one list, so the polygons interact under the fill mode, and a
// negative count makes the whole result empty.
TRegion TRegion::PolyPolygon(const TPoint* points, const int* counts, int polygons, int fillMode, const TRect& within) {
  struct TEdge {
    double X0, Y0, X1, Y1;
    int Dir;
  };
  std::vector<TEdge> edges;
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  const TPoint* p = points;
  for (int k = 0; k < polygons; ++k) {
    const int n = counts[k];
    if (n < 0) return {};
    for (int i = 0; i < n && n >= 2; ++i) {
      const TPoint a = p[i], b = p[(i + 1) % n];
      top = std::min(top, a.Y);
      bottom = std::max(bottom, a.Y);
      // A horizontal edge crosses no row centre, and leaving it out avoids a division by zero
      // below.
      if (a.Y == b.Y) continue;
      edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), b.Y > a.Y ? 1 : -1});
    }
    p += n;
  }
  TRegion result;
  if (edges.empty()) return result;
  struct TCross {
    double X;
    int Dir;
  };
  std::vector<TCross> crossings;
  std::vector<int32_t> spans;
  for (int32_t y = std::max(top, within.Top), end = std::min(bottom, within.Bottom); y < end; ++y) {
    // Corners are whole numbers, so a row centre never meets one and no crossing is counted twice
    // at a shared corner.
    const double yc = y + 0.5;
    crossings.clear();
    for (const TEdge& e : edges) {
      if (yc < std::min(e.Y0, e.Y1) || yc >= std::max(e.Y0, e.Y1)) continue;
      crossings.push_back({e.X0 + (yc - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0), e.Dir});
    }
    std::sort(crossings.begin(), crossings.end(), [](const TCross& l, const TCross& r) { return l.X < r.X; });
    spans.clear();
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // Winding mode adds edge directions and fills where the sum is not zero; otherwise crossings
      // are counted and odd counts fill. For a square inside another drawn the same way round, the
      // middle has a sum of 2 and is filled, but a count of 2 leaves it as a hole.
      winding += fillMode == WINDING ? crossings[i].Dir : 1;
      const bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      // Pixels whose centres lie in [xa, xb).
      const auto x0 = std::max(static_cast<int32_t>(std::ceil(crossings[i].X - 0.5)), within.Left);
      // Crossings at 1.5 and 4.5 give ceil(1.0) = 1 and ceil(4.0) = 4, so pixels 1 to 3 are
      // filled.
      const auto x1 = std::min(static_cast<int32_t>(std::ceil(crossings[i + 1].X - 0.5)), within.Right);
      if (x0 >= x1) continue;
      // Spans that meet or overlap are joined, since AppendBand needs them apart.
      if (!spans.empty() && spans.back() >= x0) spans.back() = std::max(spans.back(), x1);
      else spans.insert(spans.end(), {x0, x1});
    }
    result.AppendBand(y, y + 1, spans.data(), static_cast<int>(spans.size() / 2));
  }
  return result;
}

// The region covers the pixels that differ from the key colour. Runs are gathered row by row, and
// equal neighbouring rows become one band in AppendBand.
TRegion CreateRegionFromBitmap(const TDib& bitmap, TColor keyColor) {
  TRegion result;
  // The key is turned into the bitmap's own pixel value once, so the loops compare raw values.
  const uint32_t key = bitmap.ColorToValue(ColorToRGB(keyColor));
  const int w = bitmap.Width();
  std::vector<int32_t> spans;
  spans.reserve(64);
  for (int y = 0; y < bitmap.Height(); ++y) {
    spans.clear();
    const uint8_t* row = bitmap.ScanLine(y);
    auto scan = [&](auto isKey) {
      int x = 0;
      while (x < w) {
        while (x < w && isKey(x)) ++x;
        // Only key pixels were left, so no empty span is added at the end of the row.
        if (x >= w) break;
        const int start = x;
        while (x < w && !isKey(x)) ++x;
        spans.insert(spans.end(), {start, x});
      }
    };
    if (bitmap.BitsPerPixel() == 32) {
      // The top byte is masked off here and in each pixel, so it has no effect on the match.
      const uint32_t k = key & 0xFFFFFF;
      scan([&](int x) {
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return (v & 0xFFFFFF) == k;
      });
    } else if (bitmap.BitsPerPixel() == 24) {
      const uint8_t b = static_cast<uint8_t>(key), g = static_cast<uint8_t>(key >> 8), r = static_cast<uint8_t>(key >> 16);
      scan([&](int x) { return row[3 * x] == b && row[3 * x + 1] == g && row[3 * x + 2] == r; });
    } else {
      scan([&](int x) { return bitmap.PixelValue(x, y) == key; });
    }
    result.AppendBand(y, y + 1, spans.data(), static_cast<int>(spans.size() / 2));
  }
  return result;
}

// --- handles ---------------------------------------------------------------------------------

HRGN CreateRegionHandle(TRegion region) { return RegisterGdiObject(std::make_shared<TRegionObject>(std::move(region))); }

// Null for a stale handle or one of another kind. The pointer holds no reference, so it must not
// be used after the handle is deleted.
TRegion* GetRegion(HRGN handle) {
  auto object = GetGdiObjectAs<TRegionObject>(handle);
  return object ? &object->Region : nullptr;  // the table keeps the object alive
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // The platform accepts the corners in any order.
  return CreateRegionHandle(TRegion(TRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                                          std::max(top, bottom))));
}
HRGN CreateRectRgnIndirect(const TRect& r) { return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom); }
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return CreateRegionHandle(TRegion::Ellipse({left, top, right, bottom}));
}
HRGN CreateEllipticRgnIndirect(const TRect& r) { return CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom); }
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return CreateRegionHandle(TRegion::RoundRect({left, top, right, bottom}, width, height));
}
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode) {
  if (!points || count < 2) return 0;
  return CreateRegionHandle(TRegion::Polygon(points, count, fillMode));
}
void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  if (TRegion* r = GetRegion(region)) *r = TRegion(TRect(left, top, right, bottom));
}

// dest must already be a live region and may also be one of the sources, because Combine builds
// its result apart before it is assigned.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  TRegion* d = GetRegion(dest);
  const TRegion* a = GetRegion(source1);
  // A copy needs only source1; using it for both lets source2 be null.
  const TRegion* b = mode == RGN_COPY ? a : GetRegion(source2);
  if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  *d = a->Combine(*b, mode);
  return d->Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  TRegion* r = GetRegion(region);
  if (!r) return RGN_ERROR;
  r->Offset(dx, dy);
  return r->Kind();
}

bool PtInRegion(HRGN region, int x, int y) {
  const TRegion* r = GetRegion(region);
  return r && r->Contains({x, y});
}

bool RectInRegion(HRGN region, const TRect& rect) {
  const TRegion* r = GetRegion(region);
  return r && r->Intersects(rect);
}

int GetRgnBox(HRGN region, TRect* box) {
  const TRegion* r = GetRegion(region);
  if (!r) return RGN_ERROR;
  if (box) *box = r->Bounds();
  return r->Kind();
}

bool EqualRgn(HRGN a, HRGN b) {
  const TRegion* ra = GetRegion(a);
  const TRegion* rb = GetRegion(b);
  // A bad handle equals nothing, not even itself.
  return ra && rb && ra->Rects() == rb->Rects();
}

}  // namespace platform
