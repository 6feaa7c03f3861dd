#pragma once
// The table under the mouse: the cell selection, border drags and the lock that keeps the mouse
// off while the table streams. The table makes it the first time the mouse or a selection needs
// it; the table's own operations of the same names forward here.
#include "platform/ui/forms/ControlTypes.h"

namespace richdoc {
class TCustomDVData;
class TCustomDVFormattedData;
}  // namespace richdoc

namespace richedit {

class TDVTableItemInfo;

class TDVTableMouse {
public:
  explicit TDVTableMouse(TDVTableItemInfo& table) : FTable(table) {}
  TDVTableMouse(const TDVTableMouse&) = delete;
  TDVTableMouse& operator=(const TDVTableMouse&) = delete;

  // The cell of the last hit is tried first.
  bool CellAtPoint(int x, int y, int& col, int& row);

  void SelectCellRange(int startRow, int startCol, int rowOffset, int colOffset);
  void ClearCellSelection();
  bool GetSelectedRange(bool useEditedCell, int& topRow, int& rowCount, int& colCount, int& leftCol);
  bool IsCellInSelection(int row, int col) const;
  void MarkSelectedCells();
  bool BeginMouseSelection(int row, int col);
  bool MouseSelecting() const { return FMouseSelecting; }
  bool HasCellSelection() const { return FHasCellSelection; }
  bool CanClearSelectedCells() const;
  void ClearSelectedCells();

  // The cell whose document is the chosen sub-document of the table's document.
  int ChosenRow() const { return FChosenRow; }
  int ChosenCol() const { return FChosenCol; }
  void Choose(int row, int col) {
    FChosenRow = row;
    FChosenCol = col;
  }

  void Lock() { ++FLock; }
  void Unlock() { FLock = FLock > 0 ? FLock - 1 : 0; }
  void ForgetDocumentMouseState();

  bool MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y, int itemNo,
                 richdoc::TCustomDVData* data);
  bool MouseMove(platform::TShiftState shift, int x, int y, richdoc::TCustomDVData* data);
  bool MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y, int itemNo,
               richdoc::TCustomDVData* data);

  // The cell and its item that hold the keyboard focus (-1: none); the table walks them.
  int FocusRow = -1, FocusCol = -1, FocusItem = -1;

private:
  // The cell range selected, clipped to the grid: rows top..bottom, columns left..right.
  bool SelectedRect(int& top, int& left, int& bottom, int& right) const;
  void ResetSelection();
  void ReleaseChosenCell();
  void DrawResizeLine(richdoc::TCustomDVFormattedData& data, int x, int y);
  void StartBorderDrag(richdoc::TCustomDVFormattedData& data, bool column, int border, int prevStart, int centre,
                       int pos, bool shift);

  TDVTableItemInfo& FTable;
  int FCachedHitRow = -1, FCachedHitCol = -1;
  // The selection: start cell and offset to its other corner; FHasCellSelection once it spans.
  int FSelStartRow = -1, FSelStartCol = -1, FSelRowOffset = 0, FSelColOffset = 0;
  bool FHasCellSelection = false;
  bool FMouseSelecting = false;
  int FChosenRow = -1, FChosenCol = -1;
  // A border drag: 1 + the column (row) left of (above) the border, the press, the border's
  // centre less the press, the start of that column (row); column or row; Shift at the press.
  int FResizeBorder = 0, FResizeStart = 0, FResizeShift = 0, FResizeMin = 0;
  bool FResizingColumn = false, FResizeShiftHeld = false;
  // The document position of the table's piece, taken whenever the mouse is captured.
  int FTableLeft = 0, FTableTop = 0;
  int FLock = 0;
};

}  // namespace richedit
