// What the formatted document offers the editing layer: item and draw-line positions, the hooks
// an editor overrides, the inner selection and chosen sub-document, mouse capture and the inverting
// figure of items, the drop caret, protection, hyperlink areas and keyboard focus among items.
#include <algorithm>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"

namespace richdoc {

// --- positions -------------------------------------------------------------------------------------

bool TCustomDVFormattedData::PieceAt(int docX, int docY, int& line, int& x, int& y) const {
  // The exact lookup gives a negative index when no piece lies under the point; x and y are then
  // left unset, so callers must test the result before using them.
  line = FindExactDrawLineAt(docX, docY);
  if (line < 0) return false;
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  x = docX - d.Left;
  y = docY - d.Top;
  return true;
}

// Maps the item's first valid offset to a draw line. The offset within that line is thrown away,
// and false means the mapping found no line for the item.
bool TCustomDVFormattedData::GetItemFirstDrawLine(int itemNo, int& drawLine) const {
  int offs = 0;
  return ItemPosToDrawLinePos(itemNo, GetItemStartOffset(itemNo), drawLine, offs);
}

// Text pieces count caret offsets from 1, other items have just two positions, 0 before and 1
// after.
int TCustomDVFormattedData::GetDrawLineStartOffset(int drawLine) const {
  return GetItem(FLines.GetItem(drawLine)->ItemNo)->StyleNo >= 0 ? 1 : 0;
}

int TCustomDVFormattedData::GetDrawLineEndOffset(int drawLine) const {
  const TDVDrawLineInfo& d = *FLines.GetItem(drawLine);
  // The end offset lies after the last character: a text piece of Length 5 runs from offset 1 to
  // 6, while a non-text item ends at 1.
  return GetItem(d.ItemNo)->StyleNo >= 0 ? d.Length + 1 : 1;
}

void TCustomDVFormattedData::GetScreenLineBounds(int drawLine, int& first, int& last) const {
  first = ScreenLineStart(drawLine);
  // The end is searched from first rather than from drawLine; both give the same answer, as they
  // lie on one screen line.
  last = ScreenLineEnd(first);
}

// Tells a wrap inside running text from a real line or paragraph start. The last line and any
// index out of range count as not wrapped, which also keeps the read of drawLine + 1 in bounds.
bool TCustomDVFormattedData::IsWrappedAfterDrawLine(int drawLine) const {
  if (drawLine < 0 || drawLine + 1 >= FLines.Count()) return false;
  const TDVDrawLineInfo& d = *FLines.GetItem(drawLine);
  const TDVDrawLineInfo& next = *FLines.GetItem(drawLine + 1);
  // A piece that does not begin a new screen line sits beside this one, so nothing is broken here.
  if (!next.FromNewLine) return false;
  // The next piece goes on with the same item, or its item continues the line it was cut from.
  return next.ItemNo == d.ItemNo || GetItem(next.ItemNo)->JoinsPrevious();
}

// Writes left and top only on success. CaptureMouse relies on this to keep its zeros when the item
// has no draw line.
bool TCustomDVFormattedData::GetItemDocPos(int itemNo, int& left, int& top) const {
  int line = -1;
  if (itemNo < 0 || itemNo >= GetItemCount() || !GetItemFirstDrawLine(itemNo, line)) return false;
  const TDVDrawLineInfo& d = *FLines.GetItem(line);
  left = d.Left;
  top = d.Top;
  return true;
}

bool TCustomDVFormattedData::GetItemClientPos(int itemNo, int& left, int& top) const {
  if (!GetItemDocPos(itemNo, left, top)) return false;
  // Document coordinates minus the scroll position: an item at Top 500 with the view scrolled by
  // 480 is at 20.
  left -= GetHScrollPos();
  top -= GetVScrollPos();
  return true;
}

int TCustomDVFormattedData::GetFirstVisibleItem() const {
  if (FLines.Count() == 0) return -1;
  // FindLineAtY bisects on Top, so this is the item of the last piece starting at or above the
  // upper edge of the view. The max keeps the index valid.
  return FLines.GetItem(std::max(0, FLines.FindLineAtY(GetVScrollPos())))->ItemNo;
}

int TCustomDVFormattedData::GetLastVisibleItem() const {
  if (FLines.Count() == 0) return -1;
  // Same search at the lower edge. When the document is shorter than the view, the bisection ends
  // at the last line and so gives its item.
  return FLines.GetItem(std::max(0, FLines.FindLineAtY(GetVScrollPos() + GetViewHeight())))->ItemNo;
}

// --- selection ---------------------------------------------------------------------------------------

bool TCustomDVFormattedData::IsSelectionMultiPara() const {
  if (!HasSelection()) return false;
  int si, so, ei, eo;
  GetSelectionItemRange(true, si, so, ei, eo);
  // The first selected item is left out on purpose: its own paragraph start does not mean that a
  // boundary is crossed. With items 3 to 5 selected, only 4 and 5 are tested.
  for (int i = si + 1; i <= ei; ++i)
    if (IsParaStart(i)) return true;
  return false;
}

// Returns true only when the selection really changed. With onlyWhenCrossing a selection inside
// one paragraph is left as it is.
bool TCustomDVFormattedData::ExpandSelectionToParas(bool onlyWhenCrossing) {
  if (!HasSelection() || (onlyWhenCrossing && !IsSelectionMultiPara())) return false;
  int si, so, ei, eo;
  GetSelectionItemRange(true, si, so, ei, eo);
  int first = si, last = ei;
  ExpandToPara(si, ei, first, last);
  const int firstOffs = GetItemStartOffset(first), lastOffs = GetItemEndOffset(last);
  // Already covers whole paragraphs, so neither the selection nor the screen is touched.
  if (first == si && firstOffs == so && last == ei && lastOffs == eo) return false;
  // The selection keeps its direction: its end (where the caret follows) stays its end.
  const bool backwards = FSelEndLine < FSelStartLine || (FSelEndLine == FSelStartLine && FSelEndOffs < FSelStartOffs);
  if (backwards)
    SetSelectionFromItems(last, lastOffs, first, firstOffs);
  else
    SetSelectionFromItems(first, firstOffs, last, lastOffs);
  InvalidateControl();
  return true;
}

void TCustomDVFormattedData::SetInnerSelectionItem(TCustomDVItemInfo* item) {
  // Null just forgets the holder; no selection is reset and AfterSelectionSet is not called.
  if (!item) {
    FInnerSelectionItem = nullptr;
    return;
  }
  // The holder keeps its own selection, and its chosen sub-document (a table's edited cell), while
  // the rest of the document lets go of it.
  FInnerSelectionItem = nullptr;
  // The chosen sub-document counts only if this very item holds it. Otherwise null is passed on,
  // and Deselect has nothing to spare.
  TCustomDVData* chosen = GetChosenItem() == item ? GetChosenDVData() : nullptr;
  Deselect(dynamic_cast<TCustomDVFormattedData*>(chosen), false);
  // Set only after Deselect, which runs with the field empty and so cannot take the new holder for
  // an old one to be reset.
  FInnerSelectionItem = item;
  AfterSelectionSet(false);
}

// Offers the whole document as the range and returns false. For an empty document lastItemNo is
// -1, below firstItemNo.
bool TCustomDVFormattedData::GetItemRangeLimits(int& firstItemNo, int& lastItemNo) const {
  firstItemNo = 0;
  lastItemNo = GetItemCount() - 1;
  return false;
}

// Lets go of the chosen sub-document and of the inner selection unless they belong to item. The
// two are tested apart, since different items may hold them; a null item releases both.
void TCustomDVFormattedData::ReleaseChosenExcept(TCustomDVItemInfo* item) {
  if (TCustomDVItemInfo* chosenItem = GetChosenItem(); chosenItem && chosenItem != item)
    ReleaseChosenData(GetChosenDVData());
  if (FInnerSelectionItem && FInnerSelectionItem != item) {
    // The field is emptied before the holder is called, so code reached from ResetInnerSelection
    // no longer finds it registered here.
    TCustomDVItemInfo* holder = std::exchange(FInnerSelectionItem, nullptr);
    holder->ResetInnerSelection();
  }
}

void TCustomDVFormattedData::ReleaseChosenData(TCustomDVData* data) {
  // Data that is not a formatted document, or is this document itself, is ignored; the second test
  // keeps the call from clearing our own selection.
  if (auto* chosen = dynamic_cast<TCustomDVFormattedData*>(data); chosen && chosen != this) chosen->Deselect(nullptr, false);
}

void TCustomDVFormattedData::SelectItemPart(int itemNo, int offset, int length, bool backwards) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  // The end is exclusive: offset 3 with length 4 selects characters 3 to 6 and ends at offset 7.
  // The offsets are not checked against the item's text here.
  const int end = offset + length;
  if (backwards)
    SetSelectionFromItems(itemNo, end, itemNo, offset);
  else
    SetSelectionFromItems(itemNo, offset, itemNo, end);
  int line = -1, lineOffs = 0;
  // Scrolls to the piece that holds offset, the lower end of the range, even for a backward
  // selection. An item without a draw line is still selected, just not scrolled to.
  if (ItemPosToDrawLinePos(itemNo, offset, line, lineOffs)) {
    const TDVDrawLineInfo& d = *FLines.GetItem(line);
    ShowRect(d.Left, d.Top, d.Width, d.Height);
  }
  InvalidateControl();
  DoSelect();
}

