#pragma once
// The grid of a table: rows of cell slots, the single owner of the cells. Slot (r, c) holds the
// cell whose top-left corner is (r, c), or null when a merged cell covers it; every row has the
// same number of slots and no span reaches past the grid. The grid carries out the structural
// operations (merging, inserting and deleting rows and columns, cutting merged cells, clearing
// cells) and the primitives their undo records call to revert or repeat a step.
//
// Which cell covers a position is answered from an occupancy index, rebuilt in one pass over the
// grid after the grid changed, so that asking for every position of a table costs as much as the
// table. The operations ask all their questions before they change the grid.
#include <cstdint>
#include <memory>
#include <vector>

#include "richdoc/format/DVItemFormattedData.h"
#include "richdoc/support/DVList.h"
#include "richdoc/util/DeviceUtils.h"
#include "richedit/table/DVTableCellData.h"
#include "richedit/table/DVTableRecorder.h"
#include "richedit/table/DVTableTypes.h"

namespace richdoc {
class TCustomDVData;
class TCustomDVItemInfo;
}  // namespace richdoc

namespace richedit {

class TDVTableRows;

// One row of slots, left to right; a slot holds a cell or null.
class TDVTableRow : public richdoc::TDVDataList {
public:
  // n new cells.
  TDVTableRow(int n, richdoc::TCustomDVData* mainDVData, TDVTableRows* rows);
  ~TDVTableRow() override;

  TDVCellVAlign VAlign() const { return FVAlign; }
  void SetVAlign(TDVCellVAlign value) { FVAlign = value; }
  TDVTableRows* Rows() const { return FRows; }
  void SetRows(TDVTableRows* rows) { FRows = rows; }
  richdoc::TCustomDVData* GetParentDVData() const override;

  // EListError outside the row.
  TDVTableCellData* GetCell(int index) const { return static_cast<TDVTableCellData*>(Items(index)); }
  TDVTableCellData* AddCell();
  TDVTableCellData* InsertCell(int index);
  void InsertEmptySlot(int index);
  // Stores a cell (or null) and makes this row its row; PutCell frees what the slot held.
  void InsertCellObject(int index, std::unique_ptr<TDVTableCellData> cell);
  void PutCell(int index, std::unique_ptr<TDVTableCellData> cell);
  // The slot's cell goes to the caller; the slot stays, empty.
  std::unique_ptr<TDVTableCellData> TakeCell(int index);
  // Removes the slot, freeing its cell.
  void DeleteSlot(int index);
  void Clear() override;

  // Largest BestHeight of the row's single-row cells (0 when none).
  int32_t GetBestHeight() const;
  // Largest height of the row's single-row cells; 10 when that is 0.
  int GetHeight(bool ignoreContentHeight) const;
  // Some cell of this row (row number rowIndex) ends at or above the band's last row.
  bool HasCellEndingIn(int rowIndex, int bandTop, int bandCount) const;

private:
  using richdoc::TDVDataList::Add;
  using richdoc::TDVDataList::FreeAndDelete;
  using richdoc::TDVDataList::Insert;
  using richdoc::TDVDataList::RemoveWithoutFree;
  void Changed() const;

  TDVCellVAlign FVAlign = dvcTop;
  TDVTableRows* FRows;
};

class TDVTableRows : public richdoc::TDVList<TDVTableRow> {
public:
  // rowCount rows of colCount new cells. table: the table item (null while none holds the grid).
  TDVTableRows(int rowCount, richdoc::TCustomDVItemInfo* table, richdoc::TCustomDVData* mainDVData, int colCount);
  ~TDVTableRows() override;

  richdoc::TCustomDVData* MainDVData() const { return FMainDVData; }
  void SetMainDVData(richdoc::TCustomDVData* value) { FMainDVData = value; }
  richdoc::TCustomDVItemInfo* Table() const { return FTable; }
  // The undo side; null restores the one that records nothing.
  TDVTableRecorder& Recorder() const { return *FRecorder; }
  void SetRecorder(TDVTableRecorder* recorder);

