// Plays metafile records through a device context. libuemf checks each enhanced record against
// its own size (counts, offsets and bitmaps inside it) and gives the records' layouts; old-style
// records are checked by its record reader and their few 16-bit fields read here. Both formats
// draw through one player: coordinates mapped from the metafile's window to the target rectangle,
// objects kept in a table of the metafile's own numbering, everything bounded by the limits in
// Metafile.h whatever the records claim.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/gfx/drawing/GdiPen.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/gfx/metafile/MetafileRecords.h"
#include "platform/gfx/text/FontObject.h"
#include "platform/gfx/text/Text.h"

namespace platform {

// The library holder is a function static, made on the first call and shared by later ones, so
// every lookup goes through the same object.
void* MetafileSymbol(const char* name) {
  static TLazyLibraries uemf({"libuemf.so.0"});
  return uemf.Symbol(name);
}

// Looks for one symbol of the enhanced reader and two of the old-style one. The answer is worked
// out on the first call and kept for the life of the process, so a library installed later is not
// noticed.
bool MetafilesDrawable() {
  static const bool drawable = MetafileSymbol("U_emf_record_safe") && MetafileSymbol("U_WMRRECSAFE_get") &&
                               MetafileSymbol("wmfheader_get");
  return drawable;
}

namespace {

// Coordinates beyond this after mapping are held to it: the drawing code works in int.
constexpr double MaxCoordinate = 1 << 24;
// Each cubic adds this many points: a curve of two joined cubics flattens to 1 + 2 * 16 = 33
// points, and it is those that count against MetafileMaxPoints.
constexpr int BezierSteps = 16;
// Ellipses, arcs and bitmaps larger than this are not drawn: the drawing code walks their whole
// box, whatever part of it shows.
constexpr int MaxShapeSide = 1 << 15;

// Polygons and lines are cut to a guard rectangle around the target before they are drawn, for
// the drawing code walks every row a shape spans. The cut is exact inside the guard.
std::vector<TPoint> ClipPolygon(const std::vector<TPoint>& points, const TRect& guard) {
  std::vector<TPoint> in = points, out;
  // One pass for each side of the guard (Sutherland-Hodgman), every pass cutting the output of the
  // one before. A polygon wholly beyond one side becomes empty, which ends the loop early.
  for (int edge = 0; edge < 4 && !in.empty(); ++edge) {
    auto inside = [&](TPoint p) {
      switch (edge) {
        case 0: return p.X >= guard.Left;
        case 1: return p.X <= guard.Right;
        case 2: return p.Y >= guard.Top;
        default: return p.Y <= guard.Bottom;
      }
    };
    // Called only for two points on opposite sides of the edge, so the divisor is never zero. The
    // coordinate on the edge is set to the bound itself, not computed. With guard.Right 100, a
    // (80, 0) and b (120, 40), t is 20 / 40 = 0.5 and the point is (100, 20).
    auto cross = [&](TPoint a, TPoint b) {
      const double bound = edge == 0 ? guard.Left : edge == 1 ? guard.Right : edge == 2 ? guard.Top : guard.Bottom;
      const bool vertical = edge < 2;
      const double t = ((vertical ? bound - a.X : bound - a.Y)) / (vertical ? double(b.X) - a.X : double(b.Y) - a.Y);
      return vertical ? TPoint(int(bound), int(std::lround(a.Y + t * (double(b.Y) - a.Y))))
                      : TPoint(int(std::lround(a.X + t * (double(b.X) - a.X))), int(bound));
    };
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      // The point before the first one is the last, so the closing side of the polygon is cut as
      // well.
      const TPoint a = in[(i + in.size() - 1) % in.size()], b = in[i];
      if (inside(b)) {
        if (!inside(a)) out.push_back(cross(a, b));
        out.push_back(b);
      } else if (inside(a)) {
        out.push_back(cross(a, b));
      }
    }
    std::swap(in, out);
  }
  return in;
}

// The part of the segment a-b inside the guard; false when none.
bool ClipSegment(TPoint& a, TPoint& b, const TRect& guard) {
  // t0 and t1 bound the visible stretch of the segment as fractions of its length (Liang-Barsky).
  // A negative p means the segment enters across that side and may raise t0, a positive one that
  // it leaves and may lower t1. For a guard from 0 to 100, a segment from x -50 to 50 has p -100
  // and q -50 at the left side, so t0 becomes 0.5 and a moves to x 0.
  double t0 = 0, t1 = 1;
  const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(a.X) - guard.Left, double(guard.Right) - a.X, double(a.Y) - guard.Top,
                       double(guard.Bottom) - a.Y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the segment is wholly within it or wholly beyond it. A segment of no
    // length comes here for all four sides and so is kept just when its point lies inside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both ends are computed from the original a, which the next line overwrites.
  const TPoint from = a;
  a = {int(std::lround(from.X + t0 * dx)), int(std::lround(from.Y + t0 * dy))};
  b = {int(std::lround(from.X + t1 * dx)), int(std::lround(from.Y + t1 * dy))};
  return true;
}

// Copies the bytes out rather than reading through a cast pointer, so p needs no particular
// alignment.
template <typename T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

TColor ColorOf(const U_COLORREF& c) { return RGB(c.Red, c.Green, c.Blue); }

// The drawing state both formats share. The record structs below turn their fields into calls
// here; this class maps coordinates, owns the objects the records create, collects path figures
// and keeps drawing within the guard and the point bound. The brush and fill mode are held here as
// well as in the DC, because Figures needs them to build and fill regions itself.
class TPlayer {
public:
  TPlayer(HDC dc, const TRect& target, TMetafileBitmaps* bitmaps) : FDC(dc), FTarget(target), FBitmaps(bitmaps) {
    // The guard reaches past the target by its longer side and 16 more, so the cut ends lie well
    // outside the visible part. A 100 x 50 target at (0, 0) has a margin of 116 and a guard from
    // (-116, -116) to (216, 166).
    const int margin = std::max(target.Width(), target.Height()) + 16;
    FGuard = TRect(target.Left - margin, target.Top - margin, target.Right + margin, target.Bottom + margin);
  }
  // The DC has its own objects back (RestoreDC) before the player goes.
  ~TPlayer() {
    // Empty slots are skipped, and so are stock objects; FPlaceholder is one of those, so
    // placeholder slots need no test of their own.
    for (HGDIOBJ object : FObjects)
      if (object && !IsStockObject(object)) DeleteObject(object);
  }

  // The mapping: logical units through the window and viewport to the reference frame, which
  // fills the target.
  struct TMapping {
    // WinW and WinH are divisors. They start at 1 and are changed through SetExtent, which refuses
    // zero; set them directly only with a value that can't be zero.
    double WinX = 0, WinY = 0, WinW = 1, WinH = 1;
    double ViewX = 0, ViewY = 0, ViewW = 1, ViewH = 1;
    bool Scaled = false;  // the extents apply (else one logical unit is one device unit)
  };
  TMapping Map;
  // The part of the device plane that is stretched over the target. FrameW and FrameH are divisors
  // too, so the code that sets them must keep them above zero.
  double FrameX = 0, FrameY = 0, FrameW = 1, FrameH = 1;

  // Target pixels per logical unit across. The result is negative when one of the extents is,
  // which mirrors the picture, so Length and Font take its absolute value.
  double ScaleX() const {
    const double s = FTarget.Width() / FrameW;
    return Map.Scaled ? s * Map.ViewW / Map.WinW : s;
  }
  double ScaleY() const {
    const double s = FTarget.Height() / FrameH;
    return Map.Scaled ? s * Map.ViewH / Map.WinH : s;
  }
  // The value is limited while still a double; rounding first could leave the range of the integer
  // types.
  static int Clamp(double v) { return static_cast<int>(std::lround(std::clamp(v, -MaxCoordinate, MaxCoordinate))); }
  // Maps logical to device units, then the frame to the target. With a window 1000 wide, a
  // viewport and a frame of 200 and 100, all starting at 0, and a target 300 wide at 10, x 250
  // becomes 250 * 200 / 1000 = 50 and then 10 + 50 * 300 / 100 = 160.
  TPoint Point(double x, double y) const {
    // The origins apply in every mapping mode, the extents only in the scaled ones.
    x = (x - Map.WinX) * (Map.Scaled ? Map.ViewW / Map.WinW : 1) + Map.ViewX;
    y = (y - Map.WinY) * (Map.Scaled ? Map.ViewH / Map.WinH : 1) + Map.ViewY;
    return {Clamp(FTarget.Left + (x - FrameX) * FTarget.Width() / FrameW),
            Clamp(FTarget.Top + (y - FrameY) * FTarget.Height() / FrameH)};
  }
  int Length(double v) const { return Clamp(std::abs(v * ScaleX())); }
  // A zero extent is ignored and the former one stays, which keeps the divisions in Point and the
  // scales defined. Negative values are kept and flip the axis.
  static void SetExtent(double& to, double value) {
    if (value != 0) to = value;
  }

