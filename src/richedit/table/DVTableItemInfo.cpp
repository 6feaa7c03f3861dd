/*
 * Makes a table behave as one full-line item of a document while its cells are documents of their
 * own. The host document's notices (insertion, placing, moves to and from undo, style use and
 * renumbering) are passed on to the items of the cells, so a table nested in a cell handles them
 * the same way. Hit tests, link numbering and keyboard focus work by row and column, where a slot
 * without a cell of its own is null and is skipped or resolved to its main cell. The focus
 * position lives in the shared mouse state, and changes that affect layout mark it stale.
 */
#include "richedit/table/DVTableItemInfo.h"

#include <mutex>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/windows/SystemMetrics.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richedit/table/DVTableCellEditing.h"
#include "richedit/table/DVTableMouse.h"
#include "richedit/table/DVTablePrint.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {

using richdoc::TCustomDVData;

TDVTableItemInfo::TDVTableItemInfo() { InitDefaults(1, 1); }

TDVTableItemInfo::TDVTableItemInfo(int rowCount, int colCount) { InitDefaults(rowCount, colCount); }

TDVTableItemInfo::~TDVTableItemInfo() {
  // An editor still open gives its content back to the cell before the cells go.
  DestroyCellEditor(false);
}

// The recorder has to exist before the rows are given its raw pointer. The rows start with a null
// main document, and insertion or a return from undo supplies it later.
void TDVTableItemInfo::InitDefaults(int rowCount, int colCount) {
  StyleNo = dvsTable;
  FUndoRecorder = std::make_unique<TDVTableUndoRecorder>(*this);
  FRows = std::make_unique<TDVTableRows>(rowCount, this, nullptr, colCount);
  FRows->SetRecorder(FUndoRecorder.get());
}

void TDVTableItemInfo::Register() {
  static std::once_flag once;
  std::call_once(once, [] { richdoc::RegisterItemStyleClass<TDVTableItemInfo>(dvsTable); });
  // Tests may have made the registry forget it.
  if (!richdoc::IsRegisteredItemStyle(dvsTable)) richdoc::RegisterItemStyleClass<TDVTableItemInfo>(dvsTable);
}

bool TDVTableItemInfo::GetItemFlag(int kind) const {
  if (kind == richdoc::dvifTableCell || kind == richdoc::dvifReadsDVFLines) return true;
  return TDVFullLineItemInfo::GetItemFlag(kind);
}

bool TDVTableItemInfo::GetItemFlagForStyle(int kind, const richdoc::TDVStyle* style) const {
  // Rows may fall on different pages only through the table's own page parts.
  if (kind == richdoc::dvisfSplitOnPages) return false;
  return TDVFullLineItemInfo::GetItemFlagForStyle(kind, style);
}

richdoc::TCustomDVFormattedData* TDVTableItemInfo::FormattedMain() const {
  return dynamic_cast<richdoc::TCustomDVFormattedData*>(MainDVData());
}

// Returns false when there is no formatted host document or the table is not found among its
// items; left and top are then left untouched.
bool TDVTableItemInfo::GetClientPos(int& left, int& top) const {
  richdoc::TCustomDVFormattedData* host = FormattedMain();
  const int itemNo = GetItemNo();
  return host && itemNo >= 0 && host->GetItemClientPos(itemNo, left, top);
}

int TDVTableItemInfo::GetItemNo() const {
  TCustomDVData* data = MainDVData();
  return data ? data->GetItemNo(this) : -1;
}

// The rows learn their new document before any cell item is told, so an item that looks up through
// its cell already finds it.
void TDVTableItemInfo::NotifyInserting(TCustomDVData* data, platform::AnsiString& text) {
  FRows->SetMainDVData(data);
  for (int r = 0; r < FRows->RowCount(); ++r) {
    TDVTableRow* row = FRows->GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      TDVTableCellData* cell = row->GetCell(c);
      if (!cell) continue;
      // A cell without items gets an empty text first, so the loop below has an item to tell.
      if (cell->GetItemCount() == 0) cell->AddText("", 0, 0);
      cell->SetRow(row);
      for (int i = 0; i < cell->GetItemCount(); ++i) {
        platform::AnsiString itemText = cell->GetItemTextRaw(i);
        cell->GetItem(i)->NotifyInserting(cell, itemText);
      }
    }
  }
  FLayout.Stale = true;
  TDVFullLineItemInfo::NotifyInserting(data, text);
}

