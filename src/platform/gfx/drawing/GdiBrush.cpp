/*
 * Turns a brush description into a registered TGdiBrush. The solid, hatch and pattern makers fill
 * a LOGBRUSH and hand it to CreateBrushIndirect, which checks it by style and returns 0 for one it
 * cannot use. GetSysColorBrush keeps its own map of handles above that; it takes the handle
 * table's lock while holding its own.
 */
#include "platform/gfx/drawing/GdiBrush.h"

#include <array>
#include <map>
#include <mutex>

#include "platform/gfx/bitmaps/Dib.h"

namespace platform {

const uint8_t* TGdiBrush::HatchBits(int hatch) {
  static const uint8_t kHatches[6][8] = {
      {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal: top-left to bottom-right
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
      {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
  };
  // An index outside 0 to 5 falls back to the horizontal rows, so the table is not read out of
  // bounds.
  return kHatches[hatch >= 0 && hatch < 6 ? hatch : 0];
}

HBRUSH CreateSolidBrush(TColor color) {
  LOGBRUSH lb;
  lb.lbColor = color;
  return CreateBrushIndirect(lb);
}

HBRUSH CreateHatchBrush(int hatch, TColor color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  LOGBRUSH lb;
  lb.lbStyle = BS_HATCHED;
  lb.lbColor = color;
  lb.lbHatch = static_cast<uintptr_t>(hatch);
  return CreateBrushIndirect(lb);
}

HBRUSH CreatePatternBrush(HGDIOBJ bitmap) {
  LOGBRUSH lb;
  lb.lbStyle = BS_PATTERN;
  lb.lbHatch = bitmap;
  return CreateBrushIndirect(lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush) {
  switch (brush.lbStyle) {
    case BS_SOLID:
    case BS_NULL: return RegisterGdiObject(std::make_shared<TGdiBrush>(brush));
    case BS_HATCHED:
      // lbHatch is unsigned, so a negative style cast into it becomes huge and this one test
      // rejects it too.
      if (brush.lbHatch > HS_DIAGCROSS) return 0;
      return RegisterGdiObject(std::make_shared<TGdiBrush>(brush));
    case BS_PATTERN:
    case BS_DIBPATTERN: {
      auto dib = GetDib(brush.lbHatch);
      if (!dib || dib->Width() == 0 || dib->Height() == 0) return 0;
      LOGBRUSH lb = brush;
      // Both pattern styles are stored as BS_PATTERN, so code that asks Style() has one case to
      // handle.
      lb.lbStyle = BS_PATTERN;
      return RegisterGdiObject(std::make_shared<TGdiBrush>(lb, dib->Clone()));
    }
    default: return 0;
  }
}

HBRUSH GetSysColorBrush(int index) {
  // One brush per index, made once and never deleted (like stock objects).
  static std::mutex lock;
  static std::map<int, HBRUSH> brushes;
  // Held across the look-up and the creation, so two threads asking for one index cannot each make
  // a brush.
  std::lock_guard guard(lock);
  auto it = brushes.find(index);
  // Deleting one by mistake must not break later fills: make it again.
  if (it != brushes.end() && GetGdiObject(it->second)) return it->second;
  HBRUSH h = CreateSolidBrush(GetSysColor(index));
  brushes[index] = h;
  return h;
}

}  // namespace platform
