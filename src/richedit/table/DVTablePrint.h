#pragma once
// A table on printed pages: the record the print layout keeps for the table's line holds the
// table laid out in device pixels and the parts the table is cut into, one per page. Cuts fall
// between bands of rows (rows joined by merged cells stay together), and every part after the
// first repeats the table's heading rows above its own rows.
#include <vector>

#include "richdoc/support/MultiDrawItemInfo.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {

// What the table keeps for a device other than the screen; made the first time it is laid out for
// one or printed.
struct TDVTablePrinting {
  // The device the layout is being made for (null: the screen).
  const richdoc::TDVScreenAndDevice* Scale = nullptr;
  // While printing: the layout in device pixels and the page the cells' content prints on.
  const TDVTableItemFormattingInfo* Layout = nullptr;
  richdoc::TCustomPrintableDVData* Page = nullptr;
  // While a cell's content prints: the cell and its box on the page.
  const TDVTableCellData* Cell = nullptr;
  platform::TRect CellRect;
  // While printing: the rows printed, in order (the repeated heading rows, then a part's rows).
  std::vector<int> Rows;
  // The layout in device pixels of the last measuring for a printed page and its scaling: the
  // print record made next for the table's line takes them.
  TDVTableItemFormattingInfo MeasuredOnDevice;
  richdoc::TDVScreenAndDevice MeasuredScale;
};

class TDVTablePrintPart : public richdoc::TDVMultiDrawItemPart {
public:
  int GetFirstRow() const { return FirstRow; }
  int32_t FirstRow = 0;  // the first body row the part prints (after the heading rows)
  int32_t RowCount = 0;
};

class TDVTablePrintInfo : public richdoc::TDVMultiDrawItemInfo {
public:
  TDVTablePrintInfo(const TDVTableItemInfo& table, TDVTableItemFormattingInfo info,
                    const richdoc::TDVScreenAndDevice& scale);
  TDVTablePrintPart* TablePart(int index) const { return static_cast<TDVTablePrintPart*>(Part(index)); }

  // False (the table moves to the next page whole) without dvtoRowsSplit, or when the heading
  // rows are all the rows.
  bool InitSplit() override;
  // Whether the heading rows, the first band of the body and the table's bottom fit in available.
  bool CanSplitFirst(int available) override;
  // Cuts the last part after the last band that fits in available (the first band stays whole even
  // when it does not fit). EDocViewError "Internal printing error" when there is no part, or the
  // row measures contradict the part's height.
  bool SplitLast(int available) override;

  // Makes Info the layout of part partNo (-1: the whole table) as printed, until RestoreLayout:
  // the part's rows move up under the repeated heading rows, in place, and the height becomes the
  // part's. rows gets the rows printed, in order.
  void PrepareLayout(int partNo, std::vector<int>& rows);
  void RestoreLayout();

  TDVTableItemFormattingInfo Info;          // device pixels
  const richdoc::TDVScreenAndDevice Scale;  // of the device the table was laid out for
  const bool RepeatHeading;

private:
  const TDVTableItemInfo& FTable;
  // What PrepareLayout changed: rows FirstRow .. LastRow - 1 moved up by Shift, and the height.
  struct {
    int FirstRow = 0, LastRow = 0, Shift = 0, Height = 0;
  } FPrepared;
  // The first body row: after the heading rows when they are repeated, else row 0.
  int BodyStart() const;
  int RowCount() const { return static_cast<int>(Info.RowStarts.size()); }
  int RowBottom(int row) const;
  // The table's top (border, spacing and repeated heading rows) and bottom (border, spacing):
  // what every part takes besides its rows.
  int Overhead() const;
};

}  // namespace richedit
