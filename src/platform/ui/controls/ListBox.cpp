/*
 * Keeps a scrolling list in step with its strings and turns mouse and key input into a selection.
 * A change in FItems arrives through OnChange in ItemsChanged, which resizes FSelected to one flag
 * per item and brings the saved indices back into range. Clicks, drags and plain navigation keys
 * end in MoveTo, which applies the selection rules, scrolls and reports through UserSelected; the
 * public setters change the same state without reporting. Painting, hit testing and the scroll bar
 * all place rows relative to FTopIndex.
 */
#include "platform/ui/controls/ListBox.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

TListBox::TListBox(TComponent* owner) : TStdControl(owner), FItems(std::make_unique<TStringList>()) {
  StoreBounds(0, 0, 121, 97);
  SetColor(clWindow);
  // OnClick means "the selection changed", not a press and release.
  FControlStyle &= ~csClickEvents;
  FItems->OnChange = [this](TStringList&) { ItemsChanged(); };
}

// The handler captures this, so it is unhooked before the members go and no late change can call
// into a half-destroyed box.
TListBox::~TListBox() { FItems->OnChange = nullptr; }

void TListBox::CreateParams(TCreateParams& params) {
  TStdControl::CreateParams(params);
  params.Style |= WS_VSCROLL;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  params.WindowClass.Background = clNone;
}

void TListBox::CreateWnd() {
  TStdControl::CreateWnd();
  UpdateScrollBar();
}

void TListBox::ItemsChanged() {
  // FSelected must match the item count before anything indexes it; added entries start
  // unselected.
  FSelected.resize(static_cast<size_t>(Count()), false);
  if (FItemIndex >= Count()) FItemIndex = -1;
  if (FAnchor >= Count()) FAnchor = -1;
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - 1));
  UpdateScrollBar();
  Invalidate();
}

// An FItemHeight of 0 or less means that rows follow the font's line height.
int TListBox::ItemHeight() { return FItemHeight > 0 ? FItemHeight : LineHeight(); }

// Counts whole rows only, so 93 pixels of 13 pixel rows give 7. The minimum of 1 keeps paging and
// scrolling working in a box lower than one row.
int TListBox::VisibleCount() { return std::max(1, ClientHeight() / ItemHeight()); }

void TListBox::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is inclusive, so it ends at the last index. With 20 items and a page of 7 the bar
  // stops at 19 - 7 + 1 = 13, the same limit SetTopIndex applies.
  si.nMax = std::max(0, Count() - 1);
  si.nPage = static_cast<UINT>(VisibleCount());
  si.nPos = FTopIndex;
  SetScrollInfo(Handle(), SB_VERT, &si, true);
}

void TListBox::SetTopIndex(int value) {
  const int top = std::clamp(value, 0, std::max(0, Count() - VisibleCount()));
  if (top == FTopIndex) return;
  FTopIndex = top;
  UpdateScrollBar();
  Invalidate();
}

void TListBox::ScrollIntoView(int index) {
  if (index < 0) return;
  if (index < FTopIndex) SetTopIndex(index);
  else if (index >= FTopIndex + VisibleCount()) SetTopIndex(index - VisibleCount() + 1);
}

void TListBox::SetItemIndex(int value) {
  // An index out of range clears the current item instead of throwing, unlike Selected and
  // SetSelected.
  if (value < -1 || value >= Count()) value = -1;
  FItemIndex = value;
  if (!FMultiSelect) {
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (value >= 0) FSelected[static_cast<size_t>(value)] = true;
  }
  // A later Shift click or Shift key extends the range from here.
  FAnchor = value;
  ScrollIntoView(value);
  Invalidate();
}

void TListBox::SetMultiSelect(bool value) {
  FMultiSelect = value;
  // Going back to single selection drops the extra flags by selecting the current item again.
  if (!value) SetItemIndex(FItemIndex);
}

bool TListBox::Selected(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FSelected[static_cast<size_t>(index)];
}

void TListBox::SetSelected(int index, bool value) {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (!FMultiSelect) {
    // In a single list the flag follows FItemIndex: clearing the current item leaves none, and
    // clearing another item changes nothing.
    SetItemIndex(value ? index : (FItemIndex == index ? -1 : FItemIndex));
    return;
  }
  FSelected[static_cast<size_t>(index)] = value;
  Invalidate();
}

