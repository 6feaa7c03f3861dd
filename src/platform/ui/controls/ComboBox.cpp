/*
 * Shows one item of a string list and lets the user change it by key, wheel or a pop-up list. The
 * pop-up takes the mouse capture while the focus stays in the combo box, which forwards keys to
 * it. User picks from either side go through Choose, which closes the list, stores the index and
 * fires OnChange. FList is the open list and FClosedList the hidden one last closed, which lives
 * on until the next drop.
 */
#include "platform/ui/controls/ComboBox.h"

#include <algorithm>

#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

// The dropped list: a pop-up list box that holds the mouse until it is closed; a click outside
// closes it, a click on an item picks it.
class TComboListPopup : public TListBox {
public:
  TComboListPopup(TComboBox* combo) : TListBox(nullptr), FCombo(combo) {
    SetTabStop(false);
    Font()->Assign(*combo->Font());
  }
  std::string ClassName() const override { return "TComboListPopup"; }
  // The focus stays in the combo box, which passes the keys on.
  bool CanFocus() const override { return false; }

  void WndProc(TMessage& message) override {
    const bool mouse = message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST;
    // With the capture held, clicks elsewhere arrive here too, in this window's coordinates. The
    // press is swallowed, so one on the combo box itself closes the list and does not drop it
    // again.
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN) &&
        !TRect{0, 0, Width(), Height()}.Contains(LParamToPoint(message.LParam))) {
      FCombo->SetDroppedDown(false);
      return;
    }
    if (message.Msg == WM_LBUTTONUP) {
      const int index = ItemAtPos(LParamToPoint(message.LParam), true);
      TListBox::WndProc(message);
      // Choose closes and hides this list but does not destroy it, so returning through this
      // handler is still valid. A release on no item leaves the list open.
      if (index >= 0) FCombo->Choose(index);
      return;
    }
    TListBox::WndProc(message);
    // The list keeps the pointer while it is open, whatever the base classes did with it.
    if (mouse && HandleAllocated() && GetCapture() != Handle() && FCombo->FList == this) SetCapture(Handle());
  }
  void Pick() {
    if (ItemIndex() >= 0) FCombo->Choose(ItemIndex());
    else FCombo->SetDroppedDown(false);
  }
  using TListBox::KeyDown;

protected:
  void CreateParams(TCreateParams& params) override {
    TListBox::CreateParams(params);
    // The inherited style is replaced, not extended: the list is a top-level window placed in
    // screen coordinates, so it can reach outside the form.
    params.Style = WS_POPUP | WS_BORDER | WS_VSCROLL;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = 0;
  }
  void UserSelected() override {}

private:
  TComboBox* FCombo;
};

TComboBox::TComboBox(TComponent* owner) : TStdControl(owner), FItems(std::make_unique<TStringList>()) {
  StoreBounds(0, 0, 145, 21);
  SetColor(clWindow);
  FItems->OnChange = [this](TStringList&) { ItemsChanged(); };
}

TComboBox::~TComboBox() {
  FItems->OnChange = nullptr;
  // FList is a raw pointer, so an open list is handed to the owning pointer first and then
  // destroyed with it.
  FClosedList.reset(FList);
  FClosedList.reset();
}

void TComboBox::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) SetItemIndex(-1);
  Invalidate();
}

