// In-place cell editing: an editor laid over one cell takes the cell's content while it is open,
// and gives it back, with its undo and redo as one record each of the host's lists, when it goes.
#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableCellEditing.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableMouse.h"
#include "richedit/celledit/DVTableInplaceEdit.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {

using platform::TRect;
using richdoc::TCustomDVData;
using richdoc::TCustomDVFormattedData;

namespace {

// The widest an editor is shown: wider content is cut.
constexpr int MaxInplaceEditorWidth = 10000;

// The cell covering (row, col): its top-left slot; false outside the grid or in a corrupt one.
bool CoveringCell(const TDVTableRows& rows, int row, int col, int& mainRow, int& mainCol) {
  // GetMainCell fills the column before the row, the reverse of this helper's own parameters, so
  // the arguments below look swapped on purpose. mainRow and mainCol may be used only after a true
  // result.
  if (row < 0 || row >= rows.RowCount() || col < 0 || col >= rows.GetColCount()) return false;
  try {
    return rows.GetMainCell(row, col, mainCol, mainRow) != nullptr;
  } catch (const richdoc::EDocViewError&) {
    return false;
  }
}

}  // namespace

// The editing state is made on first use, so a table that was never edited carries none. Code that
// only asks goes through CellEditor(), which answers null both without the state and without an
// open editor.
TDVTableCellEditing& TDVTableItemInfo::Editing() {
  if (!FEditing) FEditing = std::make_unique<TDVTableCellEditing>();
  return *FEditing;
}

TDVTableInplaceEdit* TDVTableItemInfo::CellEditor() const { return FEditing ? FEditing->Editor : nullptr; }

// Items move, they are not copied, and a table among them must learn that its document is now
// dest. Only the arrivals are visited: if dest held 2 items and 3 come, the loop runs over 2, 3
// and 4.
void MoveCellItems(TCustomDVData& dest, TCustomDVData& source) {
  const int first = dest.GetItemCount();
  dest.MoveItemsFrom(source);
  for (int i = first; i < dest.GetItemCount(); ++i)
    if (auto* table = dynamic_cast<TDVTableItemInfo*>(dest.GetItem(i))) table->Rows().SetMainDVData(&dest);
}

// --- what the cell and the formatting ask ---------------------------------------------------------------

TCustomDVFormattedData* TDVTableItemInfo::EditorDataOf(const TDVTableCellData& cell) const {
  // While a cell is edited its items are in the editor and the cell itself is empty, so whoever
  // measures or asks about the content must be sent there. Null means the cell holds its own
  // content.
  return CellEditor() && CellEditor()->Cell() == &cell ? &CellEditor()->EditData() : nullptr;
}

// The editor's document height includes its top and bottom margins, while the table adds the cell
// padding itself. A document 50 high with margins of 3 and 3 counts as 44, and never as less than
// 0.
int TDVTableItemInfo::CellContentHeight(const TDVTableCellData& cell) const {
  // The editor's margins are the padding it was laid out with (a new one reaches it once placed).
  if (const TCustomDVFormattedData* data = EditorDataOf(cell))
    return std::max(0, data->DocumentHeight() - CellEditor()->TopMargin() - CellEditor()->BottomMargin());
  return cell.DocumentHeight();
}

// Does nothing unless this very cell is being edited, so it can be called for any cell.
void TDVTableItemInfo::RefreshEditorColor(const TDVTableCellData& cell) const {
  if (!CellEditor() || CellEditor()->Cell() != &cell) return;
  CellEditor()->SetColor(CellColor(cell));
  // Nothing of the cell, the table or the table's paragraph has a colour: the document shows.
  bool paraColor = false;
  if (const TCustomDVData* data = MainDVData())
    if (const richdoc::TDVStyle* sheet = data->GetDVStyle(); sheet && ParaNo >= 0 && ParaNo < sheet->ParaStyles().Count())
      paraColor = sheet->ParaStyles().Items(ParaNo)->Background().Color() != platform::clNone;
  // One colour on the cell, the table or the table's paragraph is enough to make the editor
  // opaque.
  CellEditor()->Transparent = cell.Color() == platform::clNone && Color == platform::clNone && !paraColor;
  CellEditor()->Invalidate();
}

