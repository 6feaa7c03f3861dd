/*
 * Blends a colour over a rectangle of a canvas at half strength, through a mask of constant
 * coverage.
 */
#include "richdoc/util/SelectionBlend.h"

#include <vector>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"

namespace richdoc {

void BlendSelection(platform::TCanvas& canvas, const platform::TRect& rect, platform::TColor color) {
  // Checked first, since a negative width cast to size_t would ask for a huge vector.
  if (color == platform::clNone || rect.Width() <= 0 || rect.Height() <= 0) return;
  platform::HDC dc = canvas.Handle();
  platform::TPoint at = rect.TopLeft();
  platform::LPtoDP(dc, &at, 1);
  // One row of half coverage serves every row (stride 0).
  const std::vector<uint8_t> half(static_cast<size_t>(rect.Width()), 128);
  dc->BlendMask(at.X, at.Y, half.data(), rect.Width(), rect.Height(), 0, platform::ColorToRGB(color));
}

}  // namespace richdoc
