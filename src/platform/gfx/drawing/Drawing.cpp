/*
 * Draws lines, outlined and filled shapes, regions, edges and single pixels into a device
 * context's surface. Most calls map logical coordinates to device pixels, build a region for the
 * shape and paint it through a span painter, with the brush inside and the pen around it. Thin
 * lines skip the region and are walked pixel by pixel, or painted as spans when solid and along an
 * axis. Pen shapes take pen, brush and mix mode from the DC, while the calls given a brush handle
 * copy it over whatever the mix mode is.
 */
#include "platform/gfx/drawing/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/Raster.h"

namespace platform {

namespace {

using raster::TPatternSource;
using raster::TSpanPainter;

// Corners may come in either order. Right and bottom stay exclusive after the swap, so (10, 10, 0,
// 0) becomes 0 to 10 and covers pixels 0 to 9.
TRect Normalized(int l, int t, int r, int b) { return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

// Where a shape's region is worth building, in device pixels: the clip box and a pixel around
// it. A shape (or a pen) many screens large then costs the rows that can show.
TRect ShapeWindow(const TRect& clipBox) { return clipBox.Inflate(1, 1); }
TRect ShapeWindow(const TDeviceContext& dc) { return ShapeWindow(dc.EffectiveClip().Bounds()); }

// Pen dash patterns in pixels: on, off, on, off...
const std::vector<int>& DashPattern(uint32_t style) {
  // Static, because TPenDrawer keeps a reference to the vector it gets. An empty pattern means
  // solid, which is also the answer for every style not listed in the switch.
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
  }
}

// Draws with the DC's pen in its mix mode; the dash position runs on across segments.
class TPenDrawer {
public:
  // Colours, mix mode and clip box are read once here, and the pen is held by reference. Selecting
  // another pen or changing the clip while a drawer is in use would leave it with stale values, so
  // make a new one for each call. Without a surface there is no pixel format to convert to, and
  // the pattern values are 0.
  explicit TPenDrawer(TDeviceContext& dc)
      : FDc(dc), FPen(dc.Pen()), FRop(raster::Rop2ToRop3(dc.ROP2())),
        FPenPattern(dc.Surface() ? dc.Surface()->ColorToValue(ColorToRGB(FPen.Color())) : 0),
        FBkPattern(dc.Surface() ? dc.Surface()->ColorToValue(ColorToRGB(dc.BkColor())) : 0),
        FPainter(dc, FRop, &FPenPattern), FBkPainter(dc, FRop, &FBkPattern), FDashes(DashPattern(FPen.Style())),
        FClipBox(dc.EffectiveClip().Bounds()) {}

  bool Visible() const { return FPen.Style() != PS_NULL && FPainter.CanPaint(); }
  int Width() const { return FPen.Width(); }

  // Device coordinates; the end point is left out.
  void Line(TPoint a, TPoint b) {
    if (!Visible()) return;
    // Done before the kind of line is chosen, so the wide, straight and stepped paths all work on
    // the shortened end points.
    if (!ClipToReach(a, b)) return;
    // Width is tested before the dashes, so a pen wider than one pixel draws solid, and its round
    // cap covers the end point too.
    if (Width() > 1) {
      WideLine(a, b);
      return;
    }
    // Dashed lines along an axis still take the walk below, since that is where the dash position
    // is counted.
    if (FDashes.empty() && (a.X == b.X || a.Y == b.Y)) {
      StraightLine(a, b);
      return;
    }
    // In 64 bits: the differences of far-apart points do not fit in an int.
    const int64_t dx = std::abs(int64_t{b.X} - a.X), dy = -std::abs(int64_t{b.Y} - a.Y);
    const int stepX = a.X < b.X ? 1 : -1, stepY = a.Y < b.Y ? 1 : -1;
    // Bresenham's error term for all directions. From (0, 0) to (3, 1) dx is 3, dy is -1 and err
    // starts at 2; the walk plots (0, 0), (1, 0) and (2, 1) and stops on the end point unplotted.
    int64_t err = dx + dy;
    TPoint p = a;
    while (p != b) {
      Plot(p);
      // Taken once, before either step: both tests must see the same error, and when both pass the
      // move is diagonal.
      const int64_t e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        p.X += stepX;
      }
      if (e2 <= dx) {
        err += dx;
        p.Y += stepY;
      }
    }
  }

