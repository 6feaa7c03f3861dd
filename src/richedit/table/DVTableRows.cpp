/*
 * Builds and edits the slot rows of a table grid, finds the cell covering a position and measures
 * columns for formatting. Slot edits in a row end in Changed(), which marks the grid's cover index
 * stale; edits of whole rows do the same through InvalidateCover(). GetMainCell() rebuilds the
 * index only when it meets an empty slot while the index is stale, so a run of edits costs no
 * rebuild. The width measures read the slots directly, except IsPercentColumn(), which also needs
 * covering cells. A negative BestWidth is a percent.
 */
#include "richedit/table/DVTableRows.h"

#include <algorithm>

#include "richdoc/base/DocViewError.h"

namespace richedit {

using richdoc::EDocViewError;

namespace {
// The one recorder shared by grids that have none set. It keeps FRecorder non-null, so Recorder()
// can return a reference and callers need no null test.
TDVTableRecorder& NoRecorder() {
  static TDVTableRecorder none;
  return none;
}
}  // namespace

// --- TDVTableRow -------------------------------------------------------------------------------

TDVTableRow::TDVTableRow(int n, richdoc::TCustomDVData* /*mainDVData*/, TDVTableRows* rows) : FRows(rows) {
  FItems.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) AddCell();
}

TDVTableRow::~TDVTableRow() = default;

// A row that RemoveRows() parked has no grid, and so no parent data until it is inserted again.
richdoc::TCustomDVData* TDVTableRow::GetParentDVData() const { return FRows ? FRows->MainDVData() : nullptr; }

void TDVTableRow::Changed() const {
  if (FRows) FRows->InvalidateCover();
}

TDVTableCellData* TDVTableRow::AddCell() {
  auto cell = std::make_unique<TDVTableCellData>(this);
  TDVTableCellData* added = cell.get();
  FItems.push_back(std::move(cell));
  Changed();
  return added;
}

TDVTableCellData* TDVTableRow::InsertCell(int index) {
  auto cell = std::make_unique<TDVTableCellData>(this);
  TDVTableCellData* added = cell.get();
  InsertCellObject(index, std::move(cell));
  return added;
}

void TDVTableRow::InsertEmptySlot(int index) { InsertCellObject(index, nullptr); }

// Shifts the slots from index on to the right but leaves every span as it is; the caller has to
// adjust spans that reach across the new slot.
void TDVTableRow::InsertCellObject(int index, std::unique_ptr<TDVTableCellData> cell) {
  if (cell) cell->SetRow(this);
  TDVDataList::Insert(index, std::move(cell));
  Changed();
}

void TDVTableRow::PutCell(int index, std::unique_ptr<TDVTableCellData> cell) {
  // Checked first, so that a bad index throws before the new cell is tied to this row.
  const size_t i = CheckedIndex(index);
  if (cell) cell->SetRow(this);
  FItems[i] = std::move(cell);
  Changed();
}

std::unique_ptr<TDVTableCellData> TDVTableRow::TakeCell(int index) {
  const size_t i = CheckedIndex(index);
  // The list holds base-typed pointers, hence the release and cast. The null left behind keeps the
  // column numbers of the slots to the right.
  std::unique_ptr<TDVTableCellData> cell(static_cast<TDVTableCellData*>(FItems[i].release()));
  Changed();
  return cell;
}

void TDVTableRow::DeleteSlot(int index) {
  TDVDataList::FreeAndDelete(index);
  Changed();
}

void TDVTableRow::Clear() {
  TDVDataList::Clear();
  Changed();
}

int32_t TDVTableRow::GetBestHeight() const {
  int32_t best = 0;
  // A cell over several rows does not tell how high this one row is, so it is left out.
  for (int i = 0; i < Count(); ++i)
    if (const TDVTableCellData* cell = GetCell(i); cell && cell->RowSpan() <= 1) best = std::max(best, cell->BestHeight());
  return best;
}

int TDVTableRow::GetHeight(bool ignoreContentHeight) const {
  int height = 0;
  for (int i = 0; i < Count(); ++i)
    if (TDVTableCellData* cell = GetCell(i); cell && cell->RowSpan() <= 1)
      height = std::max(height, cell->GetCellHeight(ignoreContentHeight));
  return height == 0 ? 10 : height;
}

