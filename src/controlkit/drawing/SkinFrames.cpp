/*
 * Draws borders and frames and moves the caller's rectangle inwards, so that painters can be
 * chained from the outside in. DrawBorderEdge builds its styles from system edge calls, where
 * BF_ADJUST moves in just the sides that were drawn. DrawBevelFrame settles the two colours and
 * passes them to a ring painter or a band painter, while DrawShadowFrame works with plain fills.
 * The colour painters change the canvas's brush or pen colours and do not put them back.
 */
#include "controlkit/drawing/SkinFrames.h"

#include <utility>
#include <vector>

#include "platform/gfx/drawing/Drawing.h"

namespace controlkit {

using platform::TRect;

namespace {

void Edge(platform::TCanvas& canvas, TRect& rect, uint32_t edge, uint32_t flags) {
  platform::DrawEdge(canvas.Handle(), &rect, edge, flags);
}

}  // namespace

void DrawBorderEdge(platform::TCanvas& canvas, TRect& rect, TSkinBorderStyle style, uint32_t extraFlags) {
  using namespace platform;
  const uint32_t e = extraFlags;
  switch (style) {
    case lsNone:
      break;
    case lsSingle:
      Edge(canvas, rect, BDR_SUNKENOUTER, BF_TOPLEFT | BF_SOFT | BF_ADJUST | e);
      Edge(canvas, rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT | e);
      break;
    case lsLowered:
      Edge(canvas, rect, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_ADJUST | e);
      break;
    case lsRaised:
      Edge(canvas, rect, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST | e);
      break;
    case lsRaisedspb:
    case lsRaisedExt:
      Edge(canvas, rect, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST | e);
      Edge(canvas, rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST | e);
      // Evens out the inset, as the second edge adjusted just the right and bottom: {0,0,10,10}
      // becomes {1,1,9,9}, then {1,1,8,8}, and here {2,2,8,8}.
      if (style == lsRaisedExt) {
        ++rect.Left;
        ++rect.Top;
      }
      break;
    case lsLoweredspb:
    case lsLoweredExt:
      Edge(canvas, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | e);
      Edge(canvas, rect, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST | e);
      // The mirror case: the second edge adjusted the left and top, so {2,2,9,9} is evened to
      // {2,2,8,8}.
      if (style == lsLoweredExt) {
        --rect.Right;
        --rect.Bottom;
      }
      break;
    case lsFrameInset:
      Edge(canvas, rect, EDGE_ETCHED, BF_RECT | BF_ADJUST | e);
      break;
    case lsFrameOffset:
      Edge(canvas, rect, BDR_RAISEDINNER, BF_RECT | e);
      Edge(canvas, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | e);
      break;
    case lsWindowBorder:
      Edge(canvas, rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT | BF_ADJUST | e);
      // The edge above adjusted the right and bottom alone; moving the left and top by hand puts
      // the inner frame one pixel in on all four sides.
      ++rect.Left;
      ++rect.Top;
      Edge(canvas, rect, BDR_RAISEDINNER, BF_RECT | e);
      break;
    case lsSingleRaised:
      Edge(canvas, rect, BDR_RAISEDINNER, BF_RECT | BF_ADJUST | e);
      break;
    case lsSingleLowered:
      Edge(canvas, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | e);
      break;
    case lsDoubleRaised:
      // BF_ADJUST shrinks the rectangle after each pass, so the second ring lands directly inside
      // the first.
      for (int i = 0; i < 2; ++i) Edge(canvas, rect, BDR_RAISEDINNER, BF_RECT | BF_ADJUST | e);
      break;
    case lsDoubleLowered:
      for (int i = 0; i < 2; ++i) Edge(canvas, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | e);
      break;
  }
}

int GetBorderWidth(TSkinBorderStyle style) {
  switch (style) {
    case lsNone:
      return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered:
      return 1;
    default:
      return 2;
  }
}

namespace {

// Frames of `width` rings: each light frame starts one pixel further in from the top-left, each
// shadow frame ends one pixel further in from the bottom-right.
void DrawFrameBevel(platform::TCanvas& canvas, TRect& rect, int width, platform::TColor light, platform::TColor shadow) {
  for (int k = 0; k < width; ++k) {
    canvas.Brush()->SetColor(light);
    canvas.FrameRect({rect.Left + k + 1, rect.Top + k + 1, rect.Right, rect.Bottom});
    canvas.Brush()->SetColor(shadow);
    canvas.FrameRect({rect.Left, rect.Top, rect.Right - k - 1, rect.Bottom - k - 1});
  }
  // The light and shadow rings are shifted against each other by one pixel, so the bevel takes
  // width + 1 pixels a side. With width 1, {0,0,10,10} gets a light frame at {1,1,10,10} and a
  // shadow frame at {0,0,9,9}, leaving {2,2,8,8}.
  rect = rect.Inflate(-(width + 1), -(width + 1));
}

void DrawBandBevel(platform::TCanvas& canvas, TRect& rect, int width, platform::TColor light, platform::TColor shadow) {
  using platform::TPoint;
  --rect.Bottom;
  const int l = rect.Left, t = rect.Top, w = width;
  if (width == 1) {
    // Line coordinates name the pixels themselves, so the exclusive right and bottom step back by
    // one first and are restored at the end: {0,0,10,10} ends as {1,1,9,9}. A polyline omits its
    // last pixel, which is why each of the two starts in the corner where the other stops.
    --rect.Right;
    const int r = rect.Right, b = rect.Bottom;
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(shadow);
    canvas.Polyline({TPoint{l, b}, TPoint{l, t}, TPoint{r, t}});
    canvas.Pen()->SetColor(light);
    canvas.Polyline({TPoint{r, t}, TPoint{r, b}, TPoint{l, b}});
  } else {
    const int r = rect.Right, b = rect.Bottom;
    const platform::TPenStyle oldStyle = canvas.Pen()->Style();
    canvas.Pen()->SetStyle(platform::psClear);
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(light);
    // Both six-point shapes share the slanted edges at the top-right and bottom-left corners,
    // which gives mitred joins between the two colours.
    canvas.Polygon({TPoint{r, t}, TPoint{r, b}, TPoint{l, b}, TPoint{l + w, b - w}, TPoint{r - w, b - w},
                    TPoint{r - w, t + w}});
    canvas.Brush()->SetColor(shadow);
    canvas.Polygon({TPoint{l, b}, TPoint{l, t}, TPoint{r, t}, TPoint{r - w, t + w}, TPoint{l + w, t + w},
                    TPoint{l + w, b - w}});
    canvas.Pen()->SetStyle(oldStyle);
  }
  rect = rect.Inflate(-width, -width);
  ++rect.Right;
  ++rect.Bottom;
}

}  // namespace

bool DrawBevelFrame(platform::TCanvas& canvas, TRect& rect, TSkinBevelStyle style, int width,
                    platform::TColor lightColor, platform::TColor shadowColor) {
  if (width <= 0 || style == bvNone || style == bvShadow) return false;
  // The colours are by-value copies, so swapping them here does not reach the caller.
  if (style == bvLowered || style == bvFrameLowered) std::swap(lightColor, shadowColor);
  if (style == bvNormal) lightColor = shadowColor = platform::clBlack;
  if (style == bvFrameLowered || style == bvFrameRaised) DrawFrameBevel(canvas, rect, width, lightColor, shadowColor);
  else DrawBandBevel(canvas, rect, width, lightColor, shadowColor);
  return true;
}

void DrawShadowFrame(platform::TCanvas& canvas, TRect& rect, platform::TColor color, bool flat, int count, int depth,
                     platform::TColor shadowColor, platform::TColor cornerColor) {
  const int d = depth;
  canvas.Brush()->SetStyle(platform::bsSolid);
  if (d > 0) {
    canvas.Brush()->SetColor(shadowColor);
    // With {0,0,20,20} and depth 3 the strips are {17,3,20,20} and {3,17,20,20}. The squares they
    // leave at the top right and bottom left keep the old canvas content when flat is set. The
    // frames then start from {0,0,17,17}.
    canvas.FillRect({rect.Right - d, rect.Top + d, rect.Right, rect.Bottom});
    canvas.FillRect({rect.Left + d, rect.Bottom - d, rect.Right, rect.Bottom});
    if (!flat) {
      canvas.Brush()->SetColor(cornerColor);
      canvas.FillRect({rect.Right - d, rect.Top, rect.Right, rect.Top + d});
      canvas.FillRect({rect.Left, rect.Bottom - d, rect.Left + d, rect.Bottom});
    }
    rect.Right -= d;
    rect.Bottom -= d;
  }
  canvas.Brush()->SetColor(color);
  // Stops early once the rectangle is used up, so a large count cannot turn it inside out.
  for (int i = 0; i < count && !rect.IsEmpty(); ++i) {
    canvas.FrameRect(rect);
    rect = rect.Inflate(-1, -1);
  }
  canvas.Pen()->SetWidth(1);
}

}  // namespace controlkit
