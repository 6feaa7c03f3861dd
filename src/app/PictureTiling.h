#pragma once
// Repeats a picture along a strip: copies at start, start + size, ... while the running offset is
// below the extent. The frames of the full-screen view and the picture viewer and the middle of
// the three-part scroll bar are drawn this way.
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/bitmaps/Graphic.h"

namespace app {

// Both return the number of copies drawn. A picture without width (or height) has nothing to
// repeat and draws none, where stepping by its size would never reach the extent.
int TileAcross(platform::TCanvas& canvas, platform::TGraphic* picture, int x, int y, int extent);
int TileDown(platform::TCanvas& canvas, platform::TGraphic* picture, int x, int y, int extent);

}  // namespace app
