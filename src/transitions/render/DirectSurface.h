#pragma once
// Drawing straight on the pixels a device context draws on (a window's backing store), for the
// frames that change a few scattered pixels or move everything: worth it only where the DC's
// clip leaves the area whole, so nothing outside what the DC may touch is written.
#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace transitions {

// The DC's surface when its clip leaves the logical rectangle whole and the surface holds it (at
// 8 bits a pixel or more), with offset set so that logical (x, y) is surface pixel (x, y) +
// offset; null otherwise.
platform::TDib* DirectSurface(platform::HDC dc, const platform::TRect& area, platform::TPoint& offset);

}  // namespace transitions
