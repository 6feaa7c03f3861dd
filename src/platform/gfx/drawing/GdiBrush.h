#pragma once
// Brush objects: solid, clear, hatched, or an 8 x 8 pattern bitmap.
#include <cstdint>
#include <memory>

#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

class TDib;

enum : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3,
                  BS_DIBPATTERN = 5 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
             HS_DIAGCROSS = 5 };

struct LOGBRUSH {
  uint32_t lbStyle = BS_SOLID;
  TColor lbColor = clWhite;
  uintptr_t lbHatch = 0;  // hatch style, or the pattern bitmap's handle
};

class TGdiBrush : public TGdiObject {
public:
  explicit TGdiBrush(const LOGBRUSH& brush, std::shared_ptr<const TDib> pattern = nullptr)
      : TGdiObject(TGdiObjectKind::Brush), FLogBrush(brush), FPattern(std::move(pattern)) {}
  const LOGBRUSH& LogBrush() const { return FLogBrush; }
  uint32_t Style() const { return FLogBrush.lbStyle; }
  TColor Color() const { return FLogBrush.lbColor; }
  int Hatch() const { return static_cast<int>(FLogBrush.lbHatch); }
  // The pattern bitmap (a private copy, so later changes of the source do not show).
  const std::shared_ptr<const TDib>& Pattern() const { return FPattern; }
  // Rows of a hatch as 8 bits each, the most significant bit leftmost; a set bit is a line pixel.
  static const uint8_t* HatchBits(int hatch);

private:
  LOGBRUSH FLogBrush;
  std::shared_ptr<const TDib> FPattern;
};

HBRUSH CreateSolidBrush(TColor color);
HBRUSH CreateHatchBrush(int hatch, TColor color);
// The pattern repeats the bitmap's top-left 8 x 8 pixels; a monochrome pattern draws its 0 bits
// in the DC's text colour and its 1 bits in the background colour. 0 for a bad bitmap.
HBRUSH CreatePatternBrush(HGDIOBJ bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
// The brush of a system colour (a shared stock-like object per index).
HBRUSH GetSysColorBrush(int index);

}  // namespace platform
