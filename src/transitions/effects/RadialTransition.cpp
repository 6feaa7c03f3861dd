/*
 * Turns a frame number into wedges between a centre and numbered positions on the outer rectangle.
 * SetUp stores the geometry and the usable corners for the current style, and FrameCount derives
 * the length of the run from them, so SetUp must come first. DrawMask then picks the rays of the
 * style, DrawRay converts each ray's frame into a position, and Wedge fills the positions passed
 * since the last frame. The mask pointer and the two flags set by DrawMask are shared state that
 * Wedge reads, and the update rectangle grows with each wedge of the frame.
 */
#include "transitions/effects/RadialTransition.h"

#include <algorithm>
#include <vector>

namespace transitions {

using namespace platform;

namespace {

// The order matches TGeometry::Corners() and the indexes of FCornerEnabled; Wedge uses one index
// for both.
enum TCorner { cTL, cTR, cBR, cBL };

// Wedges up to this many positions wide are drawn with a ray to each position.
constexpr int kMaxFan = 64;

// The points may come in any order. Right and bottom are exclusive, hence the + 1: a single point
// gives a 1 x 1 box.
TRect PixelBox(TPoint a, TPoint b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
}

}  // namespace

// --- geometry ------------------------------------------------------------------------------------------

TRadialTransition::TGeometry TRadialTransition::Geometry(int width, int height) {
  // A 4 x 3 picture gives Wo = 5, Ho = 3, Middle = (2, 1) and P = 20; the examples below use it.
  // With both sides odd, P is a multiple of 4, so halves and quarters of a turn are exact.
  TGeometry g;
  g.Wo = width % 2 == 0 ? width + 1 : width;
  g.Ho = height % 2 == 0 ? height + 1 : height;
  g.Middle = {g.Wo / 2, g.Ho / 2};
  g.Perimeter = 2 * (g.Wo + g.Ho + 2);
  return g;
}

// The double modulo also brings zero and negative positions into range: with P = 20, 0 becomes 20
// and 21 becomes 1. An empty geometry yields 1 instead of dividing by zero.
int TRadialTransition::TGeometry::Wrap(int position) const {
  const int p = Perimeter;
  if (p <= 0) return 1;
  return ((position - 1) % p + p) % p + 1;
}

// The four ranges are the top, right, bottom and left side in turn. With P = 20, positions 1, 7,
// 11 and 17 are the corners (-1, -1), (5, -1), (5, 3) and (-1, 3), and 20 is (-1, 0), just below
// the start.
TPoint TRadialTransition::TGeometry::Point(int position) const {
  const int p = Wrap(position);
  if (p <= Wo + 1) return {p - 2, -1};
  if (p <= Wo + Ho + 2) return {Wo, p - Wo - 3};
  if (p <= 2 * Wo + Ho + 3) return {2 * Wo + Ho + 3 - p, Ho};
  return {-1, 2 * Wo + 2 * Ho + 4 - p};
}

std::array<int, 4> TRadialTransition::TGeometry::Corners() const {
  return {1, Wo + 2, Wo + Ho + 3, 2 * Wo + Ho + 4};
}

// --- styles --------------------------------------------------------------------------------------------

TRadialTransition::TRadialTransition(TComponent* owner) : TMaskedTransition(owner) { SetStyleCount(7); }

// Styles 5 and 7 have four centres with four kinds of motion each; the others have four pairs of
// opposite runs.
int TRadialTransition::GetSubStyleCount(int style) {
  if (style == 5 || style == 7) return 16;
  return style >= 1 && style <= 6 ? 8 : 0;
}

// Sub-styles come in pairs 1 and 2, 3 and 4 and so on, each partner being the other's reverse; a
// number outside the style's range is returned unchanged.
int TRadialTransition::GetReversedSubStyle(int style, int subStyle) {
  if (subStyle < 1 || subStyle > GetSubStyleCount(style)) return subStyle;
  return subStyle % 2 == 1 ? subStyle + 1 : subStyle - 1;
}

void TRadialTransition::SetUp(int width, int height) {
  FGeometry = Geometry(width, height);
  FCornerEnabled = {true, true, true, true};
  const int style = CurrentStyle();
  const int subStyle = CurrentSubStyle();
  if (subStyle < 1) return;
  if (style == 4 || style == 5) {
    // The two corners at the ends of the sweep about a side's middle.
    static constexpr TCorner kOff[4][2] = {{cTL, cBL}, {cTR, cBR}, {cTL, cTR}, {cBR, cBL}};
    // Each centre owns two sub-styles in style 4 and four in style 5, so the division gives the
    // index of the centre. The order of centres must agree with the ray name tables in DrawMask
    // and DrawPairs.
    const int group = (subStyle - 1) / (style == 4 ? 2 : 4);
    for (TCorner c : kOff[group]) FCornerEnabled[c] = false;
  } else if (style == 6 || style == 7) {
    // Only the corner facing the one the rays turn about.
    static constexpr TCorner kOnly[4] = {cBR, cBL, cTR, cTL};
    const int group = (subStyle - 1) / (style == 6 ? 2 : 4);
    FCornerEnabled = {false, false, false, false};
    FCornerEnabled[kOnly[group]] = true;
  }
}

// Depends on the geometry from the last SetUp. Without smoothing, the two rays of styles 2, 5 and
// 7 take turns over the positions and need a frame for each; with smoothing both move in every
// frame, which halves the count.
int TRadialTransition::FrameCount() {
  const int p = FGeometry.Perimeter;
  const int wo = FGeometry.Wo;
  const int ho = FGeometry.Ho;
  const bool smoothing = UseSmoothing();
  const int subStyle = CurrentSubStyle();
  switch (CurrentStyle()) {
    case 2: return smoothing ? p / 2 : p;
    // In sub-styles 5 to 8 two rays close in on the same quarter mark. With P = 20, sub-style 5
    // has one ray going from 4 to 8 and one from 14 down to 10 in five frames; the extra frame
    // brings both to 9.
    case 3: return p / 4 + (smoothing && subStyle >= 5 ? 1 : 0);
    // A ray about the middle of a side sweeps from one end of that side round to the other,
    // leaving out the side itself: 20 - 3 = 17 positions, 1 to 17, for the left side.
    case 4: return subStyle <= 4 ? p - ho : p - wo;
    case 5: {
      const int sweep = subStyle <= 8 ? p - ho : p - wo;
      return smoothing ? sweep / 2 : sweep;
    }
    case 6: return p / 2;
    case 7: return smoothing ? p / 4 : p / 2;
    default: return p;
  }
}

int TRadialTransition::GetFrameCount(TTETransitionData& data) {
  SetUp(data.Width, data.Height);
  return FrameCount();
}

void TRadialTransition::Initialize(TTETransitionData& data, int& frameCount) {
  // FrameCount and the rays read FGeometry, so it is set before the inherited initialisation.
  SetUp(data.Width, data.Height);
  TMaskedTransition::Initialize(data, frameCount);
  // Rays end one pixel outside the picture, so the boxes recorded for them can reach past its
  // edges.
  if (DirtyRects()) DirtyRects()->SetClipToBounds(true);
}

// --- rays ----------------------------------------------------------------------------------------------

TRadialTransition::TRay TRadialTransition::MiddleRay(TClock hour, bool clockwise) const {
  const int wo = FGeometry.Wo;
  const int ho = FGeometry.Ho;
  const int p = FGeometry.Perimeter;
  const int o12 = wo / 2 + 1;
  // Each offset is one less than the position straight out from the middle, since the first frame
  // is 1: with P = 20 the hours 12, 3, 6 and 9 begin at positions 4, 9, 14 and 19.
  const int offsets[4] = {o12, o12 + p / 4, wo + ho + (wo - 1) / 2 + 3, 2 * wo + ho + (ho - 1) / 2 + 4};
  // Counter-clockwise: the clockwise ray at frame P + step - f + 1.
  return {FGeometry.Middle, offsets[hour], clockwise ? 0 : p + 1};
}

// Forward rays start at the position after their offset: with P = 20, rL at 1 (top-left) and rT at
// 7 (top-right). A reversed ray keeps the offset and counts down from the end of the sweep.
TRadialTransition::TRay TRadialTransition::EdgeRay(TRayName name, bool reversed, int length) const {
  const int wo = FGeometry.Wo;
  const int ho = FGeometry.Ho;
  const TPoint m = FGeometry.Middle;
  TRay ray;
  switch (name) {
    case rL: ray = {{-1, m.Y}, 0}; break;
    case rR: ray = {{wo, m.Y}, wo + ho + 2}; break;
    case rT: ray = {{m.X, -1}, wo + 1}; break;
    case rB: ray = {{m.X, ho}, 2 * wo + ho + 3}; break;
    case rTL: ray = {{-1, -1}, wo + 1}; break;
    case rTR: ray = {{wo, -1}, wo + ho + 2}; break;
    case rBL: ray = {{-1, ho}, 0}; break;
    case rBR: ray = {{wo, ho}, 2 * wo + ho + 3}; break;
  }
  if (reversed) ray.BackLength = length;
  return ray;
}

void TRadialTransition::DrawRay(const TRay& ray, int step, int frame) {
  if (step < 1) return;
  // Wedge fills upwards to a position, so a backward ray has to name the highest position of its
  // step. With a length of 17, step 3 and frame 5 this gives 15, and the wedge covers 13 to 15,
  // the places of frames 5, 4 and 3.
  const int f = ray.BackLength ? ray.BackLength + step - frame : frame;
  Wedge(ray.Centre, step, f + ray.Offset);
}

void TRadialTransition::Wedge(TPoint centre, int step, int position) {
  const TGeometry& g = FGeometry;
  const int p = g.Wrap(position);
  const TPoint end = g.Point(p);
  TRect frame;
  if (step == 1) {
    frame = PixelBox(centre, end);
    if (FDraw) {
      TCanvas& canvas = FMaskBitmap->Canvas();
      canvas.MoveTo(centre.X, centre.Y);
      canvas.LineTo(end.X, end.Y);
    }
  } else {
    // A step of a whole turn or more sweeps everything.
    const int span = std::min(step, g.Perimeter);
    // The first position of the wedge. Distances are measured clockwise from here because the
    // range may run over the end of the numbering: p = 3 and span = 6 with P = 20 give q = 18 and
    // reach = 5.
    const int q = g.Wrap(p - span + 1);
    const auto clockwiseFromQ = [&](int at) { return ((at - q) % g.Perimeter + g.Perimeter) % g.Perimeter; };
    const int reach = clockwiseFromQ(p);
    std::vector<TPoint> polygon{centre, g.Point(q)};
    // The enabled corners strictly between q and p, in clockwise order.
    const std::array<int, 4> corners = g.Corners();
    // (clockwise distance from q, corner); corners left out lie past p.
    std::array<std::pair<int, int>, 4> between{};
    for (int c = 0; c < 4; ++c) {
      const int d = clockwiseFromQ(corners[static_cast<size_t>(c)]);
      const bool inside = FCornerEnabled[static_cast<size_t>(c)] && d > 0 && d < reach;
      // Without a corner as a vertex, the polygon's straight edge would cut off the area in front
      // of it. In the example above corner 1 lies at distance 3 and is taken, while corner 17 lies
      // at 19, past p. Excluded corners get P, which is more than any real distance.
      between[static_cast<size_t>(c)] = {inside ? d : g.Perimeter, c};
    }
    // The fixed corner order starts at the top-left, but a wedge may start anywhere: one running
    // from 16 to 2 must list corner 17 before corner 1, or the polygon would cross itself.
    std::sort(between.begin(), between.end());
    for (const auto& [d, c] : between)
      if (d < g.Perimeter) polygon.push_back(g.Point(corners[static_cast<size_t>(c)]));
    polygon.push_back(end);
    for (const TPoint& point : polygon) frame = frame.Union(PixelBox(point, point));
    if (FDraw) {
      TCanvas& canvas = FMaskBitmap->Canvas();
      canvas.Polygon(polygon);
      // The fill takes the pixels whose middle lies inside, the pen those nearest to each edge, and
      // along an edge a pixel can fall between the two. Rays drawn out from the centre to the
      // positions of the wedge close such holes (neighbouring rays are never two pixels apart);
      // a very wide wedge gets its two outermost rays on either side.
      const int fan = span <= kMaxFan ? span : 4;
      for (int i = 0; i < fan; ++i) {
        // A wide wedge gets q, q + 1, p - 1 and p. Values outside 1 to P are fine, as Point wraps
        // them.
        const int k = span <= kMaxFan || i < 2 ? q + i : p - (fan - 1 - i);
        const TPoint tip = g.Point(k);
        canvas.MoveTo(centre.X, centre.Y);
        canvas.LineTo(tip.X, tip.Y);
      }
    }
  }
  // United with what is there, because one frame may draw several rays.
  SetUpdateRect(UpdateRect().Union(frame));
  if (FRecordRects && DirtyRects()) DirtyRects()->Add(frame);
}

// Splits the frames frame - step + 1 to frame between the rays by parity. Step 3 at frame 5 covers
// 3, 4 and 5: the first ray takes 3 and 5 as its own frames 2 and 3, the second takes 4 as its
// frame 2. The ray that owns the earliest frame gets the extra one when step is odd.
void TRadialTransition::SharedStep(const TRay& first, const TRay& second, int step, int frame, int secondShift) {
  const int half = step / 2;
  const int firstFrame = (frame + 1) / 2;
  const int secondFrame = frame / 2 + secondShift;
  if ((frame - step + 1) % 2 != 0) {
    DrawRay(first, step - half, firstFrame);
    if (step > 1) DrawRay(second, half, secondFrame);
  } else {
    DrawRay(second, step - half, secondFrame);
    if (step > 1) DrawRay(first, half, firstFrame);
  }
}

void TRadialTransition::DrawStyle2(int subStyle, int step, int frame) {
  const bool smoothing = UseSmoothing();
  // The pairs of the odd sub-styles; an even one runs the pair before it backwards.
  const int odd = subStyle % 2 == 1 ? subStyle : subStyle - 1;
  TRay first, second;
  switch (odd) {
    case 1: first = MiddleRay(o12, true), second = MiddleRay(o6, true); break;
    case 3: first = MiddleRay(o3, true), second = MiddleRay(o9, true); break;
    case 5: first = MiddleRay(o12, true), second = MiddleRay(o12, false); break;
    default: first = MiddleRay(o3, true), second = MiddleRay(o3, false); break;
  }
  if (smoothing) {
    // Smoothed rays advance separately, so an even sub-style gets rays that turn the other way or,
    // for 6 and 8, set out from the opposite hour.
    if (subStyle % 2 == 0) {
      switch (subStyle) {
        case 2: first = MiddleRay(o12, false), second = MiddleRay(o6, false); break;
        case 4: first = MiddleRay(o3, false), second = MiddleRay(o9, false); break;
        case 6: first = MiddleRay(o6, true), second = MiddleRay(o6, false); break;
        default: first = MiddleRay(o9, true), second = MiddleRay(o9, false); break;
      }
    }
    // The counter-clockwise ray of a clockwise and counter-clockwise pair goes one frame ahead.
    DrawRay(first, step, frame);
    DrawRay(second, step, subStyle >= 5 ? frame + 1 : frame);
    return;
  }
  // Backwards runs begin at 2 so that both rays show their starting hour first: with P = 20 and
  // step 1, frames 1, 2 and 3 become 2, 1 and 20.
  const int f = subStyle % 2 == 0 ? FGeometry.Wrap(FGeometry.Perimeter + step - frame + 2) : frame;
  // Opposed rays from one hour would both draw that hour. Shifted by one, with P = 20, the
  // clockwise ray takes 4 to 13 and the other 3 down to 14, so together they cover each position
  // once.
  SharedStep(first, second, step, f, odd == 5 ? 1 : 0);
}

void TRadialTransition::DrawStyle3(int subStyle, int step, int frame) {
  struct TArm {
    TClock Hour;
    bool Clockwise;
    int Shift;
  };
  // Each row holds four rays that sweep a quarter turn each. The shift of 1 keeps two opposed rays
  // from drawing their common starting hour twice.
  static constexpr TArm kArms[8][4] = {
      {{o12, true, 0}, {o3, true, 0}, {o6, true, 0}, {o9, true, 0}},
      {{o12, false, 0}, {o3, false, 0}, {o6, false, 0}, {o9, false, 0}},
      {{o12, true, 0}, {o12, false, 1}, {o6, true, 0}, {o6, false, 1}},
      {{o3, true, 0}, {o3, false, 1}, {o9, true, 0}, {o9, false, 1}},
      {{o12, true, 0}, {o6, false, 0}, {o9, true, 0}, {o9, false, 0}},
      {{o12, false, 0}, {o3, true, 0}, {o3, false, 0}, {o6, true, 0}},
      {{o12, true, 0}, {o12, false, 0}, {o3, true, 0}, {o9, false, 0}},
      {{o9, true, 0}, {o3, false, 0}, {o6, true, 0}, {o6, false, 0}},
  };
  for (const TArm& arm : kArms[std::clamp(subStyle, 1, 8) - 1])
    DrawRay(MiddleRay(arm.Hour, arm.Clockwise), step, frame + arm.Shift);
}

void TRadialTransition::DrawPairs(int style, int subStyle, int step, int frame) {
  const bool smoothing = UseSmoothing();
  const int n = FrameCount();
  const int group = (subStyle - 1) / 4;
  const int kind = (subStyle - 1) % 4 + 1;
  const int p = FGeometry.Perimeter;
  static constexpr TRayName kSides[4] = {rL, rR, rT, rB};
  static constexpr TRayName kCorners[4] = {rTL, rTR, rBL, rBR};
  const TRayName name = style == 5 ? kSides[group] : kCorners[group];
  const int sweep = style == 7 ? p / 2 : group < 2 ? p - FGeometry.Ho : p - FGeometry.Wo;
  // The second and fourth of each four run the first and third backwards in time.
  const int f = kind % 2 == 0 ? n + step - frame : frame;
  const TRay first = EdgeRay(name, false, sweep);
  TRay second;
  if (kind <= 2) {
    // The sweep split in halves: the second ray starts half-way along it.
    second = first;
    if (smoothing) {
      // With smoothing n is half the sweep: in style 7 with P = 20, the top-left corner's rays
      // take 7 to 11 and 12 to 16.
      second.Offset += n;
    } else if (style == 7) {
      second.Offset += n / 2;
    } else {
      // One position before the middle of the opposite side.
      const int wo = FGeometry.Wo;
      const int ho = FGeometry.Ho;
      const TPoint m = FGeometry.Middle;
      const int starts[4] = {wo + 2 + m.Y, 2 * wo + 2 * ho + 3 - m.Y, 2 * wo + ho + 2 - m.X, m.X + 1};
      // Less one because an offset is the position at frame 0: for the left side with P = 20 the
      // second ray starts at 8, the middle of the right side being 9.
      second.Offset = starts[group] - 1;
    }
  } else {
    // One ray from each end of the sweep.
    second = EdgeRay(name, true, sweep);
  }
  if (smoothing) {
    DrawRay(first, step, f);
    DrawRay(second, step, f);
  } else {
    SharedStep(first, second, step, f);
  }
}

void TRadialTransition::DrawMask(TBitmap* mask, int frame, int step, int, int, TTETransitionData&, bool draw,
                                 bool recordRects) {
  // Cleared here because each Wedge adds its own box to it.
  SetUpdateRect(TRect());
  FMaskBitmap = mask;
  FDraw = draw;
  FRecordRects = recordRects;
  const int style = CurrentStyle();
  const int subStyle = std::max(CurrentSubStyle(), 1);
  const int n = FrameCount();
  switch (style) {
    case 2: DrawStyle2(subStyle, step, frame); break;
    case 3: DrawStyle3(subStyle, step, frame); break;
    case 4: {
      // Odd sub-styles thus start at the top end of a left or right side and at the left end of a
      // top or bottom one. In styles 4 and 6 the frame count equals the sweep, so n serves as the
      // length of a reversed ray.
      static constexpr TRayName kNames[4] = {rL, rR, rT, rB};
      // Sub-styles 1, 4, 6 and 7 run forwards.
      static constexpr bool kReversed[8] = {false, true, true, false, true, false, false, true};
      DrawRay(EdgeRay(kNames[(subStyle - 1) / 2], kReversed[(subStyle - 1) % 8], n), step, frame);
      break;
    }
    case 6: {
      static constexpr TRayName kNames[4] = {rTL, rTR, rBL, rBR};
      static constexpr bool kReversed[8] = {false, true, true, false, false, true, false, true};
      DrawRay(EdgeRay(kNames[(subStyle - 1) / 2], kReversed[(subStyle - 1) % 8], n), step, frame);
      break;
    }
    case 5:
    case 7: DrawPairs(style, subStyle, step, frame); break;
    default: {
      static constexpr TClock kHours[4] = {o12, o3, o6, o9};
      // Two sub-styles share each hour, the odd one turning clockwise; the modulo keeps the index
      // inside the table.
      DrawRay(MiddleRay(kHours[(subStyle - 1) / 2 % 4], subStyle % 2 == 1), step, frame);
      break;
    }
  }
}

}  // namespace transitions