bool TDVTableRow::HasCellEndingIn(int rowIndex, int bandTop, int bandCount) const {
  if (rowIndex < bandTop) return false;
  // With bandTop 2 and bandCount 3 the last row is 4: a cell in row 3 with RowSpan 2 ends in 3 + 2
  // - 1 = 4 and counts, one with RowSpan 3 does not.
  const int bandLast = bandTop + bandCount - 1;
  for (int i = 0; i < Count(); ++i)
    if (const TDVTableCellData* cell = GetCell(i); cell && rowIndex + cell->RowSpan() - 1 <= bandLast) return true;
  return false;
}

// --- TDVTableRows ------------------------------------------------------------------------------

TDVTableRows::TDVTableRows(int rowCount, richdoc::TCustomDVItemInfo* table, richdoc::TCustomDVData* mainDVData,
                           int colCount)
    : FTable(table), FMainDVData(mainDVData), FRecorder(&NoRecorder()) {
  Reset(rowCount, colCount);
}

TDVTableRows::~TDVTableRows() = default;

void TDVTableRows::SetRecorder(TDVTableRecorder* recorder) { FRecorder = recorder ? recorder : &NoRecorder(); }

void TDVTableRows::Reset(int rowCount, int colCount) {
  Clear();
  FItems.reserve(static_cast<size_t>(std::max(rowCount, 0)));
  for (int i = 0; i < rowCount; ++i) AddRow(colCount);
}

void TDVTableRows::Clear() {
  TDVList::Clear();
  InvalidateCover();
}

TDVTableRow* TDVTableRows::AddRow(int n) { return InsertRow(Count(), n); }

TDVTableRow* TDVTableRows::InsertRow(int index, int n) {
  auto row = std::make_unique<TDVTableRow>(n, FMainDVData, this);
  TDVTableRow* added = row.get();
  InsertRowObject(index, std::move(row));
  return added;
}

void TDVTableRows::InsertRowObject(int index, std::unique_ptr<TDVTableRow> row) {
  // A row coming back from parking has no grid yet; without this link its later slot edits would
  // not mark the index stale.
  row->SetRows(this);
  TDVList::Insert(index, std::move(row));
  InvalidateCover();
}

void TDVTableRows::CheckRowCol(int row, int col) const {
  // The column is checked against the slots of this very row, not those of row 0.
  if (row < 0 || row >= Count() || col < 0 || col >= GetRow(row)->Count()) throw EDocViewError(errDVInvalidRowCol);
}

// One pass over the slots: each cell claims the positions it covers. A position claimed twice,
// claimed by a span reaching past the grid, or claimed by none keeps no cell, and asking for it
// is an error instead of a walk that never ends.
void TDVTableRows::BuildCover() const {
  const int rows = Count();
  const int cols = GetColCount();
  FCoverCols = cols;
  FCover.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), TCover{-1, -1, nullptr});
  std::vector<uint8_t> claims(FCover.size(), 0);
  for (int r = 0; r < rows; ++r) {
    const TDVTableRow* row = GetRow(r);
    // A row longer than row 0 is read only up to the index width; a shorter one leaves its missing
    // positions unclaimed.
    const int slots = std::min(row->Count(), cols);
    for (int c = 0; c < slots; ++c) {
      TDVTableCellData* cell = row->GetCell(c);
      if (!cell) continue;
      // A span below 1 still claims the cell's own slot.
      const int rowSpan = std::max(cell->RowSpan(), 1);
      const int colSpan = std::max(cell->ColSpan(), 1);
      const bool inside = rowSpan <= rows - r && colSpan <= cols - c;
      const int lastRow = std::min(r + rowSpan, rows);
      const int lastCol = std::min(c + colSpan, cols);
      for (int rr = r; rr < lastRow; ++rr)
        for (int cc = c; cc < lastCol; ++cc) {
          const size_t at = static_cast<size_t>(rr) * static_cast<size_t>(cols) + static_cast<size_t>(cc);
          // A span past the grid poisons what it reaches.
          claims[at] = static_cast<uint8_t>(std::min(claims[at] + (inside ? 1 : 2), 2));
          // Later claims overwrite earlier ones here, which does no harm: the final loop drops the
          // cell wherever the claim count is not exactly 1.
          FCover[at] = TCover{r, c, cell};
        }
    }
  }
  for (size_t i = 0; i < FCover.size(); ++i)
    if (claims[i] != 1) FCover[i].Cell = nullptr;
  FCoverValid = true;
}

