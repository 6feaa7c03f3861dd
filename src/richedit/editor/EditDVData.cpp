/*
 * Holds the editable document's state (caret, current styles, typing tag, drop caret, undo
 * recorder) and hands much of the work to short-lived helpers built over this object for caret
 * moves, typing, keys, styles, insertion and erasing. Undo, text insertion and style commands
 * first walk down to the innermost open cell editor and act on its data, while drag-and-drop caret
 * calls go the other way, up to the root data. Overrides of the base view data keep caret,
 * selection and resizer in step with the draw lines: positions are saved as item and offset, the
 * lines are rebuilt, and the positions are put back. Changes are reported through the event
 * receiver when there is one.
 */
#include "richedit/editor/EditDVData.h"

#include "platform/base/ScopeGuard.h"
#include "richdoc/items/CPInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/CaretMover.h"
#include "richedit/editor/InsertEditor.h"
#include "richedit/editor/KeyEditor.h"
#include "richedit/editor/ListMarkerEditor.h"
#include "richedit/editor/SelectionEraser.h"
#include "richedit/editor/StyleEditor.h"
#include "richedit/editor/TypingEditor.h"

namespace richedit {

using richdoc::TCustomDVItemInfo;

TDVEditDVData::TDVEditDVData(richdoc::TCustomDocView* view) : TDocViewDVData(view), FRecorder(*this, *this) {}

TDVEditDVData::~TDVEditDVData() {
  // The records give their items back to the document while it still answers as editor data.
  FRecorder.Clear();
}

// --- the cell editor inside -------------------------------------------------------------------

TDVEditDVData* TDVEditDVData::GetInnerEditData() {
  // A missing view gives a null pointer here, which the cast passes through; an in-place editor
  // that is not a document view gives null as well.
  auto* editor = dynamic_cast<richdoc::TCustomDocView*>(View() ? View()->GetInplaceEditor() : nullptr);
  // The second cast fails for a view whose data is not editor data, and null then ends the descent
  // in InnermostEditData.
  return editor ? dynamic_cast<TDVEditDVData*>(editor->Data()) : nullptr;
}

// Follows open cell editors inward, a table cell inside a table cell included, and returns this
// object when none is open. The result holds just as long as that editor stays open, so it is
// looked up afresh on each call rather than stored.
TDVEditDVData& TDVEditDVData::InnermostEditData() {
  TDVEditDVData* data = this;
  while (TDVEditDVData* inner = data->GetInnerEditData()) data = inner;
  return *data;
}

// --- undo and redo ----------------------------------------------------------------------------

bool TDVEditDVData::CanUndo() { return InnermostEditData().FRecorder.UndoList().Count() > 0; }

bool TDVEditDVData::CanRedo() { return InnermostEditData().FRecorder.RedoList().Count() > 0; }

void TDVEditDVData::Undo() {
  TDVEditDVData& data = InnermostEditData();
  // data is already the innermost level, so the lookup inside CanUndo ends at the same object and
  // the check and the undo use one list.
  if (data.CanUndo()) data.FRecorder.UndoList().UndoLastGroup(data.FRecorder);
}

void TDVEditDVData::Redo() {
  TDVEditDVData& data = InnermostEditData();
  if (data.CanRedo()) data.FRecorder.RedoList().RedoLastGroup(data.FRecorder);
}

uint8_t TDVEditDVData::UndoKind() { return InnermostEditData().FRecorder.UndoList().LastGroupKind(); }

uint8_t TDVEditDVData::RedoKind() { return InnermostEditData().FRecorder.RedoList().LastGroupKind(); }

void TDVEditDVData::ClearUndo() { InnermostEditData().FRecorder.Clear(); }

int32_t TDVEditDVData::GetUndoLimit() { return InnermostEditData().FRecorder.UndoList().Limit(); }

// The limit goes to the list of the editor that is innermost at the time of the call; set during
// cell editing, it leaves the outer document's list as it was.
void TDVEditDVData::SetUndoLimit(int32_t value) { InnermostEditData().FRecorder.UndoList().SetLimit(value); }

// --- the caret and the current styles ---------------------------------------------------------

void TDVEditDVData::GetCaretPos(int& itemNo, int& offs) {
  // The caret is the moving end of the selection, so the end pair goes straight into the caller's
  // variables and the start pair is read and dropped.
  int startItem = -1, startOffs = 0;
  GetSelectionItemRange(false, startItem, startOffs, itemNo, offs);
  if (itemNo < 0) offs = 0;
}

// Resolves the current style the way an item's style is resolved: a throwaway item carrying the
// current text and paragraph style numbers is put through GetActualStyleNo, so no document item is
// needed.
int32_t TDVEditDVData::GetActualCurTextStyle() const {
  TCustomDVItemInfo probe;
  probe.StyleNo = FStyles.TextStyleNo;
  probe.ParaNo = FStyles.ParaStyleNo;
  return GetActualStyleNo(probe);
}

// Newly typed text takes over the tag of the caret's item just when that item has the current text
// style. With the caret in an item of style 2 and style 2 current, the tag is set; once style 3 is
// chosen, the tag stays dropped, since the text will form a different item.
void TDVEditDVData::UpdateTypingTag() {
  FTypingTag.Drop();
  int itemNo = -1, offs = 0;
  GetCaretPos(itemNo, offs);
  if (itemNo >= 0 && itemNo < GetItemCount() && GetItemStyle(itemNo) == FStyles.TextStyleNo)
    FTypingTag.Set(GetItemTag(itemNo));
}

// --- the caret ------------------------------------------------------------------------------

void TDVEditDVData::BuildCaretPositions(int hint) { TDVCaretMover(*this).BuildCaretPositions(hint); }

void TDVEditDVData::ApplyCaret(bool scrollIntoView, bool updateControls, bool keepStyles) {
  TDVCaretMover(*this).ApplyCaret(scrollIntoView, updateControls, keepStyles);
}

void TDVEditDVData::PlaceCaretAtItem(int itemNo, int offs, bool applyPara) {
  TDVCaretMover(*this).PlaceCaretAtItem(itemNo, offs, applyPara);
}

// For the four arrow moves a true result means that the caret had no further place to go in that
// direction; the editor's KeyDown answers it with CaretGetOut.
bool TDVEditDVData::MoveCaretLeft(bool shift, bool ctrl) { return TDVCaretMover(*this).MoveLeft(shift, ctrl); }

bool TDVEditDVData::MoveCaretRight(bool shift, bool ctrl) { return TDVCaretMover(*this).MoveRight(shift, ctrl); }

bool TDVEditDVData::MoveCaretUp(bool shift, bool ctrl) { return TDVCaretMover(*this).MoveUp(shift, ctrl); }

bool TDVEditDVData::MoveCaretDown(bool shift, bool ctrl) { return TDVCaretMover(*this).MoveDown(shift, ctrl); }

void TDVEditDVData::MoveCaretHome(bool shift, bool documentStart) { TDVCaretMover(*this).MoveHome(shift, documentStart); }

void TDVEditDVData::MoveCaretEnd(bool shift, bool documentEnd) { TDVCaretMover(*this).MoveEnd(shift, documentEnd); }

void TDVEditDVData::MoveCaretPageUp(bool shift) { TDVCaretMover(*this).MovePageUp(shift); }

void TDVEditDVData::MoveCaretPageDown(bool shift) { TDVCaretMover(*this).MovePageDown(shift); }

void TDVEditDVData::MoveToPrevParaStart() { TDVCaretMover(*this).MoveToPrevParaStart(); }

void TDVEditDVData::MoveToNextParaEnd() { TDVCaretMover(*this).MoveToNextParaEnd(); }

int TDVEditDVData::GetCaretItemNo() { return TDVCaretMover(*this).CaretItemNo(); }

int TDVEditDVData::GetCaretOffset() { return TDVCaretMover(*this).CaretOffset(); }

// Gives an empty document one empty text item so that the caret has somewhere to stand; KeyDown
// calls this before anything else. Current style numbers below zero are raised to 0, so -1 becomes
// the first style. Without a style sheet nothing is added.
void TDVEditDVData::EnsureCaretItem() {
  if (GetItemCount() > 0 || !GetDVStyle()) return;
  AddText("", std::max(FStyles.TextStyleNo, 0), std::max(FStyles.ParaStyleNo, 0));
  // Formatting has to come before the caret is placed, because the caret stands on a draw line and
  // the new item has none yet.
  Format(false);
  if (DrawLines().Count() > 0) PlaceCaretAtItem(0, GetItemStartOffset(0), false);
}

// Sets the fixed end of a keyboard selection. KeyDown calls it before a shifted move and
// ExtendSelectionToCaret after it; an existing start is left alone, so repeated Shift+arrow
// presses grow the selection from the same place.
void TDVEditDVData::StartSelectionAtCaret() {
  if (SelStartLine() >= 0) return;
  const TDVCaretState& c = FCaret;
  // CaretOffs is an index into Positions, so an empty list or a stale index leaves the selection
  // unset, and ExtendSelectionToCaret then does nothing.
  if (c.CaretOffs < 0 || c.CaretOffs >= static_cast<int>(c.Positions.size())) return;
  const TDVCharPos& p = c.Positions[static_cast<size_t>(c.CaretOffs)];
  SetSelectionLines(p.DrawItemNo, p.Offset, p.DrawItemNo, p.Offset);
}

void TDVEditDVData::ExtendSelectionToCaret() {
  const TDVCaretState& c = FCaret;
  if (SelStartLine() < 0 || c.CaretOffs < 0 || c.CaretOffs >= static_cast<int>(c.Positions.size())) return;
  const TDVCharPos& p = c.Positions[static_cast<size_t>(c.CaretOffs)];
  // The start is written back unchanged and the end alone moves to the caret, so the selection may
  // run backwards.
  SetSelectionLines(SelStartLine(), SelStartOffs(), p.DrawItemNo, p.Offset);
  if (const richdoc::TDVStyle* sheet = GetDVStyle(); sheet && sheet->SelectionMode() == richdoc::dvsmParagraph)
    ExpandSelectionToParas(true);
  // The caret and resizer are brought in line with the final selection, paragraph expansion
  // included, before listeners hear of it through DoSelect.
  AfterSelectionSet(true);
  DoSelect();
}

// --- typing and the structural keys -----------------------------------------------------------

void TDVEditDVData::TypeText(const platform::AnsiString& text) { TDVTypingEditor(*this).TypeText(text); }

// Types one 8-bit character into the innermost editor. The forwarded call finds itself innermost
// and goes on past the first check, so the recursion ends after one step.
void TDVEditDVData::KeyPress(char key) {
  TDVEditDVData& data = InnermostEditData();
  if (&data != this) {
    data.KeyPress(key);
    return;
  }
  const richdoc::TDVStyle* sheet = GetDVStyle();
  // The key is refused with a beep when there is no style sheet, when the selection lies inside an
  // item, or when the selected text may not be erased.
  if (!sheet || GetInnerSelectionItem() || !CanEraseSelection()) {
    Beep();
    return;
  }
  platform::AnsiString text(1, key);
  const int32_t styleNo = FStyles.TextStyleNo;
  if (styleNo >= 0 && styleNo < sheet->TextStyles().Count() && sheet->TextStyles().Items(styleNo)->Unicode()) {
    // Text under a Unicode style is stored as raw Unicode, so the byte is converted through the
    // keyboard's code page first. A byte with no conversion yields an empty string, and nothing is
    // typed.
    text = richdoc::KeyboardAnsiToRawUnicode(std::string_view(&key, 1));
    if (text.empty()) return;
  }
  TypeText(text);
}

bool TDVEditDVData::CanEraseSelection() { return TDVSelectionEraser(InnermostEditData()).CanEraseSelection(); }

bool TDVEditDVData::EraseSelection() { return TDVSelectionEraser(InnermostEditData()).EraseSelection(); }

// Hands this object itself to the helper, without the step to the innermost editor that the text
// and stream insertions take. Ownership of the item passes to the helper with the call, whatever
// the result.
bool TDVEditDVData::InsertItemAtCaret(std::unique_ptr<TCustomDVItemInfo> item, const platform::AnsiString& text,
                                      bool caretBefore, bool useTypingTag) {
  return TDVTypingEditor(*this).InsertItemAtCaret(std::move(item), text, caretBefore, useTypingTag);
}

bool TDVEditDVData::InsertTextItemAtCaret(const platform::AnsiString& text, int32_t styleNo, bool caretBefore,
                                          bool useTypingTag) {
  return TDVTypingEditor(*this).InsertTextItemAtCaret(text, styleNo, caretBefore, useTypingTag);
}

bool TDVEditDVData::PressEnter(bool lineBreak) { return TDVKeyEditor(*this).PressEnter(lineBreak, false); }

void TDVEditDVData::PressDelete() { TDVKeyEditor(*this).PressDelete(); }

void TDVEditDVData::PressBackspace(bool wholeWord) { TDVKeyEditor(*this).PressBackspace(wholeWord, false); }

// --- styles and hyperlink mode ----------------------------------------------------------------

void TDVEditDVData::ApplyParaStyle(int32_t paraNoOrUserData, bool conversion) {
  TDVStyleEditor(InnermostEditData()).ApplyParaStyle(paraNoOrUserData, conversion);
}

void TDVEditDVData::ApplyTextStyleConversion(int32_t userData) {
  TDVStyleEditor(InnermostEditData()).ApplyTextStyleConversion(userData);
}

// The item number counts in this object's own list, so the conversion stays here; passed on to an
// open cell editor, the same number would mean another item.
void TDVEditDVData::ApplyStyleConversionToItem(int itemNo, int32_t userData) {
  TDVStyleEditor(*this).ConvertItemStyle(itemNo, userData);
}

int TDVEditDVData::EnterHyperlinkMode(bool force) { return TDVStyleEditor(*this).EnterHyperlinkMode(force); }

void TDVEditDVData::LeaveHyperlinkMode() { TDVStyleEditor(*this).LeaveHyperlinkMode(); }

// --- inserting text and stored documents ------------------------------------------------------

void TDVEditDVData::InsertTextAtCaret(const platform::AnsiString& text, bool useTypingTag, bool caretBefore) {
  // The false here marks the text as 8-bit; the Unicode variant below passes true and is otherwise
  // the same path.
  TDVInsertEditor(InnermostEditData()).InsertText(text, false, useTypingTag, caretBefore);
}

void TDVEditDVData::InsertUnicodeTextAtCaret(const platform::AnsiString& text, bool useTypingTag, bool caretBefore) {
  TDVInsertEditor(InnermostEditData()).InsertText(text, true, useTypingTag, caretBefore);
}

bool TDVEditDVData::InsertTextFromStream(platform::TStream& stream, bool oemText, bool useTypingTag) {
  return TDVInsertEditor(InnermostEditData()).InsertTextFromStream(stream, oemText, useTypingTag);
}

bool TDVEditDVData::InsertTextFromFile(const platform::AnsiString& fileName, bool oemText, bool useTypingTag) {
  return TDVInsertEditor(InnermostEditData()).InsertTextFromFile(fileName, oemText, useTypingTag);
}

bool TDVEditDVData::InsertDVFAtCaret(platform::TStream& stream) {
  return TDVInsertEditor(InnermostEditData()).InsertDVF(stream);
}

// Switches InsertItem between its normal work and insertion at the caret. Switching on clears both
// result flags for a new run; switching off leaves them, so they can still be read when the run is
// over.
void TDVEditDVData::SetInsertingAtCaret(bool on) {
  FInsertingAtCaret = on;
  if (on) FInsertionStarted = FInsertionFull = false;
}

bool TDVEditDVData::InsertRTFAtCaret(platform::TStream& stream) {
  return TDVInsertEditor(InnermostEditData()).InsertRTF(stream);
}

// While insertion at the caret is on, an item added in editor mode goes in at the caret and the
// index passed in is ignored; index and item then report where it landed. Other calls go to the
// base class unchanged.
bool TDVEditDVData::InsertItem(int& index, platform::AnsiString text, TCustomDVItemInfo*& item, bool& fullReformat,
                               bool editorMode) {
  if (!editorMode || !FInsertingAtCaret)
    return TDocViewDVData::InsertItem(index, std::move(text), item, fullReformat, editorMode);
  // The caller is told that no full reformat is needed; the real answer is kept in FInsertionFull.
  fullReformat = false;
  // The raw pointer is owned from here on. Setting item to null keeps the caller from using or
  // freeing an object that was handed over, also when the insertion fails or the item is dropped.
  std::unique_ptr<TCustomDVItemInfo> owned(item);
  item = nullptr;
  int at = -1;
  bool full = false;
  if (!TDVTypingEditor(*this).InsertItemAtCaretRaw(std::move(owned), text, false, at, full)) return false;
  // A list marker the caret's place does not take is dropped: the next item comes first again,
  // so the text of its paragraph goes in at the caret.
  if (at < 0) return true;
  index = at;
  item = GetItem(at);
  FInsertionStarted = true;
  FInsertionFull = full;
  return true;
}

// Drops the typing tag, which may no longer fit the changed items, and then reports the change.
// With no event receiver, the redo list is cleared here instead, as its steps belong to the
// content before the change.
void TDVEditDVData::Change() {
  FTypingTag.Drop();
  if (FEvents)
    FEvents->Change(true);
  else
    FRecorder.RedoList().Clear();
}

// --- a table's host ----------------------------------------------------------------------------

bool TDVEditDVData::TableCanChange() {
  // With no event receiver there is nobody to grant permission, so the table's change is refused.
  TDVEditEvents* events = Events();
  return events && events->BeforeChange(true);
}

// Runs a property change as one undo group and reformats what it touched. The item's lines and its
// paragraph's minimum width are taken before the change, because afterwards the old values can't
// be had: the lines bound the reformatting and the two widths are compared to see whether the
// width changed.
void TDVEditDVData::ChangeItemProps(int itemNo, const std::function<void()>& change, bool dropEmptyGroup) {
  TDVTypingEditor typing(*this);
  int firstLine = 0, lastLine = 0;
  typing.LinesOfItems(itemNo, itemNo, firstLine, lastLine);
  const int oldWidth = FRecorder.ParaMinWidth(itemNo);
  BeginUndoSequence(dvukItemProps, true);
  SetUndoGroupMode(true);
  {
    // The guard closes the group even if the change throws, so later edits do not fall into it.
    // Group mode ends before the empty group is looked for, so a change that recorded nothing
    // leaves no blank undo step when dropEmptyGroup is set.
    const platform::TScopeGuard close([this, dropEmptyGroup] {
      SetUndoGroupMode(false);
      if (dropEmptyGroup) FRecorder.UndoList().DropEmptyLastGroup();
    });
    change();
  }
  typing.ReformatAfterEdit(FRecorder.WidthChanged(oldWidth, FRecorder.ParaMinWidth(itemNo)), firstLine, 0, lastLine);
}

// Repainting and the change report come after ChangeItemProps returns, when the undo group is
// closed and the lines are formatted again.
void TDVEditDVData::TableUndoGroup(int itemNo, const std::function<void()>& change) {
  ChangeItemProps(itemNo, change, true);
  InvalidateControl();
  Change();
}

void TDVEditDVData::TableChangeDone() {
  Change();
  InvalidateControl();
}

void TDVEditDVData::TableHyperlinkMode(bool on, bool force) {
  if (on)
    EnterHyperlinkMode(force);
  else
    LeaveHyperlinkMode();
}

// --- list markers ----------------------------------------------------------------------------

bool TDVEditDVData::CopyListMarker(int fromItem, int toIndex, bool recorded, bool& fullReformat) {
  return TDVListMarkerEditor(*this).CopyListMarker(fromItem, toIndex, recorded, fullReformat);
}

void TDVEditDVData::UpdateListNumbering(int firstItem, const std::vector<int32_t>& lists) {
  TDVListMarkerEditor(*this).UpdateListNumbering(firstItem, lists);
}

// --- paragraph checkpoints --------------------------------------------------------------------

bool TDVEditDVData::HasParaCheckpoint(int itemNo) const {
  // Just checkpoints marked persistent count here; an item with another kind of checkpoint gives
  // false.
  const richdoc::TDVCPInfo* cp = GetItemCheckpoint(itemNo);
  return cp && cp->Persistent;
}

bool TDVEditDVData::ParaHoldsParaCheckpoint(int itemNo) const {
  int first = 0, last = 0;
  ExpandToPara(itemNo, itemNo, first, last);
  for (int i = first; i <= last; ++i)
    if (HasParaCheckpoint(i)) return true;
  return false;
}

// Tries to hand the item's persistent checkpoint to a neighbour in the same paragraph; true means
// that the item no longer holds one, or never did. For item 4 with toPrevious false, item 5 is
// tried first and then item 3; with toPrevious true, item 3 alone. False means that neither would
// do and the checkpoint is still on the item.
bool TDVEditDVData::MoveParaCheckpointAway(int itemNo, bool toPrevious) {
  if (!HasParaCheckpoint(itemNo)) return true;
  // A next item that starts a paragraph belongs to the following one and is passed over. A
  // neighbour with a checkpoint of either kind is unsuitable too, since that checkpoint would be
  // in the way.
  if (!toPrevious && itemNo + 1 < GetItemCount() && !IsParaStart(itemNo + 1) && !GetItemCheckpoint(itemNo + 1)) {
    FRecorder.MoveCheckpointPrim(itemNo, itemNo + 1);
    return true;
  }
  if (itemNo > 0 && !IsParaStart(itemNo) && !GetItemCheckpoint(itemNo - 1)) {
    FRecorder.MoveCheckpointPrim(itemNo, itemNo - 1);
    return true;
  }
  return false;
}

// --- queries ----------------------------------------------------------------------------------

int TDVEditDVData::GetSingleSelectedItem() const {
  // Returns the one item that the selection covers completely, or -1. Ends that merely touch a
  // neighbour are pulled in first: a selection from the end of item 2 to the start of item 4
  // becomes the whole of item 3, and 3 is returned.
  int startItem = -1, startOffs = 0, endItem = -1, endOffs = 0;
  GetSelectionItemRange(true, startItem, startOffs, endItem, endOffs);
  if (startItem < 0) return -1;
  if (startItem < endItem && startOffs >= GetItemEndOffset(startItem)) {
    ++startItem;
    startOffs = GetItemStartOffset(startItem);
  }
  // This compares with the start as already moved, so the end can't step back past it.
  if (endItem > startItem && endOffs <= GetItemStartOffset(endItem)) {
    --endItem;
    endOffs = GetItemEndOffset(endItem);
  }
  if (startItem != endItem || startOffs != GetItemStartOffset(startItem) || endOffs != GetItemEndOffset(endItem))
    return -1;
  return startItem;
}

// Removes spelling marks from just before the edit and has the view check again from the offset.
// With clearMarks set, itemNo must be a valid index, as the item is used without a check.
void TDVEditDVData::SpellAfterEdit(int itemNo, int offset, bool clearMarks) {
  if (clearMarks) GetItem(itemNo)->ClearWordPainters(offset - 1);
  if (View()) View()->RecheckLiveSpellingFrom(GetSourceData(), itemNo, offset);
}

// Null when the outermost data is not editor data; the callers here test for that.
TDVEditDVData* TDVEditDVData::RootEditData() { return dynamic_cast<TDVEditDVData*>(GetOuterRootData()); }

// The count is kept on the root, so nested cells share one drop caret. Each call needs a matching
// ReleaseDropCaretRef.
void TDVEditDVData::AddDropCaretRef() {
  if (TDVEditDVData* root = RootEditData()) root->FDropCaret.AddRef();
}

void TDVEditDVData::ReleaseDropCaretRef() {
  if (TDVEditDVData* root = RootEditData()) root->FDropCaret.Release();
}

// --- overrides --------------------------------------------------------------------------------

void TDVEditDVData::ClearDrawLines() {
  // Caret positions and the resizer refer to draw lines, so they are let go before the base class
  // removes the lines.
  FCaret.Reset();
  FResizer.Free();
  FResizeFrameShown = FResizerPressed = false;
  FTypingTag.Drop();
  TDocViewDVData::ClearDrawLines();
}

void TDVEditDVData::Clear() {
  TDocViewDVData::Clear();
  // The recorder is emptied after the items are gone, so no undo step for the old content outlives
  // them.
  FRecorder.Clear();
  SetCurParaStyle(0);
  SetCurTextStyle(0);
  FStyles.LastAutoTextStyleNo = 0;
}

// The current styles count as used even if no item has them, because the next typed text will take
// them; otherwise they could be treated as unused. The current text style is also replaced by its
// resolved number, so this call changes the editor's state.
void TDVEditDVData::MarkStylesInUse(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) {
  TDocViewDVData::MarkStylesInUse(textStylesInUse, paraStylesInUse);
  FStyles.TextStyleNo = GetActualCurTextStyle();
  richdoc::MarkStyleInUse(textStylesInUse, FStyles.TextStyleNo);
  richdoc::MarkStyleInUse(paraStylesInUse, FStyles.ParaStyleNo);
}

richdoc::TDVDragDropCaretInfo* TDVEditDVData::GetDragDropCaretInfo() {
  TDVEditDVData* root = RootEditData();
  if (root && root != this) return root->GetDragDropCaretInfo();
  return FDropCaret.Get();
}

void TDVEditDVData::ForgetDragSource(bool moved) {
  // Read before the base call, which may end the drag; the receiver is told just when a drag from
  // here was under way.
  const bool dragging = IsDragging();
  TDocViewDVData::ForgetDragSource(moved);
  if (dragging)
    if (FEvents) FEvents->DragSourceForgotten(moved);
}

// Starts the search at the caret, or where the base class says when there is none. A caret on an
// item's edge moves over to the neighbour in the search direction: at the end of item 3, a
// downward search begins at the start of item 4, and at the start of item 3, an upward one begins
// at the end of item 2.
void TDVEditDVData::GetSearchStart(bool down, int& itemNo, int& offs) {
  GetCaretPos(itemNo, offs);
  if (itemNo < 0) {
    TDocViewDVData::GetSearchStart(down, itemNo, offs);
    return;
  }
  if (down && offs >= GetItemEndOffset(itemNo) && itemNo + 1 < GetItemCount()) {
    ++itemNo;
    offs = GetItemStartOffset(itemNo);
  } else if (!down && offs <= GetItemStartOffset(itemNo) && itemNo > 0) {
    --itemNo;
    offs = GetItemEndOffset(itemNo);
  }
}

void TDVEditDVData::FormatDrawLines(bool keepPosition, bool force, bool measureFlag, bool onlyTail,
                                    platform::TCanvas* canvas, int depth, bool noPositionRestore) {
  // Nested formatting, or formatting without a style sheet, leaves caret and selection untouched.
  if (depth != 0 || !GetDVStyle()) {
    TDocViewDVData::FormatDrawLines(keepPosition, force, measureFlag, onlyTail, canvas, depth, noPositionRestore);
    return;
  }
  // The caret as an item position survives the new line breaks.
  const bool keep = keepPosition || onlyTail;
  // Lines made before the items changed no longer answer for them.
  const int lineCount = DrawLines().Count();
  // The last line is compared with the item count: if it points to item 9 and 6 items remain, the
  // lines are out of date, and turning the caret into an item position through them would give an
  // item that is gone.
  const bool linesUsable = lineCount > 0 && DrawLines().GetItem(lineCount - 1)->ItemNo < GetItemCount();
  int itemNo = -1, offs = 0;
  int startItem = -1, startOffs = 0, endItem = -1, endOffs = 0;
  const bool selected = keep && linesUsable && HasSelection();
  if (keep && linesUsable) GetCaretPos(itemNo, offs);
  if (selected) GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  TDocViewDVData::FormatDrawLines(keepPosition, force, measureFlag, onlyTail, canvas, depth, noPositionRestore);
  // Line numbers from before the formatting mean nothing now, so the selection is either rebuilt
  // from item positions or cleared.
  if (keep && selected)
    SetSelectionFromItems(startItem, startOffs, endItem, endOffs);
  else
    SetSelectionLines(-1, 0, -1, 0);
  // When no position could be saved, itemNo is still -1 here, and the caret mover has to cope with
  // that.
  TDVCaretMover(*this).AfterFormat(keep, itemNo, offs);
  UpdateResizer();
}

void TDVEditDVData::SetInnerSelectionItem(richdoc::TCustomDVItemInfo* item) {
  const richdoc::TCustomDVItemInfo* before = GetInnerSelectionItem();
  TDocViewDVData::SetInnerSelectionItem(item);
  // The event follows a real change of the inner item; setting the same one again stays silent.
  if (GetInnerSelectionItem() != before && FEvents) FEvents->CaretMoved();
}

void TDVEditDVData::AfterSelectionSet(bool repaint) {
  TDVCaretMover(*this).FollowSelection(repaint);
  UpdateResizer();
}

// Selects length positions from offset within one item and leaves the caret at the end of the
// selection. For offset 3 and length 4 it runs from 3 to 7 with the caret at 7, or backwards from
// 7 to 3 with the caret at 3. An item number out of range is ignored, but offset and length are
// not checked.
void TDVEditDVData::SelectItemPart(int itemNo, int offset, int length, bool backwards) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  // The word at the old caret has to be rechecked while the caret still stands there, so this
  // comes before the selection changes.
  BeforeCaretMove();
  ReleaseChosenExcept(nullptr);
  const int end = offset + length;
  if (backwards)
    SetSelectionFromItems(itemNo, end, itemNo, offset);
  else
    SetSelectionFromItems(itemNo, offset, itemNo, end);
  InvalidateControl();
  AfterSelectionSet(true);
  DoSelect();
}