// With no editor open row and col are left untouched; callers such as TDVUndoCellModify::Perform
// set them to -1 beforehand.
TDVTableInplaceEdit* TDVTableItemInfo::GetEditedCell(int& row, int& col) const {
  if (!CellEditor()) return nullptr;
  row = CellEditor()->Row();
  col = CellEditor()->Col();
  return CellEditor();
}

platform::TWinControl* TDVTableItemInfo::GetInplaceEditor() const { return CellEditor(); }

// True while a mouse selection runs inside the editor; SuspendCellEditing refuses to close it
// during that time.
bool TDVTableItemInfo::EditorBusy() const { return CellEditor() && CellEditor()->MouseSelecting; }

void TDVTableItemInfo::SetEditorSelectedLook(bool on) {
  if (CellEditor()) CellEditor()->SetSelectedLook(on);
}

// Passes a press on to the editor's window as a mouse message, with x and y taken as coordinates
// inside the editor. Without a window there is nothing to receive it.
void TDVTableItemInfo::EditorMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y) {
  if (!CellEditor() || !CellEditor()->HandleAllocated()) return;
  const platform::WPARAM keys = (button == platform::mbLeft ? platform::MK_LBUTTON : 0) |
                                ((shift & platform::ssShift) ? platform::MK_SHIFT : 0) |
                                ((shift & platform::ssCtrl) ? platform::MK_CONTROL : 0);
  const platform::UINT msg = button == platform::mbLeft    ? platform::WM_LBUTTONDOWN
                             : button == platform::mbRight ? platform::WM_RBUTTONDOWN
                                                           : platform::WM_MBUTTONDOWN;
  // The press that opened the editor is no second press of a double click: the time it keeps is
  // for the next one.
  const uint32_t startClick = std::exchange(CellEditor()->StartClickTime, 0);
  TDVTableInplaceEdit* editor = CellEditor();
  // Each coordinate is cut to 16 bits, y in the high word, so negative ones survive: x = 5, y = -2
  // gives 0xFFFE0005.
  editor->Perform(msg, keys,
                  static_cast<platform::LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                                static_cast<uint32_t>(x & 0xFFFF)));
  // Handlers run by the press may have closed the editor or opened another one; the kept click
  // time goes back only to the same editor.
  if (CellEditor() == editor) editor->StartClickTime = startClick;
}

// --- where the editor lies ----------------------------------------------------------------------------------

bool TDVTableItemInfo::EditorBounds(const TDVTableCellData& cell, TRect& bounds) const {
  int left = 0, top = 0;
  // Fails when the table has no position in the client area yet; bounds is then left as it was.
  if (!GetClientPos(left, top)) return false;
  bounds = EditorBoundsAt(cell, left, top);
  return true;
}

// The vertical alignment shift lowers the top but not the bottom. With the table at 100, a cell at
// 20 of height 40 and a shift of 10, the editor runs from 130 to 160, which is the cell's own
// bottom.
TRect TDVTableItemInfo::EditorBoundsAt(const TDVTableCellData& cell, int tableLeft, int tableTop) const {
  const int shift = GetVAlignShift(cell);
  const int left = tableLeft + cell.Left, top = tableTop + cell.Top + shift;
  return TRect(left, top, left + std::min(cell.Width, MaxInplaceEditorWidth), top + cell.Height - shift);
}