  // Fills the region in the pen's colour and mix mode. Dashes play no part here, so outlines
  // painted as regions come out solid.
  void Region(const TRegion& r) {
    if (Visible()) FPainter.FillRegion(r);
  }

private:
  // A solid line along an axis paints only where it crosses the clip: a rule or a frame edge many
  // screens long costs a screen's worth of pixels in each screen painted, painted a span or a
  // column per clip rectangle, not pixel by pixel.
  void StraightLine(TPoint a, TPoint b) {
    const bool vertical = a.X == b.X;
    const int across = vertical ? a.X : a.Y;
    const int64_t from = vertical ? a.Y : a.X, to = vertical ? b.Y : b.X;
    // The points from a up to b, b left out.
    const int64_t first = from < to ? from : to + 1, last = from < to ? to - 1 : from;
    for (const TRect& r : FDc.EffectiveClip().Rects()) {
      // The line lies wholly beside this clip rectangle.
      if (across < (vertical ? r.Left : r.Top) || across >= (vertical ? r.Right : r.Bottom)) continue;
      const int lo = static_cast<int>(std::max<int64_t>(first, vertical ? r.Top : r.Left));
      const int hi = static_cast<int>(std::min<int64_t>(last, int64_t{vertical ? r.Bottom : r.Right} - 1));
      if (lo > hi) continue;
      if (vertical) FPainter.Column(across, lo, hi + 1);
      else FPainter.Span(across, lo, hi + 1, nullptr);
    }
  }

  void Plot(TPoint p) {
    if (FDashes.empty()) {
      FPainter.Pixel(p.X, p.Y);
      return;
    }
    // Even entries of the pattern are dashes, odd ones gaps. A gap gets the background colour when
    // the background mode is opaque and is left untouched otherwise.
    const bool on = (FDashIndex & 1) == 0;
    if (on) FPainter.Pixel(p.X, p.Y);
    else if (FDc.BkMode() == OPAQUE) FBkPainter.Pixel(p.X, p.Y);
    // Counts every plotted point, also those outside the clip, so the pattern does not shift with
    // what is visible. With {18, 6} the index turns to 1 after 18 points and back to 0 after 6
    // more.
    if (++FDashStep >= FDashes[FDashIndex]) {
      FDashStep = 0;
      FDashIndex = (FDashIndex + 1) % FDashes.size();
    }
  }

