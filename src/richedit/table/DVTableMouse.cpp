// The table under the mouse: hit tests, the cell selection, border drags and the cursor.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/base/DVResources.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richedit/table/DVTableHost.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableMouse.h"

namespace richedit {

using platform::TMouseButton;
using platform::TShiftState;
using richdoc::TCustomDVData;
using richdoc::TCustomDVFormattedData;

namespace {

// A link lit in a cell goes out once the mouse is over another cell (or none).
void PutOutLinksOutside(const TDVTableItemInfo& table, const TCustomDVData* under) {
  // Cells whose document is of another type, or which have no lit link (a negative hover id), are
  // passed over. With a null `under` no cell is spared, which is how the gaps between cells and
  // the mouse leaving the table are handled.
  std::vector<TCustomDVData*> cells;
  table.CollectSubDocuments(cells);
  for (TCustomDVData* cell : cells)
    if (auto* formatted = dynamic_cast<TCustomDVFormattedData*>(cell);
        formatted && cell != under && formatted->HoverJumpId() >= 0)
      formatted->ClearHover();
}

// The cursors over a table's left edge (select the row) and top edge (select the column).
constexpr platform::TCursor crTableSelectRow = 104;
constexpr platform::TCursor crTableSelectCol = 105;

// The two cursors go into the screen's table the first time a table needs one.
void RegisterTableCursors() {
  // A slot that still gives the default cursor's handle counts as empty, so later calls find the
  // slots filled and load nothing again.
  const platform::HCURSOR unset = platform::Screen->Cursors(platform::crDefault);
  if (platform::Screen->Cursors(crTableSelectRow) == unset)
    platform::Screen->SetCursors(crTableSelectRow, richdoc::LoadDVCursor("DV_SELECTROW_CURSOR"));
  if (platform::Screen->Cursors(crTableSelectCol) == unset)
    platform::Screen->SetCursors(crTableSelectCol, richdoc::LoadDVCursor("DV_SELECTCOL_CURSOR"));
}

// Boxes hold their left and top edges, not their right and bottom ones.
bool InMouseBox(int x, int y, int left, int top, int width, int height) {
  return x >= left && y >= top && x < left + width && y < top + height;
}

// The first index i with pos < starts[i + 1], else the last one (count entries).
int IndexBelowNextStart(int pos, const std::vector<int32_t>& starts, int count) {
  // Relies on `starts` being in ascending order and holding at least `count` entries. With starts
  // {0, 50, 120} and count 3, pos 49 gives 0, pos 50 gives 1 and pos 500 gives 2; a pos before the
  // first start gives 0 too. Callers therefore still have to test the box of the cell they get.
  if (count <= 0) return -1;
  const auto from = starts.begin() + 1, to = starts.begin() + count;
  if (count < 2) return 0;
  const int i = static_cast<int>(std::upper_bound(from, to, pos) - from);
  return std::min(i, count - 1);
}

}  // namespace

// --- hit tests -------------------------------------------------------------------------------------

bool TDVTableItemInfo::FindCellAtPoint(int x, int y, int& col, int& row) const {
  // The first cell's offset serves as the margin on all four sides: the space before it is taken
  // to be as wide as the space after the last cell.
  const TDVTableCellData* first = FRows->IsEmpty() ? nullptr : FRows->GetCell(0, 0);
  if (!first) return false;
  const int left = first->Left, top = first->Top;
  // One pixel is left out at each side, so the outer edge of the cells belongs to the table's
  // border. With a left of 3 and a table width of 200, x from 4 to 195 passes.
  if (!InMouseBox(x, y, left + 1, top + 1, FLayout.Width - 2 * left - 2, FLayout.Height - 2 * top - 2)) return false;
  // The layout may lag behind a grid just changed: only what both know is searched.
  const int rows = std::min(FRows->RowCount(), static_cast<int>(FLayout.RowStarts.size()));
  // A point in the spacing between two rows is given to the upper one here; the box test at the
  // end turns it down.
  const int r = IndexBelowNextStart(y, FLayout.RowStarts, rows);
  if (r < 0) return false;
  const int cols = std::min(FRows->GetRow(r)->Count(), static_cast<int>(FLayout.ColStarts.size()));
  const int c = IndexBelowNextStart(x, FLayout.ColStarts, cols);
  if (c < 0) return false;
  int mRow = 0, mCol = 0;
  // A position covered by a spanning cell leads to the cell that owns it, and the position
  // reported is that owner's.
  const TDVTableCellData* cell = FRows->GetMainCell(r, c, mCol, mRow);
  // Without this test the spacing and the cell's edge pixels would count as a hit, and no inner
  // border could be grabbed. On a miss `row` and `col` keep the caller's values.
  if (!cell || !InMouseBox(x, y, cell->Left + 1, cell->Top + 1, cell->Width - 2, cell->Height - 2)) return false;
  row = mRow;
  col = mCol;
  return true;
}

// Tries the cell of the last hit before searching the layout, as successive mouse events tend to
// fall in the same cell. The remembered position may be out of date after a change of the grid, so
// it is checked against the present rows and the cell's present box. A miss leaves it in place.
bool TDVTableMouse::CellAtPoint(int x, int y, int& col, int& row) {
  const TDVTableRows& rows = FTable.Rows();
  const int r = FCachedHitRow, c = FCachedHitCol;
  if (r >= 0 && r < rows.RowCount() && c >= 0 && c < rows.GetRow(r)->Count())
    if (const TDVTableCellData* cell = rows.GetCell(r, c);
        cell && InMouseBox(x, y, cell->Left + 1, cell->Top + 1, cell->Width - 2, cell->Height - 2)) {
      row = r;
      col = c;
      return true;
    }
  if (!FTable.FindCellAtPoint(x, y, col, row)) return false;
  FCachedHitRow = row;
  FCachedHitCol = col;
  return true;
}

// The padding is not content: a press there can still start a cell selection, but it is not passed
// on to the cell. If the padding takes up the whole cell, the box is empty and no point matches.
bool TDVTableItemInfo::InsideCellContent(const TDVTableCellData& cell, int x, int y) const {
  return InMouseBox(x, y, cell.Left + CellPadding, cell.Top + CellPadding, cell.Width - 2 * CellPadding,
                    cell.Height - 2 * CellPadding);
}

// --- the table's document ----------------------------------------------------------------------------

bool TDVTableItemInfo::SelectionAllowed() const {
  const TCustomDVFormattedData* data = FormattedMain();
  return data && (data->GetOptions() & richdoc::dvoAllowSelection) != 0;
}

// The table is one item with offsets 0 to 1 and counts as selected when the range covers both. For
// item 4, a range from (4, 0) to (4, 1) covers it; one from (4, 1) to (5, 0) starts behind it and
// does not.
bool TDVTableItemInfo::IsInDocumentSelection() const {
  const TCustomDVFormattedData* data = FormattedMain();
  if (!data || !data->HasSelection()) return false;
  const int itemNo = GetItemNo();
  int si = 0, so = 0, ei = 0, eo = 0;
  data->GetSelectionItemRange(true, si, so, ei, eo);
  return itemNo >= 0 && (si < itemNo || (si == itemNo && so <= 0)) && (ei > itemNo || (ei == itemNo && eo >= 1));
}

// The repaint is asked for either way; `report` decides whether the selection event follows it.
void TDVTableItemInfo::RepaintAndReportSelection(bool report) {
  TCustomDVFormattedData* data = FormattedMain();
  if (!data) return;
  data->InvalidateControl();
  if (!report) return;
  // The view's OnSelect fires from the outermost document.
  if (auto* root = dynamic_cast<TCustomDVFormattedData*>(data->GetRootData())) root->DoSelect();
}

// Does nothing without an editing host, and a control that can't take the focus at the moment
// isn't asked to.
void TDVTableItemInfo::FocusHostControl() {
  if (!EditData()) return;
  platform::TWinControl* control = MainDVData()->GetParentControl();
  if (control && control->CanFocus()) control->SetFocus();
}

bool TDVTableItemInfo::CanChange() const {
  TDVTableHost* host = EditData();
  // The table holds the mouse while the change is asked for.
  return host && host->TableCanChange();
}

// The position is forgotten before the checks, so a second call does nothing even if the grid has
// shrunk and the cell can no longer be found.
void TDVTableMouse::ReleaseChosenCell() {
  const int r = FChosenRow, c = FChosenCol;
  FChosenRow = FChosenCol = -1;
  const TDVTableRows& rows = FTable.Rows();
  if (r < 0 || r >= rows.RowCount() || c < 0 || c >= rows.GetRow(r)->Count()) return;
  TDVTableCellData* cell = rows.GetCell(r, c);
  if (TCustomDVFormattedData* data = FTable.FormattedMain(); data && cell) data->ReleaseChosenData(cell);
}

// --- the cell selection ------------------------------------------------------------------------------

bool TDVTableMouse::SelectedRect(int& top, int& left, int& bottom, int& right) const {
  const TDVTableRows& grid = FTable.Rows();
  if (!FHasCellSelection || grid.IsEmpty()) return false;
  const int rows = grid.RowCount(), cols = grid.GetColCount();
  if (FSelStartRow < 0 || FSelStartRow >= rows || FSelStartCol < 0 || FSelStartCol >= cols) return false;
  // The far corner is kept inside the grid: rows or columns may have gone since it was set.
  const int endRow = std::clamp(FSelStartRow + FSelRowOffset, 0, rows - 1);
  const int endCol = std::clamp(FSelStartCol + FSelColOffset, 0, cols - 1);
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  // Both corners go to their owning cells, whose spans widen the rectangle. With start (2, 2),
  // offsets (-2, -1) and a cell at (0, 1) spanning two columns, the result is rows 0 to 2 and
  // columns 1 to 2. Spanning cells elsewhere on the edge don't widen it; they are caught by the
  // overlap tests in `MarkSelectedCells` and `IsCellInSelection`.
  const TDVTableCellData* a = grid.GetMainCell(FSelStartRow, FSelStartCol, c1, r1);
  const TDVTableCellData* b = grid.GetMainCell(endRow, endCol, c2, r2);
  top = std::min(r1, r2);
  left = std::min(c1, c2);
  bottom = std::max(r1 + a->RowSpan(), r2 + b->RowSpan()) - 1;
  right = std::max(c1 + a->ColSpan(), c2 + b->ColSpan()) - 1;
  return true;
}

void TDVTableMouse::SelectCellRange(int startRow, int startCol, int rowOffset, int colOffset) {
  TCustomDVFormattedData* data = FTable.FormattedMain();
  if (!data || !FTable.SelectionAllowed()) return;
  const TDVTableRows& rows = FTable.Rows();
  // Just the start is checked. Offsets that reach beyond the grid are accepted, since
  // `SelectedRect` clamps them.
  if (startRow < 0 || startRow >= rows.RowCount() || startCol < 0 || startCol >= rows.GetColCount()) return;
  data->SetInnerSelectionItem(&FTable);
  FHasCellSelection = true;
  FSelStartRow = startRow;
  FSelStartCol = startCol;
  FSelRowOffset = rowOffset;
  FSelColOffset = colOffset;
  MarkSelectedCells();
  FTable.RepaintAndReportSelection(true);
}

// Prepares a drag from a cell without selecting it yet: `FHasCellSelection` stays false until
// `MouseMove` reaches another cell. False means selection isn't allowed and nothing was changed.
bool TDVTableMouse::BeginMouseSelection(int row, int col) {
  TCustomDVFormattedData* data = FTable.FormattedMain();
  if (!data || !FTable.SelectionAllowed()) return false;
  FSelStartRow = row;
  FSelStartCol = col;
  FSelRowOffset = FSelColOffset = 0;
  FHasCellSelection = false;
  data->SetInnerSelectionItem(&FTable);
  data->CaptureMouse(&FTable, FTableLeft, FTableTop);
  // With no cell selection this takes the old marks off and deselects the text in the cells other
  // than the start, so the start has to be set by now.
  MarkSelectedCells();
  FMouseSelecting = true;
  return true;
}

// Resets the fields alone. The marks on the cells are still the old ones, so the callers follow it
// with `MarkSelectedCells`.
void TDVTableMouse::ResetSelection() {
  FHasCellSelection = false;
  FSelStartRow = FSelStartCol = -1;
  FSelRowOffset = FSelColOffset = 0;
}

void TDVTableMouse::ClearCellSelection() {
  FTable.DestroyCellEditor(true);
  // With the start at -1 no cell counts as the starting one, so the marking below also deselects
  // text inside the cells.
  ResetSelection();
  MarkSelectedCells();
  ReleaseChosenCell();
  FTable.RepaintAndReportSelection(true);
}

// Gives the selected rectangle, or with `useEditedCell` the cell being edited when there is no
// selection. Note the order of the results: top row, row count, column count, left column. They
// are untouched when it returns false.
bool TDVTableMouse::GetSelectedRange(bool useEditedCell, int& topRow, int& rowCount, int& colCount, int& leftCol) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (FHasCellSelection && !SelectedRect(top, left, bottom, right)) {
    // The start went with its rows or columns: the selection is over.
    FHasCellSelection = false;
    // A drag still going on would extend from a start that no longer exists, so it ends together
    // with the selection, the capture and the chosen cell.
    FMouseSelecting = false;
    if (TCustomDVFormattedData* data = FTable.FormattedMain()) {
      data->ReleaseMouseCapture(&FTable);
      data->ReleaseChosenData(data->GetChosenDVData());
    }
  }
  if (!FHasCellSelection) {
    const TDVTableRows& rows = FTable.Rows();
    int r = -1, c = -1;
    // The edited position is checked against the present grid, because the cell at it is read
    // right after.
    if (!useEditedCell || !FTable.GetEditedCell(r, c) || r < 0 || r >= rows.RowCount() || c < 0 ||
        c >= rows.GetRow(r)->Count() || !rows.GetCell(r, c))
      return false;
    const TDVTableCellData& cell = *rows.GetCell(r, c);
    topRow = r;
    leftCol = c;
    rowCount = cell.RowSpan();
    colCount = cell.ColSpan();
    return true;
  }
  topRow = top;
  leftCol = left;
  // The rectangle is inclusive, hence the + 1: rows 1 to 3 make a count of 3.
  rowCount = bottom - top + 1;
  colCount = right - left + 1;
  return true;
}

