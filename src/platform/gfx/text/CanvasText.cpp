// The canvas's text methods: output in the canvas font over the brush, measuring in that font.
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"

namespace platform {

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  Changing();
  // Output needs the brush as well as the font selected in the DC; measuring below asks for no
  // brush.
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  ExtTextOutA(FHandle, x, y, 0, nullptr, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  // Leaves the pen at the right end of the text, so a following TextOut can continue from there.
  MoveTo(x + TextWidth(text), y);
  Changed();
}

// Clips the text to rect and, unlike TextOut, leaves the pen where it was.
void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  uint32_t options = ETO_CLIPPED;
  // A clear brush keeps what is already behind the text; other styles fill the rectangle.
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutA(FHandle, x, y, options, &rect, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  RequiredState(csHandleValid | csFontValid);
  TSize size;
  GetTextExtentPoint32A(FHandle, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

int TCanvas::TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

}  // namespace platform