// Moves the controls along with a table laid at (left, top): first the open editor, then those
// inside the cells' documents. The second part runs whether or not a cell is being edited.
void TDVTableItemInfo::PlaceAt(int left, int top, TCustomDVData* /*data*/) {
  if (CellEditor() && CellEditor()->Cell()) {
    const TRect bounds = EditorBoundsAt(*CellEditor()->Cell(), left, top);
    // The tag keeps the true top; the window is held where the platform can place it.
    CellEditor()->SetTag(bounds.Top);
    // For a bounds top of -25000 the window is put at -10000 while the tag still says -25000.
    const int shownTop = std::clamp(bounds.Top, -10000, 10000);
    // A new padding moves the text inside the editor: its document is laid out anew at the new size.
    TDVTableInplaceEdit& ed = *CellEditor();
    const bool padded = ed.SetPadding(CellPadding);
    // The size is set before the document is formatted below, and an unchanged rectangle is not
    // set again, which spares a resize on every placing.
    if (ed.Left() != bounds.Left || ed.Top() != shownTop || ed.Width() != bounds.Width() || ed.Height() != bounds.Height())
      ed.SetBounds(bounds.Left, shownTop, bounds.Width(), bounds.Height());
    if (padded && ed.Style()) ed.FormatDocument();
  }
  FPaintedAt = {left, top};
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    if (auto* formatted = dynamic_cast<TCustomDVFormattedData*>(cell); formatted && formatted->HasControls())
      formatted->PlaceControls();
}

// The test for null matters: with no editor open CellEditor() is null too, and a null control
// would compare equal to it.
bool TDVTableItemInfo::OwnsInplaceEditor(const platform::TControl* control) const {
  return control && control == CellEditor();
}

// Hands the editor's undo and redo groups to the host while the editor stays open. Without a
// recording host they stay where they are.
void TDVTableItemInfo::FlushInnerUndo() {
  if (!CellEditor()) return;
  if (TDVTableHost* host = RecordingData()) MoveEditorUndo(host->TableUndo());
}

// Brings the editor to the cell's present place after the host was formatted.
void TDVTableItemInfo::PlaceEditor() {
  if (!CellEditor() || !CellEditor()->Cell()) return;
  TRect bounds;
  if (!EditorBounds(*CellEditor()->Cell(), bounds)) return;
  if (CellEditor()->BoundsRect() != bounds) {
    CellEditor()->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    CellEditor()->SetTag(bounds.Top);
    CellEditor()->Invalidate();
  }
  // Worked out even when the bounds did not change, since the content may have grown inside the
  // same rectangle.
  CellEditor()->Overflow = CellEditor()->EditData().DocumentHeight() > CellEditor()->ClientHeight();
}

// --- starting to edit -----------------------------------------------------------------------------------------