// The cells are told only while the flag is set. With null data the flag stays set, so the notice
// waits for a later insertion.
void TDVTableItemInfo::NotifyInserted(TCustomDVData* data, int itemNo) {
  TDVFullLineItemInfo::NotifyInserted(data, itemNo);
  if (!FCellsNeedInserted || !data) return;
  // Cleared first: a failing item must not make every later insertion tell the cells again.
  FCellsNeedInserted = false;
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    for (int i = 0; i < cell->GetItemCount(); ++i) cell->GetItem(i)->NotifyInserted(cell, i);
}

// These stages cancel the pending notice to the cells; at other stages the flag keeps its value.
void TDVTableItemInfo::NotifyReadStage(int stage) {
  if (stage == 2 || stage == 3 || stage == 5) FCellsNeedInserted = false;
}

void TDVTableItemInfo::NotifyPlaced(int stage) {
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    for (int i = 0; i < cell->GetItemCount(); ++i) {
      // Only markers go into the list (the list takes the item as a marker).
      if (cell->GetItem(i)->StyleNo == richdoc::dvsListMarker) cell->AddMarkerInList(i);
      // Passing the stage on lets a table nested in this cell enter the markers of its own cells
      // in the same way.
      cell->GetItem(i)->NotifyPlaced(stage);
    }
}

// Order matters: the cells are detached while the rows still have their main document, and only
// then is it cleared. NotifyMovedFromUndo runs the reverse, setting the document before attaching
// the cells.
void TDVTableItemInfo::NotifyMovedToUndo(int itemNo, TCustomDVData* data) {
  ForgetDocumentMouseState();
  if (!FRows->IsEmpty()) FRows->DetachCells(0, 0, nullptr, FRows->RowCount(), FRows->GetColCount());
  FRows->SetMainDVData(nullptr);
  TDVFullLineItemInfo::NotifyMovedToUndo(itemNo, data);
}

void TDVTableItemInfo::NotifyMovedFromUndo(int itemNo, TCustomDVData* data) {
  FRows->SetMainDVData(data);
  if (!FRows->IsEmpty()) FRows->AttachCells(0, 0, FRows->RowCount(), FRows->GetColCount());
  FLayout.Stale = true;
  TDVFullLineItemInfo::NotifyMovedFromUndo(itemNo, data);
}

// Steps through the cells, with store as the cursor. First and Last ignore what store holds and
// start from a corner; Next and Prev go on from the position in it. Running off either end resets
// store and returns null, so a further Next or Prev returns null too.
TCustomDVData* TDVTableItemInfo::GetSubDocuments(std::unique_ptr<richdoc::TDVStoreSubDVData>& store,
                                                 richdoc::TDVSubDocKind kind) const {
  const int rows = FRows->RowCount(), cols = FRows->GetColCount();
  if (rows == 0 || cols == 0) return nullptr;
  int r = 0, c = 0, step = 1;
  auto* at = dynamic_cast<TDVTableStoreSubDVData*>(store.get());
  switch (kind) {
    case richdoc::dvsdFirst: break;
    case richdoc::dvsdLast:
      r = rows - 1;
      c = cols - 1;
      step = -1;
      break;
    case richdoc::dvsdNext:
    case richdoc::dvsdPrev:
      if (!at) return nullptr;
      step = kind == richdoc::dvsdNext ? 1 : -1;
      r = at->Row;
      c = at->Col + step;
      break;
    default: return nullptr;
  }
  // Walks the slots in reading order (backwards for Prev and Last) to the next real cell.
  while (r >= 0 && r < rows) {
    const TDVTableRow* row = FRows->GetRow(r);
    while (c >= 0 && c < row->Count()) {
      if (TDVTableCellData* cell = row->GetCell(c)) {
        store = std::make_unique<TDVTableStoreSubDVData>(r, c);
        return cell;
      }
      c += step;
    }
    r += step;
    // The test for a negative r comes before GetRow, so going back past the first row does not ask
    // for row -1.
    c = step > 0 || r < 0 ? 0 : FRows->GetRow(r)->Count() - 1;
  }
  store.reset();
  return nullptr;
}

// The row and column found may belong to a slot covered by a merged cell, so the main cell is
// taken and the point tested against its rectangle. Right and bottom edges are excluded: a cell
// with Left 10 and Width 50 takes x from 10 to 59. A point beside the cell gives null.
richdoc::TCustomDVFormattedData* TDVTableItemInfo::GetSubDocAt(int x, int y) {
  const int row = GetRowAt(y), col = GetColumnAt(x);
  if (row < 0 || col < 0) return nullptr;
  int mRow = 0, mCol = 0;
  TDVTableCellData* cell = FRows->GetMainCell(row, col, mCol, mRow);
  const bool inside = x >= cell->Left && x < cell->Left + cell->Width && y >= cell->Top && y < cell->Top + cell->Height;
  return inside ? cell : nullptr;
}

