#include "platform/gfx/drawing/GdiPen.h"

namespace platform {

HPEN CreatePen(int style, int width, TColor color) {
  LOGPEN lp;
  lp.lopnStyle = static_cast<uint32_t>(style);
  lp.lopnWidth = {width, 0};
  lp.lopnColor = color;
  return CreatePenIndirect(lp);
}

HPEN CreatePenIndirect(const LOGPEN& pen) {
  if ((pen.lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return 0;
  LOGPEN lp = pen;
  // Styled lines are one pixel wide: a wider dashed pen draws solid, as on the platform.
  if (lp.lopnWidth.X > 1 && (lp.lopnStyle & PS_STYLE_MASK) >= PS_DASH && (lp.lopnStyle & PS_STYLE_MASK) <= PS_DASHDOTDOT)
    lp.lopnStyle = PS_SOLID;
  return RegisterGdiObject(std::make_shared<TGdiPen>(lp));
}

}  // namespace platform
