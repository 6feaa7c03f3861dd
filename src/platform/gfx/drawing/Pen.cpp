/*
 * Holds a pen description and makes its pen object only when Handle() is called. The setters
 * ignore a value equal to the current one; a real change goes through Changed(), which drops the
 * handle before it runs OnChange, so a listener that calls Handle() gets the new pen. A returned
 * handle is therefore good only until the next change.
 */
#include "platform/gfx/drawing/Pen.h"

#include "platform/gfx/drawing/DeviceContext.h"

namespace platform {

int PenModeToRop2(TPenMode mode) {
  static const int kRop2[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,         R2_COPYPEN, R2_NOTCOPYPEN,
                              R2_MERGEPENNOT, R2_MASKPENNOT,  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                              R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
  // The table follows the order of TPenMode, and the mask keeps the index within its 16 entries.
  return kRop2[static_cast<int>(mode) & 15];
}

TPen::~TPen() { DeleteObject(FHandle); }

void TPen::Changed() {
  DeleteObject(FHandle);  // a DC that still has it selected keeps the object alive
  FHandle = 0;
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(int value) {
  if (value < 0 || value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  FMode = value;
  Changed();  // the mode lives in the DC, but owners repaint on it all the same
}

HPEN TPen::Handle() {
  if (!FHandle) {
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(kStyles[FStyle], FWidth, ColorToRGB(FColor));
  }
  return FHandle;
}

void TPen::Assign(const TPen& source) {
  if (&source == this) return;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  FMode = source.FMode;
  // Runs even if nothing differs, so OnChange fires on each Assign from another pen.
  Changed();
}

}  // namespace platform
