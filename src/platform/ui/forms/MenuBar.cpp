/*
 * Draws the top items of a main menu in a row and opens their sub-items in one shared pop-up menu.
 * ItemRect measures the layout, and painting, mouse hits and the place of the drop-down all rely
 * on it. Open shows the drop-down, DropDown also lights its first item, and StepAside moves on to
 * a neighbour when the pop-up asks for it.
 */
#include "platform/ui/forms/MenuBar.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/forms/PopupMenu.h"

namespace platform {

namespace {

constexpr int kBarItemPadding = 7;  // room left and right of a top item's caption

}  // namespace

TMenuBar::TMenuBar(TComponent* owner) : TCustomControl(owner), FDropDown(std::make_unique<TPopupMenu>(nullptr)) {
  FDropDown->OnStepAside = [this](int step) { StepAside(step); };
  FControlStyle = csCaptureMouse | csOpaque;
  SetColor(clMenu);
  SetAlign(alTop);
  // As tall as a line of the menus' font (measured on a bitmap: the bar has no window yet).
  TBitmap measure;
  measure.Canvas().Font()->Assign(*MenuFont());
  SetHeight(measure.Canvas().TextHeight("Wy") + 6);
}

// Defined here because the header only declares TPopupMenu, and deleting it needs the whole type.
TMenuBar::~TMenuBar() = default;

void TMenuBar::SetMenu(TMainMenu* value) {
  // Not owned: the menu must outlive its use here or be replaced with null first.
  FMenu = value;
  Invalidate();
}

TRect TMenuBar::ItemRect(int index) {
  if (!FMenu) return {};
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(*MenuFont());
  int left = 0;
  const TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    const TMenuItem* item = items->Items(i);
    if (!item->Visible()) continue;
    // Captions 30 and 40 wide give items from 0 to 44 and from 44 to 98, with 7 on each side.
    const int width = canvas->TextWidth(StripHotkey(item->Caption())) + 2 * kBarItemPadding;
    if (i == index) return {left, 0, left + width, Height()};
    left += width;
  }
  return {};
}

bool TMenuBar::DropDown(int index) {
  if (!Open(index)) return false;
  FDropDown->SelectFirstItem();
  return true;
}

bool TMenuBar::Open(int index) {
  const TRect r = ItemRect(index);
  // An empty rectangle covers a missing menu, a hidden item and an index out of range, so FMenu is
  // not touched in those cases.
  TMenuItem* item = r.IsEmpty() ? nullptr : FMenu->Items()->Items(index);
  if (!item || !item->Enabled() || item->Count() == 0) return false;
  const TPoint below = ClientToScreen({r.Left, r.Bottom});
  // StepAside counts from this index.
  FDroppedDown = index;
  FDropDown->Popup(item, below.X, below.Y);
  return FDropDown->IsOpen();
}

void TMenuBar::StepAside(int step) {
  if (!FMenu) return;
  const int count = FMenu->Items()->Count();
  // The next top item round the bar that has a drop-down to show.
  for (int k = 1; k < count; ++k)
    if (DropDown(((FDroppedDown + step * k) % count + count) % count)) return;
}

bool TMenuBar::OpenByAccessKey(WORD key) {
  if (!FMenu) return false;
  for (int i = 0; i < FMenu->Items()->Count(); ++i) {
    TMenuItem* item = FMenu->Items()->Items(i);
    if (!item->Visible() || !item->Enabled() || !IsAccessKey(item->Caption(), key)) continue;
    // An item without sub-items does not open and is clicked instead.
    if (!DropDown(i)) item->Click();
    return true;
  }
  return false;
}

void TMenuBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !FMenu) return;
  for (int i = 0; i < FMenu->Items()->Count(); ++i)
    if (ItemRect(i).Contains({x, y})) {
      // A disabled item fails to open as well, but Click then does nothing for it.
      if (!Open(i)) FMenu->Items()->Items(i)->Click();
      return;
    }
}

void TMenuBar::Paint() {
  HDC dc = Canvas()->Handle();
  FillSolid(dc, ClientRect(), clMenu);
  if (!FMenu) return;
  Canvas()->Font()->Assign(*MenuFont());
  Canvas()->RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid);
  for (int i = 0; i < FMenu->Items()->Count(); ++i) {
    const TRect r = ItemRect(i);
    // Hidden items have an empty rectangle and take no room.
    if (r.IsEmpty()) continue;
    const TMenuItem* item = FMenu->Items()->Items(i);
    DrawCaption(dc, item->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, item->Enabled() ? clMenuText : clGrayText);
  }
}

}  // namespace platform