  // A line longer than the clip box could ever show is cut down to the part that can reach it
  // (with a margin wider than the pen, so the cut ends stay out of sight); the walk then costs
  // no more than the box, wherever the end points lie. Shorter lines are drawn as they are, so
  // their dashes keep their phase. False when nothing of the line can be seen.
  bool ClipToReach(TPoint& a, TPoint& b) const {
    const TRect& box = FClipBox;
    if (box.IsEmpty()) return false;
    const int64_t length = std::max(std::abs(int64_t{b.X} - a.X), std::abs(int64_t{b.Y} - a.Y));
    const int64_t margin = int64_t{Width()} + 2;
    // For an 800 x 600 clip box and a pen one pixel wide the margin is 3 and the reach 4 * 1403 +
    // 65536 = 71148 pixels.
    const int64_t reach = 4 * (int64_t{box.Width()} + box.Height() + margin) + 65536;
    if (length <= reach) return true;
    // Liang-Barsky against the box grown by the margin.
    const double x0 = a.X, y0 = a.Y, ddx = double(b.X) - a.X, ddy = double(b.Y) - a.Y;
    // Each pair is p, q for one side of the grown box: left, right, top, bottom. The point at t is
    // inside that side while t * p <= q.
    const double edges[4][2] = {{-ddx, x0 - (box.Left - margin)}, {ddx, (box.Right + margin) - x0},
                                {-ddy, y0 - (box.Top - margin)}, {ddy, (box.Bottom + margin) - y0}};
    double t0 = 0, t1 = 1;
    for (const auto& [p, q] : edges) {
      // The line runs parallel to this side, so it is inside for its whole length or not at all;
      // dividing by p would fail.
      if (p == 0) {
        if (q < 0) return false;
        continue;
      }
      const double t = q / p;
      // A negative p means the line enters across this side, a positive one that it leaves. The
      // latest entry and the earliest exit bound the visible part. For x from -100000 to 100000
      // and a box from 0 to 800 with margin 3, the cut ends land on -3 and 803.
      if (p < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    auto at = [&](double t) {
      return TPoint(static_cast<int>(std::lround(x0 + t * ddx)), static_cast<int>(std::lround(y0 + t * ddy)));
    };
    // An end that was not cut keeps its exact point instead of a rounded one, so it still meets
    // the segment that follows.
    const TPoint from = at(t0), to = t1 < 1 ? at(t1) : b;
    a = from;
    b = to;
    return true;
  }

  // A wide line is the band around the segment with round ends.
  void WideLine(TPoint a, TPoint b) {
    const int w = Width();
    const TRect within = ShapeWindow(FClipBox);
    const double len = std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    TRegion region;
    // A segment of no length has no direction to take a normal from; only the round ends are
    // drawn, which makes a dot.
    if (len > 0) {
      // The normal scaled to half the width. A horizontal line of width 4 at y = 5 gives ny = 2,
      // so the band's edges 7.5 and 3.5 round to 8 and 4: rows 4 to 7, the same rows as the round
      // ends.
      const double nx = -(b.Y - a.Y) / len * w / 2.0, ny = (b.X - a.X) / len * w / 2.0;
      auto pt = [](double x, double y) { return TPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); };
      const double ax = a.X + 0.5, ay = a.Y + 0.5, bx = b.X + 0.5, by = b.Y + 0.5;
      const TPoint quad[4] = {pt(ax + nx, ay + ny), pt(bx + nx, by + ny), pt(bx - nx, by - ny), pt(ax - nx, ay - ny)};
      region = TRegion::Polygon(quad, 4, WINDING, within);
    }
    // The two add up to exactly w for odd and even widths: 3 gives 1 + 2, 4 gives 1 + 3.
    const int lo = (w - 1) / 2, hi = w / 2 + 1;
    region = region.Union(TRegion::Ellipse({a.X - lo, a.Y - lo, a.X + hi, a.Y + hi}, within));
    region = region.Union(TRegion::Ellipse({b.X - lo, b.Y - lo, b.X + hi, b.Y + hi}, within));
    // Band and ends are joined first and painted once. Painted one by one, their overlap would be
    // mixed twice, which shows in modes such as R2_XORPEN.
    FPainter.FillRegion(region);
  }

  TDeviceContext& FDc;
  const TGdiPen& FPen;
  uint8_t FRop;
  // Members are initialised in the order declared here. The patterns have to stand before the
  // painters, which are given their addresses, and FPen and FRop before both.
  TPatternSource FPenPattern;
  TPatternSource FBkPattern;
  TSpanPainter FPainter;
  TSpanPainter FBkPainter;
  const std::vector<int>& FDashes;
  size_t FDashIndex = 0;
  int FDashStep = 0;
  const TRect FClipBox;  // the clip's bounds, in device pixels
};

// The region is in device coordinates, and the caller picks the raster operation. Without a
// surface it does nothing.
void FillWithBrush(TDeviceContext& dc, const TRegion& deviceRegion, const TGdiBrush& brush, uint8_t rop) {
  if (!dc.Surface()) return;
  TPatternSource pattern(dc, brush, *dc.Surface());
  TSpanPainter painter(dc, rop, &pattern);
  painter.FillRegion(deviceRegion);
}

// A shape with a hollow brush has no inside, whatever the mix mode (R2_NOT would invert it).
void FillWithSelectedBrush(TDeviceContext& dc, const TRegion& deviceRegion) {
  if (dc.Brush().Style() == BS_NULL) return;
  FillWithBrush(dc, deviceRegion, dc.Brush(), raster::Rop2ToRop3(dc.ROP2()));
}

// A brush handle, or a system colour index + 1 as the window class calls allow.
std::shared_ptr<TGdiBrush> BrushFromHandle(HBRUSH brush) {
  // Values 1 to 31 stand for system colours 0 to 30, so 6 gives colour 5; a brush object whose own
  // handle fell in that range would not be found. Callers have to check for null.
  if (brush >= 1 && brush <= 31) return GetGdiObjectAs<TGdiBrush>(GetSysColorBrush(static_cast<int>(brush) - 1));
  return GetGdiObjectAs<TGdiBrush>(brush);
}

// The rectangle a pen of width w covers around the outline through (l, t) .. (r - 1, b - 1).
struct TFrame {
  TRect Outer;
  // Empty when the shape is too small to leave room inside the pen.
  TRect Inner;
};

// For w = 3 and a side from 10 to 20, Outer is 9 to 21 and Inner 12 to 18: the pen covers 9 to 11
// and 18 to 20, centred on the outline pixels 10 and 19. With an even width the extra pixel goes
// right and down. An inside frame pen leaves Outer at r.
TFrame PenFrame(const TRect& r, int w, bool insideFrame) {
  TFrame f;
  f.Outer = insideFrame ? r : TRect(r.Left - (w - 1) / 2, r.Top - (w - 1) / 2, r.Right + w / 2, r.Bottom + w / 2);
  f.Inner = {f.Outer.Left + w, f.Outer.Top + w, f.Outer.Right - w, f.Outer.Bottom - w};
  return f;
}

TRect ToDevice(const TDeviceContext& dc, const TRect& r) { return dc.LPtoDP(r); }

// The corner sizes count for the rounded rectangle only; Ellipse passes zeros.
TRegion RoundShape(const TRect& r, int ew, int eh, bool ellipse, const TRect& within) {
  return ellipse ? TRegion::Ellipse(r, within) : TRegion::RoundRect(r, ew, eh, within);
}

bool DrawRoundShape(HDC dc, int left, int top, int right, int bottom, int ew, int eh, bool ellipse) {
  if (!dc) return false;
  const TRect r = ToDevice(*dc, Normalized(left, top, right, bottom));
  TPenDrawer pen(*dc);
  const TRect within = ShapeWindow(*dc);
  if (!pen.Visible()) {
    // With no outline to draw, the last column and row are left out: a 10 x 10 box fills 9 x 9
    // pixels.
    FillWithSelectedBrush(*dc, RoundShape({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, ew, eh, ellipse, within));
    return true;
  }
  const int w = pen.Width();
  const TFrame f = PenFrame(r, w, dc->Pen().Style() == PS_INSIDEFRAME);
  // The corners grow by as much as the frame does, 2 pixels for a pen of width 3, so the outer
  // curve keeps its shape.
  const TRegion outer =
      RoundShape(f.Outer, ew + (f.Outer.Width() - r.Width()), eh + (f.Outer.Height() - r.Height()), ellipse, within);
  const TRegion inner = f.Inner.IsEmpty() ? TRegion() : RoundShape(f.Inner, ew - 2 * w, eh - 2 * w, ellipse, within);
  FillWithSelectedBrush(*dc, inner);
  // The ring is what the fill left out, so no pixel is mixed by both brush and pen.
  pen.Region(outer.Subtract(inner));
  return true;
}

TPoint ToDevice(const TDeviceContext& dc, TPoint p) { return dc.LPtoDP(p); }

// Pixel-centre angle test for arcs and pies: counter-clockwise on the screen from start to end.
struct TSweep {
  double Cx, Cy, Start, Extent;
  bool Full;
  bool Contains(double x, double y) const {
    if (Full) return true;
    // The sign of y is turned because screen rows grow downwards while angles grow
    // counter-clockwise. The loops below bring the difference into 0 up to 2 pi, measured from
    // Start.
    double a = std::atan2(-(y - Cy), x - Cx) - Start;
    while (a < 0) a += 2 * std::numbers::pi;
    while (a >= 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
    return a <= Extent;
  }
};

// Only the directions of p3 and p4 from the centre count; they need not lie on the ellipse. In a
// box from 0 to 100, p3 = (100, 50) and p4 = (50, 0) give start 0 and extent pi / 2, the upper
// right quarter; swapped, they give the other three quarters.
TSweep MakeSweep(const TRect& r, TPoint p3, TPoint p4) {
  TSweep s;
  s.Cx = (r.Left + r.Right) / 2.0;
  s.Cy = (r.Top + r.Bottom) / 2.0;
  s.Start = std::atan2(-(p3.Y - s.Cy), p3.X - s.Cx);
  double end = std::atan2(-(p4.Y - s.Cy), p4.X - s.Cx);
  s.Extent = end - s.Start;
  while (s.Extent <= 0) s.Extent += 2 * std::numbers::pi;
  // Equal directions mean the whole ellipse. Passing the difference through sine and cosine folds
  // it to around 0, so a value that rounding left just under 2 pi is recognised as well.
  s.Full = std::abs(std::atan2(std::sin(end - s.Start), std::cos(end - s.Start))) < 1e-12;
  if (s.Full) s.Extent = 2 * std::numbers::pi;
  return s;
}

TRegion Sector(const TRegion& shape, const TSweep& sweep) {
  if (sweep.Full) return shape;
  std::vector<TRect> kept;
  for (const TRect& r : shape.Rects())
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (sweep.Contains(x + 0.5, y + 0.5)) {
          // A pixel that continues the last run on its row widens it: x = 4, 5, 6 end up as one
          // rectangle from 4 to 7.
          if (!kept.empty() && kept.back().Top == y && kept.back().Right == x) kept.back().Right = x + 1;
          else kept.push_back({x, y, x + 1, y + 1});
        }
  TRegion out;
  for (const TRect& k : kept) {
    const int32_t span[2] = {k.Left, k.Right};
    out.AppendBand(k.Top, k.Bottom, span, 1);
  }
  return out;
}

enum class TArcKind { Arc, Pie, Chord };

// An arc has only the curved outline, a pie also the filled sector and two straight edges. Fill,
// ring and edges are painted in that order, so the pen ends up on top.
bool DrawArc(HDC dc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4, TArcKind kind) {
  if (!dc) return false;
  const TRect r = ToDevice(*dc, Normalized(left, top, right, bottom));
  const TPoint p3 = ToDevice(*dc, TPoint(x3, y3)), p4 = ToDevice(*dc, TPoint(x4, y4));
  const TSweep sweep = MakeSweep(r, p3, p4);
  TPenDrawer pen(*dc);
  const int w = pen.Width();
  const TFrame f = PenFrame(r, w, dc->Pen().Style() == PS_INSIDEFRAME);
  const TRect within = ShapeWindow(*dc);
  const TRegion outer = TRegion::Ellipse(f.Outer, within);
  const TRegion inner = f.Inner.IsEmpty() ? TRegion() : TRegion::Ellipse(f.Inner, within);
  // The points where the rays meet the ellipse, for the straight edges.
  auto onEllipse = [&](TPoint p) {
    const double a = std::atan2(-(p.Y - sweep.Cy), p.X - sweep.Cx);
    // One less than the size, because the outermost pixel centres are that far apart: a width of
    // 100 from 0 gives 49.5 around 49.5, so the points run from pixel 0 to pixel 99.
    const double rx = (r.Width() - 1) / 2.0, ry = (r.Height() - 1) / 2.0;
    return TPoint(static_cast<int>(std::lround(sweep.Cx - 0.5 + rx * std::cos(a))),
                  static_cast<int>(std::lround(sweep.Cy - 0.5 - ry * std::sin(a))));
  };
  const TPoint a = onEllipse(p3), b = onEllipse(p4);
  const TPoint centre(static_cast<int>(std::floor(sweep.Cx - 0.5 + 0.5)), static_cast<int>(std::floor(sweep.Cy - 0.5 + 0.5)));
  if (kind == TArcKind::Pie) FillWithSelectedBrush(*dc, Sector(inner, sweep));
  if (kind == TArcKind::Chord) {
    const TPoint chord[3] = {a, b, a};
    TRegion half = Sector(inner, sweep).Union(TRegion::Polygon(chord, 2, ALTERNATE, within));
    FillWithSelectedBrush(*dc, half);
  }
  pen.Region(Sector(outer.Subtract(inner), sweep));
  if (kind == TArcKind::Pie) {
    // A thin line leaves out its end point, so going out from the centre and then back to it
    // paints the centre once.
    pen.Line(centre, a);
    pen.Line(b, centre);
  } else if (kind == TArcKind::Chord) {
    pen.Line(b, a);
  }
  return true;
}

}  // namespace

bool LineTo(HDC dc, int x, int y) {
  if (!dc) return false;
  TPenDrawer pen(*dc);
  // The end pixel is left for the next LineTo, which starts on it; in an inverting mode a pixel
  // painted by both would vanish. The dash pattern begins anew with each call, as each has its own
  // drawer.
  pen.Line(dc->LPtoDP(dc->CurrentPosition()), dc->LPtoDP(TPoint(x, y)));
  // The position is kept in logical coordinates and moves even when the pen draws nothing.
  dc->SetCurrentPosition({x, y});
  return true;
}

bool Polyline(HDC dc, const TPoint* points, int count) {
  if (!dc || !points || count < 2) return false;
  TPenDrawer pen(*dc);
  // One drawer serves all segments, so dashes run on round the corners. The current position is
  // neither used nor moved.
  for (int i = 0; i + 1 < count; ++i) pen.Line(dc->LPtoDP(points[i]), dc->LPtoDP(points[i + 1]));
  return true;
}

namespace {

bool DrawPolyPolygon(HDC dc, const TPoint* points, const int* counts, int polygons) {
  if (!dc || !points || !counts || polygons < 1) return false;
  std::vector<TPoint> device;
  int total = 0;
  for (int k = 0; k < polygons; ++k) {
    // All counts are checked before a point is read or a pixel drawn, so a bad polygon leaves the
    // surface untouched.
    if (counts[k] < 2) return false;
    total += counts[k];
  }
  for (int i = 0; i < total; ++i) device.push_back(dc->LPtoDP(points[i]));
  // The polygons are filled as one region, so the fill mode decides what happens where they
  // overlap. The fill comes before the outlines, which would otherwise be painted over.
  FillWithSelectedBrush(*dc, TRegion::PolyPolygon(device.data(), counts, polygons, dc->PolyFillMode(), ShapeWindow(*dc)));
  TPenDrawer pen(*dc);
  const TPoint* p = device.data();
  for (int k = 0; k < polygons; ++k) {
    for (int i = 0; i < counts[k]; ++i) pen.Line(p[i], p[(i + 1) % counts[k]]);
    p += counts[k];
  }
  return true;
}

}  // namespace

bool Polygon(HDC dc, const TPoint* points, int count) {
  // Null pointers and counts below 2 are turned down in DrawPolyPolygon.
  const int counts[1] = {count};
  return DrawPolyPolygon(dc, points, counts, 1);
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return false;
  const TRect r = ToDevice(*dc, Normalized(left, top, right, bottom));
  TPenDrawer pen(*dc);
  if (!pen.Visible()) {
    // Without an outline the last column and row stay empty, as for the round shapes.
    FillWithSelectedBrush(*dc, TRegion({r.Left, r.Top, r.Right - 1, r.Bottom - 1}));
    return true;
  }
  const int w = pen.Width();
  const TFrame f = PenFrame(r, w, dc->Pen().Style() == PS_INSIDEFRAME);
  FillWithSelectedBrush(*dc, TRegion(f.Inner));
  // A thin frame is drawn as four lines so that a dashed pen shows its dashes. Each line leaves
  // its end to the next, so every corner is painted once.
  if (w == 1 && r.Width() >= 1 && r.Height() >= 1) {
    const TPoint c[5] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}, {r.Left, r.Top}};
    // In a box one pixel wide or high the lines would go there and back over the same pixels, and
    // an inverting mode would cancel itself out.
    if (r.Width() == 1 || r.Height() == 1) pen.Region(TRegion(r));
    else
      for (int i = 0; i < 4; ++i) pen.Line(c[i], c[i + 1]);
  } else {
    pen.Region(TRegion(f.Outer).Subtract(TRegion(f.Inner)));
  }
  return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return DrawRoundShape(dc, left, top, right, bottom, width, height, false);
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawRoundShape(dc, left, top, right, bottom, 0, 0, true);
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  return DrawArc(dc, left, top, right, bottom, x3, y3, x4, y4, TArcKind::Arc);
}
bool Pie(HDC dc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  return DrawArc(dc, left, top, right, bottom, x3, y3, x4, y4, TArcKind::Pie);
}
int FillRect(HDC dc, const TRect* r, HBRUSH brush) {
  if (!dc || !r) return 0;
  auto b = BrushFromHandle(brush);
  if (!b) return 0;
  // Uses neither the pen nor the mix mode. A DC without a surface draws nothing and still reports
  // 1.
  FillWithBrush(*dc, TRegion(ToDevice(*dc, *r)), *b, raster::kPatCopy);
  return 1;
}

int FrameRect(HDC dc, const TRect* r, HBRUSH brush) {
  if (!dc || !r) return 0;
  auto b = BrushFromHandle(brush);
  if (!b) return 0;
  const TRect d = ToDevice(*dc, *r);
  // An empty rectangle has no frame, which counts as success.
  if (d.IsEmpty()) return 1;
  // The frame is one pixel thick and lies inside the rectangle.
  FillWithBrush(*dc, TRegion(d).Subtract(TRegion(d.Inflate(-1, -1))), *b, raster::kPatCopy);
  return 1;
}

bool InvertRect(HDC dc, const TRect* r) {
  if (!dc || !r) return false;
  // Inverting needs only the destination, hence no pattern. A second call brings the old pixels
  // back.
  TSpanPainter painter(*dc, RopIndex(DSTINVERT), nullptr);
  painter.FillRegion(TRegion(ToDevice(*dc, *r)));
  return true;
}

bool DrawFocusRect(HDC dc, const TRect* r) {
  if (!dc || !r) return false;
  const TRect d = ToDevice(*dc, *r);
  if (d.IsEmpty()) return true;
  // Every other pixel of the frame, inverted, so drawing it twice removes it.
  TSpanPainter painter(*dc, RopIndex(DSTINVERT), nullptr);
  // Taken as a region, so a corner shared by two sides is not inverted twice.
  const TRegion frame = TRegion(d).Subtract(TRegion(d.Inflate(-1, -1)));
  // Which pixels are hit depends on x + y in device coordinates. Erasing works only at the same
  // device position: if the origin moved by one pixel in between, the second call would invert the
  // other half of the dots.
  for (const TRect& band : frame.Rects())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (int x = band.Left; x < band.Right; ++x)
        if (((x + y) & 1) == 0) painter.Pixel(x, y);
  return true;
}

namespace {
// Logical to device is a plain shift, so moving the region by where (0, 0) lands is enough: window
// origin (10, 0) and viewport origin (3, 5) shift it by (-7, 5).
TRegion DeviceRegion(const TDeviceContext& dc, const TRegion& r) {
  const TPoint o = dc.LPtoDP(TPoint(0, 0));
  return r.Offsetted(o.X, o.Y);
}
}  // namespace

bool FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  const TRegion* r = GetRegion(region);
  auto b = BrushFromHandle(brush);
  if (!dc || !r || !b) return false;
  FillWithBrush(*dc, DeviceRegion(*dc, *r), *b, raster::kPatCopy);
  return true;
}

bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  const TRegion* r = GetRegion(region);
  auto b = BrushFromHandle(brush);
  if (!dc || !r || !b || width < 1 || height < 1) return false;
  // The frame is what erosion by the frame size takes away.
  TRegion core = *r;
  // A pixel stays in the core only if its neighbours up to width away on both sides are in the
  // region. Every distance is tested, since testing only the largest would step over a narrow gap.
  // A 10 x 10 square with width 2 and height 1 keeps a core of 6 x 8.
  for (int k = 1; k <= width; ++k) core = core.Intersect(r->Offsetted(k, 0)).Intersect(r->Offsetted(-k, 0));
  for (int k = 1; k <= height; ++k) core = core.Intersect(r->Offsetted(0, k)).Intersect(r->Offsetted(0, -k));
  // The frame is worked out in the region's own coordinates and shifted to the device last.
  FillWithBrush(*dc, DeviceRegion(*dc, r->Subtract(core)), *b, raster::kPatCopy);
  return true;
}

TColor GetPixel(HDC dc, int x, int y) {
  if (!dc || !dc->Surface()) return CLR_INVALID;
  const TPoint p = dc->LPtoDP(TPoint(x, y));
  // The clip is in device coordinates, so it is tested before the device offset is added to reach
  // the surface.
  if (!dc->EffectiveClip().Contains(p)) return CLR_INVALID;
  return dc->Surface()->PixelColor(p.X + dc->DeviceOffset().X, p.Y + dc->DeviceOffset().Y);
}