bool TDVTableItemInfo::OwnsControl(const platform::TControl* control) const {
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells) {
    if (cell->FindControlItemNo(control) >= 0) return true;
    // A table nested in the cell.
    for (int i = 0; i < cell->GetItemCount(); ++i)
      if (cell->GetItem(i)->OwnsControl(control)) return true;
  }
  return false;
}

// Numbers the links of all cells in one run, row by row, with jumpNo carrying the count from cell
// to cell. Every cell gets the same first number, because the running part is already in jumpNo.
void TDVTableItemInfo::CollectSubDocJumps(int /*x*/, int /*y*/, std::vector<richdoc::TDVJumpInfo>& /*list*/,
                                          int& jumpNo) {
  const int first = MainDVData() ? MainDVData()->FirstJumpNo : 0;
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < FRows->GetRow(r)->Count(); ++c) {
      TDVTableCellData* cell = FRows->GetCell(r, c);
      if (!cell) continue;
      cell->FirstJumpNo = first;
      // A cell being edited is counted through its editor's document instead of its own. With
      // first 100 and jumpNo 3 the editor starts at 103; if it has 2 links, jumpNo becomes 5 for
      // the next cell. The collected areas are dropped, as only the count is needed here.
      if (richdoc::TCustomDVFormattedData* editing = EditorDataOf(*cell)) {
        // The editor numbers its links from 0 on: they stand after those collected so far.
        editing->FirstJumpNo = first + jumpNo;
        int count = 0;
        std::vector<richdoc::TDVJumpInfo> areas;
        editing->CollectJumps(count, &areas);
        jumpNo += count;
        continue;
      }
      cell->CollectJumps(jumpNo, nullptr);
    }
}

// Guards the stored focus position, which is -1 when nothing has focus. False also for a slot that
// holds no cell.
bool TDVTableItemInfo::HasCellAt(int row, int col) const {
  return row >= 0 && row < FRows->RowCount() && col >= 0 && col < FRows->GetRow(row)->Count() && GetCell(row, col);
}

// Moves the focus to the next focusable item in the given direction, going on from the stored
// position or entering the table at its near end when there is none. On success the new position
// is stored.
bool TDVTableItemInfo::FindFocusableInSubDoc(bool forward) {
  TDVTableMouse& focus = Mouse();
  int row = focus.FocusRow, col = focus.FocusCol, from = focus.FocusItem;
  if (!HasCellAt(row, col)) {
    // From the first cell forward, from the cell covering the last position back.
    const int lastRow = FRows->RowCount() - 1;
    row = forward ? 0 : lastRow;
    col = forward ? 0 : (lastRow >= 0 ? FRows->GetRow(lastRow)->Count() - 1 : -1);
    int mainRow = row, mainCol = col;
    if (lastRow < 0 || col < 0 || !FRows->GetMainCell(row, col, mainCol, mainRow)) return false;
    row = mainRow;
    col = mainCol;
    // The search starts just outside the items: -1 going forward, the item count going back, so
    // that the first or last item is not passed over.
    from = forward ? -1 : FRows->GetCell(row, col)->GetItemCount();
  }
  for (;;) {
    TDVTableCellData& cell = *FRows->GetCell(row, col);
    const int found = cell.FindFocusableItem(from, forward);
    if (found >= 0) {
      focus.FocusRow = row;
      focus.FocusCol = col;
      focus.FocusItem = found;
      return true;
    }
    int row2 = -1, col2 = -1;
    // Note the order of the results: NextCell, like GetMainCell, takes the column before the row.
    if (!NextCell(row, col, true, col2, row2, forward ? 6 : 7)) break;
    row = row2;
    col = col2;
    from = forward ? -1 : FRows->GetCell(row, col)->GetItemCount();
  }
  // Nothing is left in this direction. Clearing the position makes the next call enter the table
  // afresh from one end.
  focus.FocusRow = focus.FocusCol = focus.FocusItem = -1;
  return false;
}

void TDVTableItemInfo::LoseFocus(TCustomDVData* /*data*/) {
  TDVTableMouse& focus = Mouse();
  if (HasCellAt(focus.FocusRow, focus.FocusCol)) FRows->GetCell(focus.FocusRow, focus.FocusCol)->UnfocusItem();
  focus.FocusRow = focus.FocusCol = focus.FocusItem = -1;
}