  // Points drawn so far count against the bound; false once it is spent.
  bool Spend(size_t points) {
    // FPointsDrawn never passes the bound, so this subtraction can't wrap, whereas adding a huge
    // count first could. A request that doesn't fit uses up what is left: with 10 points
    // remaining, asking for 11 fails, and so does a later request for 1.
    if (points > MetafileMaxPoints - FPointsDrawn) {
      FPointsDrawn = MetafileMaxPoints;
      return false;
    }
    FPointsDrawn += points;
    return true;
  }

  // The object table.
  void Resize(size_t count) { FObjects.assign(std::min<size_t>(count, MetafileMaxObjects), 0); }
  // Takes over the object. One whose index lies outside the table is deleted at once, and an
  // object already in the slot is deleted first, through Delete, so that it is deselected before
  // it goes.
  void Store(size_t index, HGDIOBJ object) {
    if (index >= FObjects.size()) {
      if (object) DeleteObject(object);
      return;
    }
    Delete(index);
    FObjects[index] = object;
  }
  // The first free slot, as old-style metafiles number their objects.
  void StoreFirstFree(HGDIOBJ object) {
    // Old-style records that create objects carry no index, so the order of slots is the
    // numbering. With slots 0 to 2 filled and 1 deleted, the next object must become number 1, or
    // later selections would pick the wrong one.
    auto slot = std::find(FObjects.begin(), FObjects.end(), HGDIOBJ{0});
    // A placeholder takes a slot too: objects not drawn here keep the numbering right.
    if (slot == FObjects.end()) {
      if (object) DeleteObject(object);
      return;
    }
    *slot = object ? object : FPlaceholder;
  }
  // An index out of range, an empty slot or a placeholder leaves the current selection as it is.
  void Select(size_t index) {
    if (index >= FObjects.size() || !FObjects[index] || FObjects[index] == FPlaceholder) return;
    SelectStock(FObjects[index]);
  }
  // Serves for objects of the table as well as stock ones. A brush must be selected through here,
  // not by SelectObject alone, or FBrush would lag behind the DC and Figures would fill with the
  // former brush.
  void SelectStock(HGDIOBJ object) {
    if (!object) return;
    const uint32_t type = GetObjectType(object);
    if (type == OBJ_BRUSH) FBrush = static_cast<HBRUSH>(object);
    SelectObject(FDC, object);
  }
  // The slot is emptied before the object is dealt with, so it can be reused at once. For a
  // placeholder that is all there is to do.
  void Delete(size_t index) {
    if (index >= FObjects.size() || !FObjects[index]) return;
    HGDIOBJ object = FObjects[index];
    FObjects[index] = 0;
    if (object == FPlaceholder) return;
    // A selected object goes back to the stock one first.
    const uint32_t type = GetObjectType(object);
    if (type == OBJ_PEN && GetCurrentObject(FDC, OBJ_PEN) == object) SelectObject(FDC, GetStockObject(BLACK_PEN));
    // Goes through SelectStock rather than SelectObject so that FBrush lets go of the brush as
    // well.
    if (type == OBJ_BRUSH && GetCurrentObject(FDC, OBJ_BRUSH) == object) SelectStock(GetStockObject(WHITE_BRUSH));
    if (type == OBJ_FONT && GetCurrentObject(FDC, OBJ_FONT) == object) SelectObject(FDC, StockFont(SYSTEM_FONT));
    DeleteObject(object);
  }

  // Style bits outside the mask are dropped, and a style past PS_INSIDEFRAME becomes a solid line.
  // The width is scaled to target pixels; a width of 0 stays 0.
  HPEN Pen(uint32_t style, double width, TColor color) {
    LOGPEN pen;
    pen.lopnStyle = style & PS_STYLE_MASK;
    if (pen.lopnStyle > PS_INSIDEFRAME) pen.lopnStyle = PS_SOLID;
    pen.lopnWidth = {Length(width), 0};
    pen.lopnColor = color;
    return CreatePenIndirect(pen);
  }
  // Null brushes stay null and hatched ones keep a known hatch; everything else, pattern brushes
  // included, becomes solid in the given colour. A hatched brush with a hatch number above
  // HS_DIAGCROSS is therefore solid too.
  HBRUSH Brush(uint32_t style, TColor color, uint32_t hatch) {
    LOGBRUSH brush;
    brush.lbStyle = style == BS_NULL ? BS_NULL : style == BS_HATCHED && hatch <= HS_DIAGCROSS ? BS_HATCHED : BS_SOLID;
    brush.lbColor = color;
    brush.lbHatch = hatch <= HS_DIAGCROSS ? hatch : 0;
    return CreateBrushIndirect(brush);
  }
  // The face name ends at its first zero or at faceLength, so it need not be terminated;
  // characters beyond ASCII become '?'. The font is a copy, whose height and width are scaled to
  // the target.
  HFONT Font(LOGFONT font, const char16_t* face, size_t faceLength) {
    std::string name;
    for (size_t i = 0; i < faceLength && face[i]; ++i) name += face[i] < 0x80 ? static_cast<char>(face[i]) : '?';
    SetLogFontFaceName(font, name);
    // Only the size is scaled, by an absolute factor, because the sign of the height has a meaning
    // of its own in a LOGFONT. A height of -200 at a scale of 0.1 gives -20.
    font.lfHeight = std::clamp(static_cast<int>(std::lround(font.lfHeight * std::abs(ScaleY()))), -20000, 20000);
    font.lfWidth = std::clamp(static_cast<int>(std::lround(font.lfWidth * std::abs(ScaleX()))), 0, 20000);
    return CreateFontIndirect(font);
  }

  // Figures: drawn at once, or kept for the path being recorded.
  void Figure(std::vector<TPoint>&& points, bool closed) {
    // The points are paid for here, also when they only go into the path, which is why DrawPath
    // charges nothing for them later.
    if (points.empty() || !Spend(points.size())) return;
    if (FInPath) {
      FPath.push_back({std::move(points), closed});
      return;
    }
    if (closed) DrawPolygon(points);
    else DrawPolyline(points);
  }
  void DrawPolygon(const std::vector<TPoint>& points) {
    const std::vector<TPoint> cut = ClipPolygon(points, FGuard);
    if (cut.size() >= 2) Polygon(FDC, cut.data(), static_cast<int>(cut.size()));
  }
  // Drawn piece by piece where it leaves the guard.
  void DrawPolyline(const std::vector<TPoint>& points) {
    // Gathers consecutive visible pieces into one run, so that they are drawn as one joined line.
    // If the line goes from A inside the guard to B outside and back to C, the first run is A to
    // the guard's edge, flushed because b was moved, and the second starts where B-C comes in. No
    // line is drawn along the edge between them.
    std::vector<TPoint> run;
    auto flush = [&] {
      if (run.size() >= 2) Polyline(FDC, run.data(), static_cast<int>(run.size()));
      run.clear();
    };
    for (size_t i = 1; i < points.size(); ++i) {
      TPoint a = points[i - 1], b = points[i];
      if (!ClipSegment(a, b, FGuard)) {
        flush();
        continue;
      }
      // A piece that doesn't start where the run ended begins a new run; otherwise just its end
      // point is added.
      if (run.empty() || run.back() != a) {
        flush();
        run.push_back(a);
      }
      run.push_back(b);
      if (b != points[i]) flush();
    }
    flush();
  }
  // Shapes drawn in a box: rectangles cut to the guard, the round ones left out when too large.
  bool ShapeBox(TRect& box, bool round) const {
    // The corners are put in order first, since a mirrored mapping swaps them and the tests below
    // rely on left <= right and top <= bottom. The caller's box is changed in place.
    box = TRect(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
                std::max(box.Top, box.Bottom));
    if (box.Right < FGuard.Left || box.Left > FGuard.Right || box.Bottom < FGuard.Top || box.Top > FGuard.Bottom)
      return false;
    // A round shape can't be cut by shrinking its box, as that would change its curve, so it is
    // either drawn whole or not at all.
    if (round) return box.Width() <= MaxShapeSide && box.Height() <= MaxShapeSide;
    box = TRect(std::max(box.Left, FGuard.Left), std::max(box.Top, FGuard.Top), std::min(box.Right, FGuard.Right),
                std::min(box.Bottom, FGuard.Bottom));
    return true;
  }
  // Several closed figures filled as one shape (holes left by the fill mode), then outlined.
  void Figures(const std::vector<std::vector<TPoint>>& figures, bool fill, bool stroke) {
    // The figures are merged into one region before filling so that they act on each other. Under
    // ALTERNATE they are combined by XOR: a small square inside a large one leaves a hole. Under
    // WINDING they are joined by OR, and the same small square is covered.
    if (fill && FBrush) {
      HRGN shape = CreateRectRgn(0, 0, 0, 0);
      const int mode = GetPolyFillModeOr(ALTERNATE);
      for (const std::vector<TPoint>& figure : figures) {
        const std::vector<TPoint> f = ClipPolygon(figure, FGuard);
        // Fewer than three points left after the cut enclose no area.
        if (f.size() < 3) continue;
        HRGN part = CreatePolygonRgn(f.data(), static_cast<int>(f.size()), mode);
        CombineRgn(shape, shape, part, mode == ALTERNATE ? RGN_XOR : RGN_OR);
        DeleteObject(part);
      }
      FillRgn(FDC, shape, FBrush);
      DeleteObject(shape);
    }
    if (stroke)
      for (const std::vector<TPoint>& f : figures) {
        // The outline follows the uncut figure, with its first point repeated to close it;
        // DrawPolyline does its own cutting. Outlining the cut polygon would draw lines along the
        // guard.
        std::vector<TPoint> outline = f;
        if (!outline.empty()) outline.push_back(outline.front());
        DrawPolyline(outline);
      }
  }
  // The whole set is charged at once, so it is drawn complete or not at all; losing single figures
  // would fill in holes. Inside a path each figure is recorded as closed.
  void PolyFigures(std::vector<std::vector<TPoint>>&& figures) {
    size_t total = 0;
    for (const auto& f : figures) total += f.size();
    if (!Spend(total)) return;
    if (FInPath) {
      for (auto& f : figures) FPath.push_back({std::move(f), true});
      return;
    }
    Figures(figures, true, true);
  }
  int GetPolyFillModeOr(int mode) const { return FFillMode ? FFillMode : mode; }