void TCustomDVFormattedData::GetSearchStart(bool down, int& itemNo, int& offs) {
  itemNo = 0;
  offs = 0;
  if (GetItemCount() == 0) return;
  if (HasSelection()) {
    int si, so, ei, eo;
    GetSelectionItemRange(true, si, so, ei, eo);
    // With a selection the search goes on from its far side in the search direction, so that the
    // text just found is not found again: down from its end, up from its start.
    itemNo = down ? ei : si;
    offs = down ? eo : so;
  } else if (down) {
    // GetFirstVisibleItem gives -1 when there are no draw lines although items exist; the search
    // then starts at item 0.
    itemNo = std::max(0, GetFirstVisibleItem());
    offs = GetItemStartOffset(itemNo);
  } else {
    itemNo = std::max(0, GetLastVisibleItem());
    // One past the end offset, so an upward search starts beyond everything in the last visible
    // item.
    offs = GetItemEndOffset(itemNo) + 1;
  }
  itemNo = std::max(0, itemNo);
}

// --- the inverting figure and mouse capture ---------------------------------------------------------

void TCustomDVFormattedData::RegisterXorDrawing(TDVXorFigure::TDrawProc proc, const TCustomDVItemInfo* owner) {
  // The old figure must be erased while its own procedure is still registered, because erasing
  // means drawing it a second time.
  HideXorDrawing();
  FXorFigure.Register(std::move(proc), owner);
}

