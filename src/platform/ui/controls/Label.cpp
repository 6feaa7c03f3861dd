/*
 * Measures and draws a caption through one routine. Paint and AdjustBounds both call DoDrawText
 * with the flags from TextFlags, so the size worked out for the control agrees with what is later
 * drawn in it. Setters that can change the text's extent go through AdjustBounds, which resizes
 * only when FAutoSize is on; the others just repaint.
 */
#include "platform/ui/controls/Label.h"

#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle |= csReplicatable;
  StoreBounds(0, 0, 65, 17);
}

uint32_t TLabel::TextFlags() const {
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // The table is indexed by the TAlignment value, so its order must follow that enum.
  uint32_t flags = DT_EXPANDTABS | kAlign[FAlignment];
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TLabel::DoDrawText(HDC dc, TRect& rect, uint32_t flags) {
  AnsiString text = Caption();
  // Empty text or a lone accelerator mark has no extent to measure, so a space stands in and an
  // autosized label keeps the height of a line.
  if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  const int saved = SaveDC(dc);
  SelectObject(dc, Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  if (!Enabled()) {
    // Disabled text looks engraved: a light copy one pixel down and right, then the dark text over
    // it.
    TRect shifted = rect.Offset(1, 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawText(dc, text.c_str(), -1, &shifted, flags);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
  } else {
    SetTextColor(dc, ColorToRGB(Font()->Color()));
  }
  DrawText(dc, text.c_str(), -1, &rect, flags);
  RestoreDC(dc, saved);
}

void TLabel::Paint() {
  HDC dc = Canvas()->Handle();
  TRect r = ClientRect();
  if (!FTransparent) dc->FillDeviceRect(dc->LPtoDP(r), ColorToRGB(Color()));
  uint32_t flags = TextFlags();
  if (FLayout != tlTop) {
    TRect measured = r;
    DoDrawText(dc, measured, flags | DT_CALCRECT);
    // With a client height of 40 and text 14 high, dy is 26 for the bottom and 13 for the middle.
    const int dy = FLayout == tlBottom ? r.Height() - measured.Height() : (r.Height() - measured.Height()) / 2;
    r = r.Offset(0, dy);
  }
  DoDrawText(dc, r, flags);
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || (ComponentState() & csLoading)) return;
  HDC dc = CreateCompatibleDC(nullptr);
  TRect r = ClientRect();
  DoDrawText(dc, r, TextFlags() | DT_CALCRECT);
  DeleteDC(dc);
  // Keeps the right edge or the centre in place: going from Left 10 and width 65 to width 45, x
  // becomes 30 or 20.
  int x = Left();
  if (FAlignment == taRightJustify) x += Width() - r.Width();
  else if (FAlignment == taCenter) x += (Width() - r.Width()) / 2;
  SetBounds(x, Top(), r.Width(), r.Height());
}

void TLabel::WndProc(TMessage& message) {
  TGraphicControl::WndProc(message);
  if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  FLayout = value;
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
  FWordWrap = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  FTransparent = value;
  if (value) FControlStyle &= ~csOpaque;
  else FControlStyle |= csOpaque;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

}  // namespace platform