  // Figures left from an earlier path are dropped here. EndPath stops the recording but keeps the
  // figures, because the records that fill or stroke them come after it.
  void BeginPath() {
    FInPath = true;
    FPath.clear();
  }
  void EndPath() { FInPath = false; }
  // Filling treats open figures as closed, and when both fill and stroke are asked for, their
  // outlines are closed as well. With stroke alone, open figures are drawn as open lines. The path
  // is used up either way.
  void DrawPath(bool fill, bool stroke) {
    std::vector<std::vector<TPoint>> closed;
    for (auto& [points, isClosed] : FPath) {
      if (isClosed || fill) closed.push_back(points);
      else if (stroke) DrawPolyline(points);
    }
    Figures(closed, fill, stroke);
    FPath.clear();
  }
  // The pen position, in target coordinates, for the "to" records.
  void MoveTo(TPoint p) {
    // In a path a move starts a new figure of one point, which later lines extend. Outside one,
    // the DC's own position is moved along with FCurrent.
    FCurrent = p;
    if (FInPath) FPath.push_back({{p}, false});
    else MoveToEx(FDC, p.X, p.Y, nullptr);
  }
  // Once the point bound is spent, neither the line nor the move of the current point takes place.
  void LineTo(TPoint p) {
    if (!Spend(1)) return;
    if (FInPath) {
      // A path may begin with a line and no move before it; its first figure then starts at the
      // current point.
      if (FPath.empty()) FPath.push_back({{FCurrent}, false});
      FPath.back().first.push_back(p);
    } else {
      DrawPolyline({FCurrent, p});
      MoveToEx(FDC, p.X, p.Y, nullptr);
    }
    FCurrent = p;
  }
  // Sets a flag and adds no point: the closing side comes from the region when filling and from
  // the repeated first point when outlining.
  void CloseFigure() {
    if (FInPath && !FPath.empty()) FPath.back().second = true;
  }
  // Cubic curves from the current point (to) or from the first point, flattened.
  std::vector<TPoint> Bezier(const std::vector<TPoint>& p, bool fromCurrent) {
    // Cubics share their end points, so each step moves on by three: 4 points make one curve and
    // 17 output points, 7 make two and 33. Points left over that don't complete a curve are
    // ignored. The input is already mapped, so the flattening is done in target coordinates. With
    // fromCurrent, the output begins with FCurrent itself.
    std::vector<TPoint> out;
    std::vector<TPoint> all;
    if (fromCurrent) all.push_back(FCurrent);
    all.insert(all.end(), p.begin(), p.end());
    if (all.empty()) return out;
    out.push_back(all[0]);
    for (size_t i = 0; i + 3 < all.size(); i += 3) {
      for (int s = 1; s <= BezierSteps; ++s) {
        const double t = static_cast<double>(s) / BezierSteps, u = 1 - t;
        const double x = u * u * u * all[i].X + 3 * u * u * t * all[i + 1].X + 3 * u * t * t * all[i + 2].X + t * t * t * all[i + 3].X;
        const double y = u * u * u * all[i].Y + 3 * u * u * t * all[i + 1].Y + 3 * u * t * t * all[i + 2].Y + t * t * t * all[i + 3].Y;
        out.push_back({Clamp(x), Clamp(y)});
      }
    }
    return out;
  }

  // A bitmap from a record, decoded once per metafile.
  void Bitmap(const uint8_t* record, size_t size, size_t recordAt, size_t headerAt, size_t bitsAt, const TRect& dest,
              const TRect& source) {
    // The offset of the record is the cache key, so a cache must be used with one metafile's bytes
    // only. Without a cache the bitmap is decoded at each playing.
    std::shared_ptr<TDib> dib;
    if (FBitmaps) {
      if (auto found = FBitmaps->find(recordAt); found != FBitmaps->end()) dib = found->second;
    }
    if (!dib) {
      try {
        dib = ReadDib(record, size, headerAt, bitsAt);
      } catch (const EInvalidGraphic&) {
        return;
      } catch (const EOutOfResources&) {
        return;
      }
      if (FBitmaps) (*FBitmaps)[recordAt] = dib;
    }
    // The sizes are compared by absolute value because a mirrored mapping gives a destination of
    // negative width or height.
    if (!Spend(4) || std::abs(dest.Width()) > MaxShapeSide || std::abs(dest.Height()) > MaxShapeSide) return;
    TDeviceContext from(dib);
    // Source rectangles count from the bitmap's top; an empty one means the whole bitmap.
    const TRect src = source.Width() > 0 && source.Height() > 0 ? source : dib->Bounds();
    StretchBlt(FDC, dest.Left, dest.Top, dest.Width(), dest.Height(), &from, src.Left, src.Top, src.Width(),
               src.Height(), SRCCOPY);
  }

  // The player's copies are pushed together with the DC's state, so both stacks have the same
  // depth above the level at which playing began.
  void SaveState() { FSaved.push_back({Map, FBrush, FFillMode}), SaveDC(FDC); }
  // Each step pops one state from both stacks: -2 goes back two levels, while 0 or a positive
  // number goes back one. Stopping when FSaved is empty keeps a surplus restore record from
  // undoing the SaveDC that PlayMetafile made for its caller.
  void RestoreState(int relative) {
    // Only the usual -1 (or a deeper negative number) is honoured.
    for (int i = relative < 0 ? -relative : 1; i > 0 && !FSaved.empty(); --i) {
      std::tie(Map, FBrush, FFillMode) = FSaved.back();
      FSaved.pop_back();
      RestoreDC(FDC, -1);
    }
  }
  void SetFillMode(int mode) {
    if (mode == ALTERNATE || mode == WINDING) {
      FFillMode = mode;
      SetPolyFillMode(FDC, mode);
    }
  }

