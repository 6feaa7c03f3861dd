#pragma once
// Moving what a rectangle of a device context shows by a distance, as a block transfer of the DC
// onto itself would: the part moved beyond the rectangle is lost, the part that opens keeps what
// it held. Done on the rows in place when the DC's clip leaves the rectangle whole, which spares
// the copy of the whole surface a transfer onto itself makes.
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace transitions {

// area in logical coordinates of dc.
void ScrollArea(platform::HDC dc, const platform::TRect& area, int dx, int dy);

}  // namespace transitions