TDVTableCellData* TDVTableRows::GetMainCell(int row, int col, int& mCol, int& mRow) const {
  CheckRowCol(row, col);
  // A slot that holds a cell answers for itself, so the index is needed only for empty slots.
  if (TDVTableCellData* cell = GetCell(row, col)) {
    mRow = row;
    mCol = col;
    return cell;
  }
  if (!FCoverValid) BuildCover();
  // The index is as wide as row 0, so a column that exists only in a longer row has no entry and
  // would read the next row's.
  if (col >= FCoverCols) throw EDocViewError(errDVCorruptGrid);
  const TCover& cover = FCover[static_cast<size_t>(row) * static_cast<size_t>(FCoverCols) + static_cast<size_t>(col)];
  if (!cover.Cell) throw EDocViewError(errDVCorruptGrid);
  mRow = cover.Row;
  mCol = cover.Col;
  return cover.Cell;
}

int TDVTableRows::GetColumnMinWidth(int col, const richdoc::TDVScreenAndDevice* scale,
                                    platform::TCanvas* canvas) const {
  int width = 0;
  for (int r = 0; r < Count(); ++r)
    if (TDVTableCellData* cell = GetCell(r, col); cell && cell->ColSpan() <= 1)
      width = std::max(width, cell->GetCellMinWidth(scale, canvas));
  return width;
}

int TDVTableRows::GetColumnPixelWidth(int col) const {
  int width = 0;
  for (int r = 0; r < Count(); ++r) {
    const TDVTableCellData* cell = GetCell(r, col);
    if (!cell || cell->ColSpan() > 1) continue;
    // One percent cell settles the result for the whole column, whatever pixel widths came before
    // it.
    if (cell->BestWidth() < 0) return 0;
    width = std::max(width, cell->BestWidth());
  }
  return width;
}

int TDVTableRows::GetColumnPercentWidth(int col, int baseWidth) const {
  // A BestWidth of -25 on a base of 400 gives 400 * 25 / 100 = 100; pixel widths are ignored.
  int width = 0;
  for (int r = 0; r < Count(); ++r)
    if (const TDVTableCellData* cell = GetCell(r, col); cell && cell->ColSpan() <= 1 && cell->BestWidth() < 0)
      width = std::max(width, baseWidth * -cell->BestWidth() / 100);
  return width;
}

int64_t TDVTableRows::ColumnsOwnWidth(int from, int to, bool percent) const {
  int64_t sum = 0;
  for (int c = std::max(from, 0); c < std::min(to, GetColCount()); ++c) {
    // A base of 100 makes the percent measure return the percent itself.
    const int width = percent ? GetColumnPercentWidth(c, 100) : GetColumnPixelWidth(c);
    if (width <= 0) return 0;
    sum += width;
  }
  return sum;
}

bool TDVTableRows::IsPercentColumn(int col) const {
  for (int r = 0; r < Count(); ++r) {
    const TDVTableRow* row = GetRow(r);
    if (const TDVTableCellData* cell = row->GetCell(col)) {
      // A wider cell that starts here ends further right, so it does not decide for this column.
      if (cell->ColSpan() <= 1 && cell->BestWidth() < 0) return true;
      continue;
    }
    int mCol = 0, mRow = 0;
    const TDVTableCellData* cover = GetMainCell(r, col, mCol, mRow);
    if (cover->BestWidth() >= 0) continue;
    // The covering cell's last column is col.
    if (col == row->Count() - 1 || row->GetCell(col + 1)) return true;
    // The next slot is empty too, so the cell ends in col only if a different cell covers the next
    // position.
    int nextCol = 0, nextRow = 0;
    if (GetMainCell(r, col + 1, nextCol, nextRow) != cover) return true;
  }
  return false;
}

}  // namespace richedit
