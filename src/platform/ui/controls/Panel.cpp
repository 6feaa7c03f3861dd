/*
 * Draws a container with a frame of nested bands and keeps aligned children inside that frame.
 * Paint works inwards from the client edge, each band shrinking the rectangle that the next one
 * uses, while FrameWidth adds up the same bands for AlignControls. The two must agree, or children
 * would cover the bevels or leave a gap.
 */
#include "platform/ui/controls/Panel.h"

#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

void Frame3D(HDC dc, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  const TColor top = ColorToRGB(topColor), bottom = ColorToRGB(bottomColor);
  // Each pass draws a one pixel ring and steps inwards, so width 2 turns {0, 0, 100, 40} into {2,
  // 2, 98, 38}. A rectangle used up early ends the loop.
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    dc->FillDeviceRect(dc->LPtoDP(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}), top);
    dc->FillDeviceRect(dc->LPtoDP(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}), top);
    // Drawn after the top and left lines, so the bottom colour takes the two corners they share.
    dc->FillDeviceRect(dc->LPtoDP(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}), bottom);
    dc->FillDeviceRect(dc->LPtoDP(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}), bottom);
    rect = rect.Inflate(-1, -1);
  }
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks |
                  csReplicatable;
  StoreBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
    else params.Style |= WS_BORDER;
  }
  // Without these class styles a change of size does not force the whole window to repaint.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

int TPanel::FrameWidth() const {
  // A border of 3 with both bevels on at width 2 gives 3 + 2 + 2 = 7.
  int w = FBorderWidth;
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  return w;
}

void TPanel::AlignControls(TControl* control, TRect& rect) {
  const int f = FrameWidth();
  // Inset before the base aligns, since it places children within the rectangle it is given.
  rect = rect.Inflate(-f, -f);
  TCustomControl::AlignControls(control, rect);
}

void TPanel::Paint() {
  HDC dc = Canvas()->Handle();
  TRect r = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    const bool lowered = cut == bvLowered;
    // Swapping the two colours is what turns a raised edge into a sunken one.
    Frame3D(dc, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
  };
  bevel(FBevelOuter);
  Frame3D(dc, r, Color(), Color(), FBorderWidth);
  bevel(FBevelInner);
  dc->FillDeviceRect(dc->LPtoDP(r), ColorToRGB(Color()));
  if (Caption().empty()) return;
  Canvas()->Font()->Assign(*Font());
  // DrawText goes straight to the DC, so the canvas font has to be made ready first.
  Canvas()->RequiredState(TCanvas::csFontValid);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  static const uint32_t kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  DrawText(dc, Caption().c_str(), -1, &r, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | kAlign[FAlignment]);
}

void TPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value) {
  FBevelInner = value;
  // The bevel counts towards FrameWidth, so the children need new positions as well as a repaint.
  Realign();
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  FBevelOuter = value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelWidth(int value) {
  FBevelWidth = value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(int value) {
  FBorderWidth = value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border is a window style chosen in CreateParams, so it takes a new window to change it.
  RecreateWnd();
}

}  // namespace platform