void TDVTableItemInfo::StartCellEditing(int itemNo, int row, int col, bool skipEvent, bool rememberClick,
                                        bool caretToEnd, bool caretToStart, bool jumpMode) {
  // Everything that can refuse the start is checked before the old editor is closed, so a refusal
  // by these checks leaves an editor that is already open alone.
  TDVTableHost* editHost = EditData();
  TCustomDVFormattedData* host = editHost ? FormattedMain() : nullptr;
  if (!host || row < 0 || row >= FRows->RowCount() || col < 0 || col >= FRows->GetRow(row)->Count()) return;
  TDVTableCellData* cell = GetCell(row, col);
  if (!cell) return;
  // The handler can veto the opening. Undo and ResumeCellEditing pass skipEvent, as they reopen a
  // cell without asking again.
  if (!skipEvent && OnCellEditing) {
    bool allow = true;
    OnCellEditing(this, row, col, false, allow);
    if (!allow) return;
  }
  // The caller's item number is only a hint: -1, or a number that now belongs to another item, is
  // replaced by a lookup.
  if (itemNo < 0 || itemNo >= host->GetItemCount() || host->GetItem(itemNo) != this) itemNo = GetItemNo();
  if (itemNo < 0) return;
  richdoc::TCustomDocView* view = editHost->TableView();
  TRect bounds;
  if (!view || !EditorBounds(*cell, bounds)) return;

  // The previous editor must give its content back before another one takes a cell's items. This
  // holds for the same cell as well, which is closed and opened anew.
  DestroyCellEditor(true);
  ClearCellSelection();
  // The document's own selection collapses to just after the table.
  host->SetInnerSelectionItem(nullptr);
  host->SetSelectionFromItems(itemNo, 1, itemNo, 1);
  TCustomDocViewEdit* hostEditor = EditorControlOf(editHost);
  if (hostEditor && hostEditor->GetReadOnly()) jumpMode = true;
  // Kept as the base that CellEditorChanged compares with to tell whether the whole document needs
  // formatting.
  Editing().ParaMinWidth = host->GetParaMinWidth(itemNo);

  auto editor = std::make_unique<TDVTableInplaceEdit>(nullptr);
  TDVTableInplaceEdit& ed = *editor;
  ed.SetBiDiMode(view->BiDiMode());
  ed.SetCursor(view->Cursor());
  ed.CopyEditorEvents(*view);
  // The host's mouse-move handler hears moves over the editor in its own coordinates.
  if (view->OnMouseMove)
    ed.OnMouseMove = [handler = view->OnMouseMove, view, &ed](platform::TObject*, platform::TShiftState shift, int x,
                                                              int y) { handler(view, shift, x + ed.Left(), y + ed.Top()); };
  if (hostEditor) {
    ed.SetEditorOptions(hostEditor->EditorOptions() | dvoWantTabs);
    // Only whether the host keeps undo is carried over: a host limit of 0 stays 0, a limit of 50
    // becomes -1.
    ed.SetUndoLimit(hostEditor->UndoLimit() != 0 ? -1 : 0);
  }
  ed.SetParent(view);
  ed.SetVScrollVisible(false);
  ed.SetHScrollVisible(false);
  ed.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  ed.SetTag(bounds.Top);
  ed.SetHost(host);
  MoveCellItems(ed.EditData(), *cell);
  // Ownership passes from the local pointer to the raw FEditing->Editor, which DestroyCellEditor
  // deletes. Up to here a failure frees the editor through the local pointer.
  Editing().Editor = editor.release();
  ed.SetCell(row, col, CellPadding, this);
  RefreshEditorColor(*cell);
  // From here on the editor's destruction gives the content back.
  platform::TScopeGuard giveBack([this] { DestroyCellEditor(false); });
  // Both callbacks follow a change of the editor's size, but only this one also reports a change
  // of the document to the host.
  ed.OnChangeForward = [this](TDVTableInplaceEdit*, bool clearRedo) { CellEditorChanged(true, clearRedo); };
  ed.ResizeCallback = [this] { CellEditorChanged(false, false); };
  // Arrows leaving the content move to the next cell or out of the table; Ctrl+Home and Ctrl+End
  // to the start or end of the whole document (plain Home and End stay in the cell).
  ed.OnCaretGetOut = [&ed](TCustomDocViewEdit*, TDVGetOutDirection direction) {
    const bool documentEdge = direction == dvdTop || direction == dvdBottom;
    // GetKeyState is negative while the key is held, so this leaves when Ctrl is up.
    if (documentEdge && platform::GetKeyState(platform::VK_CONTROL) >= 0) return;
    // Posted, not called: the move comes after the caret code has returned, because leaving the
    // cell destroys the editor that code is running in.
    if (ed.HandleAllocated()) platform::PostMessage(ed.Handle(), DVM_CELLMOVE, direction, 0);
  };
  ed.FormatDocument();
  ed.Overflow = ed.EditData().DocumentHeight() > ed.ClientHeight();
  // At least 1, because 0 stands for no remembered click and the tick count itself can be 0.
  if (rememberClick) ed.StartClickTime = std::max<uint32_t>(platform::GetTickCount(), 1);
  if (jumpMode) ed.EnterHyperlinkMode(true);
  ed.SetVisible(true);
  host->SetChosenData(cell, this);
  Mouse().Choose(row, col);
  TDVEditDVData& data = ed.EditData();
  // Measured once the document is formatted; later changes of the content are compared with this
  // width.
  FEditing->EditorMinWidth = data.GetDocumentMinWidth(data.GetCanvas(), nullptr);
  // The end wins when both flags are set. An empty document keeps the caret it has.
  if (caretToEnd && data.GetItemCount() > 0) {
    const int last = data.GetItemCount() - 1;
    data.SetSelectionBounds(last, data.GetItemEndOffset(last), last, data.GetItemEndOffset(last));
  } else if (caretToStart && data.GetItemCount() > 0) {
    data.SetSelectionBounds(0, data.GetItemStartOffset(0), 0, data.GetItemStartOffset(0));
  }
  ed.DoCurParaStyleChanged();
  ed.DoCurTextStyleChanged();
  // A failure above closes the editor and returns the content to the cell. The editor is complete
  // now and stays open, so the guard is dropped before the focus change, which can run other
  // handlers.
  giveBack.Dismiss();
  if (ed.CanFocus()) ed.SetFocus();
}