bool TDVTableMouse::IsCellInSelection(int row, int col) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!SelectedRect(top, left, bottom, right)) return false;
  const TDVTableRows& rows = FTable.Rows();
  if (row < 0 || row >= rows.RowCount() || col < 0 || col >= rows.GetRow(row)->Count()) return false;
  // A covered position is judged by its owning cell, which counts as selected as soon as its span
  // overlaps the rectangle.
  int mRow = 0, mCol = 0;
  const TDVTableCellData* cell = rows.GetMainCell(row, col, mCol, mRow);
  return mRow <= bottom && mRow + cell->RowSpan() - 1 >= top && mCol <= right && mCol + cell->ColSpan() - 1 >= left;
}

// Brings the cells' marks into line with the selection fields; it has to run after a change to
// them, as clearing and the right click in `MouseUp` read the marks. Without a selection it
// unmarks every cell.
void TDVTableMouse::MarkSelectedCells() {
  int top = 0, left = 0, bottom = -1, right = -1;
  const bool any = SelectedRect(top, left, bottom, right);
  const TDVTableRows& rows = FTable.Rows();
  for (int r = 0; r < rows.RowCount(); ++r) {
    const TDVTableRow* row = rows.GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      TDVTableCellData* cell = row->GetCell(c);
      if (!cell) continue;
      // Overlap is enough: a cell at row 0 spanning three rows reaches row 2 and is marked for a
      // selection of rows 2 to 3, if its columns overlap as well.
      const bool in = any && r <= bottom && r + cell->RowSpan() - 1 >= top && c <= right && c + cell->ColSpan() - 1 >= left;
      cell->SetCellMark(dvcsSelected, in);
      // Text selected inside a cell shows only in the cell where the selection starts.
      if (!in && !(r == FSelStartRow && c == FSelStartCol) && cell->HasSelection()) cell->Deselect(nullptr, false);
    }
  }
}