void TCustomDVFormattedData::UnregisterXorDrawing(const TCustomDVItemInfo* owner) {
  // An item can only withdraw a figure it registered itself; a call from any other owner does
  // nothing.
  if (!FXorFigure.IsRegisteredBy(owner)) return;
  platform::TWinControl* control = GetParentControl();
  // A control being destroyed is no longer drawn on, so the figure is dropped without being
  // erased. In the other cases it is hidden before the procedure goes.
  if (!control || !(control->ComponentState() & platform::csDestroying)) HideXorDrawing();
  FXorFigure.Unregister();
}

void TCustomDVFormattedData::MoveXorDrawing(int x, int y) {
  FXorFigure.SetPoint(x, y);
  ToggleXorDrawing();
}

void TCustomDVFormattedData::ToggleXorDrawing() { FXorFigure.Toggle(this); }

// Returns whether a figure was showing, so a caller can tell if there is one to bring back.
// Testing Shown first matters: a toggle on a hidden figure would draw it.
bool TCustomDVFormattedData::HideXorDrawing() {
  if (!FXorFigure.Shown()) return false;
  ToggleXorDrawing();
  return true;
}

void TCustomDVFormattedData::CaptureMouse(TCustomDVItemInfo* item, int& left, int& top) {
  FCaptureItem = item;
  // Zeroed first because GetItemDocPos leaves them alone when it fails. The item is registered for
  // capture in either case.
  left = top = 0;
  GetItemDocPos(GetItemNo(item), left, top);
}