// Opens the editor on a cell at any depth of nested tables, outermost table first. With force
// neither the dvtoEditing option nor OnCellEditing is asked.
void TDVTableItemInfo::EditCellUnchecked(int row, int col, bool force) {
  if (!force && !HasOption(dvtoEditing)) return;
  // A table inside a cell of another table: that table opens its editor on the cell first, which
  // brings this table into the editor's document.
  if (auto* outerCell = dynamic_cast<TDVTableCellData*>(MainDVData())) {
    TDVTableRows* outerRows = outerCell->GetRows();
    auto* outer = outerRows ? dynamic_cast<TDVTableItemInfo*>(outerRows->Table()) : nullptr;
    int outerRow = -1, outerCol = -1;
    if (!outer || !outerCell->GetCellPosition(outerRow, outerCol)) throw richdoc::EDocViewError("Internal error");
    // Once the outer editor is open MoveCellItems has made its document this table's main data, so
    // the cast below no longer finds a cell.
    outer->EditCellUnchecked(outerRow, outerCol, force);
  }
  // Still inside a cell means the outer editor did not open, for example because its handler
  // refused; this table cannot be edited then.
  if (dynamic_cast<TDVTableCellData*>(MainDVData())) return;
  StartCellEditing(-1, row, col, force, false, false, true, false);
}

// True means a cell was found for the command, not that its editor opened, as the opening can be
// vetoed. TakeCaret therefore checks for the editor as well.
bool TDVTableItemInfo::EditCellByCommand(int kind, int x) {
  if (FRows->RowCount() == 0 || !HasOption(dvtoEditing)) return false;
  const int lastRow = FRows->RowCount() - 1;
  int row = 0, col = 0, mainRow = -1, mainCol = -1;
  bool toEnd = false;
  switch (kind) {
    case 0: break;
    case 1:
      row = lastRow;
      col = FRows->GetColCount() - 1;
      toEnd = true;
      break;
    case 2:
    case 3:
      col = GetColumnAt(x);
      if (col < 0) return false;
      row = kind == 2 ? 0 : lastRow;
      toEnd = kind == 3;
      break;
    default: return false;
  }
  // The chosen slot may be covered by a merged cell, the last one above all; the editor opens on
  // the cell that covers it.
  if (!CoveringCell(*FRows, row, col, mainRow, mainCol)) return false;
  EditCellUnchecked(mainRow, mainCol, false);
  // The opening puts the caret at the start of the cell, so the end is set afterwards, and only if
  // the editor is really on the wanted cell.
  if (CellEditor() && CellEditor()->Row() == mainRow && CellEditor()->Col() == mainCol && toEnd) {
    TDVEditDVData& data = CellEditor()->EditData();
    const int last = data.GetItemCount() - 1;
    if (last >= 0) data.SetSelectionBounds(last, data.GetItemEndOffset(last), last, data.GetItemEndOffset(last));
  }
  return true;
}

bool TDVTableItemInfo::TakeCaret(richdoc::TDVCaretMove direction, int x) {
  // A caret over the spacing or a border goes into the column at its left (the first one left of
  // them all): the caret never stops on the table's own line for want of a column.
  if ((direction == richdoc::dvcmDown || direction == richdoc::dvcmUp) && !FLayout.ColStarts.empty())
    x = FLayout.ColStarts[static_cast<size_t>(FindStartIndex(x + 1, FLayout.ColStarts))];
  // The directions are the command kinds: first cell, last cell, top and bottom of a column.
  return EditCellByCommand(direction, x) && CellEditor() != nullptr;
}

