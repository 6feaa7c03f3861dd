// The table under the mouse: hit tests, the cell selection, border drags and the cursor.
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

bool TDVTableItemInfo::FindCellAtPoint(int /*x*/, int /*y*/, int& /*col*/, int& /*row*/) const { return false; }
bool TDVTableItemInfo::CellAtPoint(int /*x*/, int /*y*/, int& /*col*/, int& /*row*/) { return false; }
void TDVTableItemInfo::SelectCellRange(int /*startRow*/, int /*startCol*/, int /*rowOffset*/, int /*colOffset*/) {}
void TDVTableItemInfo::SelectWholeColumns(int /*startCol*/, int /*colCount*/) {}
void TDVTableItemInfo::SelectWholeRows(int /*startRow*/, int /*rowCount*/) {}
void TDVTableItemInfo::ClearCellSelection() {}
bool TDVTableItemInfo::GetSelectedRange(bool /*useEditedCell*/, int& /*topRow*/, int& /*rowCount*/, int& /*colCount*/,
                                        int& /*leftCol*/) {
  return false;
}
bool TDVTableItemInfo::IsCellInSelection(int /*row*/, int /*col*/) const { return false; }
void TDVTableItemInfo::MarkSelectedCells() {}
bool TDVTableItemInfo::BeginMouseSelection(int /*row*/, int /*col*/) { return false; }
bool TDVTableItemInfo::MouseSelecting() const { return false; }
bool TDVTableItemInfo::HasInnerSelection() const { return false; }
bool TDVTableItemInfo::MouseDown(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/, int /*x*/,
                                 int /*y*/, int /*itemNo*/, richdoc::TCustomDVData* /*data*/) {
  return false;
}
bool TDVTableItemInfo::MouseMove(platform::TShiftState shift, int x, int y, int itemNo, richdoc::TCustomDVData* data) {
  return TDVFullLineItemInfo::MouseMove(shift, x, y, itemNo, data);
}
bool TDVTableItemInfo::MouseUp(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/, int /*x*/,
                               int /*y*/, int /*itemNo*/, richdoc::TCustomDVData* /*data*/) {
  return false;
}

}  // namespace richedit
