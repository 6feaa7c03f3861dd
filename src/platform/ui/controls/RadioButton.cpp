/*
 * Lets one button at a time be checked among the radio buttons that share a parent. Mouse clicks,
 * Space and the arrow keys all end in SetChecked, which clears the others and then raises the
 * click event. No group is stored: Group collects it from the parent's controls on each use, so
 * added or removed buttons need no bookkeeping.
 */
#include "platform/ui/controls/RadioButton.h"

#include <vector>

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"

namespace platform {

namespace {

std::vector<TRadioButton*> Group(TRadioButton* button) {
  std::vector<TRadioButton*> group;
  if (TWinControl* parent = button->Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* radio = dynamic_cast<TRadioButton*>(parent->Controls(i))) group.push_back(radio);
  } else {
    group.push_back(button);
  }
  return group;
}

}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TStdControl(owner) {
  StoreBounds(0, 0, 113, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TRadioButton::SetChecked(bool value) {
  // Checking a checked button again does nothing, so it raises no second click event.
  if (value == FChecked) return;
  FChecked = value;
  Invalidate();
  // A button being cleared stops here, so it neither touches the group nor raises a click.
  if (!value) return;
  for (TRadioButton* other : Group(this))
    if (other != this) other->SetChecked(false);
  // Comes last, so a handler finds the others already cleared. The base version is called because
  // this class's Click would only lead back here.
  TStdControl::Click();
}

void TRadioButton::Click() { SetChecked(true); }

// Space acts on its release, as the desktop's buttons do.
void TRadioButton::KeyUp(WORD& key, TShiftState shift) {
  TStdControl::KeyUp(key, shift);
  if (key == VK_SPACE) {
    key = 0;
    SetChecked(true);
  }
}

// Arrows move along the group and check the button they reach.
void TRadioButton::KeyDown(WORD& key, TShiftState shift) {
  TStdControl::KeyDown(key, shift);
  if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return;
  std::vector<TRadioButton*> group;
  // This button is kept even if it cannot take the focus, as the search below relies on finding
  // it.
  for (TRadioButton* r : Group(this))
    if (r == this || r->CanFocus()) group.push_back(r);
  size_t at = 0;
  while (group[at] != this) ++at;
  const bool forward = key == VK_DOWN || key == VK_RIGHT;
  // Wraps at both ends. Adding the size first keeps the unsigned index from going below zero: from
  // 0 of 3, back gives (0 + 3 - 1) % 3 = 2.
  TRadioButton* next = group[forward ? (at + 1) % group.size() : (at + group.size() - 1) % group.size()];
  key = 0;
  next->SetFocus();
  next->SetChecked(true);
}

void TRadioButton::Paint() {
  HDC dc = PrepareCanvas();
  const TRect r = ClientRect();
  FillSolid(dc, r, Color());
  // Centres the 12 pixel well: a height of 17 gives a top of 2.
  const int top = (r.Height() - 12) / 2;
  // A round well: shadowed on the upper left, lit on the lower right, white inside.
  static const char* const kRows[12] = {"....SSSS....", "..SSDDDDSS..", ".SDDWWWWDDH.", ".SDWWWWWWLH.",
                                        "SDWWWWWWWWLH", "SDWWWWWWWWLH", "SDWWWWWWWWLH", "SDWWWWWWWWLH",
                                        ".SDWWWWWWLH.", ".SLLWWWWLLH.", "..HHLLLLHH..", "....HHHH...."};
  const TColor inside = Enabled() ? clWindow : clBtnFace;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      TColor c;
      switch (kRows[y][x]) {
        case 'S': c = clBtnShadow; break;
        case 'D': c = cl3DDkShadow; break;
        case 'W': c = inside; break;
        case 'L': c = cl3DLight; break;
        case 'H': c = clBtnHighlight; break;
        // A dot in the pattern leaves the background showing, which rounds the shape.
        default: continue;
      }
      FillSolid(dc, {x, top + y, x + 1, top + y + 1}, c);
    }
  if (FChecked) {
    const TColor dot = Enabled() ? clWindowText : clGrayText;
    // Two crossed rectangles make a 4 by 4 dot without its corners.
    FillSolid(dc, {5, top + 4, 7, top + 8}, dot);
    FillSolid(dc, {4, top + 5, 8, top + 7}, dot);
  }
  DrawCaption(dc, Caption(), {17, 0, r.Right, r.Bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, TextColor());
  if (Focused()) {
    // Ends two pixels past the caption, which starts at 17, but not beyond the control's right
    // edge.
    TRect focus{16, 1, std::min(r.Right, 19 + TextWidth(Caption())), r.Bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace platform
