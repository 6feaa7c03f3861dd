#pragma once
// Types and messages shared by the table's grid, its cells and (later) the table item.
#include <cstdint>

namespace richedit {

// Vertical alignment of a cell's content; dvcVDefault takes the row's.
enum TDVCellVAlign : uint8_t { dvcTop, dvcMiddle, dvcBottom, dvcVDefault };

// A preferred width: > 0 pixels, < 0 percent of the available width, 0 automatic.
using TDVHTMLLength = int32_t;

// The lengths a table keeps (screen pixels), held to these where they are read: stored tables,
// the RTF import, property changes. Borders and rules are as wide as a paragraph's border may be,
// padding and spacing as large; a preferred size is within what a view lays out, a percentage at
// most the whole. The layout adds them up over columns and rows in 64 bits.
constexpr int32_t MaxTableLineWidth = 1000;  // BorderWidth, CellBorderWidth, VRuleWidth, HRuleWidth
constexpr int32_t MaxTableSpacing = 1000;    // CellPadding (not below 0), the spacings (either sign)
constexpr int32_t MaxTableBestSize = 32767;  // BestWidth, BestHeight in pixels
constexpr int32_t MinTableBestPercent = -100;
// Sums the layout takes over columns and rows are held to this, so that positions built from a
// few of them stay inside 32 bits.
constexpr int32_t MaxTableLayoutLength = 1 << 28;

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
