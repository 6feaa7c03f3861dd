/*
 * Reveals the new picture by drawing filled circles into a mask, one radius step per frame.
 * GetFrameCount sets the pass length from the distance between the circle's centre and the
 * farthest corner, and stores that centre. It therefore has to run before DrawMask, whose squares
 * are all built around FCentre. Shrinking decides both the mask's polarity and the branch DrawMask
 * takes.
 */
#include "transitions/effects/CircleTransition.h"

#include <cmath>

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace transitions {

using namespace platform;

namespace {

// Widening to double before multiplying keeps large pictures from overflowing int; 300 and 400
// give 500.
int Radius(int dx, int dy) {
  return static_cast<int>(Round(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)));
}

}  // namespace

TCircleTransition::TCircleTransition(TComponent* owner) : TMaskedTransition(owner) { SetStyleCount(3); }

int TCircleTransition::GetSubStyleCount(int style) {
  static constexpr int kCounts[] = {0, 2, 8, 8};
  return style >= 0 && style <= 3 ? kCounts[style] : 0;
}

int TCircleTransition::GetReversedSubStyle(int style, int subStyle) {
  if (style == 1) return subStyle == 1 ? 2 : subStyle == 2 ? 1 : subStyle;
  // Sub-styles four apart share a centre, because Centre takes (sub-style - 1) % 4: 3 grows and 7
  // shrinks at the same point.
  if ((style == 2 || style == 3) && subStyle >= 1 && subStyle <= 8) return subStyle <= 4 ? subStyle + 4 : subStyle - 4;
  return subStyle;
}

bool TCircleTransition::Shrinking() {
  const int style = CurrentStyle();
  const int subStyle = CurrentSubStyle();
  return style == 1 ? subStyle == 2 : subStyle >= 5;
}

bool TCircleTransition::InvertsMask() { return Shrinking(); }

TPoint TCircleTransition::Centre(int w, int h) {
  const int style = CurrentStyle();
  const int corner = (CurrentSubStyle() - 1) % 4;
  if (style == 2) {
    static constexpr int kX[] = {0, 1, 0, 1}, kY[] = {0, 1, 1, 0};
    return {kX[corner] * w, kY[corner] * h};
  }
  if (style == 3) {
    switch (corner) {
      case 0: return {0, h / 2};
      case 1: return {w, h / 2};
      case 2: return {w / 2, 0};
      default: return {w / 2, h};
    }
  }
  return {w / 2, h / 2};
}

int TCircleTransition::GetFrameCount(TTETransitionData& data) {
  const int w = data.Width;
  const int h = data.Height;
  // Kept for the whole pass. On a 400 x 300 picture the count is 251 from the middle, 501 from a
  // corner and 428 from the left side.
  FCentre = Centre(w, h);
  switch (CurrentStyle()) {
    case 2: return Radius(w, h) + 1;
    case 3: return (CurrentSubStyle() - 1) % 4 < 2 ? Radius(w, h / 2) + 1 : Radius(w / 2, h) + 1;
    default: return Radius(w / 2, h / 2) + 1;
  }
}

TRect TCircleTransition::Square(int r) const { return {FCentre.X - r, FCentre.Y - r, FCentre.X + r, FCentre.Y + r}; }

TRect TCircleTransition::InscribedSquare(int r, bool growing) const {
  if (r <= 0) return TRect();
  // Half the side is r / sqrt(2), less one pixel when growing. For r = 10 that is 7, so the inset
  // is 3, or 4 when growing, which leaves 6 pixels either side of the centre.
  const int inset = r - static_cast<int>(Round(std::sqrt(static_cast<double>(r * r / 2)))) + (growing ? 1 : 0);
  const TRect s = Square(r).Inflate(-inset, -inset);
  return s.IsEmpty() ? TRect() : s;
}

void TCircleTransition::DrawMask(TBitmap* mask, int frame, int step, int, int, TTETransitionData&, bool draw, bool) {
  TCanvas& canvas = mask->Canvas();
  const int n = MaskFrameCount();
  if (!Shrinking()) {
    SetUpdateRect(Square(frame));
    const TRect inner = InscribedSquare(frame - step, true);
    SetUnUpdateRect(inner);
    if (!draw) return;
    // Inside the previous circle everything is revealed already (the accumulated mask keeps it
    // so): the fill leaves that square out, so a frame costs its rim rather than its disc.
    HDC dc = canvas.Handle();
    // A failed SaveDC returns 0, and the whole disc is then drawn without the exclusion, so no
    // clip is left behind on the canvas.
    const int saved = inner.IsEmpty() ? 0 : SaveDC(dc);
    if (saved) ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
    canvas.Ellipse(Square(frame));
    if (saved) RestoreDC(dc, saved);
    return;
  }
  if (CurrentStyle() == 1) {
    SetUnUpdateRect(InscribedSquare(n - frame, false).Intersect(Square(n - frame + step).Inflate(step, step)));
    // Widened by the step to the previous circle's radius, so the ring just given up is updated
    // too.
    SetUpdateRect(Square(n - frame).Inflate(step, step));
    if (draw) canvas.Ellipse(Square(n - frame));
    return;
  }
  // The circle here is a step larger than n - frame and the update square two steps larger. With n
  // = 100, frame 10 and step 2, the circle has radius 92 and the square 94.
  SetUpdateRect(Square(n - (frame - step)).Inflate(step, step));
  SetUnUpdateRect(InscribedSquare(n - frame, false));
  if (draw) canvas.Ellipse(Square(n - frame).Inflate(step, step));
}

}  // namespace transitions