  HDC DC() const { return FDC; }
  const TRect& Target() const { return FTarget; }

private:
  HDC FDC;
  TRect FTarget;
  TRect FGuard;
  TMetafileBitmaps* FBitmaps;
  std::vector<HGDIOBJ> FObjects;
  // Marks a slot as taken when there is nothing to draw with. It has to be non-zero, or
  // StoreFirstFree would give the slot away again.
  const HGDIOBJ FPlaceholder = GetStockObject(NULL_BRUSH);
  HBRUSH FBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // 0 until a record sets a mode; GetPolyFillModeOr then returns its caller's default.
  int FFillMode = 0;
  size_t FPointsDrawn = 0;
  bool FInPath = false;
  // The recorded figures in target coordinates, each with a flag telling whether it is closed.
  std::vector<std::pair<std::vector<TPoint>, bool>> FPath;
  TPoint FCurrent;
  std::vector<std::tuple<TMapping, HBRUSH, int>> FSaved;
};

// ---- Enhanced metafiles ----

// A bitmap's source rectangle, held to the range the drawing code works in.
TRect SourceRect(int64_t x, int64_t y, int64_t w, int64_t h) {
  // The sums x + w and y + h are formed in 64 bits and limited afterwards, so 32-bit fields near
  // their maximum can't overflow.
  auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -MaxShapeSide, MaxShapeSide)); };
  return TRect(clamp(x), clamp(y), clamp(x + w), clamp(y + h));
}

// The fixed part of each record played here, 0 for those passed over unread; a record shorter
// than its fixed part is passed over too. (libuemf checks these as well, but its checks of counted
// arrays can overflow: the arrays are bounded below too.)
size_t FixedSize(uint32_t type) {
  // A type must be listed here to be played at all: 0 makes PlayEmf step over it. The size covers
  // every field read through As, while for counted arrays it stops where the array starts, leaving
  // the elements to Fitting.
  switch (type) {
    case U_EMR_EOF: case U_EMR_SAVEDC: case U_EMR_BEGINPATH: case U_EMR_ENDPATH: case U_EMR_CLOSEFIGURE:
      return sizeof(U_EMR);
    case U_EMR_FILLPATH: case U_EMR_STROKEANDFILLPATH: case U_EMR_STROKEPATH: return sizeof(U_EMRFILLPATH);
    case U_EMR_SETWINDOWEXTEX: case U_EMR_SETVIEWPORTEXTEX: return sizeof(U_EMRSETWINDOWEXTEX);
    case U_EMR_SETWINDOWORGEX: case U_EMR_SETVIEWPORTORGEX: return sizeof(U_EMRSETWINDOWORGEX);
    case U_EMR_SETMAPMODE: case U_EMR_SETBKMODE: case U_EMR_SETPOLYFILLMODE: case U_EMR_SETTEXTALIGN:
      return sizeof(U_EMRSETMAPMODE);
    case U_EMR_SETTEXTCOLOR: case U_EMR_SETBKCOLOR: return sizeof(U_EMRSETTEXTCOLOR);
    case U_EMR_RESTOREDC: return sizeof(U_EMRRESTOREDC);
    case U_EMR_MOVETOEX: case U_EMR_LINETO: return sizeof(U_EMRMOVETOEX);
    case U_EMR_INTERSECTCLIPRECT: return sizeof(U_EMRINTERSECTCLIPRECT);
    case U_EMR_SELECTOBJECT: case U_EMR_DELETEOBJECT: return sizeof(U_EMRSELECTOBJECT);
    case U_EMR_CREATEPEN: return sizeof(U_EMRCREATEPEN);
    // The style entries at the end of the pen are not read, so a record without any is long
    // enough.
    case U_EMR_EXTCREATEPEN: return offsetof(U_EMREXTCREATEPEN, elp) + offsetof(U_EXTLOGPEN, elpStyleEntry);
    case U_EMR_CREATEBRUSHINDIRECT: return sizeof(U_EMRCREATEBRUSHINDIRECT);
    case U_EMR_EXTCREATEFONTINDIRECTW: return U_SIZE_EMREXTCREATEFONTINDIRECTW_LOGFONT;
    case U_EMR_RECTANGLE: case U_EMR_ELLIPSE: return sizeof(U_EMRRECTANGLE);
    case U_EMR_ROUNDRECT: return sizeof(U_EMRROUNDRECT);
    case U_EMR_ARC: case U_EMR_PIE: case U_EMR_CHORD: return sizeof(U_EMRARC);
    case U_EMR_POLYGON: case U_EMR_POLYLINE: case U_EMR_POLYBEZIER: case U_EMR_POLYBEZIERTO: case U_EMR_POLYLINETO:
      return offsetof(U_EMRPOLYLINE, aptl);
    case U_EMR_POLYGON16: case U_EMR_POLYLINE16: case U_EMR_POLYBEZIER16: case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16: return offsetof(U_EMRPOLYLINE16, apts);
    case U_EMR_POLYPOLYGON: case U_EMR_POLYPOLYGON16: case U_EMR_POLYPOLYLINE: case U_EMR_POLYPOLYLINE16:
      return offsetof(U_EMRPOLYPOLYLINE, aPolyCounts);
    case U_EMR_EXTTEXTOUTW: return sizeof(U_EMREXTTEXTOUTW);
    case U_EMR_STRETCHDIBITS: return sizeof(U_EMRSTRETCHDIBITS);
    case U_EMR_BITBLT: return sizeof(U_EMRBITBLT);
    case U_EMR_STRETCHBLT: return sizeof(U_EMRSTRETCHBLT);
    default: return 0;
  }
}

// How many elements of a counted array fit between its offset and the record's end.
size_t Fitting(size_t count, size_t offset, size_t element, size_t recordSize) {
  // The claimed count is never taken as it stands. In a record of 48 bytes whose array of 4-byte
  // points starts at 28, at most (48 - 28) / 4 = 5 points are read, even if it claims a million.
  return offset > recordSize ? 0 : std::min({count, (recordSize - offset) / element, MetafileMaxPoints});
}

// One enhanced record, checked against its fixed size, played by the group of its type.
struct TEmfRecord {
  // Made afresh for each record. Play asks the groups below in turn until one returns true, which
  // means that the type belongs to it, not that something was drawn; a case left early for bad
  // data still ends in true.
  TPlayer& P;
  const uint8_t* R;
  U_EMR Emr;
  size_t At;  // its offset in the metafile, which keys its decoded bitmap

  template <typename T>
  const T* As() const {
    // Valid only since PlayEmf has compared the record's size with FixedSize and starts each
    // record at a multiple of 4 in aligned bytes.
    return reinterpret_cast<const T*>(R);
  }
  TPoint Pt(const U_POINTL& q) const { return P.Point(q.x, q.y); }
  TRect Box(const U_RECTL& b) const {
    // The corners are mapped one by one and may come out swapped under a mirrored mapping, so
    // callers put them in order.
    const TPoint a = P.Point(b.left, b.top), c = P.Point(b.right, b.bottom);
    return TRect(a.X, a.Y, c.X, c.Y);
  }

  // The mapping, modes, colours, saved states and clipping.
  bool PlayState() const {
    switch (Emr.iType) {
      case U_EMR_SETWINDOWEXTEX:
      case U_EMR_SETVIEWPORTEXTEX: {
        // The window and viewport records have the same layout, so one struct reads both.
        const auto* e = As<U_EMRSETWINDOWEXTEX>();
        if (Emr.iType == U_EMR_SETWINDOWEXTEX) P.SetExtent(P.Map.WinW, e->szlExtent.cx), P.SetExtent(P.Map.WinH, e->szlExtent.cy);
        else P.SetExtent(P.Map.ViewW, e->szlExtent.cx), P.SetExtent(P.Map.ViewH, e->szlExtent.cy);
        break;
      }
      case U_EMR_SETWINDOWORGEX:
      case U_EMR_SETVIEWPORTORGEX: {
        const auto* e = As<U_EMRSETWINDOWORGEX>();
        if (Emr.iType == U_EMR_SETWINDOWORGEX) P.Map.WinX = e->ptlOrigin.x, P.Map.WinY = e->ptlOrigin.y;
        else P.Map.ViewX = e->ptlOrigin.x, P.Map.ViewY = e->ptlOrigin.y;
        break;
      }
      case U_EMR_SETMAPMODE:
        // Every mode but U_MM_TEXT switches the extents on; the values come from the extent
        // records, which may stand before or after this one.
        P.Map.Scaled = As<U_EMRSETMAPMODE>()->iMode != U_MM_TEXT;
        break;
      case U_EMR_SETBKMODE: SetBkMode(P.DC(), As<U_EMRSETBKMODE>()->iMode == U_TRANSPARENT ? TRANSPARENT : OPAQUE); break;
      case U_EMR_SETPOLYFILLMODE: P.SetFillMode(static_cast<int>(As<U_EMRSETPOLYFILLMODE>()->iMode)); break;
      case U_EMR_SETTEXTALIGN: SetTextAlign(P.DC(), As<U_EMRSETTEXTALIGN>()->iMode); break;
      case U_EMR_SETTEXTCOLOR: SetTextColor(P.DC(), ColorOf(As<U_EMRSETTEXTCOLOR>()->crColor)); break;
      case U_EMR_SETBKCOLOR: SetBkColor(P.DC(), ColorOf(As<U_EMRSETBKCOLOR>()->crColor)); break;
      case U_EMR_SAVEDC: P.SaveState(); break;
      case U_EMR_RESTOREDC: P.RestoreState(As<U_EMRRESTOREDC>()->iRelative); break;
      case U_EMR_INTERSECTCLIPRECT: {
        const TRect c = Box(As<U_EMRINTERSECTCLIPRECT>()->rclClip);
        IntersectClipRect(P.DC(), std::min(c.Left, c.Right), std::min(c.Top, c.Bottom), std::max(c.Left, c.Right),
                          std::max(c.Top, c.Bottom));
        break;
      }
      default: return false;
    }
    return true;
  }

