/*
 * Draws a push button and answers keys and the mouse. The mouse handlers keep FPressed and ask for
 * a repaint when they change it, and Paint draws from it. Enter and Space call Click directly,
 * while the mouse handlers leave the click itself to the base class.
 */
#include "platform/ui/controls/Button.h"

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Form.h"

namespace platform {

TButton::TButton(TComponent* owner) : TStdControl(owner) {
  StoreBounds(0, 0, 75, 25);
  SetColor(clBtnFace);
}

void TButton::Click() {
  // Set before the inherited Click, so code run from there finds the result in place.
  if (TForm* form = GetParentForm(); form && FModalResult != mrNone) form->SetModalResult(FModalResult);
  TStdControl::Click();
}

void TButton::Paint() {
  HDC dc = PrepareCanvas();
  TRect r = ClientRect();
  if (FDefault || Focused()) {
    FillSolid(dc, {r.Left, r.Top, r.Right, r.Top + 1}, cl3DDkShadow);
    FillSolid(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, cl3DDkShadow);
    FillSolid(dc, {r.Left, r.Top, r.Left + 1, r.Bottom}, cl3DDkShadow);
    FillSolid(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, cl3DDkShadow);
    // The dark border takes one pixel on each side: 75 by 25 leaves 73 by 23 for the face.
    r = r.Inflate(-1, -1);
  }
  DrawButtonFace(dc, r, FPressed);
  TRect text = r;
  if (FPressed) text = text.Offset(1, 1);
  DrawCaption(dc, Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, TextColor());
  if (Focused()) {
    TRect focus = r.Inflate(-3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void TButton::KeyDown(WORD& key, TShiftState shift) {
  TStdControl::KeyDown(key, shift);
  // Tested after the inherited handler, so a key it has set to 0 is not acted on.
  if (key == VK_RETURN) {
    key = 0;
    Click();
  }
}

// Space acts on its release, as the desktop's buttons do.
void TButton::KeyUp(WORD& key, TShiftState shift) {
  TStdControl::KeyUp(key, shift);
  if (key == VK_SPACE) {
    key = 0;
    Click();
  }
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FPressed = true;
    Invalidate();
  }
  TStdControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  // Dragging out with the button held raises the face, and dragging back presses it again.
  if (ControlState() & csLButtonDown) {
    const bool inside = ClientRect().Contains({x, y});
    if (inside != FPressed) {
      FPressed = inside;
      Invalidate();
    }
  }
  TStdControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FPressed) {
    FPressed = false;
    Invalidate();
  }
  TStdControl::MouseUp(button, shift, x, y);
}

}  // namespace platform
