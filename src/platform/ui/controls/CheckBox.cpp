/*
 * Keeps a three-state value and draws it as a sunken box, a tick and a caption. A click or Space
 * steps the state through Click, while code sets it through SetState; both end in the base class's
 * Click, which tells the listeners. FToggling links the two, so one step gives one notification.
 */
#include "platform/ui/controls/CheckBox.h"

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"

namespace platform {

TCheckBox::TCheckBox(TComponent* owner) : TStdControl(owner) {
  StoreBounds(0, 0, 97, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  FState = value;
  Invalidate();
  // A change from code tells the listeners too, as a click does.
  if (!FToggling) TStdControl::Click();
}

// Steps unchecked, checked, grey, unchecked when FAllowGrayed is set, and skips grey otherwise.
// FToggling silences SetState's own notification, so the listeners hear once, after the new state
// is in place.
void TCheckBox::Click() {
  FToggling = true;
  switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
  FToggling = false;
  TStdControl::Click();
}

// Space acts on its release, as the desktop's buttons do.
void TCheckBox::KeyUp(WORD& key, TShiftState shift) {
  TStdControl::KeyUp(key, shift);
  if (key == VK_SPACE) {
    key = 0;
    Click();
  }
}

void DrawCheckMark(HDC dc, TRect box, TColor color) {
  // A tick of three-pixel-high strokes: down to the low point, then up to the right.
  const int x0 = box.Left + (box.Width() - 7) / 2, y0 = box.Top + (box.Height() - 7) / 2;
  // With a 9 by 9 box at the origin, x0 and y0 are 1: the strokes start at y 3, 4, 5, then rise
  // through 4, 3, 2, 1.
  for (int i = 0; i < 7; ++i) {
    const int y = i < 3 ? y0 + 2 + i : y0 + 4 - (i - 2);
    FillSolid(dc, {x0 + i, y, x0 + i + 1, y + 3}, color);
  }
}

void DrawCheckBox(HDC dc, TRect box, TCheckBoxState state, bool enabled) {
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillSolid(dc, box, enabled && state != cbGrayed ? clWindow : clBtnFace);
  if (state != cbUnchecked) DrawCheckMark(dc, box, enabled && state == cbChecked ? clWindowText : clGrayText);
}

void TCheckBox::Paint() {
  HDC dc = PrepareCanvas();
  const TRect r = ClientRect();
  FillSolid(dc, r, Color());
  const int top = (r.Height() - 13) / 2;
  DrawCheckBox(dc, {0, top, 13, top + 13}, FState, Enabled());
  TRect text{17, 0, r.Right, r.Bottom};
  DrawCaption(dc, Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, TextColor());
  if (Focused()) {
    TRect focus{16, 1, std::min(r.Right, 19 + TextWidth(Caption())), r.Bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace platform