  // The object table: objects made, selected and deleted.
  bool PlayObject() const {
    switch (Emr.iType) {
      case U_EMR_SELECTOBJECT: {
        const uint32_t index = As<U_EMRSELECTOBJECT>()->ihObject;
        // The high bit marks a stock object, and the rest is its number: 0x80000007 is stock
        // object 7, BLACK_PEN. Numbers up to NULL_PEN cover the stock brushes and pens; higher
        // ones leave the selection alone.
        if (index & U_STOCK_OBJECT) {
          const uint32_t stock = index & ~U_STOCK_OBJECT;
          if (stock <= NULL_PEN) P.SelectStock(GetStockObject(static_cast<int>(stock)));
        } else {
          P.Select(index);
        }
        break;
      }
      case U_EMR_DELETEOBJECT: P.Delete(As<U_EMRDELETEOBJECT>()->ihObject); break;
      case U_EMR_CREATEPEN: {
        const auto* e = As<U_EMRCREATEPEN>();
        P.Store(e->ihPen, P.Pen(e->lopn.lopnStyle, e->lopn.lopnWidth.x, ColorOf(e->lopn.lopnColor)));
        break;
      }
      case U_EMR_EXTCREATEPEN: {
        const auto* e = As<U_EMREXTCREATEPEN>();
        const bool geometric = (e->elp.elpPenStyle & U_PS_GEOMETRIC) != 0;
        // A pen with a null brush draws nothing and so becomes a PS_NULL pen. Width has a logical
        // meaning for geometric pens alone; others get 0.
        P.Store(e->ihPen, e->elp.elpBrushStyle == U_BS_NULL
                              ? CreatePen(PS_NULL, 0, 0)
                              : P.Pen(e->elp.elpPenStyle, geometric ? e->elp.elpWidth : 0, ColorOf(e->elp.elpColor)));
        break;
      }
      case U_EMR_CREATEBRUSHINDIRECT: {
        const auto* e = As<U_EMRCREATEBRUSHINDIRECT>();
        P.Store(e->ihBrush, P.Brush(e->lb.lbStyle, ColorOf(e->lb.lbColor), e->lb.lbHatch));
        break;
      }
      case U_EMR_EXTCREATEFONTINDIRECTW: {
        const auto* e = As<U_EMREXTCREATEFONTINDIRECTW>();
        const U_LOGFONT& l = e->elfw.elfLogFont;
        LOGFONT font;
        font.lfHeight = l.lfHeight, font.lfWidth = l.lfWidth, font.lfEscapement = l.lfEscapement;
        font.lfOrientation = l.lfOrientation, font.lfWeight = l.lfWeight, font.lfItalic = l.lfItalic;
        font.lfUnderline = l.lfUnderline, font.lfStrikeOut = l.lfStrikeOut, font.lfCharSet = l.lfCharSet;
        char16_t face[U_LF_FACESIZE];
        std::memcpy(face, l.lfFaceName, sizeof face);
        P.Store(e->ihFont, P.Font(font, face, U_LF_FACESIZE));
        break;
      }
      default: return false;
    }
    return true;
  }

  // Lines, polygons, curves and paths.
  bool PlayLines() const {
    switch (Emr.iType) {
      case U_EMR_MOVETOEX: P.MoveTo(Pt(As<U_EMRMOVETOEX>()->ptl)); break;
      case U_EMR_LINETO: P.LineTo(Pt(As<U_EMRLINETO>()->ptl)); break;
      case U_EMR_POLYGON:
      case U_EMR_POLYLINE:
      case U_EMR_POLYBEZIER:
      case U_EMR_POLYBEZIERTO:
      case U_EMR_POLYLINETO: {
        const auto* e = As<U_EMRPOLYLINE>();
        std::vector<TPoint> points;
        // The count is cut to what the record can hold before memory is reserved for it.
        const size_t n = Fitting(e->cptl, offsetof(U_EMRPOLYLINE, aptl), sizeof(U_POINTL), Emr.nSize);
        points.reserve(n);
        for (size_t i = 0; i < n; ++i) points.push_back(Pt(Load<U_POINTL>(R + offsetof(U_EMRPOLYLINE, aptl) + i * sizeof(U_POINTL))));
        if (Emr.iType == U_EMR_POLYBEZIER || Emr.iType == U_EMR_POLYBEZIERTO) points = P.Bezier(points, Emr.iType == U_EMR_POLYBEZIERTO);
        if (Emr.iType == U_EMR_POLYLINETO || Emr.iType == U_EMR_POLYBEZIERTO) {
          // The flattened curve begins with the current point, where the pen already is, so it is
          // skipped. LineTo charges each point and moves FCurrent along, and the next record
          // carries on from the end of this one.
          for (size_t i = Emr.iType == U_EMR_POLYBEZIERTO ? 1 : 0; i < points.size(); ++i) P.LineTo(points[i]);
        } else {
          P.Figure(std::move(points), Emr.iType == U_EMR_POLYGON);
        }
        break;
      }
      case U_EMR_POLYGON16:
      case U_EMR_POLYLINE16:
      case U_EMR_POLYBEZIER16:
      case U_EMR_POLYBEZIERTO16:
      case U_EMR_POLYLINETO16: {
        const auto* e = As<U_EMRPOLYLINE16>();
        std::vector<TPoint> points;
        // The same as above with 16-bit coordinates, so a point takes 4 bytes rather than 8.
        const size_t n = Fitting(e->cpts, offsetof(U_EMRPOLYLINE16, apts), sizeof(U_POINT16), Emr.nSize);
        points.reserve(n);
        for (size_t i = 0; i < n; ++i) {
          const U_POINT16 q = Load<U_POINT16>(R + offsetof(U_EMRPOLYLINE16, apts) + i * sizeof(U_POINT16));
          points.push_back(P.Point(q.x, q.y));
        }
        const bool to = Emr.iType == U_EMR_POLYLINETO16 || Emr.iType == U_EMR_POLYBEZIERTO16;
        if (Emr.iType == U_EMR_POLYBEZIER16 || Emr.iType == U_EMR_POLYBEZIERTO16) points = P.Bezier(points, to);
        if (to) {
          for (size_t i = Emr.iType == U_EMR_POLYBEZIERTO16 ? 1 : 0; i < points.size(); ++i) P.LineTo(points[i]);
        } else {
          P.Figure(std::move(points), Emr.iType == U_EMR_POLYGON16);
        }
        break;
      }
      case U_EMR_POLYPOLYGON:
      case U_EMR_POLYPOLYGON16:
      case U_EMR_POLYPOLYLINE:
      case U_EMR_POLYPOLYLINE16: {
        const bool small = Emr.iType == U_EMR_POLYPOLYGON16 || Emr.iType == U_EMR_POLYPOLYLINE16;
        const auto* e = As<U_EMRPOLYPOLYLINE>();
        const size_t polys = Fitting(e->nPolys, offsetof(U_EMRPOLYPOLYLINE, aPolyCounts), sizeof(U_POLYCOUNTS), Emr.nSize);
        // The counts of all figures stand first, followed by the points of all figures in one row.
        // With two figures and the counts at byte 32, the points start at 32 + 2 * 4 = 40.
        size_t pointAt = offsetof(U_EMRPOLYPOLYLINE, aPolyCounts) + polys * sizeof(U_POLYCOUNTS);
        const size_t pointSize = small ? sizeof(U_POINT16) : sizeof(U_POINTL);
        std::vector<std::vector<TPoint>> figures;
        for (size_t k = 0; k < polys; ++k) {
          const uint32_t count = Load<uint32_t>(R + offsetof(U_EMRPOLYPOLYLINE, aPolyCounts) + k * 4);
          // Checked before reserving and reading. The first count that doesn't fit ends the loop,
          // since the place of the later points depends on it; the figures read so far are still
          // drawn.
          if (count > (Emr.nSize - std::min<size_t>(pointAt, Emr.nSize)) / pointSize) break;
          std::vector<TPoint> points;
          points.reserve(count);
          for (uint32_t i = 0; i < count; ++i, pointAt += pointSize) {
            if (small) {
              const U_POINT16 q = Load<U_POINT16>(R + pointAt);
              points.push_back(P.Point(q.x, q.y));
            } else {
              points.push_back(Pt(Load<U_POINTL>(R + pointAt)));
            }
          }
          figures.push_back(std::move(points));
        }
        // Polygons go together, so that one can be a hole in another; polylines have no fill and
        // are drawn one by one.
        if (Emr.iType == U_EMR_POLYPOLYGON || Emr.iType == U_EMR_POLYPOLYGON16) P.PolyFigures(std::move(figures));
        else
          for (auto& figure : figures) P.Figure(std::move(figure), false);
        break;
      }
      case U_EMR_BEGINPATH: P.BeginPath(); break;
      case U_EMR_ENDPATH: P.EndPath(); break;
      case U_EMR_CLOSEFIGURE: P.CloseFigure(); break;
      case U_EMR_FILLPATH: P.DrawPath(true, false); break;
      case U_EMR_STROKEANDFILLPATH: P.DrawPath(true, true); break;
      case U_EMR_STROKEPATH: P.DrawPath(false, true); break;
      default: return false;
    }
    return true;
  }

