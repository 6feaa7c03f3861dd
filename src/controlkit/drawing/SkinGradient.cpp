/*
 * Keeps gradient settings together with the colour ramp and optional palette derived from them,
 * and paints such a ramp in ten layouts. Setters store a value and call Change() when it differs;
 * Change() runs BuildRamp before passing the notification on. DrawGradient takes the finished ramp
 * and has PaintShapes draw one shape per entry, either into an off-screen bitmap or straight onto
 * the canvas. An empty ramp or rectangle paints nothing.
 */
#include "controlkit/drawing/SkinGradient.h"

#include "controlkit/drawing/SkinDraw.h"

#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"

namespace controlkit {

using platform::TColor;
using platform::TRect;

namespace {

// Indexed by TSkinGradientStyle in GetSummary, so the order must follow that enum.
const char* const GradientStyleWords[] = {"horizontal", "vertical",     "square",       "elliptic",      "top left",
                                  "top right",  "bottom left",  "bottom right", "top left diag", "top right diag"};

// Reports whether the value really changed, which lets the setters avoid needless rebuilds and
// notifications.
template <typename T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Draws the shapes of one gradient with their origin at `at`.
void PaintShapes(platform::TCanvas& canvas, platform::TPoint at, int w, int h, TSkinGradientStyle style,
                 const TSkinColorRamp& ramp) {
  using platform::MulDiv;
  const int n = static_cast<int>(ramp.size());
  auto rect = [&](int l, int t, int r, int b) { canvas.Rectangle(at.X + l, at.Y + t, at.X + r, at.Y + b); };
  if (style == gstHorizontal) {
    for (int i = 0; i < n; ++i) {
      canvas.Brush()->SetColor(ramp[i]);
      // The extra pixel on the right and bottom makes up for the clear pen, with which a rectangle
      // fills one pixel less there. With 16 entries over a width of 160, band 0 is drawn as 0 to
      // 11 and fills columns 0 to 9; band 1 starts at 10.
      rect(MulDiv(i, w, n), 0, MulDiv(i + 1, w, n) + 1, h + 1);
    }
    return;
  }
  const int cx = w / 2, cy = h / 2;
  // Runs from the last entry to the first because most shapes are nested: the largest goes down
  // first and smaller ones cover its middle or corner. Entry 0 therefore ends up innermost.
  for (int i = n - 1; i >= 0; --i) {
    canvas.Brush()->SetColor(ramp[i]);
    const int sx = MulDiv(i + 1, w, n), sy = MulDiv(i + 1, h, n);
    switch (style) {
      case gstVertical: rect(0, MulDiv(i, h, n), w + 1, MulDiv(i + 1, h, n) + 1); break;
      case gstSquare: rect(cx - sx / 2, cy - sy / 2, cx + sx / 2 + 2, cy + sy / 2 + 2); break;
      case gstElliptic: {
        // Dividing by 1.4, just under the square root of 2, makes the largest ellipse reach the
        // rectangle's corners: a width of 140 gives a radius of 100 where about 99 is needed.
        const int rx = static_cast<int>(platform::Round(sx / 1.4)), ry = static_cast<int>(platform::Round(sy / 1.4));
        canvas.Ellipse(at.X + cx - rx, at.Y + cy - ry, at.X + cx + rx, at.Y + cy + ry);
        break;
      }
      case gstTopLeft: rect(0, 0, sx + 1, sy + 1); break;
      case gstTopRight: rect(w - sx, 0, w + 1, sy + 1); break;
      case gstBottomLeft: rect(0, h - sy, sx + 1, h + 1); break;
      case gstBottomRight: rect(w - sx, h - sy, w + 1, h + 1); break;
      case gstTopLeftDiagonal:
        // The legs are doubled so that the largest triangle, 2w by 2h, has its long side running
        // through the opposite corner and covers the whole rectangle.
        canvas.Polygon({{at.X, at.Y}, {at.X + 2 * sx, at.Y}, {at.X, at.Y + 2 * sy + 1}});
        break;
      case gstTopRightDiagonal:
        canvas.Polygon({{at.X + w + 1, at.Y}, {at.X + w + 1 - 2 * sx, at.Y}, {at.X + w + 1, at.Y + 2 * sy}});
        break;
      case gstHorizontal: break;
    }
  }
}

void PrepareSolid(platform::TCanvas& canvas) {
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Pen()->SetStyle(platform::psClear);
}

}  // namespace

// Builds the ramp for the default colours directly, so it is ready before any setter runs and
// nobody is notified.
TSkinGradient::TSkinGradient() { BuildRamp(); }

TSkinGradient::~TSkinGradient() {
  if (FPalette) platform::DeleteObject(FPalette);
}

void TSkinGradient::SetColor(TColor value) {
  if (Store(FColor, value)) Change();
}
void TSkinGradient::SetEndColor(TColor value) {
  if (Store(FEndColor, value)) Change();
}
void TSkinGradient::SetStyle(TSkinGradientStyle value) {
  if (Store(FStyle, value)) Change();
}
void TSkinGradient::SetColorCount(uint8_t value) {
  if (Store(FColorCount, value)) Change();
}
void TSkinGradient::SetPaletteRealize(bool value) {
  if (Store(FPaletteRealize, value)) Change();
}
void TSkinGradient::SetTwoColors(bool value) {
  if (Store(FTwoColors, value)) Change();
}
void TSkinGradient::SetColorList(const std::vector<int32_t>& value) {
  if (Store(FColorList, value)) Change();
}

void TSkinGradient::Assign(const platform::TPersistent* source) {
  auto* g = dynamic_cast<const TSkinGradient*>(source);
  if (!g) return TSkinObject::Assign(source);
  BeginUpdate();
  // Only settings are copied. The ramp and palette are derived from them, and a copied palette
  // handle would be deleted by both owners.
  FColor = g->FColor;
  FEndColor = g->FEndColor;
  FStyle = g->FStyle;
  FColorCount = g->FColorCount;
  FPaletteRealize = g->FPaletteRealize;
  FTwoColors = g->FTwoColors;
  FColorList = g->FColorList;
  EndUpdate(true);
}

void TSkinGradient::Change() {
  // Deletes the old palette too, so a handle fetched from Palette() earlier must not be used after
  // a change.
  BuildRamp();
  TSkinObject::Change();
}

platform::AnsiString TSkinGradient::GetSummary() const {
  return platform::AnsiString(GradientStyleWords[FStyle]) + ", Col: " + std::to_string(FColorCount) +
         (FTwoColors ? ", 2 col mode" : ", mult. col mode");
}

void AppendRampSegment(TSkinColorRamp& ramp, TColor from, TColor to, int count, bool skipFirst) {
  // Resolves system colours to real channel values before they are split and scaled.
  const TColor a = platform::ColorToRGB(from), b = platform::ColorToRGB(to);
  const int ar = platform::GetRValue(a), ag = platform::GetGValue(a), ab = platform::GetBValue(a);
  const int dr = platform::GetRValue(b) - ar, dg = platform::GetGValue(b) - ag, db = platform::GetBValue(b) - ab;
  for (int k = skipFirst ? 1 : 0; k < count; ++k) {
    // A one-entry segment has no step to scale by: it is its first colour.
    const int den = count - 1;
    // Both ends are met exactly: a channel going from 255 to 0 in 16 entries gives 255, 238 and so
    // on down to 0.
    auto at = [&](int base, int delta) { return den == 0 ? base : base + platform::MulDiv(k, delta, den); };
    ramp.push_back(platform::RGB(static_cast<uint8_t>(at(ar, dr)), static_cast<uint8_t>(at(ag, dg)),
                                 static_cast<uint8_t>(at(ab, db))));
  }
}

void TSkinGradient::BuildRamp() {
  if (FPalette) platform::DeleteObject(FPalette);
  FPalette = 0;
  FRamp.clear();
  if (FTwoColors) {
    AppendRampSegment(FRamp, FColor, FEndColor, FColorCount, false);
  } else if (FColorList.size() >= 2) {
    // The division drops the remainder, and later segments skip their shared first colour: 16
    // colours over a list of 3 give 5 per segment and a ramp of 5 + 4 = 9 entries. PaintShapes
    // scales by the real ramp size. A list longer than the colour count gives an empty ramp.
    const int count = FColorCount / static_cast<int>(FColorList.size());
    for (size_t i = 0; i + 1 < FColorList.size(); ++i)
      AppendRampSegment(FRamp, static_cast<TColor>(FColorList[i]), static_cast<TColor>(FColorList[i + 1]), count,
                        i > 0);
  }
  if (FPaletteRealize && !FRamp.empty()) {
    platform::LOGPALETTE lp;
    for (TColor c : FRamp)
      lp.palPalEntry.push_back({platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c),
                                platform::PC_NOCOLLAPSE});
    FPalette = platform::CreatePalette(lp);
  }
}