// Anything out of range means no item: 5 in a list of three gives -1 and an empty text. OnChange
// is not fired here; Choose does that for the user's picks.
void TComboBox::SetItemIndex(int value) {
  if (value < -1 || value >= FItems->Count()) value = -1;
  FItemIndex = value;
  SetText(value >= 0 ? FItems->Strings(value) : AnsiString());
  Invalidate();
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::Choose(int index) {
  // Closing comes first, so the list goes away even when the same item is picked again, and
  // OnChange handlers find it already closed.
  SetDroppedDown(false);
  if (index == FItemIndex || index < 0 || index >= FItems->Count()) return;
  SetItemIndex(index);
  Change();
}

bool TComboBox::DroppedDown() const { return FList != nullptr; }

TListBox* TComboBox::DropList() const { return FList; }

void TComboBox::SetDroppedDown(bool value) {
  if (value == DroppedDown()) return;
  if (!value) {
    TComboListPopup* list = FList;
    // FList is cleared before the window calls, so a message they cause that asks to close again
    // returns at the top.
    FList = nullptr;
    if (GetCapture() == list->Handle()) ReleaseCapture();
    ShowWindow(list->Handle(), SW_HIDE);
    FClosedList.reset(list);
    Invalidate();
    if (OnCloseUp) OnCloseUp(this);
    return;
  }
  // The handler runs before the items are copied, so it can still fill them.
  if (OnDropDown) OnDropDown(this);
  FClosedList.reset();
  FList = new TComboListPopup(this);
  FList->Items()->SetText(FItems->Text());
  // Twenty items with a limit of 8 give 8 rows, and an empty list still gets one. The 2 added to
  // the height below is the one-pixel border at top and bottom.
  const int rows = std::clamp(FItems->Count(), 1, FDropDownCount);
  const TPoint origin = ClientToScreen({0, Height()});
  const int height = rows * FList->ItemHeight() + 2;
  FList->SetBounds(origin.X, origin.Y, Width(), height);
  FList->SetItemIndex(FItemIndex);
  // Activating the list would take the focus from the combo box, and WM_KILLFOCUS closes the list.
  SetWindowPos(FList->Handle(), HWND_TOPMOST, origin.X, origin.Y, Width(), height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetCapture(FList->Handle());
  Invalidate();
}

void TComboBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case CM_CANCELMODE:
      SetDroppedDown(false);
      break;
    case WM_MOUSEWHEEL:
      // One notch up is +120, which moves from item 4 to item 3. While the list is open the wheel
      // does nothing here.
      if (!DroppedDown()) Choose(std::clamp(FItemIndex - GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA, 0, FItems->Count() - 1));
      return;
    default:
      break;
  }
  TStdControl::WndProc(message);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TStdControl::MouseDown(button, shift, x, y);
  if (button == mbLeft) SetDroppedDown(!DroppedDown());
}

void TComboBox::KeyDown(WORD& key, TShiftState shift) {
  if (DroppedDown()) {
    if (key == VK_RETURN) FList->Pick();
    else if (key == VK_ESCAPE || key == VK_F1 + 3 || key == VK_TAB) SetDroppedDown(false);
    else FList->KeyDown(key, shift);
    // An open list uses up every key but Tab, which closes it and goes on to the base class so
    // that the focus can move.
    if (key != VK_TAB) {
      key = 0;
      return;
    }
  }
  TStdControl::KeyDown(key, shift);
  const bool alt = (shift & ssAlt) != 0;
  if (key == VK_F1 + 3 || (alt && (key == VK_DOWN || key == VK_UP))) {
    SetDroppedDown(true);
  } else if (key == VK_UP || key == VK_LEFT) {
    // The arrows pick at once, without dropping the list. With no items these branches give 0 or
    // -1, and Choose turns both down.
    Choose(std::max(0, FItemIndex - 1));
  } else if (key == VK_DOWN || key == VK_RIGHT) {
    Choose(std::min(FItems->Count() - 1, FItemIndex + 1));
  } else if (key == VK_HOME) {
    Choose(0);
  } else if (key == VK_END) {
    Choose(FItems->Count() - 1);
  } else {
    return;
  }
  key = 0;
}

void TComboBox::Paint() {
  HDC dc = PrepareCanvas();
  TRect r = ClientRect();
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const TRect button{r.Right - GetSystemMetrics(SM_CXVSCROLL), r.Top, r.Right, r.Bottom};
  TRect box{r.Left, r.Top, button.Left, r.Bottom};
  FillSolid(dc, box, Enabled() ? Color() : clBtnFace);
  DrawButtonFace(dc, button, DroppedDown());
  DrawArrow(dc, button, 1, Enabled() ? clBtnText : clGrayText);
  const TRect text = box.Inflate(-1, -1);
  // While the list is open the highlight is left out of the box, though the focus is still here.
  const bool focused = Focused() && !DroppedDown();
  if (focused) FillSolid(dc, text, clHighlight);
  DrawCaption(dc, Text(), {text.Left + 1, text.Top, text.Right, text.Bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
              !Enabled() ? clGrayText : focused ? clHighlightText : Font()->Color());
  if (focused) {
    TRect f = text;
    DrawFocusRect(dc, &f);
  }
}

}  // namespace platform