void TCustomDVFormattedData::ReleaseMouseCapture(const TCustomDVItemInfo* item) {
  // Only the present holder can end the capture, so a late release from another item does not take
  // it away.
  if (FCaptureItem == item) FCaptureItem = nullptr;
}

// --- the drop caret ------------------------------------------------------------------------------------

void TCustomDVFormattedData::MoveDragDropCaret(int x, int y) {
  TDVDragDropCaretInfo* caret = GetDragDropCaretInfo();
  if (!caret) return;
  // Erase at the old place before any caret field changes: the bar inverts pixels, so it vanishes
  // only when drawn again over the same ones.
  if (caret->Shown) ToggleDragDropCaret();
  TCustomDVFormattedData* data = this;
  // Scrolling is added once, for this document; each nested step below then only subtracts the
  // place of the sub-document.
  int docX = x + GetHScrollPos(), docY = y + GetVScrollPos();
  for (;;) {
    int line = -1, offs = 0;
    data->FindDrawLineAt(docX, docY, line, offs, false);
    if (line < 0) {
      // No line under the point. With Data empty the caret counts as absent and
      // ToggleDragDropCaret draws nothing.
      caret->Data = nullptr;
      caret->ItemNo = -1;
      return;
    }
    const TDVDrawLineInfo& d = *data->FLines.GetItem(line);
    // A point over a nested document places the caret in it.
    if (TCustomDVFormattedData* sub = data->GetItem(d.ItemNo)->GetSubDocAt(docX - d.Left, docY - d.Top)) {
      const platform::TPoint origin = sub->GetOrigin();
      // Makes the point relative to the sub-document. With the piece at Left 50 and the
      // sub-document's origin at 10, docX 75 becomes 15, and the search repeats there.
      docX -= d.Left + origin.X;
      docY -= d.Top + origin.Y;
      data = sub;
      continue;
    }
    // Data is the innermost document reached, and the item position and coordinates stored with it
    // are in that document's terms.
    caret->Data = data;
    data->DrawLinePosToItemPos(line, offs, caret->ItemNo, caret->ItemOffs);
    caret->X = data->CaretXAt(line, offs);
    caret->Y = d.Top;
    caret->Height = d.Height;
    break;
  }
  ToggleDragDropCaret();
  // The scroll request goes to the document that holds the caret, as X and Y are its own
  // coordinates.
  data->ShowRect(caret->X, caret->Y, 1, caret->Height);
}

// A dotted bar: a 2-pixel inverting stroke on every other row, so drawing it twice erases it.
void TCustomDVFormattedData::ToggleDragDropCaret() {
  TDVDragDropCaretInfo* caret = GetDragDropCaretInfo();
  if (!caret || !caret->Data) return;
  TCustomDVFormattedData& data = *caret->Data;
  platform::TCanvas* canvas = data.GetCanvas();
  // Leaves before Shown is flipped, so the flag keeps telling what is really on screen.
  if (!canvas) return;
  const int x = caret->X - data.GetHScrollPos() + data.GetOrigin().X;
  const int y = caret->Y - data.GetVScrollPos();
  canvas->Pen()->SetMode(platform::pmNot);
  canvas->Pen()->SetWidth(1);
  for (int row = 0; row < caret->Height; row += 2) {
    canvas->MoveTo(x, y + row);
    // LineTo leaves out its end point, so x to x + 2 paints two pixels. A Height of 5 gives rows
    // 0, 2 and 4.
    canvas->LineTo(x + 2, y + row);
  }
  // The canvas is shared with normal painting, which would come out inverted if the pen stayed in
  // pmNot.
  canvas->Pen()->SetMode(platform::pmCopy);
  caret->Shown = !caret->Shown;
}