// --- ending editing ------------------------------------------------------------------------------------------

void TDVTableItemInfo::DestroyCellEditor(bool commit) {
  // The deletion below runs FinishCellEditing with its reformatting and events, which can lead
  // back here; the flag stops a second deletion of the same editor.
  if (!CellEditor() || FEditing->DestroyingEditor) return;
  FEditing->DestroyingEditor = true;
  const platform::TScopeGuard done([this] { FEditing->DestroyingEditor = false; });
  if (!commit) CellEditor()->MarkClosing();
  // The editor's destruction gives the content back (FinishCellEditing).
  delete FEditing->Editor;
  FEditing->Editor = nullptr;
}

// Packs the editor's undo groups into one TDVUndoCellModify of the host, and its redo groups into
// another. Row, column and caret go with them, so that Perform can reopen the cell and replay the
// groups there.
void TDVTableItemInfo::MoveEditorUndo(TDVUndoRecorder& host) {
  TDVUndoRecorder& recorder = CellEditor()->EditData().Recorder();
  const int itemNo = GetItemNo();
  int caretItem = -1, caretOffs = 0;
  CellEditor()->EditData().GetCaretPos(caretItem, caretOffs);
  // The loop opens sequences on both of the host's lists, so the destination in force is put back
  // at the end.
  const TDVUndoDestination destination = host.Destination();
  for (const bool redo : {false, true}) {
    TDVUndoList& list = redo ? recorder.RedoList() : recorder.UndoList();
    // Without an item number a record could not name its table, so the groups are dropped.
    if (list.Count() == 0 || itemNo < 0) {
      list.Clear();
      // A group opened for what the editor would bring stays empty: it goes.
      (redo ? host.RedoList() : host.UndoList()).DropEmptyLastGroup();
      continue;
    }
    const bool opened = redo ? host.BeginRedoSequence(dvukItemProps, {}) : host.BeginUndoSequence(dvukItemProps, false);
    TDVUndoList* target = host.GetRecordingList();
    // The host does not record here; the groups are dropped rather than left in the editor.
    if (!opened || !target) {
      list.Clear();
      continue;
    }
    // The records' document is the host's: it outlives the editor they came from.
    auto inner = std::make_unique<TDVUndoList>(&host.Data());
    inner->SetLimit(list.Limit());
    list.MoveGroupsTo(*inner);
    target->AddRecord(std::make_unique<TDVUndoCellModify>(itemNo, redo, std::move(inner), CellEditor()->Row(),
                                                          CellEditor()->Col(), caretItem, caretOffs));
  }
  host.SetDestination(destination);
}