  void Reset(int rowCount, int colCount);
  void Clear() override;
  TDVTableRow* AddRow(int n);
  TDVTableRow* InsertRow(int index, int n);
  void InsertRowObject(int index, std::unique_ptr<TDVTableRow> row);
  // EListError outside the grid.
  TDVTableRow* GetRow(int index) const { return Items(index); }
  int RowCount() const { return Count(); }
  // Slots of row 0 (0 without rows).
  int GetColCount() const { return Count() > 0 ? GetRow(0)->Count() : 0; }
  bool IsEmpty() const { return Count() == 0 || GetRow(0)->Count() == 0; }
  // The slot's cell or null; EListError outside the grid.
  TDVTableCellData* GetCell(int row, int col) const { return GetRow(row)->GetCell(col); }

  // The cell covering (row, col) and its top-left slot. EDocViewError "Invalid row or column
  // index" outside the grid; "Table grid is corrupt" when no cell, or more than one, covers it.
  TDVTableCellData* GetMainCell(int row, int col, int& mCol, int& mRow) const;
  // The grid changed: the occupancy index is rebuilt when next asked.
  void InvalidateCover() { FCoverValid = false; }

  // --- measures for formatting, over the cells that start in the column with ColSpan 1 ----------
  int GetColumnMinWidth(int col, const richdoc::TDVScreenAndDevice* scale, platform::TCanvas* canvas) const;
  // Largest pixel BestWidth; 0 as soon as one has a percent width.
  int GetColumnPixelWidth(int col) const;
  // Largest baseWidth * percent div 100 (0 when none has a percent width).
  int GetColumnPercentWidth(int col, int baseWidth) const;
  // Some row ends a percent-width cell in this column.
  bool IsPercentColumn(int col) const;
  // The sum of the pixel (percent) widths of the columns from..to-1; 0 when one of them has none.
  int64_t ColumnsOwnWidth(int from, int to, bool percent) const;