// --- protection -------------------------------------------------------------------------------------------

bool TCustomDVFormattedData::IsItemProtected(int itemNo, TDVProtectOptions option) const {
  const TCustomDVItemInfo& item = *GetItem(itemNo);
  // Items that are not text have no text style of their own, so protection comes from the style
  // associated with them; a negative number means none.
  const int styleNo = item.StyleNo >= 0 ? GetActualStyleNo(item) : item.GetAssociatedTextStyleNo();
  const TDVStyle* sheet = GetDVStyle();
  if (sheet && styleNo >= 0 && styleNo < sheet->TextStyles().Count() &&
      (sheet->TextStyles().Items(styleNo)->Protection() & option) != 0)
    return true;
  const auto* object = dynamic_cast<const TDVNonTextItemInfo*>(&item);
  // Besides its style, a non-text item can be protected by its own flag, but against deletion
  // only.
  return (option & dvprDeleteProtect) != 0 && object && object->DeleteProtect;
}

// False for a missing style sheet or a paragraph number out of range, so callers need not check
// either.
bool TCustomDVFormattedData::ParaHasOption(int paraNo, TDVParaOptions option) const {
  const TDVStyle* sheet = GetDVStyle();
  return sheet && paraNo >= 0 && paraNo < sheet->ParaStyles().Count() &&
         (sheet->ParaStyles().Items(paraNo)->Options() & option) != 0;
}

// Asks about the gap after itemNo. With 3 items, -1 is the gap before item 0, 1 is the gap between
// items 1 and 2, and 2 is the end. An inner gap sticks only when both neighbours have the option.
bool TCustomDVFormattedData::IsStickingAt(int itemNo, bool silent) {
  const int count = GetItemCount();
  bool sticks = false;
  if (count == 0)
    sticks = false;
  else if (itemNo < 0)
    sticks = IsItemProtected(0, dvprStickToTop);
  else if (itemNo >= count - 1)
    sticks = IsItemProtected(count - 1, dvprStickToBottom);
  else
    sticks = IsItemProtected(itemNo, dvprSticking) && IsItemProtected(itemNo + 1, dvprSticking);
  // The beep tells the user that the place is closed; CanInsertAt only asks, so it passes silent.
  if (sticks && !silent) Beep();
  return sticks;
}

bool TCustomDVFormattedData::CanInsertAt(int itemNo, int offs) {
  if (itemNo < 0 || itemNo >= GetItemCount() || IsItemParaReadOnly(itemNo)) return false;
  // Strictly inside the item only its own protection against modification counts; at either edge
  // the question is whether the gap there sticks.
  if (offs > GetItemStartOffset(itemNo) && offs < GetItemEndOffset(itemNo))
    return !IsItemProtected(itemNo, dvprModifyProtect);
  // The start is tested first, so an empty item, where start and end are equal, is judged by the
  // gap before it.
  return !IsStickingAt(offs <= GetItemStartOffset(itemNo) ? itemNo - 1 : itemNo, true);
}

// --- hyperlink areas -----------------------------------------------------------------------------------------