// Runs as the editor is destroyed and gives the items back in every case. When clearing, because
// the editor or the host view is going, undo, formatting and selection are skipped, but
// OnCellEndEdit is still called.
void TDVTableItemInfo::FinishCellEditing(bool editorGoing) {
  if (!CellEditor()) return;
  TDVTableInplaceEdit& ed = *CellEditor();
  TDVTableCellData* cell = ed.Cell();
  TCustomDVFormattedData* hostData = FormattedMain();
  richdoc::TCustomDocView* view = ed.HostView();
  TCustomDVData* root = hostData ? hostData->GetOuterRootData() : nullptr;
  const bool clearing = editorGoing || (root && (root->GetState() & 0x80000000u) != 0) || !view ||
                        !view->HandleAllocated();
  const int row = ed.Row(), col = ed.Col();
  // Must come before the items leave, as the records take the caret position from the editor's
  // document.
  if (TDVTableHost* host = EditData(); host && !clearing) MoveEditorUndo(host->TableUndo());
  TDVEditDVData& data = ed.EditData();
  int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
  // Read while the editor still has its items, to be set again on the cell below.
  data.GetSelectionItemRange(false, startItem, startOffs, endItem, endOffs);
  if (cell) {
    MoveCellItems(*cell, data);
    // A cell is never without an item.
    if (cell->GetItemCount() == 0) cell->AddText("", 0, 0);
  }
  // Cleared before the formatting: CellContentHeight would otherwise measure the emptied editor in
  // place of the cell. ed stays usable, since the object itself is still being destroyed.
  FEditing->Editor = nullptr;
  if (!clearing && cell && hostData) {
    Changed();
    const int itemNo = GetItemNo();
    int line = -1, offs = 0;
    // Only the line holding the table is formatted when it can be found; otherwise the whole
    // document is.
    if (itemNo >= 0 && hostData->ItemPosToDrawLinePos(itemNo, 0, line, offs))
      hostData->ReformatLines(line, line, 0);
    else
      hostData->Format(false);
    const int count = cell->GetItemCount();
    if (startItem >= 0 && startItem < count && endItem >= 0 && endItem < count)
      cell->SetSelectionBounds(startItem, startOffs, endItem, endOffs);
    hostData->InvalidateControl();
    if (TCustomDocViewEdit* hostEditor = ed.HostEditor()) {
      if (hostEditor->GetReadOnly()) hostEditor->EnterHyperlinkMode(true);
      // The document's caret shows again where it was left.
      if (hostEditor->Focused() && hostEditor->Style()) hostEditor->EditData().ApplyCaret(false, false, true);
    }
  }
  if (OnCellEndEdit) OnCellEndEdit(this, row, col, clearing);
}

// --- suspending around a reformat -------------------------------------------------------------------------------

void TDVTableItemInfo::SuspendCellEditing() {
  // Closes the editor but remembers its cell and selection, so that ResumeCellEditing can open it
  // again after a reformat. It throws if a mouse selection is under way, so callers must be ready
  // for that.
  if (!CellEditor()) return;
  if (EditorBusy()) throw EDVTableInplaceError("Cannot destroy cell inplace editor at this time");
  TDVTableCellEditing::TSaved saved;
  saved.Valid = true;
  saved.Row = CellEditor()->Row();
  saved.Col = CellEditor()->Col();
  CellEditor()->EditData().GetSelectionItemRange(false, saved.StartItem, saved.StartOffs, saved.EndItem, saved.EndOffs);
  DestroyCellEditor(true);
  // Stored only after the editor has gone; the selection had to be read before, while its document
  // existed.
  FEditing->Saved = saved;
}

void TDVTableItemInfo::ResumeCellEditing() {
  if (!FEditing || !FEditing->Saved.Valid) return;
  // Taken and cleared in one step, so a resume reached from within the opening finds nothing saved
  // and returns.
  const TDVTableCellEditing::TSaved saved = std::exchange(FEditing->Saved, TDVTableCellEditing::TSaved{});
  StartCellEditing(-1, saved.Row, saved.Col, true, false, false, true, false);
  if (!CellEditor()) return;
  TDVEditDVData& data = CellEditor()->EditData();
  const int count = data.GetItemCount();
  // The content may have changed in between, so the selection is restored only if both of its
  // items still exist.
  if (saved.StartItem >= 0 && saved.StartItem < count && saved.EndItem >= 0 && saved.EndItem < count)
    data.SetSelectionBounds(saved.StartItem, saved.StartOffs, saved.EndItem, saved.EndOffs);
  CellEditor()->Invalidate();
}

// --- the editor's content changed --------------------------------------------------------------------------------

