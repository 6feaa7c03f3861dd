#pragma once
// Pictures that hide what is behind them (pictures, image-list bullets) show the selection by
// being blended half and half with its colour.
#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

// Blends color over rect (logical coordinates) half and half; clNone leaves it as it is.
void BlendSelection(platform::TCanvas& canvas, const platform::TRect& rect, platform::TColor color);

}  // namespace richdoc
