/*
 * Moves the keyboard focus among the items of a formatted document and paints that document
 * through a bitmap. The focus is kept as the document holding the focused item, the index there,
 * and the index of this document's own item that contains it. Focus changes go through
 * SetFocusedItem, which tells the former item before storing the new one. The focus frame is
 * computed from that state and the scroll position, so it must be invalidated before either
 * changes and again afterwards.
 */
#include "richdoc/view/DVControlData.h"

#include <algorithm>
#include <exception>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/items/ControlItemInfo.h"

namespace richdoc {

using platform::TCanvas;
using platform::TRect;
using platform::TWinControl;

namespace {

// Climbs the parent chain, so a control counts as inside itself and a null control is inside
// nothing.
bool IsInside(const platform::TControl* control, const platform::TControl* container) {
  for (const platform::TControl* c = control; c; c = c->Parent())
    if (c == container) return true;
  return false;
}

// The form's windowed controls in tab order (each parent's children by their order), with the
// owner itself and none of the controls inside it.
void CollectTabOrder(TWinControl* parent, const TWinControl* owner, std::vector<TWinControl*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!child) continue;
    out.push_back(child);
    // A container is listed before its children. Not descending into the owner keeps the
    // document's embedded controls out: A, owner (holding X), B gives A, owner, B.
    if (child != owner) CollectTabOrder(child, owner, out);
  }
}

}  // namespace

void TDVControlData::ClearDrawLines() {
  ForgetFocus();
  TCustomDVFormattedData::ClearDrawLines();
}

void TDVControlData::ForgetFocus() {
  // Drops the references without calling LoseFocus, unlike SetFocusedItem(nullptr, -1).
  // FFocusedData is a plain pointer that SetFocusedItem calls into, so it must be forgotten before
  // that document goes away.
  FFocusedItemNo = FFocusedInDataNo = -1;
  FFocusedData = nullptr;
}

void TDVControlData::SetFocusedItem(TCustomDVFormattedData* data, int itemNo) {
  // An item focused again keeps what it knows of its focus (a table its cell).
  const bool same = data == FFocusedData && itemNo == FFocusedInDataNo;
  if (!same && FFocusedData && FFocusedInDataNo >= 0 && FFocusedInDataNo < FFocusedData->GetItemCount())
    FFocusedData->GetItem(FFocusedInDataNo)->LoseFocus(FFocusedData);
  if (!data || itemNo < 0 || itemNo >= data->GetItemCount()) {
    ForgetFocus();
    return;
  }
  FFocusedData = data;
  FFocusedInDataNo = itemNo;
  FFocusedItemNo = data == this ? itemNo : -1;
  if (data != this) {
    // The item of this document that holds the nested one.
    int parentItem = -1;
    TCustomDVItemInfo* location = nullptr;
    // Climbs one level per step and ends with the index reported by the data directly under this
    // document. For item 2 of a cell in table item 4, FFocusedInDataNo is 2 and FFocusedItemNo is
    // 4.
    for (TCustomDVData* d = data; d && d != this; d = d->GetParentData()) d->GetParentInfo(parentItem, location);
    FFocusedItemNo = parentItem;
  }
}

