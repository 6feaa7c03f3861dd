#pragma once
// Painting of the non-text pieces that need the drawn line's box: a tab (its width comes from
// formatting, not from the item) and the frames of rectangular items. Screen painting and
// printing both call these.
#include <cstdint>

#include "platform/base/Geometry.h"
#include "richdoc/styles/StyleTypes.h"

namespace platform {
class TCanvas;
}

namespace richdoc {

class TDVStyle;
class TDVTabItemInfo;

// A tab's piece over box in its own text style: the back colour (the selection's when drawState
// says selected), the underline, the leader repeated across it, and with special characters
// shown an arrow 5 to 10 pixels long.
void PaintTabItem(platform::TCanvas& canvas, const TDVTabItemInfo& tab, const platform::TRect& box, uint16_t drawState,
                  TDVStyle& sheet, TDVBiDiMode biDiMode, int colorMode, bool printing);

// The one-pixel frames of a rectangular item whose box (spacing included) is box: the current
// item's frame one pixel outside it, the selection's frame on it.
void PaintRectItemFrames(platform::TCanvas& canvas, const platform::TRect& box, uint16_t drawState,
                         const TDVStyle& sheet);

}  // namespace richdoc
