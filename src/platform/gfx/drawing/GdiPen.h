/*
 * Describes a pen as a LOGPEN and wraps it in TGdiPen, the object behind a pen handle. TGdiPen has
 * no setters; its accessors give a cleaned-up style and width, while LogPen() returns the
 * description as stored.
 */
#pragma once
// Pen objects.
#include <cstdint>
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

enum : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                  PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0x0F };

struct LOGPEN {
  uint32_t lopnStyle = PS_SOLID;
  TPoint lopnWidth;  // X holds the width
  TColor lopnColor = clBlack;
};

class TGdiPen : public TGdiObject {
public:
  explicit TGdiPen(const LOGPEN& pen) : TGdiObject(TGdiObjectKind::Pen), FLogPen(pen) {}
  const LOGPEN& LogPen() const { return FLogPen; }
  // Drops the bits above the low four, so the result compares directly with the PS_ values: 0x0102
  // gives PS_DOT.
  uint32_t Style() const { return FLogPen.lopnStyle & PS_STYLE_MASK; }
  // Width 0 draws one pixel wide, as 1 does.
  int Width() const { return FLogPen.lopnWidth.X < 1 ? 1 : FLogPen.lopnWidth.X; }
  TColor Color() const { return FLogPen.lopnColor; }

private:
  LOGPEN FLogPen;
};

HPEN CreatePen(int style, int width, TColor color);
HPEN CreatePenIndirect(const LOGPEN& pen);

}  // namespace platform