void TDVTableItemInfo::CellEditorChanged(bool passChange, bool clearRedo) {
  // Formatting the host moves and resizes the editor, whose resize callback comes back here; the
  // flag ends that circle.
  if (!CellEditor() || FEditing->FollowingEditor) return;
  TDVTableInplaceEdit* editor = CellEditor();
  TCustomDVFormattedData* host = FormattedMain();
  if (host && editor->TakeAreaChanged()) {
    FEditing->FollowingEditor = true;
    const platform::TScopeGuard done([this] { FEditing->FollowingEditor = false; });
    Changed();
    bool full = false;
    TDVEditDVData& data = editor->EditData();
    const int minWidth = data.GetDocumentMinWidth(data.GetCanvas(), nullptr);
    const int itemNo = GetItemNo();
    if (minWidth != FEditing->EditorMinWidth && itemNo >= 0) {
      FEditing->EditorMinWidth = minWidth;
      const int para = host->GetParaMinWidth(itemNo);
      const int width = host->TextWidth();
      // Line breaks elsewhere stay valid if the minimum is unchanged, or if old and new both fit
      // the text width. From 300 to 350 at width 400 one line is enough; at width 320 the new
      // minimum no longer fits and everything is formatted.
      full = !(para == FEditing->ParaMinWidth || (width >= para && FEditing->ParaMinWidth < width));
      FEditing->ParaMinWidth = para;
    }
    int line = -1, offs = 0;
    if (full || itemNo < 0 || !host->ItemPosToDrawLinePos(itemNo, 0, line, offs))
      host->Format(false);
    else
      host->ReformatLines(line, line, 0);
    // After the formatting, because only then are the cell's new position and height known.
    PlaceEditor();
    host->InvalidateControl();
  }
  // A mere resize ends here; the host is told only of real changes.
  if (!passChange) return;
  if (TCustomDocViewEdit* hostEditor = editor->HostEditor()) hostEditor->Change(clearRedo);
}

// --- moving between cells --------------------------------------------------------------------------------------

bool TDVTableItemInfo::NextCell(int row, int col, bool quiet, int& col2, int& row2, int direction) const {
  // The results are declared column first, while CoveringCell takes the row first, so the calls
  // below name row2 before col2.
  const int rows = FRows->RowCount();
  if (row < 0 || row >= rows || col < 0 || col >= FRows->GetRow(row)->Count()) return false;
  const TDVTableCellData* cell = GetCell(row, col);
  // A slot with no cell of its own counts as spanning one row and one column.
  const int colSpan = cell ? std::max(cell->ColSpan(), 1) : 1;
  const int rowSpan = cell ? std::max(cell->RowSpan(), 1) : 1;
  switch (direction) {
    case 0:
      if (col > 0) return CoveringCell(*FRows, row, col - 1, row2, col2);
      // At the left edge the move goes on backwards in reading order, quietly: at the table's
      // first cell it just returns false.
      return NextCell(row, col, true, col2, row2, 7);
    case 1: return row > 0 && CoveringCell(*FRows, row - 1, col, row2, col2);
    case 2:
      // The whole span is stepped over. In 4 columns a cell at 1 spanning 2 leads to 3; one at 2
      // spanning 2 has no neighbour and goes on in reading order.
      if (col + colSpan < FRows->GetColCount()) return CoveringCell(*FRows, row, col + colSpan, row2, col2);
      return NextCell(row, col, true, col2, row2, 6);
    case 3: return row + rowSpan < rows && CoveringCell(*FRows, row + rowSpan, col, row2, col2);
    case 6: {
      // The next real cell in reading order.
      for (int r = row, c = col + 1; r < rows; ++r, c = 0)
        for (; c < FRows->GetRow(r)->Count(); ++c)
          if (GetCell(r, c)) {
            // Slots covered by merged cells give null and are passed over, so the result is always
            // a cell's own slot.
            row2 = r;
            col2 = c;
            return true;
          }
      break;
    }
    // The same search backwards. The row is lowered before the next column is worked out, hence
    // the second test of r, which keeps GetRow from being asked for row -1.
    case 7: {
      for (int r = row, c = col - 1; r >= 0; --r, c = r >= 0 ? FRows->GetRow(r)->Count() - 1 : 0)
        for (; c >= 0; --c)
          if (GetCell(r, c)) {
            row2 = r;
            col2 = c;
            return true;
          }
      break;
    }
    default: return false;
  }
  // Reached only when a search in reading order runs out of cells; a failed step up or down
  // returns false without a sound.
  if (!quiet) platform::MessageBeep(0);
  return false;
}

}  // namespace richedit