// Takes back what the table has placed in the document: the drag line, the capture, the inner
// selection and the chosen cell. The line's callback holds a pointer to this object, so it must
// not stay registered when the two part.
void TDVTableMouse::ForgetDocumentMouseState() {
  if (TCustomDVFormattedData* data = FTable.FormattedMain()) {
    data->UnregisterXorDrawing(&FTable);
    data->ReleaseMouseCapture(&FTable);
    // Another item may hold the inner selection by now, and that one is left alone.
    if (data->GetInnerSelectionItem() == &FTable) data->SetInnerSelectionItem(nullptr);
    ReleaseChosenCell();
  }
  ResetSelection();
  FMouseSelecting = false;
  FCachedHitRow = FCachedHitCol = -1;
  MarkSelectedCells();
}

// --- the selected cells in the editor -----------------------------------------------------------------

bool TDVTableMouse::CanClearSelectedCells() const {
  if (!FTable.HasOption(dvtoEditing)) return false;
  // With no cell selection, or outside an editor, there are no marked cells to look through and
  // the option alone decides.
  if (!FHasCellSelection || !FTable.EditData()) return true;
  // One marked cell with protected content is enough to refuse the whole clearing.
  const TDVTableRows& rows = FTable.Rows();
  for (int r = 0; r < rows.RowCount(); ++r)
    for (int c = 0; c < rows.GetRow(r)->Count(); ++c)
      if (const TDVTableCellData* cell = rows.GetCell(r, c);
          cell && (cell->CellMarks() & dvcsSelected) && cell->HasProtectedContent())
        return false;
  return true;
}

