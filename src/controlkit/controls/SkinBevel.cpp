/*
 * Measures and paints a panel border and keeps its settings. A setter stores a new value and calls
 * Change, which refreshes the cached extents and then notifies. Layout reads those extents through
 * InnerRect, while PaintBevel draws from the outside in and shrinks a working rectangle on the
 * way. Measuring and painting each follow the mode, so a change to one mode's thickness has to be
 * made in both.
 */
#include "controlkit/controls/SkinBevel.h"

#include "platform/gfx/drawing/Drawing.h"

namespace controlkit {

using platform::TRect;

namespace {

// Indexed by FMode, so the order must follow TSkinBevelMode.
const char* const ModeWords[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
// Indexed by FEdgeStyle, so the order must follow TSkinEdgeStyle.
const uint32_t EdgeOf[] = {platform::BDR_RAISEDINNER, platform::BDR_RAISEDOUTER, platform::BDR_SUNKENINNER,
                           platform::BDR_SUNKENOUTER, platform::EDGE_BUMP,       platform::EDGE_ETCHED,
                           platform::EDGE_RAISED,     platform::EDGE_SUNKEN};

// The two frame styles take one pixel more than their width: width 1 gives 2. Without a style the
// width does not count.
int StyleExtent(TSkinBevelStyle style, int width) {
  if (style == bvNone) return 0;
  return width + (style == bvFrameLowered || style == bvFrameRaised ? 1 : 0);
}

// Positive amounts move the sides inward, so this makes the rectangle smaller.
void Inflate(TRect& r, int left, int top, int right, int bottom) {
  r.Left += left;
  r.Top += top;
  r.Right -= right;
  r.Bottom -= bottom;
}

// Answers true only when the value differs, which keeps setters from notifying when nothing
// changed.
template <typename T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

TSkinBevel::TSkinBevel() {
  // Set directly, without a notification. The defaults have no style and no bands, so both extents
  // start at 0.
  FExt = FExtR = Extent();
}

void TSkinBevel::SetStyleInner(TSkinBevelStyle value) {
  // The old style is needed after the store to notice that the shadow is being left. Going from
  // bvShadow to bvFrameRaised here resets the outer half to bvNone. The other half is written
  // directly, so a single Change covers both.
  const TSkinBevelStyle old = FStyleInner;
  if (!Store(FStyleInner, value)) return;
  // The shadow style belongs to both halves at once.
  if (value == bvShadow) FStyleOuter = bvShadow;
  else if (old == bvShadow) FStyleOuter = bvNone;
  Change();
}

void TSkinBevel::SetStyleOuter(TSkinBevelStyle value) {
  const TSkinBevelStyle old = FStyleOuter;
  if (!Store(FStyleOuter, value)) return;
  if (value == bvShadow) FStyleInner = bvShadow;
  else if (old == bvShadow) FStyleInner = bvNone;
  Change();
}

void TSkinBevel::SetWidthInner(uint8_t value) {
  if (Store(FWidthInner, value)) Change();
}
void TSkinBevel::SetWidthOuter(uint8_t value) {
  if (Store(FWidthOuter, value)) Change();
}
void TSkinBevel::SetColor(int index, platform::TColor value) {
  // An index outside 0 to 2 is ignored.
  if (index >= 0 && index < 3 && Store(FColors[index], value)) Change();
}
void TSkinBevel::SetBorderInnerWidth(uint8_t value) {
  if (Store(FBorderInnerWidth, value)) Change();
}
void TSkinBevel::SetBorderWidth(uint8_t value) {
  if (Store(FBorderWidth, value)) Change();
}
void TSkinBevel::SetBorderSides(TSkinFrameSides value) {
  // Bits beyond the four sides are dropped before comparing, so 0x1F counts as 0x0F. The cast is
  // needed because the & yields an int, while Store wants both arguments of one type.
  if (Store(FBorderSides, static_cast<TSkinFrameSides>(value & AllFrameSides))) Change();
}
void TSkinBevel::SetEdgeStyle(TSkinEdgeStyle value) {
  if (Store(FEdgeStyle, value)) Change();
}
void TSkinBevel::SetMode(TSkinBevelMode value) {
  if (Store(FMode, value)) Change();
}
void TSkinBevel::SetStandardStyle(TSkinBorderStyle value) {
  // The style affects the border only in standard mode. In other modes it is stored silently, and
  // switching the mode later recomputes the extents.
  if (Store(FStandardStyle, value) && FMode == bmStandard) Change();
}
void TSkinBevel::SetSystemBorder(bool value) {
  if (Store(FSystemBorder, value)) Change();
}

void TSkinBevel::Assign(const platform::TPersistent* source) {
  auto* b = dynamic_cast<const TSkinBevel*>(source);
  if (!b) return TSkinObject::Assign(source);
  // The fields are copied directly, so the shadow rule of the setters does not alter one half
  // while the other is still old. EndUpdate then recomputes the extents and sends one
  // notification. OnChange is not copied.
  BeginUpdate();
  FStyleInner = b->FStyleInner;
  FStyleOuter = b->FStyleOuter;
  FWidthInner = b->FWidthInner;
  FWidthOuter = b->FWidthOuter;
  for (int i = 0; i < 3; ++i) FColors[i] = b->FColors[i];
  FBorderInnerWidth = b->FBorderInnerWidth;
  FBorderWidth = b->FBorderWidth;
  FBorderSides = b->FBorderSides;
  FEdgeStyle = b->FEdgeStyle;
  FMode = b->FMode;
  FStandardStyle = b->FStandardStyle;
  FSystemBorder = b->FSystemBorder;
  EndUpdate(true);
}

void TSkinBevel::Change() {
  FExt = Extent();
  // A shadow adds its outer width on the right and bottom only. With inner width 1, outer width 3
  // and inner border 2, FExt is 3 and FExtR is 6. Both are refreshed even inside an update
  // bracket, which holds back just the event.
  FExtR = ShadowOuter() ? FWidthInner + FWidthOuter + FBorderInnerWidth : FExt;
  TSkinObject::Change();
}

// In standard mode this reads "{Standard style}".
platform::AnsiString TSkinBevel::GetSummary() const { return std::string("{") + ModeWords[FMode] + "}"; }

// The thickness on the left and top. In custom mode a band of 2, an inner border of 1, an outer
// bvFrameLowered of width 1 and no inner style add up to 2 + 1 + 2 + 0 = 5.
int TSkinBevel::Extent() const {
  switch (FMode) {
    case bmCustom:
      if (FStyleInner == bvShadow) return FWidthInner + FBorderInnerWidth;
      return FBorderWidth + FBorderInnerWidth + StyleExtent(FStyleOuter, FWidthOuter) +
             StyleExtent(FStyleInner, FWidthInner);
    case bmStandard: return GetBorderWidth(FStandardStyle) + FBorderInnerWidth;
    case bmEdge: return (FBorderSides != 0 ? 2 : 0) + FBorderInnerWidth;
    // With a system border the inner border width is left out as well, so the whole extent is 0.
    case bmWindows: return FSystemBorder ? 0 : FBorderInnerWidth + 2;
  }
  return 0;
}

TRect TSkinBevel::InnerRect(const TRect& rect) const {
  TRect r = rect;
  if (ShadowOuter()) {
    // With inner width 1, outer width 3 and inner border 2, the rectangle 0, 0, 100, 50 loses 3 on
    // the left and top and 6 on the right and bottom, giving 3, 3, 94, 44.
    const int lt = FWidthInner + FBorderInnerWidth;
    Inflate(r, lt, lt, lt + FWidthOuter, lt + FWidthOuter);
  } else {
    Inflate(r, FExt, FExt, FExt, FExt);
  }
  return r;
}

void TSkinBevel::PaintBand(platform::TCanvas& canvas, TRect& rect, int width, bool noFill) const {
  if (!noFill) {
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(BorderColor());
    // The band is built from nested frames, each one pixel further in. A width of 0 draws none and
    // leaves the rectangle as it is.
    for (int i = 0; i < width; ++i) {
      TRect frame = rect;
      Inflate(frame, i, i, i, i);
      canvas.FrameRect(frame);
    }
  }
  // Done with noFill too, so what is drawn next lands in the same place either way.
  Inflate(rect, width, width, width, width);
}

void TSkinBevel::PaintEdges(platform::TCanvas& canvas, TRect& rect, bool noFill) const {
  if (FBorderSides == 0) return;
  // The kit's side bits have other values than the system's BF_ flags, so each is translated on
  // its own.
  uint32_t sides = 0;
  if (FBorderSides & fsBottom) sides |= platform::BF_BOTTOM;
  if (FBorderSides & fsTop) sides |= platform::BF_TOP;
  if (FBorderSides & fsRight) sides |= platform::BF_RIGHT;
  if (FBorderSides & fsLeft) sides |= platform::BF_LEFT;
  // DrawEdge gets a copy because it takes a pointer and can adjust the rectangle, while the full
  // one is still needed below.
  TRect edge = rect;
  platform::DrawEdge(canvas.Handle(), &edge, EdgeOf[FEdgeStyle], sides);
  // Kept from before the shrinking, since the strips lie along the outermost edge.
  const TRect outer = rect;
  auto drawn = [&](TSkinFrameSides side) { return (FBorderSides & side) ? 2 : 0; };
  Inflate(rect, drawn(fsLeft), drawn(fsTop), drawn(fsRight), drawn(fsBottom));
  if (noFill) return;
  // The sides without an edge keep their 2-pixel strip, painted with the canvas brush.
  const TRect strips[] = {{outer.Left, outer.Top, outer.Left + 2, outer.Bottom},
                          {outer.Left, outer.Top, outer.Right, outer.Top + 2},
                          {outer.Right - 2, outer.Top, outer.Right, outer.Bottom},
                          {outer.Left, outer.Bottom - 2, outer.Right, outer.Bottom}};
  // Must run in the same order as strips, because one index picks from both.
  const TSkinFrameSides order[] = {fsLeft, fsTop, fsRight, fsBottom};
  for (int i = 0; i < 4; ++i)
    if (!(FBorderSides & order[i])) canvas.FillRect(strips[i]);
}

TRect TSkinBevel::PaintBevel(platform::TCanvas& canvas, const TRect& rect, bool noFill) const {
  TRect r = rect;
  // Also covers the Windows mode with a system border, which would otherwise reach DrawBorderEdge
  // below. The test relies on Change having refreshed FExt after the last setting.
  if (FExt == 0) return r;
  switch (FMode) {
    case bmCustom:
      // The shadow frame stands for both bevels and the band between them, so FBorderWidth plays
      // no part here, just as in Extent.
      if (FStyleOuter == bvShadow) {
        DrawShadowFrame(canvas, r, LightColor(), noFill, FWidthInner, FWidthOuter, BorderColor(), ShadowColor());
      } else {
        DrawBevelFrame(canvas, r, FStyleOuter, FWidthOuter, ShadowColor(), LightColor());
        PaintBand(canvas, r, FBorderWidth, noFill);
        DrawBevelFrame(canvas, r, FStyleInner, FWidthInner, ShadowColor(), LightColor());
      }
      break;
    case bmStandard: DrawBorderEdge(canvas, r, FStandardStyle); break;
    case bmEdge: PaintEdges(canvas, r, noFill); break;
    case bmWindows: DrawBorderEdge(canvas, r, lsLoweredExt); break;
  }
  // The inner border is common to the four modes and comes last because it lies innermost.
  PaintBand(canvas, r, FBorderInnerWidth, noFill);
  return r;
}

}  // namespace controlkit