// Finds the item holding the control and stores its place as this table's focus. With nested
// tables each level stores its own position, while data and itemNo name the innermost cell and
// item.
bool TDVTableItemInfo::CollectFocusableControl(const platform::TControl* control,
                                               richdoc::TCustomDVFormattedData*& data, int& itemNo) {
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < FRows->GetRow(r)->Count(); ++c) {
      TDVTableCellData* cell = FRows->GetCell(r, c);
      for (int i = 0; cell && i < cell->GetItemCount(); ++i) {
        richdoc::TCustomDVItemInfo* item = cell->GetItem(i);
        // The control's own item, or an item (a nested table) holding it deeper down.
        const bool deeper = item->CollectFocusableControl(control, data, itemNo);
        if (!deeper && !(item->GetItemFlag(richdoc::dvifControl) && richdoc::ItemWinControl(item) == control)) continue;
        TDVTableMouse& focus = Mouse();
        focus.FocusRow = r;
        focus.FocusCol = c;
        focus.FocusItem = i;
        // When the control lies deeper, the nested item has already filled in data and itemNo, and
        // they must not be overwritten with this level's values.
        if (!deeper) {
          data = cell;
          itemNo = i;
        }
        return true;
      }
    }
  return false;
}

// Sets the focus on both levels: the item within the cell here, and the table itself as the
// focused item of the host document. A position without a cell changes nothing.
void TDVTableItemInfo::SetFocusedItem(int row, int col, int itemNo) {
  if (!HasCellAt(row, col)) return;
  TDVTableMouse& focus = Mouse();
  focus.FocusRow = row;
  focus.FocusCol = col;
  focus.FocusItem = itemNo;
  if (richdoc::TCustomDVFormattedData* main = FormattedMain(); main && GetItemNo() >= 0)
    main->SetFocusedItemNo(GetItemNo());
}

// Acts only while a cell of the table holds the focus; false means the key was not used. Tab with
// Ctrl or Alt falls through to the Return test and is refused there.
bool TDVTableItemInfo::KeyDown(platform::WORD key, platform::TShiftState shift, TCustomDVData* /*data*/) {
  TDVTableMouse& focus = Mouse();
  if (!HasCellAt(focus.FocusRow, focus.FocusCol)) return false;
  if (key == platform::VK_TAB && !(shift & (platform::ssCtrl | platform::ssAlt))) {
    // Called before the search, which overwrites the focus position and would lose the cell being
    // left.
    FRows->GetCell(focus.FocusRow, focus.FocusCol)->InvalidateControl();
    return FindFocusableInSubDoc(!(shift & platform::ssShift));
  }
  if (key != platform::VK_RETURN) return false;
  TDVTableCellData& cell = *FRows->GetCell(focus.FocusRow, focus.FocusCol);
  if (focus.FocusItem < 0 || focus.FocusItem >= cell.GetItemCount()) return false;
  const richdoc::TCustomDVItemInfo* item = cell.GetItem(focus.FocusItem);
  if (!item->GetItemFlagForStyle(richdoc::dvisfJump, cell.GetDVStyle())) return false;
  // JumpID counts from the first number given to the cell when links were collected: with
  // FirstJumpNo 100 and JumpID 3, jump 103 is followed.
  cell.DoJump(cell.FirstJumpNo + item->JumpID);
  return true;
}

void TDVTableItemInfo::CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const {
  TDVFullLineItemInfo::CollectUsedStyles(textStylesInUse, paraStylesInUse);
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    for (int i = 0; i < cell->GetItemCount(); ++i) {
      const richdoc::TCustomDVItemInfo* item = cell->GetItem(i);
      // Negative style numbers mark item kinds rather than text styles, so they must not index the
      // list. The paragraph number is marked for every item.
      if (item->StyleNo >= 0) richdoc::MarkStyleInUse(textStylesInUse, item->StyleNo);
      richdoc::MarkStyleInUse(paraStylesInUse, item->ParaNo);
      item->CollectUsedStyles(textStylesInUse, paraStylesInUse);
    }
}

// Has to reach the same items as CollectUsedStyles: one marked there but missed here would keep an
// old number after styles are removed.
void TDVTableItemInfo::RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) {
  TDVFullLineItemInfo::RenumberStyles(textShift, paraShift);
  std::vector<TCustomDVData*> cells;
  CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    for (int i = 0; i < cell->GetItemCount(); ++i) {
      richdoc::TCustomDVItemInfo* item = cell->GetItem(i);
      if (item->StyleNo >= 0) richdoc::RenumberStyleNo(item->StyleNo, textShift);
      richdoc::RenumberStyleNo(item->ParaNo, paraShift);
      item->RenumberStyles(textShift, paraShift);
    }
  FLayout.Stale = true;
}

}  // namespace richedit