  // --- structural operations (0-based rows and columns) ------------------------------------------
  // Clips the spans to the grid; false when nothing is to merge. EDocViewError "Parameters for
  // cell merging are not correct" when a span is below 1 while the other exceeds 1.
  bool CheckMergeParams(int row, int col, int& colSpan, int& rowSpan) const;
  bool CanMergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyLines) const;
  // A refused merge beeps and changes nothing.
  void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowEmptyLines, bool adjustBestWidth);
  // The BestWidth a merged block gets: per row pixels add up and percents win over them; across
  // rows percents win over pixels, wider pixels and larger percents win.
  TDVHTMLLength GetMergedBestWidth(int row, int col, int rowCount, int colCount) const;
  bool HasEmptyColOutside(int row, int col, int rowSpan, int colSpan) const;
  bool HasEmptyRowOutside(int row, int col, int rowSpan, int colSpan) const;
  // copyIndex: the column (row) whose cells' properties the new cells take, -1 for none.
  // EDocViewError "Invalid row or column index" for indexes outside the grid or count below 1.
  void InsertCols(int index, int count, int copyIndex);
  void InsertRows(int index, int count, int copyIndex);
  // A count reaching past the grid is clipped (not from row or column 0).
  void DeleteRows(int index, int count, bool adjustHeights);
  void DeleteCols(int index, int count, bool adjustWidths);
  // Cuts the merged cell at (row, col) into cells of one slot each; its content stays in the
  // top-left one.
  void SplitCell(int row, int col);

  // --- steps and their inverses (what the undo records call) -------------------------------------
  void DoMerge(int topRow, int leftCol, int colSpan, int rowSpan, bool adjustBestWidth, TDVTableParking* parking);
  // Gives the absorbed cells back (last to first) with the items they gave the merged cell.
  void UnmergeCells(int row, int col, std::vector<TDVTableMergedCell>& items, int oldRowSpan, int oldColSpan,
                    TDVHTMLLength oldBestWidth);
  // Cuts the cell at (row, col) at atRow (atCol): its lower (right) part becomes a new cell.
  void SplitCellHorz(int row, int col, bool adjust, int atRow);
  void SplitCellVert(int row, int col, bool adjust, int atCol);
  void UnsplitCellHorz(int row, int col, int32_t oldBestHeight, int atRow);
  void UnsplitCellVert(int row, int col, TDVHTMLLength oldBestWidth, int atCol);
  // itemNo -1 asks the recorder for the table's number.
  void SetCellSpan(int itemNo, int row, bool isColSpan, int value, int col);
  void SpreadOverEmptyCells(int row, int col, int colSpan);
  void UnspreadOverEmptyCells(int row, int col, int colSpan);
  void FreeCells(int row, int col, int rowCount, int colCount);
  void CreateCells(int row, int col, int rowCount, int colCount);
  void InsertEmptyCells(int row, int col, int rowCount, int colCount);
  void DeleteCellSlots(int row, int col, int rowCount, int colCount);
  void InsertFullRows(int index, int count);
  void FreeRows(int index, int count);
  // Parks every cell of the block in the record (the cells stay in their slots), and back.
  void DetachCells(int row, int col, TDVTableParking* record, int rowCount, int colCount);
  void AttachCells(int row, int col, int rowCount, int colCount);
  // Rows (cells) leave the grid: parked in the record when there is one, else freed.
  void RemoveRows(int index, int count, TDVTableParking* parking);
  void RemoveCols(int index, int count, TDVTableParking* parking);
  // Puts parked rows back at index (the list is emptied).
  void RestoreRows(int index, std::vector<std::unique_ptr<TDVTableRow>>& rows);
  // Puts parked slots back at index: per row the next K = size / RowCount entries, as RemoveCols
  // gave them (last column first).
  void RestoreCols(int index, std::vector<std::unique_ptr<TDVTableCellData>>& cells);
  // Empties the cells named by the lists. With a parked list (undo) the cells go to it and to the
  // record, and new cells with their properties, boxes and spans take their slots.
  void ClearCells(std::vector<std::unique_ptr<TDVTableCellData>>* parked, const std::vector<int>& rows,
                  TDVTableParking* record, const std::vector<int>& cols);
  void RestoreClearedCells(std::vector<std::unique_ptr<TDVTableCellData>>& parked, const std::vector<int>& rows,
                           const std::vector<int>& cols);

private:
  using richdoc::TDVList<TDVTableRow>::Add;
  using richdoc::TDVList<TDVTableRow>::FreeAndDelete;
  using richdoc::TDVList<TDVTableRow>::Insert;
  using richdoc::TDVList<TDVTableRow>::RemoveWithoutFree;
  friend class TDVTableRow;

  // A covering cell with its top-left slot.
  struct TCoverHit {
    TDVTableCellData* Cell;
    int Row;
    int Col;
  };
  // The cells covering row index from the last column leftwards (ofRow), or column index from the
  // bottom row upwards, each once. Asked before a step changes the grid.
  std::vector<TCoverHit> CoveringCells(bool ofRow, int index) const;

  struct TCover {
    int32_t Row;
    int32_t Col;
    TDVTableCellData* Cell;
  };
  void BuildCover() const;
  void CheckRowCol(int row, int col) const;
  int UndoItemNo() const { return FRecorder->UndoItemNo(); }
  // A template's properties for a new cell, recorded.
  void CopyTemplate(int itemNo, int row, int col, const TDVTableCellData& tmpl, int colDivisor, int rowDivisor);
  void SetCellIntProperty(int itemNo, int row, int col, bool bestWidth, int32_t value);
  std::unique_ptr<TDVTableCellData> NewCell(TDVTableRow* row) const;

  richdoc::TCustomDVItemInfo* FTable;
  richdoc::TCustomDVData* FMainDVData;
  TDVTableRecorder* FRecorder;
  // Per position (row-major) the covering cell's top-left slot and the cell; Cell null: no cell
  // or several cover the position.
  mutable std::vector<TCover> FCover;
  mutable int FCoverCols = 0;
  mutable bool FCoverValid = false;
};

}  // namespace richedit