TWinControl* TDVControlData::NextOutsideControl(bool forward) const {
  TWinControl* owner = const_cast<TDVControlData*>(this)->GetParentControl();
  if (!owner) return nullptr;
  platform::TForm* form = owner->GetParentForm();
  if (!form) return nullptr;
  std::vector<TWinControl*> order;
  CollectTabOrder(form, owner, order);
  const auto start = std::find(order.begin(), order.end(), owner);
  if (start == order.end()) return nullptr;
  const size_t n = order.size(), at = static_cast<size_t>(start - order.begin());
  for (size_t k = 1; k < n; ++k) {
    // Treats the list as a ring and stops before coming back to the owner. With n = 5, forward
    // from 4 gives 0, and backward from 0 gives (0 + 5 - 1) % 5 = 4.
    TWinControl* c = order[(forward ? at + k : at + n - k) % n];
    // A control on another form (a form parented inside this one) is passed over.
    if (c->GetParentForm() != form || IsInside(c, owner)) continue;
    if (c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void TDVControlData::DoTabNavigation(bool forward, TWinControl* control) {
  int from = FFocusedItemNo;
  // Null must not reach the search: ItemWinControl gives null for an item without a control, so
  // the first such item would match.
  if (control && control != GetParentControl()) {
    // The control's own item, or the item whose nested documents (or editor over them) hold it.
    for (int i = 0; i < GetItemCount(); ++i) {
      TCustomDVItemInfo* item = GetItem(i);
      if (ItemWinControl(item) == control || item->OwnsInplaceEditor(control)) {
        from = i;
        break;
      }
      if (item->OwnsControl(control)) {
        if (item->FindFocusableInSubDoc(forward)) {
          FocusItem(i);
          return;
        }
        from = i;
        break;
      }
    }
  }
  // With nothing focused the search starts just outside the list: for 5 items, from -1 going
  // forward and from 5 going back.
  if (from < 0) from = forward ? -1 : GetItemCount();
  int next = FindFocusableItem(from, forward);
  if (next < 0) {
    if (TWinControl* outside = NextOutsideControl(forward)) {
      InvalidateFocusFrame();
      SetFocusedItem(nullptr, -1);
      outside->SetFocus();
      return;
    }
    next = FindFocusableItem(forward ? -1 : GetItemCount(), forward);
    if (next < 0) return;
  }
  FocusItem(next);
}

void TDVControlData::ControlFocused(const platform::TControl* control) {
  for (int i = 0; i < GetItemCount(); ++i) {
    TCustomDVItemInfo* item = GetItem(i);
    TCustomDVFormattedData* data = this;
    int itemNo = i;
    if (ItemWinControl(item) != control && !item->CollectFocusableControl(control, data, itemNo)) continue;
    InvalidateFocusFrame();
    // A nested document passes the focus up through the items holding it.
    data->SetFocusedItemNo(itemNo);
    return;
  }
}

// itemNo must be a valid index, as it is not checked here. The first invalidation covers the old
// frame, the last one the new frame at the scroll position ShowRect leaves.
void TDVControlData::FocusItem(int itemNo) {
  InvalidateFocusFrame();
  SetFocusedItem(this, itemNo);
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (item->DrawItemNo >= 0 && item->DrawItemNo < DrawLines().Count()) {
    const TDVDrawLineInfo& d = *DrawLines().GetItem(item->DrawItemNo);
    ShowRect(d.Left, d.Top, d.Width, d.Height);
  }
  if (TWinControl* control = ItemWinControl(item)) {
    control->SetFocus();
  } else if (TWinControl* owner = GetParentControl(); owner && !owner->Focused() && owner->CanFocus()) {
    owner->SetFocus();
  }
  InvalidateFocusFrame();
}

void TDVControlData::ExecuteFocusedItem() {
  if (FFocusedData != this || FFocusedItemNo < 0 || FFocusedItemNo >= GetItemCount()) return;
  const TCustomDVItemInfo* item = GetItem(FFocusedItemNo);
  if (item->GetItemFlagForStyle(dvisfJump, GetDVStyle())) DoJump(FirstJumpNo + item->JumpID);
}

std::vector<TRect> TDVControlData::FocusFrameRects() const {
  std::vector<TRect> rects;
  if (FFocusedData != this || FFocusedItemNo < 0 || FFocusedItemNo >= GetItemCount()) return rects;
  const TCustomDVItemInfo* item = GetItem(FFocusedItemNo);
  if (ItemWinControl(item) || !IsItemFocusable(FFocusedItemNo)) return rects;
  const int dx = -GetHScrollPos(), dy = -GetVScrollPos();
  // An item can span several consecutive draw lines, and the first line of another item ends the
  // loop. A line at 10, 20 sized 50 by 15, with a vertical scroll of 5, gives the rectangle 9, 14,
  // 61, 31.
  for (int i = item->DrawItemNo; i >= 0 && i < DrawLines().Count(); ++i) {
    const TDVDrawLineInfo& d = *DrawLines().GetItem(i);
    if (d.ItemNo != FFocusedItemNo) break;
    rects.emplace_back(d.Left - 1 + dx, d.Top - 1 + dy, d.Left + d.Width + 1 + dx, d.Top + d.Height + 1 + dy);
  }
  return rects;
}

void TDVControlData::InvalidateFocusFrame() {
  for (const TRect& r : FocusFrameRects()) InvalidateRect(r);
}

void TDVControlData::PaintBuffered(TCanvas& canvas, const TRect& clip) {
  if (clip.IsEmpty()) return;
  // One off-screen picture of the clip rectangle, drawn in client coordinates.
  platform::TBitmap buffer;
  buffer.SetSize(clip.Width(), clip.Height());
  TCanvas& off = buffer.Canvas();
  off.RequiredState(TCanvas::csHandleValid);
  // Shifts the origin so that client point (clip.Left, clip.Top) lands on the bitmap's pixel (0,
  // 0). It is set back before the copy.
  platform::SetWindowOrgEx(off.Handle(), clip.Left, clip.Top, nullptr);
  platform::AnsiString error;
  bool failed = false;
  try {
    PaintTo(off, clip);
    // PaintRect takes document coordinates: a clip top of 50 scrolled by 200 becomes 250.
    PaintRect(off, clip.Offset(GetHScrollPos(), GetVScrollPos()));
  } catch (const std::exception& e) {
    // What was half painted is not shown.
    failed = true;
    error = e.what();
    off.Brush()->SetStyle(platform::bsSolid);
    off.Brush()->SetColor(platform::clWhite);
    off.FillRect(clip);
  }
  platform::SetWindowOrgEx(off.Handle(), 0, 0, nullptr);
  canvas.Draw(clip.Left, clip.Top, &buffer);
  if (failed) {
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetSize(10);
    canvas.Font()->SetColor(platform::clRed);
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(platform::clWhite);
    canvas.TextOut(0, 0, "Error:" + error);
    return;
  }
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.Brush()->SetColor(platform::clBlack);
  // DrawFocusRect inverts pixels, and a second drawing over the same frame would erase it. It
  // therefore comes after the copy has replaced the old pixels.
  for (const TRect& r : FocusFrameRects()) canvas.DrawFocusRect(r);
}

void TDVControlData::MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  InvalidateFocusFrame();
  TCustomDVFormattedData::MouseUp(button, shift, x, y);
  InvalidateFocusFrame();
}

void TDVControlData::UnfocusItem() {
  InvalidateFocusFrame();
  SetFocusedItem(nullptr, -1);
}

void TDVControlData::SetFocusedItemNo(int itemNo) { SetFocusedItem(this, itemNo); }

}  // namespace richdoc