// Collects the cells first and clears them together, so the handler is asked about every marked
// cell before the content changes. Protected content is not looked at here;
// `CanClearSelectedCells` answers for that.
void TDVTableMouse::ClearSelectedCells() {
  if (!FHasCellSelection || !FTable.CanChange()) return;
  const TDVTableRows& grid = FTable.Rows();
  // Parallel lists: entry i of both makes one cell position.
  std::vector<int> rows, cols;
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.GetRow(r)->Count(); ++c) {
      const TDVTableCellData* cell = grid.GetCell(r, c);
      if (!cell || !(cell->CellMarks() & dvcsSelected)) continue;
      bool allow = true;
      // The handler can keep single cells out; the others are still cleared.
      if (FTable.OnCellEditing) FTable.OnCellEditing(&FTable, r, c, true, allow);
      if (!allow) continue;
      rows.push_back(r);
      cols.push_back(c);
    }
  // When every cell was refused, no empty undo group is made and no change is reported.
  if (rows.empty()) return;
  FTable.ChangeInUndoGroup([&] { FTable.ClearCells(rows, cols); });
}

// --- the mouse -----------------------------------------------------------------------------------------

bool TDVTableMouse::MouseMove(TShiftState shift, int x, int y, TCustomDVData* data) {
  auto* fdata = dynamic_cast<TCustomDVFormattedData*>(data);
  TDVTableRows& rows = FTable.Rows();
  // During a border drag the document moves the table's line itself.
  if (rows.IsEmpty() || (fdata && fdata->IsXorDrawingRegistered(&FTable))) return false;
  FTable.FPaintedAt = {0, 0};
  // A locked table swallows moves, whereas `MouseDown` and `MouseUp` answer false while it is
  // locked.
  if (FLock > 0) return true;
  int row = -1, col = -1;
  if (CellAtPoint(x, y, col, row)) {
    TDVTableCellData& cell = *rows.GetCell(row, col);
    if (FMouseSelecting && (shift & platform::ssLeft)) {
      const int rowOffset = row - FSelStartRow, colOffset = col - FSelStartCol;
      // Moves within the same cell change nothing, so marking, repainting and the selection event
      // happen just when the mouse enters another cell.
      if (rowOffset != FSelRowOffset || colOffset != FSelColOffset) {
        FSelRowOffset = rowOffset;
        FSelColOffset = colOffset;
        // Once set, the flag outlasts a return to the start. Dragging from (1, 1) to (1, 3) gives
        // offsets 0 and 2; going back gives 0 and 0, and the start cell stays selected as a whole.
        if (rowOffset != 0 || colOffset != 0) FHasCellSelection = true;
        MarkSelectedCells();
        FTable.RepaintAndReportSelection(true);
        FTable.SetEditorSelectedLook(FHasCellSelection);
      }
    }
    // While whole cells are being selected the cell under the mouse gets no moves, as they could
    // extend a text selection inside it.
    const bool inside = !(FMouseSelecting && FHasCellSelection) && FTable.InsideCellContent(cell, x, y);
    PutOutLinksOutside(FTable, inside ? &cell : nullptr);
    if (inside) cell.MouseMove(shift, x, y);
    return true;
  }
  PutOutLinksOutside(FTable, nullptr);
  if (!fdata) return true;
  int prevStart = 0, centre = 0;
  const int colBorder = FTable.FindColumnBorder(x, prevStart, centre);
  const int rowBorder = FTable.FindRowBorder(y, prevStart, centre);
  const bool editable = FTable.InEditor();
  platform::TCursor cursor = platform::crArrow;
  // Border 0 is the table's left or top edge and selects; higher numbers are borders that resize,
  // which also needs an editor. The first match wins, so where a column and a row border that can
  // both be dragged cross, the column's cursor shows.
  if (colBorder == 0 && FTable.HasOption(dvtoRowSelect) && FTable.SelectionAllowed())
    cursor = crTableSelectRow;
  else if (colBorder > 0 && FTable.HasOption(dvtoColSizing) && editable)
    cursor = platform::crHSplit;
  else if (rowBorder == 0 && FTable.HasOption(dvtoColSelect) && FTable.SelectionAllowed())
    cursor = crTableSelectCol;
  else if (rowBorder > 0 && FTable.HasOption(dvtoRowSizing) && editable)
    cursor = platform::crVSplit;
  if (cursor == crTableSelectRow || cursor == crTableSelectCol) RegisterTableCursors();
  fdata->SetControlCursor(cursor);
  return true;
}