TColor SetPixel(HDC dc, int x, int y, TColor color) {
  if (!dc || !dc->Surface()) return CLR_INVALID;
  const TPoint p = dc->LPtoDP(TPoint(x, y));
  if (!dc->EffectiveClip().Contains(p)) return CLR_INVALID;
  TDib& s = *dc->Surface();
  const uint32_t v = s.ColorToValue(ColorToRGB(color));
  s.SetPixelValue(p.X + dc->DeviceOffset().X, p.Y + dc->DeviceOffset().Y, v);
  // Converted back from the stored value, so the caller learns the colour the surface really
  // holds. The mix mode is not applied.
  return s.ValueToColor(v);
}

bool SetPixelV(HDC dc, int x, int y, TColor color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

namespace {

void FillStrip(TDeviceContext& dc, const TRect& r, TColor color) {
  // Takes logical coordinates, unlike the region helpers above. Rings can shrink a small rectangle
  // to nothing, which ends here.
  if (r.IsEmpty() || !dc.Surface()) return;
  TPatternSource pattern(dc.Surface()->ColorToValue(ColorToRGB(color)));
  TSpanPainter painter(dc, raster::kPatCopy, &pattern);
  painter.FillRegion(TRegion(dc.LPtoDP(r)));
}

// One ring of an edge: top and left lines, then bottom and right ones, which take the corners.
void EdgeRing(TDeviceContext& dc, TRect& r, uint32_t flags, TColor topLeft, TColor bottomRight) {
  if (flags & BF_TOP) FillStrip(dc, {r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  if (flags & BF_LEFT) FillStrip(dc, {r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  if (flags & BF_BOTTOM) FillStrip(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  if (flags & BF_RIGHT) FillStrip(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
  // Only the sides that were drawn move in, so the next ring or the middle fits right against
  // them: {0, 0, 10, 10} with left and top becomes {1, 1, 10, 10}.
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

}  // namespace

bool DrawEdge(HDC dc, TRect* rect, uint32_t edge, uint32_t flags) {
  if (!dc || !rect) return false;
  if (flags & BF_DIAGONAL) return false;
  // Works on a copy; the caller's rectangle changes only with BF_ADJUST.
  TRect r = *rect;
  const bool soft = flags & BF_SOFT;
  const uint32_t outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (outer) {
    TColor tl, br;
    // Mono wins over flat, and flat over raised or sunken. Soft exchanges the top left colours of
    // the outer and inner rings and leaves the bottom right ones alone.
    if (flags & BF_MONO) tl = br = clWindowFrame;
    else if (flags & BF_FLAT) tl = br = clBtnShadow;
    else if (outer & BDR_RAISEDOUTER) {
      tl = soft ? clBtnHighlight : cl3DLight;
      br = cl3DDkShadow;
    } else {
      tl = soft ? cl3DDkShadow : clBtnShadow;
      br = clBtnHighlight;
    }
    EdgeRing(*dc, r, flags, tl, br);
  }
  if (inner) {
    TColor tl, br;
    if (flags & BF_MONO) tl = br = clWindow;
    else if (flags & BF_FLAT) tl = br = clBtnFace;
    else if (inner & BDR_RAISEDINNER) {
      tl = soft ? cl3DLight : clBtnHighlight;
      br = clBtnShadow;
    } else {
      tl = soft ? clBtnShadow : cl3DDkShadow;
      br = cl3DLight;
    }
    EdgeRing(*dc, r, flags, tl, br);
  }
  // Fills what the rings left. With both rings on all four sides, {0, 0, 10, 10} has come down to
  // {2, 2, 8, 8}, which is also what BF_ADJUST hands back.
  if (flags & BF_MIDDLE) FillStrip(*dc, r, (flags & BF_MONO) ? clWindow : clBtnFace);
  if (flags & BF_ADJUST) *rect = r;
  return true;
}

}  // namespace platform
