#pragma once
// Types and messages shared by the table's grid, its cells and (later) the table item.
#include <cstdint>

namespace richedit {

// Vertical alignment of a cell's content; dvcVDefault takes the row's.
enum TDVCellVAlign : uint8_t { dvcTop, dvcMiddle, dvcBottom, dvcVDefault };

// A preferred width: > 0 pixels, < 0 percent of the available width, 0 automatic.
using TDVHTMLLength = int32_t;

// Marks the table keeps on a cell.
enum : uint32_t {
  dvcsSelected = 0x40,         // the cell belongs to the table's cell selection
  dvcsFormatting = 0x100,      // the table is formatting the cell
  dvcsDeselecting = 0x1000,    // re-entry guard of Deselect
  dvcsReleasingChosen = 0x2000,  // re-entry guard of ReleaseChosenData
};

constexpr const char* errDVMergeParams = "Parameters for cell merging are not correct";
constexpr const char* errDVInvalidRowCol = "Invalid row or column index";
// A grid whose spans overlap, reach past it or leave a position uncovered.
constexpr const char* errDVCorruptGrid = "Table grid is corrupt";

}  // namespace richedit