void TDVEditDVData::BeforeCaretMove() {
  // The recheck goes through the root's view when there is one, while the item number and source
  // data are this object's own.
  richdoc::TCustomDocView* view = RootEditData() ? RootEditData()->View() : View();
  const int itemNo = GetCaretItemNo();
  if (view && itemNo >= 0) view->RecheckModifiedWord(GetSourceData(), itemNo);
}

// --- what the recorder asks -------------------------------------------------------------------

void TDVEditDVData::FinishInplaceEditing() {
  // Destroying the editor can lead back into this method; the flag makes such a nested call return
  // at once, and the guard resets it on the way out, exceptions included.
  if (FFinishingInplace) return;
  FFinishingInplace = true;
  struct TGuard {
    bool& Flag;
    ~TGuard() { Flag = false; }
  } guard{FFinishingInplace};
  TCustomDVItemInfo* chosen = GetChosenItem();
  if (chosen && chosen->GetInplaceEditor()) chosen->DestroyInplaceEditor();
}

void TDVEditDVData::ReleaseChosenData(richdoc::TCustomDVData* data) {
  // The chosen item is fetched before the base call, which releases the choice and could leave no
  // way to find the item whose editor must be closed.
  TCustomDVItemInfo* item = data && data == GetChosenDVData() ? GetChosenItem() : nullptr;
  TDocViewDVData::ReleaseChosenData(data);
  if (item && item->GetInplaceEditor()) item->DestroyInplaceEditor();
}

bool TDVEditDVData::IsInplaceEditorActive() { return View() && View()->GetInplaceEditor() != nullptr; }

// Spelling is checked again from offset 1 of the first item the group touched, without removing
// marks beforehand.
void TDVEditDVData::AfterGroupPerformed(int first, int /*last*/) { SpellAfterEdit(first, 1, false); }

void TDVEditDVData::CharTyped(int itemNo, char16_t ch, int position) {
  if (View()) View()->AdjustMisspellingsOnInsert(GetSourceData(), itemNo, ch, position);
}

}  // namespace richedit