void TDVTableMouse::StartBorderDrag(TCustomDVFormattedData& data, bool column, int border, int prevStart, int centre,
                                    int pos, bool shift) {
  // A busy editor refuses (an exception) before any drag state exists.
  FTable.SuspendCellEditing();
  FResizeBorder = border;
  // Keeps the distance between the press and the middle of the border, so the border doesn't jump
  // by it. Pressed at 98 with the middle at 100 the shift is 2; released at 148 with the column
  // starting at 40, the new width is 148 + 2 - 40 = 110.
  FResizeShift = centre - pos;
  FResizeStart = pos;
  FResizeMin = prevStart;
  FResizingColumn = column;
  FResizeShiftHeld = shift;
  data.CaptureMouse(&FTable, FTableLeft, FTableTop);
  // This registration also marks the drag as running: `MouseMove` steps aside while it exists, and
  // `MouseUp` finishes the resize when it finds it.
  data.RegisterXorDrawing([this](TCustomDVFormattedData* d, int x, int y) { DrawResizeLine(*d, x, y); }, &FTable);
}

void TDVTableMouse::DrawResizeLine(TCustomDVFormattedData& data, int x, int y) {
  platform::TCanvas* canvas = data.GetCanvas();
  if (!canvas) return;
  platform::TPen& pen = *canvas->Pen();
  // Inverting the pixels lets a second pass over the same line restore what was there.
  pen.SetMode(platform::pmNot);
  pen.SetWidth(1);
  pen.SetStyle(platform::psSolid);
  canvas->Brush()->SetStyle(platform::bsClear);
  // The line never goes before the start of the column (row) being sized.
  if (FResizingColumn) {
    // The limit is kept in the table's coordinates and the line is drawn in the view's. A limit of
    // 40 in a table at 10, scrolled by 30, gives 20, so an x of 5 is drawn at 20.
    x = std::max(x, FResizeMin + FTableLeft - data.GetHScrollPos());
    canvas->MoveTo(x, 0);
    canvas->LineTo(x, data.GetViewHeight());
  } else {
    y = std::max(y, FResizeMin + FTableTop - data.GetVScrollPos());
    canvas->MoveTo(0, y);
    canvas->LineTo(data.GetViewWidth(), y);
  }
  // Back to plain drawing, or whatever uses this pen next would invert as well.
  pen.SetMode(platform::pmCopy);
}

// A press in a cell goes to the cell editor or, without editing, to the cell itself and a possible
// selection drag. A press outside the cells resizes or selects by the borders. True means the
// table has dealt with the press.
bool TDVTableMouse::MouseDown(TMouseButton button, TShiftState shift, int x, int y, int itemNo, TCustomDVData* data) {
  auto* fdata = dynamic_cast<TCustomDVFormattedData*>(data);
  TDVTableItemInfo& table = FTable;
  if (table.Rows().IsEmpty() || FLock > 0 || !fdata) return false;
  table.FPaintedAt = {0, 0};
  const bool leftOrRight = button == platform::mbLeft || button == platform::mbRight;
  int row = -1, col = -1;
  TDVTableCellData* cell = CellAtPoint(x, y, col, row) ? table.Rows().GetCell(row, col) : nullptr;
  if (cell && leftOrRight && table.InEditor() && table.HasOption(dvtoEditing)) {
    // A right click keeps the selection it falls in (for a context menu).
    if (button == platform::mbRight && (IsCellInSelection(row, col) || table.IsInDocumentSelection())) return true;
    table.StartCellEditing(itemNo, row, col, false, button == platform::mbLeft, false, false,
                           (shift & platform::ssCtrl) != 0);
    int editedRow = -1, editedCol = -1;
    // Starting the editor may not have led to this cell, so the press is passed on only if it is
    // the one being edited now.
    if (table.GetEditedCell(editedRow, editedCol) && editedRow == row && editedCol == col) {
      if (platform::TWinControl* editor = table.GetInplaceEditor()) editor->SetMouseCapture(true);
      // The editor counts from the cell's corner and from where its vertically aligned text
      // begins: y 75 in a cell at 50 with a shift of 10 becomes 15.
      table.EditorMouseDown(button, shift, x - cell->Left, y - cell->Top - table.GetVAlignShift(*cell));
    }
    return true;
  }
  if (cell) {
    table.DestroyCellEditor(true);
    table.FocusHostControl();
    // The selection drag is set up first: making the table the holder of the inner selection
    // deselects the document, which must not take the press's place in the cell with it.
    const bool selecting = button == platform::mbLeft && BeginMouseSelection(row, col);
    if (leftOrRight) {
      // The document keeps the cell and `Choose` its position, by which `ReleaseChosenCell` finds
      // it again.
      fdata->SetChosenData(cell, &table);
      Choose(row, col);
    }
    if (table.InsideCellContent(*cell, x, y)) cell->MouseDown(button, shift, x, y);
    if (selecting) fdata->InvalidateControl();
    return true;
  }
  const bool rowSelect = table.HasOption(dvtoRowSelect), colSelect = table.HasOption(dvtoColSelect);
  const bool colSizing = table.InEditor() && table.HasOption(dvtoColSizing);
  const bool rowSizing = table.InEditor() && table.HasOption(dvtoRowSizing);
  if (button == platform::mbLeft && (rowSelect || colSelect || colSizing || rowSizing)) {
    const bool shiftHeld = (shift & platform::ssShift) != 0;
    int prevCol = 0, centreX = 0, prevRow = 0, centreY = 0;
    // A border is looked for only if an option could use it; -1 then matches none of the cases
    // below.
    const int colBorder = colSizing || rowSelect ? table.FindColumnBorder(x, prevCol, centreX) : -1;
    // Resizing is tried before selecting, and columns before rows. `StartBorderDrag` captures the
    // mouse itself, hence the early returns.
    if (colBorder > 0 && colSizing) {
      StartBorderDrag(*fdata, true, colBorder, prevCol, centreX, x, shiftHeld);
      return true;
    }
    const int rowBorder = rowSizing || colSelect ? table.FindRowBorder(y, prevRow, centreY) : -1;
    if (rowBorder > 0 && rowSizing) {
      StartBorderDrag(*fdata, false, rowBorder, prevRow, centreY, y, shiftHeld);
      return true;
    }
    if (rowBorder == 0 && colSelect) {
      if (const int c = table.GetColumnAt(x); c >= 0) table.SelectWholeColumns(c, 1);
    } else if (colBorder == 0 && rowSelect) {
      if (const int r = table.GetRowAt(y); r >= 0) table.SelectWholeRows(r, 1);
    }
    // Reached after a selection by the edge and also when no border was hit; `MouseUp` gives the
    // capture back in both cases.
    fdata->CaptureMouse(&table, FTableLeft, FTableTop);
    return true;
  }
  table.DestroyCellEditor(true);
  table.FocusHostControl();
  return false;
}