  // Rectangles, ellipses and arcs.
  bool PlayShape() const {
    switch (Emr.iType) {
      case U_EMR_RECTANGLE:
      case U_EMR_ELLIPSE: {
        TRect b = Box(As<U_EMRRECTANGLE>()->rclBox);
        // The charge comes first, so shapes that fall outside the guard use up the bound as well.
        if (!P.Spend(4) || !P.ShapeBox(b, Emr.iType == U_EMR_ELLIPSE)) break;
        if (Emr.iType == U_EMR_RECTANGLE) Rectangle(P.DC(), b.Left, b.Top, b.Right, b.Bottom);
        else Ellipse(P.DC(), b.Left, b.Top, b.Right, b.Bottom);
        break;
      }
      case U_EMR_ROUNDRECT: {
        const auto* e = As<U_EMRROUNDRECT>();
        TRect b = Box(e->rclBox);
        if (P.Spend(4) && P.ShapeBox(b, true))
          RoundRect(P.DC(), b.Left, b.Top, b.Right, b.Bottom, P.Length(e->szlCorner.cx), P.Length(e->szlCorner.cy));
        break;
      }
      case U_EMR_ARC:
      case U_EMR_PIE:
      case U_EMR_CHORD: {
        const auto* e = As<U_EMRARC>();
        TRect b = Box(e->rclBox);
        const TPoint s = Pt(e->ptlStart), t = Pt(e->ptlEnd);
        if (!P.Spend(4) || !P.ShapeBox(b, true)) break;
        if (Emr.iType == U_EMR_ARC) Arc(P.DC(), b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, t.X, t.Y);
        else Pie(P.DC(), b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, t.X, t.Y);
        break;
      }
      default: return false;
    }
    return true;
  }

  // Text.
  bool PlayText() const {
    switch (Emr.iType) {
      case U_EMR_EXTTEXTOUTW: {
        const auto* e = As<U_EMREXTTEXTOUTW>();
        const U_EMRTEXT& t = e->emrtext;
        const size_t chars = t.nChars;
        // The text's offset counts from the start of the record, and its characters take 2 bytes
        // each. In a record of 100 bytes with the text at 76, more than 12 characters are refused.
        if (t.offString > Emr.nSize || chars > (Emr.nSize - t.offString) / 2) break;
        // Copied because the offset in the record may be odd, where char16_t can't be read in
        // place.
        std::u16string text(chars, u'\0');
        std::memcpy(text.data(), R + t.offString, chars * 2);
        const TPoint at = Pt(t.ptlReference);
        if (P.Spend(chars)) ExtTextOutW(P.DC(), at.X, at.Y, 0, nullptr, text.data(), static_cast<uint32_t>(chars), nullptr);
        break;
      }
      default: return false;
    }
    return true;
  }

  // Bitmaps and pattern fills.
  bool PlayBitmap() const {
    switch (Emr.iType) {
      case U_EMR_STRETCHDIBITS: {
        const auto* e = As<U_EMRSTRETCHDIBITS>();
        if (e->cbBmiSrc == 0 || e->cbBitsSrc == 0) break;
        // The far corner is added up as double, as the sum of two 32-bit fields could overflow.
        // Mapping both corners, not a size, lets a mirrored picture come out with a negative width
        // or height.
        const TPoint a = Pt(e->Dest), c = P.Point(double(e->Dest.x) + e->cDest.x, double(e->Dest.y) + e->cDest.y);
        P.Bitmap(R, Emr.nSize, At, e->offBmiSrc, e->offBitsSrc, TRect(a.X, a.Y, c.X, c.Y),
                 SourceRect(e->Src.x, e->Src.y, e->cSrc.x, e->cSrc.y));
        break;
      }
      case U_EMR_STRETCHBLT:
      case U_EMR_BITBLT: {
        // The shorter U_EMR_BITBLT record has the same fields up to the source size, which it
        // lacks. That is why cSrc is read below only when stretch is true.
        const auto* e = As<U_EMRSTRETCHBLT>();
        const bool stretch = Emr.iType == U_EMR_STRETCHBLT;
        const TPoint a = Pt(e->Dest), c = P.Point(double(e->Dest.x) + e->cDest.x, double(e->Dest.y) + e->cDest.y);
        if (e->cbBmiSrc == 0) {  // a pattern fill with the brush
          TRect fill(a.X, a.Y, c.X, c.Y);
          if (P.Spend(4) && P.ShapeBox(fill, false)) PatBlt(P.DC(), fill.Left, fill.Top, fill.Width(), fill.Height(), e->dwRop);
          break;
        }
        // A plain blit has no source size of its own, so the destination's size in logical units
        // serves for it.
        const TRect src = SourceRect(e->Src.x, e->Src.y, stretch ? e->cSrc.x : e->cDest.x, stretch ? e->cSrc.y : e->cDest.y);
        P.Bitmap(R, Emr.nSize, At, e->offBmiSrc, e->offBitsSrc, TRect(a.X, a.Y, c.X, c.Y), src);
        break;
      }
      default: return false;
    }
    return true;
  }

  // Each type belongs to one group; types of none change nothing drawn here (comments, palettes, ...).
  void Play() const { PlayState() || PlayObject() || PlayLines() || PlayShape() || PlayText() || PlayBitmap(); }
};

// Sets the frame and the object table from the header, then steps from record to record. An end
// record, a record with a bad size or one libuemf rejects stops the playing; what was drawn until
// then stays.
void PlayEmf(TPlayer& p, const uint8_t* bytes, size_t size) {
  const auto* header = reinterpret_cast<const U_EMRHEADER*>(bytes);
  if (size < U_SIZE_EMRHEADER_MIN || header->emr.nSize < U_SIZE_EMRHEADER_MIN || header->emr.nSize > size) return;
  // The reference frame: the picture frame (hundredths of a millimetre) in the pixels of the
  // reference
  // device, in micrometres when the header has them (its millimetres are rounded).
  double mmX = header->szlMillimeters.cx, mmY = header->szlMillimeters.cy;
  if (header->emr.nSize >= sizeof(U_EMRHEADER) && header->szlMicrometers.cx > 0 && header->szlMicrometers.cy > 0)
    mmX = header->szlMicrometers.cx / 1000.0, mmY = header->szlMicrometers.cy / 1000.0;
  // Without usable device sizes, 96 pixels per inch is assumed, about 3.78 per millimetre. A
  // device of 1000 pixels over 250 mm has 4 per millimetre, and a frame from 0 to 5000, which is
  // 50 mm, then gives a FrameW of 200.
  const double pxPerMmX = mmX > 0 && header->szlDevice.cx > 0 ? header->szlDevice.cx / mmX : 96 / 25.4;
  const double pxPerMmY = mmY > 0 && header->szlDevice.cy > 0 ? header->szlDevice.cy / mmY : 96 / 25.4;
  const U_RECTL& f = header->rclFrame;
  if (f.right > f.left && f.bottom > f.top && pxPerMmX > 0 && pxPerMmY > 0) {
    p.FrameX = f.left / 100.0 * pxPerMmX, p.FrameY = f.top / 100.0 * pxPerMmY;
    p.FrameW = (double(f.right) - f.left) / 100.0 * pxPerMmX, p.FrameH = (double(f.bottom) - f.top) / 100.0 * pxPerMmY;
  } else {
    const U_RECTL& b = header->rclBounds;
    p.FrameX = b.left, p.FrameY = b.top;
    // The bounds include their last pixel, hence the + 1. The minimum of 1 keeps the divisor
    // FrameW or FrameH above zero for reversed bounds.
    p.FrameW = std::max(1.0, double(b.right) - b.left + 1), p.FrameH = std::max(1.0, double(b.bottom) - b.top + 1);
  }
  p.Resize(header->nHandles);
  size_t at = 0;
  // The walk starts at the header, itself the first record; FixedSize gives 0 for its type, so it
  // is stepped over.
  for (size_t count = 0; count < MetafileMaxRecords && at + sizeof(U_EMR) <= size; ++count) {
    const uint8_t* r = bytes + at;
    const U_EMR emr = Load<U_EMR>(r);
    // A size below 8 could stall the loop or step into the middle of a record. Sizes must be
    // multiples of 4 so that the next record stays aligned for As.
    if (emr.nSize < sizeof(U_EMR) || emr.nSize % 4 != 0 || emr.nSize > size - at) return;
    const size_t fixed = FixedSize(emr.iType);
    if (fixed == 0 || emr.nSize < fixed) {
      at += emr.nSize;
      continue;
    }
    // Comes after the size checks above, and a refusal here ends the playing, while a record
    // merely too short for its type was passed over.
    if (!U_emf_record_safe(reinterpret_cast<const char*>(r))) return;
    if (emr.iType == U_EMR_EOF) return;
    TEmfRecord{p, r, emr, at}.Play();
    at += emr.nSize;
  }
}

