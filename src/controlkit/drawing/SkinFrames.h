#pragma once
// The kit's border and frame painters: the standard border styles over the system edge drawing,
// the two-colour bevel frame and the drop-shadow frame. Each takes the rectangle by reference and
// leaves in it what is inside the frame drawn.
#include <cstdint>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Canvas.h"

namespace controlkit {

enum TSkinBorderStyle : uint8_t {
  lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt, lsFrameInset,
  lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered, lsDoubleRaised, lsDoubleLowered
};

enum TSkinBevelStyle : uint8_t { bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow };

// Draws the border of a style with the system edge colours; extraFlags (BF_ values) join every edge
// drawn. The rectangle shrinks by the edges drawn with adjustment.
void DrawBorderEdge(platform::TCanvas& canvas, platform::TRect& rect, TSkinBorderStyle style, uint32_t extraFlags = 0);

// 0 for lsNone; 1 for lsSingle, lsSingleRaised and lsSingleLowered; 2 for every other style.
int GetBorderWidth(TSkinBorderStyle style);

// A bevel of `width` pixels: the raised styles paint shadowColor on the top and left and lightColor on
// the bottom and right (callers hand the colours over in that order); the lowered styles swap the two,
// bvNormal paints both black; bvNone and bvShadow paint nothing. True when something was drawn.
bool DrawBevelFrame(platform::TCanvas& canvas, platform::TRect& rect, TSkinBevelStyle style, int width,
                    platform::TColor lightColor, platform::TColor shadowColor);

// A drop shadow `depth` pixels deep on the right and bottom (corner squares in cornerColor unless
// flat), then `count` one-pixel frames in `color` inside what is left; the rectangle ends inside the
// last frame.
void DrawShadowFrame(platform::TCanvas& canvas, platform::TRect& rect, platform::TColor color, bool flat, int count,
                     int depth, platform::TColor shadowColor, platform::TColor cornerColor);

}  // namespace controlkit