bool TDVTableMouse::MouseUp(TMouseButton button, TShiftState shift, int x, int y, int itemNo, TCustomDVData* data) {
  auto* fdata = dynamic_cast<TCustomDVFormattedData*>(data);
  TDVTableItemInfo& table = FTable;
  TDVTableRows& rows = table.Rows();
  if (rows.IsEmpty() || FLock > 0 || !fdata) return false;
  table.FPaintedAt = {0, 0};
  int row = -1, col = -1, editedRow = -1, editedCol = -1;
  const bool editing = table.GetEditedCell(editedRow, editedCol) != nullptr;
  TDVTableCellData* cell = CellAtPoint(x, y, col, row) ? rows.GetCell(row, col) : nullptr;
  if (button != platform::mbLeft) {
    if (editing || !cell) return true;
    if (table.InsideCellContent(*cell, x, y)) cell->MouseUp(button, shift, x, y);
    // Text selected in the chosen cell is worth keeping for a right click, just like marked cells
    // or a selection around the table.
    const bool chosenWithSelection = row == FChosenRow && col == FChosenCol && cell->HasSelection();
    if (button == platform::mbRight && (fdata->GetOptions() & richdoc::dvoRClickDeselects) &&
        !(cell->CellMarks() & dvcsSelected) && !table.IsInDocumentSelection() && !chosenWithSelection)
      fdata->SetSelection(itemNo, 1, itemNo, 1);
    return true;
  }
  if (fdata->IsXorDrawingRegistered(&table)) {
    // Unregistered before the resize, so the table no longer counts as being dragged while its
    // layout changes.
    fdata->UnregisterXorDrawing(&table);
    // Capture and the editor come back whatever the change does.
    const platform::TScopeGuard finish([&table, fdata] {
      fdata->ReleaseMouseCapture(&table);
      // The counterpart of the `SuspendCellEditing` call in `StartBorderDrag`.
      table.ResumeCellEditing();
    });
    if (table.CanChange()) {
      // Border k is the right (lower) edge of column (row) k - 1, and border 0 can't start a drag.
      const int index = FResizeBorder - 1;
      // A release where the press was is a plain click and must not fix a size or leave an undo
      // step.
      if (FResizingColumn && x != FResizeStart)
        table.ResizeColumn(index, x + FResizeShift - FResizeMin, FResizeShiftHeld);
      else if (!FResizingColumn && y != FResizeStart)
        table.ResizeRow(index, y + FResizeShift - FResizeMin);
    }
    return true;
  }
  if (FMouseSelecting && !editing) {
    // The release goes to the cell that got the press, even if the mouse is over another one now,
    // so that its own drag can end. The start is checked again, as the grid may have changed
    // since.
    if (FSelStartRow >= 0 && FSelStartRow < rows.RowCount() && FSelStartCol >= 0 &&
        FSelStartCol < rows.GetRow(FSelStartRow)->Count())
      if (TDVTableCellData* start = rows.GetCell(FSelStartRow, FSelStartCol)) start->MouseUp(button, shift, x, y);
  } else if (!FMouseSelecting && !editing && cell && table.InsideCellContent(*cell, x, y)) {
    cell->MouseUp(button, shift, x, y);
  }
  fdata->ReleaseMouseCapture(&table);
  FMouseSelecting = false;
  return true;
}

// --- the table's operations of the same names -------------------------------------------------------------

TDVTableMouse& TDVTableItemInfo::Mouse() {
  // Made on first use. The const queries below don't create it: without it there is no selection,
  // no chosen cell and no drag, and they answer so.
  if (!FMouse) FMouse = std::make_unique<TDVTableMouse>(*this);
  return *FMouse;
}