// ---- Old-style metafiles ----

// One old-style record, played by the group of its function. Words past the record read 0.
struct TWmfRecord {
  TPlayer& P;
  const uint8_t* R;
  size_t Size;
  size_t At;  // its offset in the metafile, which keys its decoded bitmap
  uint16_t Function;
  // Counted from byte 6, after the 4-byte size and the 2-byte function.
  size_t Words;  // 16-bit parameters

  int16_t W(size_t i) const { return i < Words ? Load<int16_t>(R + 6 + 2 * i) : 0; }
  // A colour fills two words, so the word after i must lie within the record too; otherwise the
  // colour is black.
  TColor Color(size_t i) const { return i + 1 < Words ? RGB(R[6 + 2 * i], R[7 + 2 * i], R[8 + 2 * i]) : TColor{0}; }
  // Old-style records keep y before x, hence the order of the arguments; the points of polygons,
  // read by Points, are the exception with x first.
  TPoint Pt(size_t yAt, size_t xAt) const { return P.Point(W(xAt), W(yAt)); }
  // Rectangles stand as bottom, right, top, left.
  TRect Box(size_t at4) const {
    const TPoint a = P.Point(W(at4 + 3), W(at4 + 2)), c = P.Point(W(at4 + 1), W(at4));
    return TRect(a.X, a.Y, c.X, c.Y);
  }
  std::vector<TPoint> Points(size_t from, size_t n) const {
    std::vector<TPoint> out;
    // Written so that a start beyond the record gives 0 rather than wrapping. With 9 words and
    // from 1, at most (9 - 1) / 2 = 4 points are read.
    n = std::min(n, (Words - std::min(Words, from)) / 2);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(P.Point(W(from + 2 * i), W(from + 2 * i + 1)));
    return out;
  }

  // The mapping, modes, colours, saved states and clipping.
  bool PlayState() const {
    switch (Function) {
      case 0x020B: P.Map.WinY = W(0), P.Map.WinX = W(1); break;                                      // window origin
      case 0x020C: P.SetExtent(P.Map.WinH, W(0)), P.SetExtent(P.Map.WinW, W(1)); break;                // window extent
      case 0x0201: SetBkColor(P.DC(), Color(0)); break;
      case 0x0209: SetTextColor(P.DC(), Color(0)); break;
      case 0x0102: SetBkMode(P.DC(), W(0) == U_TRANSPARENT ? TRANSPARENT : OPAQUE); break;
      case 0x0106: P.SetFillMode(W(0)); break;
      // The cast keeps a set top bit from being spread over the upper half of the 32-bit flags.
      case 0x012E: SetTextAlign(P.DC(), static_cast<uint16_t>(W(0))); break;
      case 0x001E: P.SaveState(); break;
      case 0x0127: P.RestoreState(W(0)); break;
      case 0x0416: {
        const TRect c = Box(0);
        IntersectClipRect(P.DC(), std::min(c.Left, c.Right), std::min(c.Top, c.Bottom), std::max(c.Left, c.Right),
                          std::max(c.Top, c.Bottom));
        break;
      }
      default: return false;
    }
    return true;
  }

  // The object table: objects made, selected and deleted.
  bool PlayObject() const {
    switch (Function) {
      case 0x02FA:  // pen: style, width, (height), colour
        P.StoreFirstFree(P.Pen(static_cast<uint16_t>(W(0)), W(1), Color(3)));
        break;
      case 0x02FC:  // brush: style, colour, hatch
        P.StoreFirstFree(P.Brush(static_cast<uint16_t>(W(0)), Color(1), static_cast<uint16_t>(W(3))));
        break;
      case 0x02FB: {  // font
        // Nine words are the fixed part, 18 bytes, so the subtraction for faceBytes below can't
        // wrap.
        if (Words < 9) break;
        LOGFONT font;
        font.lfHeight = W(0), font.lfWidth = W(1), font.lfEscapement = W(2), font.lfOrientation = W(3);
        font.lfWeight = W(4);
        // The five words read above take 10 bytes; from there on the fields are single bytes, and
        // the face name starts at byte 18.
        const uint8_t* flags = R + 6 + 10;
        font.lfItalic = flags[0], font.lfUnderline = flags[1], font.lfStrikeOut = flags[2], font.lfCharSet = flags[3];
        char16_t face[32] = {};
        const size_t faceBytes = std::min<size_t>(32, Size - 6 - 18);
        for (size_t i = 0; i < faceBytes; ++i) face[i] = R[6 + 18 + i];
        P.StoreFirstFree(P.Font(font, face, faceBytes));
        break;
      }
      case 0x00F7: case 0x01F9: case 0x0142: case 0x06FF:  // palette, patterns, region: numbered only
        // A null object still takes a slot, so the objects created after it keep the numbers the
        // records use for them.
        P.StoreFirstFree(0);
        break;
      case 0x012D: P.Select(static_cast<uint16_t>(W(0))); break;
      case 0x01F0: P.Delete(static_cast<uint16_t>(W(0))); break;
      default: return false;
    }
    return true;
  }

  // Lines and polygons.
  bool PlayLines() const {
    switch (Function) {
      case 0x0214: P.MoveTo(Pt(0, 1)); break;
      case 0x0213: P.LineTo(Pt(0, 1)); break;
      case 0x0324: P.Figure(Points(1, static_cast<uint16_t>(W(0))), true); break;   // polygon
      case 0x0325: P.Figure(Points(1, static_cast<uint16_t>(W(0))), false); break;  // polyline
      case 0x0538: {                                                                  // polypolygon
        const size_t polys = static_cast<uint16_t>(W(0));
        // Word 0 is the number of polygons, their counts follow, then the points: with two
        // polygons the points start at word 3.
        size_t from = 1 + polys;
        std::vector<std::vector<TPoint>> figures;
        for (size_t k = 0; k < polys && from < Words; ++k) {
          const size_t n = static_cast<uint16_t>(W(1 + k));
          figures.push_back(Points(from, n));
          // Moves on by the claimed count even if Points returned fewer, so a count too large
          // carries from past the end and stops the loop.
          from += 2 * n;
        }
        P.PolyFigures(std::move(figures));
        break;
      }
      default: return false;
    }
    return true;
  }

