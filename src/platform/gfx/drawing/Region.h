#pragma once
// Regions: sets of pixels held as y-x banded rectangles (rows of equal-height rectangles sorted
// left to right, bands sorted top to bottom, no overlaps, touching bands with equal spans merged).
// Right and bottom edges are excluded, as everywhere.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

class TDib;

// Region kinds as the handle calls return them.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ALTERNATE = 1, WINDING = 2 };

class TRegion {
public:
  TRegion() = default;
  explicit TRegion(const TRect& r);
  // The shapes are built only where they meet `within` (the part of the plane that can be seen):
  // a shape many screens large costs the rows it is wanted in, not its own.
  static constexpr TRect Everywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  static TRegion Ellipse(const TRect& bounds, const TRect& within = Everywhere);
  // Corners are quarters of a width x height ellipse.
  static TRegion RoundRect(const TRect& bounds, int width, int height, const TRect& within = Everywhere);
  static TRegion Polygon(const TPoint* points, int count, int fillMode, const TRect& within = Everywhere);
  static TRegion PolyPolygon(const TPoint* points, const int* counts, int polygons, int fillMode,
                             const TRect& within = Everywhere);
  // Built from rectangles in any order, overlapping or not.
  static TRegion FromRects(const std::vector<TRect>& rects);

  const std::vector<TRect>& Rects() const { return FRects; }
  bool IsEmpty() const { return FRects.empty(); }
  TRect Bounds() const;
  int Kind() const { return FRects.empty() ? NULLREGION : FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }
  bool Contains(TPoint p) const;
  bool Intersects(const TRect& r) const;
  TRegion Combine(const TRegion& other, int mode) const;
  TRegion Intersect(const TRegion& o) const { return Combine(o, RGN_AND); }
  TRegion Union(const TRegion& o) const { return Combine(o, RGN_OR); }
  TRegion Subtract(const TRegion& o) const { return Combine(o, RGN_DIFF); }
  TRegion Intersect(const TRect& r) const;
  void Offset(int dx, int dy);
  TRegion Offsetted(int dx, int dy) const {
    TRegion r = *this;
    r.Offset(dx, dy);
    return r;
  }
  bool operator==(const TRegion& o) const { return FRects == o.FRects; }

  // Appends a band of spans [x0, x1) at rows [top, bottom); bands must come in top-to-bottom
  // order and spans left to right without overlap. A band equal to the previous, touching one
  // extends it. Used by the region builders.
  void AppendBand(int top, int bottom, const int32_t* spans, int spanCount);

private:
  std::vector<TRect> FRects;
  size_t FLastBand = 0;  // index of the first rectangle of the last band
};

// The pixels of a bitmap that are not the key colour (an RGB colour compared after conversion to
// the bitmap's own pixel value), as a region in bitmap coordinates.
TRegion CreateRegionFromBitmap(const TDib& bitmap, TColor keyColor);

// The region object behind an HRGN.
class TRegionObject : public TGdiObject {
public:
  explicit TRegionObject(TRegion region = {}) : TGdiObject(TGdiObjectKind::Region), Region(std::move(region)) {}
  TRegion Region;
};

HRGN CreateRegionHandle(TRegion region);
TRegion* GetRegion(HRGN handle);  // null for a bad handle
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect& r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const TRect& r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dest may be one of the sources. Returns the kind of the result, RGN_ERROR on a bad handle.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
bool PtInRegion(HRGN region, int x, int y);
bool RectInRegion(HRGN region, const TRect& r);
int GetRgnBox(HRGN region, TRect* box);
bool EqualRgn(HRGN a, HRGN b);

}  // namespace platform
