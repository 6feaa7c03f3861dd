#pragma once
// Tables read from RTF. The reader reports cells and rows as events and leaves the row's
// definition (\trowd ... \cellx) in its state; the import collects each row's cells (their
// documents filled as the text arrives) with their boundaries in twips, and at the table's end
// lays all rows on one grid of column boundaries: one column per interval between boundaries, every
// cell spanning the intervals between its left and right boundary, merged cells joined (\clmgf /
// \clmrg across, \clvmgf / \clvmrg down). Nested tables (\itap, \nestrow) are tables of their own
// on a stack; each goes into its enclosing cell when it ends. Building at the end rather than per
// row keeps the cost linear: a boundary that appears late splits no rows already built.
//
// The table's own measures (spacing, padding, border widths, preferred width) come from sums kept
// row by row (TDVRTFTableSums).
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "richedit/rtf/RTFReaderState.h"

namespace richdoc {
class TCustomDVData;
class TCustomDVItemInfo;
}  // namespace richdoc

namespace richedit {

class TDVTableItemInfo;
class TDVTableCellData;

// A table's measures in pixels; -1 spacing: none given.
struct TDVRTFTableMeasures {
  int CellPadding = 0;
  int CellHSpacing = -1, BorderHSpacing = -1;
  int CellVSpacing = -1, BorderVSpacing = -1;
  int BorderWidth = 0, CellBorderWidth = 0;
  int BestWidth = 0;  // pixels; negative: percent
};

class TDVRTFTableSums {
public:
  // Twips as read; negative spacings count as not given.
  void AddTableBorder(int32_t width);
  void AddCellBorder(int32_t width);
  void AddPadding(int32_t padding);
  void AddHorizontalSpacing(int32_t spacing);
  // The row gap standing in for a spacing not given: it counts, but does not make spacing given.
  void AddHorizontalGap(int32_t gap);
  // Between rows: a row's top spacing below the first row, a bottom spacing above the last.
  void AddVerticalSpacing(int32_t spacing);
  // Above the first row and below the last: the table's border spacing. The last row's bottom is
  // set for each row in turn (negative: none), the last row's standing.
  void SetFirstTopSpacing(int32_t spacing);
  void SetLastBottomSpacing(int32_t spacing);
  // The width of the widest row: twips, or negated fiftieths of a percent.
  int32_t PreferredWidth = 0;

  // The measures of a table of rows rows. An average over nothing is 0 (a table without borders or
  // paddings), and a border of any width is at least 1 pixel wide.
  TDVRTFTableMeasures Finish(int rows, double pixelsPerTwip) const;

private:
  int64_t FTableBorderSum = 0, FCellBorderSum = 0, FPaddingSum = 0;
  int32_t FTableBorderCount = 0, FCellBorderCount = 0, FPaddingCount = 0;
  int64_t FHorizontalSum = 0, FVerticalSum = 0;
  int32_t FFirstTop = -1, FLastBottom = -1;
  bool FHorizontalGiven = false, FVerticalGiven = false;
};

// Columns one table may get: further boundaries snap to the nearest one (hostile input could
// otherwise make a grid of rows x boundaries slots).
constexpr size_t MaxRTFTableColumns = 1024;

// A cell read, waiting for the table's columns.
struct TDVRTFReadCell {
  std::unique_ptr<TDVTableCellData> Data;
  uint8_t HMerge = 0, VMerge = 0;  // 0 none, 1 first, 2 merged
  int32_t Left = 0, Right = 0;     // twips, snapped to the table's boundaries
};

struct TDVRTFReadRow {
  std::vector<TDVRTFReadCell> Cells;
  int32_t Left = 0;  // twips, snapped
};

// A table under construction.
struct TDVRTFTableInfo {
  TDVRTFTableInfo();
  ~TDVRTFTableInfo();
  TDVRTFTableInfo(const TDVRTFTableInfo&) = delete;
  TDVRTFTableInfo& operator=(const TDVRTFTableInfo&) = delete;

  // The item that gets the rows, and a one-row table whose cells collect the row being read.
  std::unique_ptr<TDVTableItemInfo> Table;
  std::unique_ptr<TDVTableItemInfo> RowTable;
  int Column = 0;         // the cell of RowTable being read
  bool RowEmpty = true;   // nothing placed since the last row end
  std::vector<TDVRTFReadRow> Rows;
  // Column boundaries in twips (ascending); a value within 1 twip of one is that one.
  std::set<int32_t> Boundaries;
  // The boundary for x: an existing one within 1 twip, else x added (the nearest once full).
  int32_t Boundary(int32_t x);

  TDVRTFTableSums Sums;
  int32_t LastBottomSpacing = -1;  // the previous row's bottom spacing in twips, -1 none
  bool ExplicitCellWidths = false, OneBorderColor = true, ExactSizes = false;
  // The RTF style of every shown side of the rows (of the cells) so far: -1 before any side shows,
  // 0 once they differ. Sides all outset or all inset are the raised or lowered border.
  int TableSideStyle = -1, CellSideStyle = -1;

  // What the enclosing document was doing, restored at the table's end.
  richdoc::TCustomDVData* OuterData = nullptr;
  richdoc::TCustomDVItemInfo* OuterLastItem = nullptr;
  bool PageBreak = false;
  richdoc::TCustomDVData* PageBreakData = nullptr;
};

}  // namespace richedit