  // Rectangles, ellipses and arcs.
  bool PlayShape() const {
    switch (Function) {
      case 0x041B:
      case 0x0418: {
        TRect b = Box(0);
        if (!P.Spend(4) || !P.ShapeBox(b, Function == 0x0418)) break;
        if (Function == 0x041B) Rectangle(P.DC(), b.Left, b.Top, b.Right, b.Bottom);
        else Ellipse(P.DC(), b.Left, b.Top, b.Right, b.Bottom);
        break;
      }
      case 0x061C: {
        // The corner's height and width stand in words 0 and 1, ahead of the box.
        TRect b = Box(2);
        if (P.Spend(4) && P.ShapeBox(b, true)) RoundRect(P.DC(), b.Left, b.Top, b.Right, b.Bottom, P.Length(W(1)), P.Length(W(0)));
        break;
      }
      case 0x0817:
      case 0x081A:
      case 0x0830: {  // arc, pie, chord
        TRect b = Box(4);
        // The end point comes first, in words 0 and 1, then the start point in 2 and 3, and the
        // box last.
        const TPoint s = Pt(2, 3), e = Pt(0, 1);
        if (!P.Spend(4) || !P.ShapeBox(b, true)) break;
        if (Function == 0x0817) Arc(P.DC(), b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, e.X, e.Y);
        else Pie(P.DC(), b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, e.X, e.Y);
        break;
      }
      default: return false;
    }
    return true;
  }

  // Text.
  bool PlayText() const {
    switch (Function) {
      case 0x0521: {  // text: count, characters, y, x
        const size_t n = std::min<size_t>(static_cast<uint16_t>(W(0)), 2 * Words);
        // The text is padded to a whole word. Five characters fill three words, so y is at word 1
        // + 3 = 4 and x at word 5.
        const size_t after = 1 + (n + 1) / 2;
        if (after + 2 > Words) break;
        const TPoint at = Pt(after, after + 1);
        if (P.Spend(n)) TextOutA(P.DC(), at.X, at.Y, reinterpret_cast<const char*>(R + 8), static_cast<int>(n));
        break;
      }
      case 0x0A32: {  // y, x, count, options, [rectangle], characters
        const size_t n = static_cast<uint16_t>(W(2));
        // The rectangle is there only if one of these options is set; the text then starts at word
        // 8 instead of 4.
        const size_t textAt = 4 + ((W(3) & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0);
        // Compared in bytes, because the text may end in the middle of a word.
        if (textAt * 2 + n > Words * 2) break;
        const TPoint at = Pt(0, 1);
        if (P.Spend(n)) TextOutA(P.DC(), at.X, at.Y, reinterpret_cast<const char*>(R + 6 + 2 * textAt), static_cast<int>(n));
        break;
      }
      default: return false;
    }
    return true;
  }

  // Bitmaps.
  bool PlayBitmap() const {
    switch (Function) {
      case 0x0F43: {  // stretch DIB: rop (2 words), usage, source h w y x, destination h w y x, DIB
        if (Words < 11) break;
        const TRect dest = [&] {
          const TPoint a = Pt(9, 10), c = P.Point(double(W(10)) + W(8), double(W(9)) + W(7));
          return TRect(a.X, a.Y, c.X, c.Y);
        }();
        // The DIB starts after the 6-byte record head and 11 words. SIZE_MAX stands in place of a
        // bits offset, for old-style records give none.
        P.Bitmap(R, Size, At, 6 + 22, SIZE_MAX, dest, TRect(W(6), W(5), W(6) + W(4), W(5) + W(3)));
        break;
      }
      case 0x0B41: {  // DIB stretch blit: rop, source h w y x, destination h w y x, DIB
        if (Words < 11) break;  // without a bitmap it only fills
        // This record has no usage word, so each field stands one word earlier than in the one
        // above, and the DIB two bytes earlier.
        const TPoint a = Pt(8, 9), c = P.Point(double(W(9)) + W(7), double(W(8)) + W(6));
        P.Bitmap(R, Size, At, 6 + 20, SIZE_MAX, TRect(a.X, a.Y, c.X, c.Y), TRect(W(5), W(4), W(5) + W(3), W(4) + W(2)));
        break;
      }
      case 0x0D33: {  // set DIB to device: usage, scans, start, source y x, height, width, destination y x, DIB
        if (Words < 10) break;
        const TPoint a = Pt(7, 8), c = P.Point(double(W(8)) + W(6), double(W(7)) + W(5));
        // The empty source rectangle makes Bitmap take the whole DIB.
        P.Bitmap(R, Size, At, 6 + 18, SIZE_MAX, TRect(a.X, a.Y, c.X, c.Y), TRect());
        break;
      }
      default: return false;
    }
    return true;
  }

  // Each type belongs to one group; types of none change nothing drawn here (comments, palettes, ...).
  void Play() const { PlayState() || PlayObject() || PlayLines() || PlayShape() || PlayText() || PlayBitmap(); }
};

// The viewport and the frame are both set to the target's size, so the window alone decides the
// scale. With a window 1000 wide and a target 200 wide at 10, x 500 becomes 500 * 200 / 1000 = 100
// and lands at 110.
void PlayWmf(TPlayer& p, const uint8_t* bytes, size_t size) {
  U_WMRPLACEABLE placeable{};
  U_WMRHEADER header{};
  const char* start = reinterpret_cast<const char*>(bytes);
  const int headerSize = wmfheader_get(start, start + size, &placeable, &header);
  if (headerSize <= 0 || static_cast<size_t>(headerSize) > size) return;
  // A placeable header's box is the picture; else the window the records set.
  if (headerSize > static_cast<int>(U_SIZE_WMRHEADER)) {
    const U_RECT16& b = placeable.Dst;
    p.Map.WinX = b.left, p.Map.WinY = b.top;
    p.SetExtent(p.Map.WinW, double(b.right) - b.left), p.SetExtent(p.Map.WinH, double(b.bottom) - b.top);
  }
  // Old-style pictures are scaled from the start, whether or not a record ever sets a mapping
  // mode.
  p.Map.Scaled = true;
  p.FrameX = 0, p.FrameY = 0, p.FrameW = p.Target().Width(), p.FrameH = p.Target().Height();
  auto viewport = [&p] {
    p.Map.ViewX = 0, p.Map.ViewY = 0, p.Map.ViewW = p.Target().Width(), p.Map.ViewH = p.Target().Height();
  };
  viewport();
  p.Resize(header.nObjects);
  size_t at = static_cast<size_t>(headerSize);
  for (size_t count = 0; count < MetafileMaxRecords && at + 6 <= size; ++count) {
    const char* rc = start + at;
    const size_t recordSize = U_WMRRECSAFE_get(rc, start + size);
    // The size is checked again before stepping: anything under the 6-byte head would stall the
    // loop or misread the function.
    if (recordSize < 6 || recordSize > size - at) return;
    const uint8_t* r = bytes + at;
    const uint16_t function = Load<uint16_t>(r + 4);
    if (function == 0x0000) return;  // end of file
    TWmfRecord{p, r, recordSize, at, function, (recordSize - 6) / 2}.Play();
    at += recordSize;
  }
}

}  // namespace

// Checks everything that can return false before it touches the DC. Once the playing has begun,
// the result is true, even if a damaged record ends it early.
bool PlayMetafile(HDC dc, std::span<const uint8_t> bytes, const TRect& rect, TMetafileBitmaps* bitmaps) {
  if (!dc || bytes.empty() || rect.Width() <= 0 || rect.Height() <= 0 || !MetafilesDrawable()) return false;
  const TMetafileHeader header = ReadMetafileHeader(bytes);
  // Without a placeable header, an old-style metafile is known by its first two words: a type of
  // at most 2 and a header length of 9 words.
  const bool wmf = !header.Enhanced && bytes.size() >= 18 &&
                   (header.Placeable || (Load<uint16_t>(bytes.data()) <= 2 && Load<uint16_t>(bytes.data() + 2) == 9));
  if (!header.Enhanced && !wmf) return false;
  // libuemf reads in place: the records are read from an aligned copy when they are not aligned.
  std::vector<uint32_t> aligned;
  const uint8_t* data = bytes.data();
  if (reinterpret_cast<uintptr_t>(data) % 4 != 0) {
    // Rounded up to whole 32-bit words: 10 bytes need 3. The vector must live as long as the
    // playing, since data points into it; offsets are the same in the copy, so the bitmap cache
    // still fits.
    aligned.resize((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    data = reinterpret_cast<const uint8_t*>(aligned.data());
  }
  const int saved = SaveDC(dc);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, clBlack);
  SetBkColor(dc, clWhite);
  SetTextAlign(dc, 0);
  // Hides what is drawn between the target and the wider guard rectangle.
  IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
  TPlayer player(dc, rect, bitmaps);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // Matches the brush a new TPlayer starts with, so its copy and the DC agree before the first
  // record.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  if (header.Enhanced) PlayEmf(player, data, bytes.size());
  else PlayWmf(player, data, bytes.size());
  // Going back to the saved level by number also undoes states the records saved and never
  // restored. It has to come before player is destroyed at the return, since its destructor
  // deletes objects that may still be selected until here.
  RestoreDC(dc, saved);
  return true;
}

}  // namespace platform