bool TDVTableItemInfo::CellAtPoint(int x, int y, int& col, int& row) { return Mouse().CellAtPoint(x, y, col, row); }

void TDVTableItemInfo::SelectCellRange(int startRow, int startCol, int rowOffset, int colOffset) {
  Mouse().SelectCellRange(startRow, startCol, rowOffset, colOffset);
}

void TDVTableItemInfo::SelectWholeColumns(int startCol, int colCount) {
  // Offsets are one less than the counts: one column in a table of three rows gives 2 and 0. An
  // empty table is refused by `SelectCellRange`.
  SelectCellRange(0, startCol, FRows->RowCount() - 1, colCount - 1);
}

void TDVTableItemInfo::SelectWholeRows(int startRow, int rowCount) {
  // Checked here already, because the row is read for its number of cells below.
  if (startRow < 0 || startRow >= FRows->RowCount()) return;
  SelectCellRange(startRow, 0, rowCount - 1, FRows->GetRow(startRow)->Count() - 1);
}

void TDVTableItemInfo::ClearCellSelection() { Mouse().ClearCellSelection(); }

bool TDVTableItemInfo::GetSelectedRange(bool useEditedCell, int& topRow, int& rowCount, int& colCount, int& leftCol) {
  return Mouse().GetSelectedRange(useEditedCell, topRow, rowCount, colCount, leftCol);
}

bool TDVTableItemInfo::IsCellInSelection(int row, int col) const {
  return FMouse && FMouse->IsCellInSelection(row, col);
}

void TDVTableItemInfo::MarkSelectedCells() { Mouse().MarkSelectedCells(); }

bool TDVTableItemInfo::BeginMouseSelection(int row, int col) { return Mouse().BeginMouseSelection(row, col); }

bool TDVTableItemInfo::MouseSelecting() const { return FMouse && FMouse->MouseSelecting(); }

bool TDVTableItemInfo::HasInnerSelection() const { return FMouse && FMouse->HasCellSelection(); }

int TDVTableItemInfo::ChosenRow() const { return FMouse ? FMouse->ChosenRow() : -1; }

int TDVTableItemInfo::ChosenCol() const { return FMouse ? FMouse->ChosenCol() : -1; }

void TDVTableItemInfo::LockMouse() { Mouse().Lock(); }

void TDVTableItemInfo::UnlockMouse() { Mouse().Unlock(); }

void TDVTableItemInfo::ForgetDocumentMouseState() { Mouse().ForgetDocumentMouseState(); }

bool TDVTableItemInfo::CanClearSelectedCells() const {
  // Without a mouse part no cell can be selected, which leaves the option to decide, as in the
  // method it stands in for.
  return FMouse ? FMouse->CanClearSelectedCells() : HasOption(dvtoEditing);
}

void TDVTableItemInfo::ClearSelectedCells() { Mouse().ClearSelectedCells(); }

bool TDVTableItemInfo::MouseDown(TMouseButton button, TShiftState shift, int x, int y, int itemNo,
                                 TCustomDVData* data) {
  return Mouse().MouseDown(button, shift, x, y, itemNo, data);
}

bool TDVTableItemInfo::MouseMove(TShiftState shift, int x, int y, int /*itemNo*/, TCustomDVData* data) {
  return Mouse().MouseMove(shift, x, y, data);
}

bool TDVTableItemInfo::MouseUp(TMouseButton button, TShiftState shift, int x, int y, int itemNo, TCustomDVData* data) {
  return Mouse().MouseUp(button, shift, x, y, itemNo, data);
}

void TDVTableItemInfo::MouseLeave(TCustomDVData* /*data*/) { PutOutLinksOutside(*this, nullptr); }

// --- resizing by the borders ----------------------------------------------------------------------------

int TDVTableItemInfo::ColumnBorderCentre(int k) const {
  // Border k lies before column k, and k equal to the number of columns means the table's right
  // border. With cell borders of 1 and a spacing of 2, a column starting at 120 has its border's
  // middle at 120 - 5 / 2 = 118 in whole numbers.
  const int count = static_cast<int>(FLayout.ColStarts.size());
  if (k >= count) return FLayout.Width - (BorderWidth + BorderHSpacing + CellBorderWidth) / 2;
  return FLayout.ColStarts[static_cast<size_t>(k)] - (2 * CellBorderWidth + CellHSpacing + 1) / 2;
}

void TDVTableItemInfo::ChangeInUndoGroup(const std::function<void()>& change) {
  TDVTableHost* host = EditData();
  const int itemNo = host ? GetItemNo() : -1;
  // Without an editing host, or with the table not found among the document's items, there is no
  // undo group to join, so the change is made directly.
  if (itemNo < 0) {
    change();
    Changed();
    return;
  }
  host->TableUndoGroup(itemNo, [&] {
    change();
    Changed();
  });
}