void DrawGradient(platform::TCanvas& canvas, const TRect& rect, TSkinGradientStyle style, int32_t offset,
                  uint16_t flags, platform::HPALETTE palette, const TSkinColorRamp& ramp) {
  const int w = rect.Width(), h = rect.Height();
  if (ramp.empty() || w <= 0 || h <= 0) return;
  RealizeDrawingPalette(canvas, palette, flags);
  if (flags & gfUseBitmap) {
    // The buffer is exactly as large as the rectangle, so shapes that overshoot are cut off at its
    // edges; offset plays no part on this path.
    platform::TBitmap buffer;
    buffer.SetSize(w, h);
    platform::TCanvas& bc = buffer.Canvas();
    RealizeDrawingPalette(bc, palette, flags);
    PrepareSolid(bc);
    PaintShapes(bc, {0, 0}, w, h, style, ramp);
    platform::BitBlt(canvas.Handle(), rect.Left, rect.Top, w, h, bc.Handle(), 0, 0, platform::SRCCOPY);
  } else {
    DrawClipped(canvas, rect, offset, flags, [&] {
      PrepareSolid(canvas);
      PaintShapes(canvas, rect.TopLeft(), w, h, style, ramp);
    });
  }
  RealizeDrawingPalette(canvas, palette, flags);
}

}  // namespace controlkit