void TCustomDVFormattedData::CollectJumps(int& nextJumpNo, std::vector<TDVJumpInfo>* list) {
  std::vector<TDVJumpInfo>& out = list ? *list : FJumps;
  if (!list) ClearJumps();
  const TDVStyle* sheet = GetDVStyle();
  if (!sheet) return;
  const platform::TPoint origin = GetOrigin();
  const int top = origin.Y - GetVAlignOffset();
  int lastLinkLine = -2;
  for (int i = 0; i < FLines.Count(); ++i) {
    const TDVDrawLineInfo& d = *FLines.GetItem(i);
    TCustomDVItemInfo& item = *GetItem(d.ItemNo);
    const bool text = item.StyleNo >= 0;
    const int styleNo = text ? std::clamp(GetActualStyleNo(item), 0, sheet->TextStyles().Count() - 1) : 0;
    const bool link = text ? sheet->TextStyles().Items(styleNo)->Jump() : item.GetItemFlagForStyle(dvisfJump, sheet);
    if (!link) {
      // An item that is no link itself may hold documents with links. It gets its place on the
      // outer document and the same counter, so nested ids go on from ours.
      if (!text) item.CollectSubDocJumps(d.Left + origin.X, d.Top + top, out, nextJumpNo);
      continue;
    }
    // The pieces of one item share its id.
    const bool sameItem = lastLinkLine == i - 1 && FLines.GetItem(i - 1)->ItemNo == d.ItemNo;
    if (!sameItem) item.JumpID = nextJumpNo++;
    lastLinkLine = i;
    TDVJumpInfo jump;
    jump.Left = d.Left + origin.X;
    jump.Top = d.Top + top;
    jump.Width = d.Width;
    jump.Height = d.Height;
    jump.Id = item.JumpID;
    jump.DrawLineNo = i;
    jump.Cursor = text ? sheet->TextStyles().Items(styleNo)->JumpCursor() : sheet->JumpCursor();
    jump.Data = this;
    out.push_back(jump);
  }
  // Only the document's own list moves the stored counter; a list made for a caller leaves it as
  // it was.
  if (!list) FNextJumpId = nextJumpNo;
}

void TCustomDVFormattedData::ClearJumps() {
  FJumps.clear();
  // These refer to the ids and indexes of the old list, so they must not outlive it.
  FHoverId = FHoverIndex = FPressedJump = -1;
  FHoverLit = false;
}

// --- keyboard focus among the items ------------------------------------------------------------------------

bool TCustomDVFormattedData::IsItemFocusable(int itemNo) const {
  if (itemNo < 0 || itemNo >= GetItemCount()) return false;
  const TCustomDVItemInfo* item = GetItem(itemNo);
  // A control item can take focus only if it really has a windowed control, besides being active.
  if (item->StyleNo == dvsComponent) return ItemWinControl(item) && item->GetItemFlagForStyle(dvisfActive, GetDVStyle());
  // DrawItemNo is the item's first draw line; negative means that the item is not laid out and
  // there is nothing to show focus on.
  return item->GetItemFlagForStyle(dvisfActive, GetDVStyle()) && item->DrawItemNo >= 0;
}

// The starting item itself is not tested. Pass -1 to search forward from the first item, or the
// item count to search backward from the last. The result may be an item that only contains a
// focusable one in a sub-document; -1 means none.
int TCustomDVFormattedData::FindFocusableItem(int fromItem, bool forward) {
  const int step = forward ? 1 : -1;
  for (int i = fromItem + step; i >= 0 && i < GetItemCount(); i += step)
    if (IsItemFocusable(i) || GetItem(i)->FindFocusableInSubDoc(forward)) return i;
  return -1;
}

// --- the drag source: the view's data makes it ---------------------------------------------------------------

TDVDropSource* TCustomDVFormattedData::GetDragSource(bool& created) {
  created = false;
  auto* root = dynamic_cast<TCustomDVFormattedData*>(GetRootData());
  // Nested documents pass the request up to the root. The test against this stops the root from
  // calling itself without end; at this level it gives null.
  return root && root != this ? root->GetDragSource(created) : nullptr;
}

void TCustomDVFormattedData::ForgetDragSource(bool moved) {
  auto* root = dynamic_cast<TCustomDVFormattedData*>(GetRootData());
  if (root && root != this) root->ForgetDragSource(moved);
}

bool TCustomDVFormattedData::IsDragging() const {
  auto* root = dynamic_cast<TCustomDVFormattedData*>(const_cast<TCustomDVFormattedData*>(this)->GetRootData());
  // The root answers for all nested documents. The cast is needed only because GetRootData is not
  // const, and nothing is changed through it.
  return root && root != this && root->IsDragging();
}

}  // namespace richdoc