int TListBox::SelCount() const {
  if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
  return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TListBox::ClearSelection() {
  std::fill(FSelected.begin(), FSelected.end(), false);
  if (!FMultiSelect) FItemIndex = -1;
  Invalidate();
}

void TListBox::SelectAll() {
  if (!FMultiSelect) return;
  std::fill(FSelected.begin(), FSelected.end(), true);
  Invalidate();
}

int TListBox::ItemAtPos(TPoint p, bool existing) {
  const int index = p.Y < 0 ? -1 : FTopIndex + p.Y / ItemHeight();
  if (p.Y < 0 || !ClientRect().Contains({std::max(0, p.X), p.Y})) return existing ? -1 : Count();
  if (index >= Count()) return existing ? -1 : Count();
  return index;
}

TRect TListBox::ItemRect(int index) {
  const int h = ItemHeight();
  const int top = (index - FTopIndex) * h;
  return {0, top, ClientWidth(), top + h};
}

// The index is clamped, so callers may pass targets beyond either end. The toggle argument is true
// for clicks and Space, and false for drags and navigation keys, which must not flip items they
// pass over.
void TListBox::MoveTo(int index, TShiftState shift, bool toggle) {
  if (Count() == 0) return;
  index = std::clamp(index, 0, Count() - 1);
  if (!FMultiSelect) {
    const bool changed = index != FItemIndex;
    SetItemIndex(index);
    // A single list reports only a real change, while the multi-select paths below report on each
    // call.
    if (changed) UserSelected();
    return;
  }
  if (!FExtendedSelect) {
    FItemIndex = index;
    if (toggle) FSelected[static_cast<size_t>(index)] = !FSelected[static_cast<size_t>(index)];
  } else if ((shift & ssShift) && FAnchor >= 0) {
    if (!(shift & ssCtrl)) std::fill(FSelected.begin(), FSelected.end(), false);
    // The anchor stays where it was, so successive Shift moves pivot on it: with anchor 3, going
    // to 6 selects 3 to 6, and then going to 1 selects 1 to 3. Holding Ctrl as well adds the range
    // to the existing selection.
    for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i) FSelected[static_cast<size_t>(i)] = true;
    FItemIndex = index;
  } else if (shift & ssCtrl) {
    if (toggle) FSelected[static_cast<size_t>(index)] = !FSelected[static_cast<size_t>(index)];
    FItemIndex = FAnchor = index;
  } else {
    std::fill(FSelected.begin(), FSelected.end(), false);
    FSelected[static_cast<size_t>(index)] = true;
    FItemIndex = FAnchor = index;
  }
  ScrollIntoView(index);
  Invalidate();
  UserSelected();
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TStdControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const int index = ItemAtPos({x, y}, true);
  if (index >= 0) MoveTo(index, shift, true);
}

void TListBox::MouseMove(TShiftState shift, int x, int y) {
  TStdControl::MouseMove(shift, x, y);
  // Dragging with the button down follows the pointer (a range with ExtendedSelect).
  if (!(ControlState() & csLButtonDown) || (FMultiSelect && !FExtendedSelect)) return;
  // The pointer may be outside the box during a drag. At y = -30 with 13 pixel rows the quotient
  // is -2, so the target lies two rows above the top and MoveTo scrolls to it.
  const int index = std::clamp(FTopIndex + y / ItemHeight(), 0, std::max(0, Count() - 1));
  // Passing ssShift makes the drag a range from the anchor set by MouseDown; moves within the same
  // row are ignored.
  if (Count() > 0 && index != FItemIndex) MoveTo(index, FMultiSelect ? ssShift : 0, false);
}

void TListBox::KeyDown(WORD& key, TShiftState shift) {
  TStdControl::KeyDown(key, shift);
  const int current = std::max(FItemIndex, 0);
  int target = -1;
  switch (key) {
    case VK_UP: target = FItemIndex < 0 ? 0 : current - 1; break;
    case VK_DOWN: target = FItemIndex < 0 ? 0 : current + 1; break;
    // Paging leaves one row of overlap: 7 visible rows move the item by 6.
    case VK_PRIOR: target = current - (VisibleCount() - 1); break;
    case VK_NEXT: target = current + (VisibleCount() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
  }
  // Zeroing the key marks it as handled; keys not listed above have already returned with their
  // value intact.
  key = 0;
  // Ctrl with arrows only moves the focus frame in an extended list.
  if (FMultiSelect && FExtendedSelect && (shift & ssCtrl) && !(shift & ssShift)) {
    FItemIndex = std::clamp(target, 0, std::max(0, Count() - 1));
    ScrollIntoView(FItemIndex);
    Invalidate();
    return;
  }
  MoveTo(target, shift, false);
}

void TListBox::KeyPress(char& key) {
  TStdControl::KeyPress(key);
  if (key == ' ' && FMultiSelect && FItemIndex >= 0) {
    key = 0;
    // Passing ssCtrl makes an extended list flip just this item and keep the rest of the
    // selection.
    MoveTo(FItemIndex, ssCtrl, true);
  }
}

void TListBox::WndProc(TMessage& message) {
  if (message.Msg == WM_VSCROLL || message.Msg == WM_MOUSEWHEEL) {
    // One wheel notch is WHEEL_DELTA and moves three rows; turning the wheel away from the user
    // gives a positive delta and so a smaller top index.
    const int top = message.Msg == WM_MOUSEWHEEL ? FTopIndex - GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA * 3
                                                 : ScrollRequestTarget(message.WParam, FTopIndex, 1, VisibleCount(), Count());
    SetTopIndex(top);
    return;
  }
  if (message.Msg == WM_SIZE) UpdateScrollBar();
  TStdControl::WndProc(message);
}

void TListBox::Paint() {
  HDC dc = PrepareCanvas();
  FillSolid(dc, ClientRect(), Enabled() ? Color() : clBtnFace);
  SetBkMode(dc, TRANSPARENT);
  for (int i = FTopIndex; i < Count(); ++i) {
    const TRect r = ItemRect(i);
    // Stops at the first row wholly below the client area, so a row that is partly visible is
    // still drawn.
    if (r.Top >= ClientHeight()) break;
    const bool selected = FSelected[static_cast<size_t>(i)];
    if (selected) FillSolid(dc, r, clHighlight);
    DrawCaption(dc, FItems->Strings(i), {r.Left + 2, r.Top, r.Right, r.Bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                !Enabled() ? clGrayText : selected ? clHighlightText : Font()->Color());
    if (i == FItemIndex && Focused()) DrawFocusRect(dc, &r);
  }
}

}  // namespace platform