void TDVTableItemInfo::ResizeRow(int row, int height) {
  // The layout may have fewer rows than the grid, and the start of the row is read from it below.
  if (row < 0 || row >= FRows->RowCount() || row >= static_cast<int>(FLayout.RowStarts.size())) return;
  const bool last = row == FRows->RowCount() - 1;
  // The height runs from the row's start to the middle of its lower border, so the paddings and
  // the near part of that border come off to leave the content. Height 40 with padding 2, spacing
  // 2 and cell borders of 1 gives 40 - 4 - 2 = 34.
  const int d = height - 2 * CellPadding -
                (last ? (BorderWidth + BorderVSpacing + CellBorderWidth + 1) / 2 : CellVSpacing / 2 + CellBorderWidth);
  const int rowStart = FLayout.RowStarts[static_cast<size_t>(row)];
  ChangeInUndoGroup([&] {
    // Tells whether a cell of this row alone carries the new height; if not, the spanning cells
    // have to.
    bool tookD = false;
    const TDVTableRow* cells = FRows->GetRow(row);
    for (int c = 0; c < cells->Count(); ++c)
      if (const TDVTableCellData* cell = cells->GetCell(c); cell && cell->RowSpan() == 1) {
        SetCellBestHeight(std::max(d, 0), c, row);
        tookD = true;
      }
    // The cells coming down from rows above that end in this one.
    for (int r = 0; r < row; ++r) {
      // Cells ending in this row get 0 when a one-row cell carries the height, otherwise the
      // height from their own top: content height 34, row start 100 and cell top 60 make 74. Cells
      // that begin here and go on further down are left as they are.
      const TDVTableRow* above = FRows->GetRow(r);
      for (int c = 0; c < above->Count(); ++c)
        if (const TDVTableCellData* cell = above->GetCell(c); cell && r + cell->RowSpan() - 1 == row)
          SetCellBestHeight(tookD ? 0 : std::max(0, d + rowStart - cell->Top), c, r);
    }
  });
}

void TDVTableItemInfo::SetColumnWidth(int col, int width) {
  const int cols = FRows->GetColCount();
  const bool last = col == cols - 1;
  // Read without a check, so `col` must be valid in the layout too; `ResizeColumn` sees to that
  // for both of its calls.
  const int colWidth = FLayout.ColWidths[static_cast<size_t>(col)];
  // The cells that end in the column and span others: the width they get with the change applied.
  const auto spanningWidth = [&](const TDVTableCellData& cell) {
    // The present width plus the column's change, less the paddings: a cell of 150 over a column
    // going from 50 to 70, with padding 2, gets 166.
    return cell.Width + width - colWidth - 2 * CellPadding;
  };
  if (FRows->IsPercentColumn(col)) {
    // At least 1, as it is divided by below and the fixed columns may fill the whole table.
    const int64_t room = std::max(1, FLayout.Width - GetFixedWidth());
    // Percents are stored as negative widths: 60 out of a room of 240 becomes -25. The upper bound
    // of -1 keeps a tiny or negative width from turning into 0 or a fixed width, and 64 bits keep
    // the product from overflowing.
    const auto percent = [room](int64_t w) { return std::min(-1, static_cast<int>(-(w * 100 / room))); };
    // Unlike the fixed width further down, this one keeps the paddings in.
    const int wc = width - (last ? (BorderWidth + BorderHSpacing + CellBorderWidth) / 2 : CellBorderWidth + CellHSpacing / 2);
    bool took = false;
    for (int r = 0; r < FRows->RowCount(); ++r)
      if (const TDVTableCellData* cell = FRows->GetCell(r, col); cell && cell->ColSpan() == 1) {
        SetCellBestWidth(percent(wc), col, r);
        took = true;
      }
    // Spanning cells that end here drop to the smallest percent if a one-column cell carries the
    // width, so they don't compete with it.
    for (int r = 0; r < FRows->RowCount(); ++r)
      for (int c = 0; c < col; ++c)
        if (const TDVTableCellData* cell = FRows->GetCell(r, c); cell && c + cell->ColSpan() - 1 == col)
          SetCellBestWidth(took ? -1 : percent(spanningWidth(*cell)), c, r);
    return;
  }
  const int e = width - 2 * CellPadding -
                (last ? (BorderWidth + BorderHSpacing + CellBorderWidth + 1) / 2 : CellBorderWidth + CellHSpacing / 2);
  bool took = false;
  for (int r = 0; r < FRows->RowCount(); ++r)
    if (const TDVTableCellData* cell = FRows->GetCell(r, col); cell && cell->ColSpan() == 1) {
      // Not below 1, since a negative value would be read as a percent.
      SetCellBestWidth(std::max(e, 1), col, r);
      took = true;
    }
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < col; ++c)
      if (const TDVTableCellData* cell = FRows->GetCell(r, c); cell && c + cell->ColSpan() - 1 == col)
        SetCellBestWidth(took ? 1 : std::max(1, spanningWidth(*cell)), c, r);
}

void TDVTableItemInfo::ResizeColumn(int col, int width, bool keepOthers) {
  const int cols = FRows->GetColCount();
  // The column counts must agree exactly, as the neighbour's borders are taken from the layout as
  // well.
  if (col < 0 || col >= cols || cols != static_cast<int>(FLayout.ColStarts.size())) return;
  ChangeInUndoGroup([&] {
    const bool percent = FRows->IsPercentColumn(col);
    SetColumnWidth(col, width);
    // The neighbour makes up for the change just when both columns have fixed widths; the last
    // column has none to its right. `keepOthers` comes from Shift held at the press and lets the
    // later columns move along instead.
    if (percent || keepOthers || col + 1 >= cols || FRows->IsPercentColumn(col + 1)) return;
    // The next column's right border stays: its left one moved by as much as this one's right.
    const int moved = FLayout.ColStarts[static_cast<size_t>(col)] + width - ColumnBorderCentre(col + 1);
    const int next = ColumnBorderCentre(col + 2) - FLayout.ColStarts[static_cast<size_t>(col) + 1] - moved;
    SetColumnWidth(col + 1, next);
  });
}

}  // namespace richedit
