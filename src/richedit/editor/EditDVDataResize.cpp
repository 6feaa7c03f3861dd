// The editable data's side of the item resizer: it is made for the one resizable item selected,
// drawn after painting, driven by the mouse, and its final size is applied as one undo group.
#include <algorithm>

#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/support/DrawLineInfo.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/ItemResizer.h"

namespace richedit {

using richdoc::TCustomDVItemInfo;

// The cast is unchecked and relies on UpdateResizer storing only a TDVItemResizer in the slot.
// Callers test the result for null, the state whenever no resizable item is selected.
TDVItemResizer* TDVEditDVData::ItemResizer() const { return static_cast<TDVItemResizer*>(FResizer.Get()); }

void TDVEditDVData::UpdateResizer() {
  if (KeepResizer) return;
  // The frame has to go while the old resizer still exists and is dragging, because
  // ToggleXorDrawing draws through it. Once the slot is freed nothing could erase the frame.
  if (FResizeFrameShown) ToggleXorDrawing();
  FResizer.Free();
  FResizerPressed = false;
  // Only an editor applies a new size.
  if (!FEvents || FSettings.ReadOnly || (FSettings.Options & dvoNoImageResize)) return;
  const int itemNo = GetSingleSelectedItem();
  if (itemNo < 0 || GetItemStyle(itemNo) >= 0) return;
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (!item->GetItemFlag(richdoc::dvifResizable) || IsItemParaReadOnly(itemNo)) return;
  int line = -1;
  if (!GetItemFirstDrawLine(itemNo, line)) return;
  FResizer.Set(std::make_unique<TDVItemResizer>(DrawLines().GetItem(line), line, item));
  InvalidateControl();
}

void TDVEditDVData::CheckResizer() {
  const TDVItemResizer* resizer = ItemResizer();
  if (!resizer) return;
  const int line = resizer->DrawLineIndex();
  // The range test comes first since a new format may leave fewer draw lines: with index 7 and 5
  // lines left, GetItem is not reached. The stored draw line is only compared by address here.
  if (line < 0 || line >= DrawLines().Count() || DrawLines().GetItem(line) != resizer->DrawLine()) UpdateResizer();
}

void TDVEditDVData::AfterFormatPartial(int firstItem, int lastItem, bool partial) {
  TDocViewDVData::AfterFormatPartial(firstItem, lastItem, partial);
  CheckResizer();
}

// The frame is erased before CancelDrag, as ToggleXorDrawing handles it only while the resizer is
// dragging. FResizerPressed stays set, so the later button release still lands in the resizer
// branch of MouseUp, finds the drag cancelled and applies no size.
bool TDVEditDVData::CancelResize() {
  TDVItemResizer* resizer = ItemResizer();
  if (!resizer || !resizer->Dragging()) return false;
  if (FResizeFrameShown) ToggleXorDrawing();
  resizer->CancelDrag();
  SetControlCursor(platform::crDefault);
  return true;
}

void TDVEditDVData::ApplyResize(int itemNo, int width, int height) {
  TDVEditEvents* editor = FEvents;
  if (!editor || itemNo < 0 || itemNo >= GetItemCount()) return;
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (const auto* rect = dynamic_cast<const richdoc::TDVRectItemInfo*>(item)) {
    // The dragged size includes the spacing on both sides, the stored one does not: 120 wide with
    // a spacing of 5 gives 110. A width of 8 would give -2, which the clamp below raises to 1.
    width -= 2 * rect->Spacing();
    height -= 2 * rect->Spacing();
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!editor->BeforeChange(false)) return;
  ChangeItemProps(
      itemNo,
      [&] {
        if (dynamic_cast<richdoc::TDVControlItemInfo*>(item)) {
          FRecorder.ResizeControlItemPrim(itemNo, width, height);
        } else {
          editor->SetItemExtraIntPropertyEd(itemNo, richdoc::dvipHeight, height, false);
          editor->SetItemExtraIntPropertyEd(itemNo, richdoc::dvipWidth, width, false);
        }
      },
      false);
  // The item stays selected, so its resizer comes back at the new size.
  SetSelectionFromItems(itemNo, GetItemStartOffset(itemNo), itemNo, GetItemEndOffset(itemNo));
  AfterSelectionSet(false);
  InvalidateControl();
  Change();
}

// Other cursors pass through unchanged. The crDefault that ends or cancels a drag therefore shows
// as the I-beam in an editor.
void TDVEditDVData::SetControlCursor(int16_t cursor) {
  TDocViewDVData::SetControlCursor(cursor == platform::crDefault && FEvents ? int16_t{platform::crIBeam} : cursor);
}

void TDVEditDVData::DrawAfterPaint(platform::TCanvas& canvas, int hScroll, int lastLine, int firstLine, int vScroll) {
  TDocViewDVData::DrawAfterPaint(canvas, hScroll, lastLine, firstLine, vScroll);
  const TDVItemResizer* resizer = ItemResizer();
  if (!resizer) return;
  resizer->DrawHandles(canvas, hScroll, vScroll);
  // The paint covered the frame: it is drawn again so that the next toggle erases it.
  if (resizer->Dragging() && FResizeFrameShown) resizer->DrawDragFrame(canvas, hScroll, vScroll);
}

// Drawing the frame a second time at the same place and size removes it, so FResizeFrameShown must
// flip with each call. Whoever changes the resizer's size or scroll position has to toggle the
// frame off first.
void TDVEditDVData::ToggleXorDrawing() {
  const TDVItemResizer* resizer = ItemResizer();
  if (!resizer || !resizer->Dragging()) {
    TDocViewDVData::ToggleXorDrawing();
    return;
  }
  if (platform::TCanvas* canvas = GetCanvas()) resizer->DrawDragFrame(*canvas, GetHScrollPos(), GetVScrollPos());
  FResizeFrameShown = !FResizeFrameShown;
}

void TDVEditDVData::MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  TDVItemResizer* resizer = ItemResizer();
  if (resizer && button == platform::mbLeft && resizer->BeginDrag(x, y, GetVScrollPos(), GetHScrollPos())) {
    FResizerPressed = true;
    // Cleared so that the toggle below draws the first frame and leaves the flag true.
    FResizeFrameShown = false;
    ToggleXorDrawing();
    SetControlCursor(platform::crCross);
    return;
  }
  // Scroll positions turn view coordinates into document ones: x = 40 scrolled by 100 looks at
  // 140. MouseUp compares this line with the one under the release to recognise a click.
  FPressedLine = FindExactDrawLineAt(x + GetHScrollPos(), y + GetVScrollPos());
  TDocViewDVData::MouseDown(button, shift, x, y);
}

void TDVEditDVData::MouseMove(platform::TShiftState shift, int x, int y) {
  TDVItemResizer* resizer = ItemResizer();
  if (resizer && resizer->Dragging()) {
    // The old frame is erased at its old size before DragTo changes it; the toggle afterwards
    // draws the new one.
    if (FResizeFrameShown) ToggleXorDrawing();
    resizer->DragTo(shift, x, y, GetVScrollPos(), GetHScrollPos());
    ToggleXorDrawing();
    return;
  }
  int handle = 0;
  // After a cancelled drag FResizerPressed is still set, so handles are ignored until the button
  // is released.
  if (resizer && !FResizerPressed && resizer->HitTest(x, y, handle, GetVScrollPos(), GetHScrollPos())) {
    SetControlCursor(static_cast<int16_t>(TDVItemResizer::GetHandleCursor(handle)));
    return;
  }
  TDocViewDVData::MouseMove(shift, x, y);
}

void TDVEditDVData::MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  TDVItemResizer* resizer = ItemResizer();
  if (resizer && (resizer->Dragging() || FResizerPressed)) {
    FResizerPressed = false;
    if (FResizeFrameShown) ToggleXorDrawing();
    const bool cancelled = resizer->Cancelled();
    resizer->EndDrag();
    SetControlCursor(platform::crDefault);
    // The numbers are passed by value and the resizer is not used afterwards: applying the size
    // reformats the item, and CheckResizer may then replace the resizer.
    if (!cancelled) ApplyResize(resizer->ItemNo(), resizer->Width(), resizer->Height());
    return;
  }
  const int pressed = FPressedLine;
  // Reset before the inherited handling, so one press counts for one release at most.
  FPressedLine = -1;
  TDocViewDVData::MouseUp(button, shift, x, y);
  // A click on a picture or control selects it whole, which shows its resizer.
  if (button != platform::mbLeft || pressed < 0 || HasSelection() ||
      FindExactDrawLineAt(x + GetHScrollPos(), y + GetVScrollPos()) != pressed)
    return;
  // The index is still valid here, as the hit test just above returned the same line.
  const int itemNo = DrawLines().GetItem(pressed)->ItemNo;
  if (GetItemStyle(itemNo) >= 0) return;
  const TCustomDVItemInfo* item = GetItem(itemNo);
  if (!item->GetItemFlag(richdoc::dvifResizable) && !item->GetItemFlag(11)) return;
  SetSelectionLines(pressed, 0, pressed, 1);
  AfterSelectionSet(true);
  InvalidateControl();
  DoSelect();
}

}  // namespace richedit
