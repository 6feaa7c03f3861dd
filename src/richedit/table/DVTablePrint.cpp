// Printing a table: the record of its printed line, how it is cut into parts between bands of
// rows, and printing one part with the heading rows above it. Every measure here is in device
// pixels, taken from the layout made when the printed document measured the table.
#include "richedit/table/DVTablePrint.h"

#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/print/CustomPrintableDVData.h"

namespace richedit {

namespace {
// Carries a table from its measured layout to paper. CreateDrawLineInfo hands the measured row
// positions to a print record. InitSplit puts the body rows into one part, and each SplitLast call
// cuts the last part in two, using the ExtendRowBlock scans to keep merged rows together. Print
// then has PrepareLayout shift the record's row positions in place for one part, points the shared
// TDVTablePrinting at them, paints, and undoes it all through a scope guard. InitSplit must come
// before SplitLast, and RestoreLayout must follow each PrepareLayout.
constexpr const char* errTablePrinting = "Internal printing error";
}

// --- bands of rows -------------------------------------------------------------------------------

int TDVTableItemInfo::ExtendRowBlockDown(int row) const {
  // Also caps the result, so a span reaching past the grid's end cannot yield a row that does not
  // exist.
  const int last = FRows->RowCount() - 1;
  // Each step moves row down, so the scan ends; each covering cell is looked at once per step.
  for (bool moved = true; moved && row < last;) {
    moved = false;
    for (int c = FRows->GetColCount() - 1; c >= 0; --c) {
      int mCol = 0, mRow = 0;
      const TDVTableCellData* cell = FRows->GetMainCell(row, c, mCol, mRow);
      if (!cell) continue;
      const int bottom = std::min(last, mRow + std::max(cell->RowSpan(), 1) - 1);
      if (bottom > row) {
        // The scan restarts on the new row, since a cell there may reach further still: with one
        // cell over rows 0-1 and another over rows 1-2, row 0 gives 1, then 2.
        row = bottom;
        moved = true;
        break;
      }
      c = mCol;  // the columns the cell covers are done
    }
  }
  return row;
}

// Mirror of ExtendRowBlockDown: climbs to the topmost row of any cell covering the current row and
// rescans there, until no cell starts higher.
int TDVTableItemInfo::ExtendRowBlockUp(int row) const {
  for (bool moved = true; moved && row > 0;) {
    moved = false;
    for (int c = FRows->GetColCount() - 1; c >= 0; --c) {
      int mCol = 0, mRow = 0;
      if (!FRows->GetMainCell(row, c, mCol, mRow)) continue;
      if (mRow < row) {
        row = mRow;
        moved = true;
        break;
      }
      c = mCol;
    }
  }
  return row;
}

// False with no heading rows, and also when a merged cell runs from the heading into the body,
// since repeating the heading would then cut through that cell.
bool TDVTableItemInfo::HeadingRowsWhole() const {
  const int heading = std::min(HeadingRowCount, FRows->RowCount());
  return heading > 0 && ExtendRowBlockDown(heading - 1) == heading - 1;
}

// --- the print record --------------------------------------------------------------------------

std::unique_ptr<richdoc::TDVDrawLineInfo> TDVTableItemInfo::CreateDrawLineInfo() const {
  // Stands in when nothing was measured: its layout has no rows, so InitSplit refuses to cut, and
  // Print lays a table that has rows out afresh.
  static const TDVTablePrinting unmeasured;
  const TDVTablePrinting& measured = FPrinting ? *FPrinting : unmeasured;
  return std::make_unique<TDVTablePrintInfo>(*this, measured.MeasuredOnDevice, measured.MeasuredScale);
}

// RepeatHeading is settled once here, so cutting and printing agree on it. The record keeps a
// reference to the table and must not outlive it.
TDVTablePrintInfo::TDVTablePrintInfo(const TDVTableItemInfo& table, TDVTableItemFormattingInfo info,
                                     const richdoc::TDVScreenAndDevice& scale)
    : Info(std::move(info)), Scale(scale), RepeatHeading(table.HeadingRowsWhole()), FTable(table) {}

int TDVTablePrintInfo::BodyStart() const {
  return RepeatHeading ? std::clamp(FTable.HeadingRowCount, 0, RowCount()) : 0;
}

int TDVTablePrintInfo::RowBottom(int row) const {
  const auto r = static_cast<size_t>(row);
  return Info.RowStarts[r] + Info.RowHeights[r];
}

// Needs at least one row, or the last row's index would be -1. With row starts 2, 22, 42, 62,
// heights of 20, a total height of 84 and one repeated heading row, it is 22 + 84 - 82 = 24.
int TDVTablePrintInfo::Overhead() const {
  const int body = BodyStart();
  const int top = body < RowCount() ? Info.RowStarts[static_cast<size_t>(body)] : 0;
  return top + Info.Height - RowBottom(RowCount() - 1);
}

bool TDVTablePrintInfo::InitSplit() {
  PartsList.Clear();
  const int rows = RowCount();
  // A table laid out in other rows than it has now (changed since) is not cut.
  if ((FTable.PrintOptions & DVTablePrintOpt(dvtoRowsSplit)) == 0 || rows == 0 || rows != FTable.Rows().RowCount())
    return false;
  if (RepeatHeading && BodyStart() >= rows) return false;
  auto part = std::make_unique<TDVTablePrintPart>();
  part->FirstRow = BodyStart();
  part->RowCount = rows - part->FirstRow;
  part->Height = Info.Height;
  PartsList.Add(std::move(part));
  return true;
}

bool TDVTablePrintInfo::CanSplitFirst(int available) {
  const int body = BodyStart(), rows = RowCount();
  if (body >= rows) return false;
  const int band = FTable.ExtendRowBlockDown(body);
  // RowBottom counts from the table's top, so the top border and heading rows are already
  // included; only the space below the last row is added.
  return RowBottom(band) + (Info.Height - RowBottom(rows - 1)) < available;
}

// Continuing the numbers at Overhead, with available 70: row 2 needs 62 - 22 + 24 = 64 and fits,
// row 3 needs 84 and does not. The part keeps rows 1-2 at height 64, and the rest starts at row 3
// with height 24 + 82 - 62 = 44.
bool TDVTablePrintInfo::SplitLast(int available) {
  if (PartsList.Count() == 0) throw richdoc::EDocViewError(errTablePrinting);
  TDVTablePrintPart& last = *TablePart(PartsList.Count() - 1);
  const int rows = RowCount();
  if (last.RowCount == 1 || available >= last.Height) return false;
  if (BodyStart() >= rows) return false;
  const int first = last.FirstRow, partEnd = first + last.RowCount;
  const int overhead = Overhead(), top = Info.RowStarts[static_cast<size_t>(first)];
  // The first row whose bottom does not fit; the part's first row always stays.
  int cut = first + 1;
  while (cut < partEnd && RowBottom(cut) - top + overhead < available) ++cut;
  // The part is taller than available, so some row must fail to fit; if none does, heights and row
  // positions disagree.
  if (cut >= partEnd) throw richdoc::EDocViewError(errTablePrinting);
  int next = FTable.ExtendRowBlockUp(cut);
  // The cut fell inside the first band or right after its first row. Taking that whole band keeps
  // at least one row in the part, so repeated cutting always advances.
  if (next <= first + 1) next = FTable.ExtendRowBlockDown(first) + 1;
  const int kept = next - first;
  // The band fills the part, so there is nothing left to move to another page.
  if (kept == last.RowCount) return false;
  if (kept > last.RowCount) throw richdoc::EDocViewError(errTablePrinting);
  last.RowCount = kept;
  last.Height = overhead + RowBottom(next - 1) - top;
  auto rest = std::make_unique<TDVTablePrintPart>();
  rest->FirstRow = next;
  rest->RowCount = rows - next;
  rest->Height = overhead + RowBottom(rows - 1) - Info.RowStarts[static_cast<size_t>(next)];
  PartsList.Add(std::move(rest));
  return true;
}

void TDVTablePrintInfo::PrepareLayout(int partNo, std::vector<int>& rows) {
  rows.clear();
  const int count = RowCount();
  const TDVTablePrintPart* part = TablePart(partNo);
  FPrepared = {};
  // Saved before rows grows, while the row range in FPrepared is still empty: if push_back throws,
  // RestoreLayout puts back the height and shifts nothing.
  FPrepared.Height = Info.Height;
  if (!part || part->FirstRow >= count) {
    for (int r = 0; r < count; ++r) rows.push_back(r);
    return;
  }
  const int heading = RepeatHeading ? std::min(FTable.HeadingRowCount, part->FirstRow) : 0;
  const int end = std::min(count, part->FirstRow + part->RowCount);
  for (int r = 0; r < heading; ++r) rows.push_back(r);
  for (int r = part->FirstRow; r < end; ++r) rows.push_back(r);
  FPrepared.FirstRow = part->FirstRow;
  FPrepared.LastRow = end;
  // Must be computed before the loop below alters RowStarts. For a part starting at row 3 in the
  // example at Overhead it is 62 - 22 = 40, which puts row 3 right under the heading; for the
  // first part it is 0.
  FPrepared.Shift = Info.RowStarts[static_cast<size_t>(part->FirstRow)] - Info.RowStarts[static_cast<size_t>(heading)];
  for (int r = FPrepared.FirstRow; r < FPrepared.LastRow; ++r) Info.RowStarts[static_cast<size_t>(r)] -= FPrepared.Shift;
  Info.Height = part->Height;
}

// Call only after PrepareLayout: it writes back the saved height unconditionally. Clearing
// FPrepared keeps the shift from being added twice.
void TDVTablePrintInfo::RestoreLayout() {
  for (int r = FPrepared.FirstRow; r < FPrepared.LastRow; ++r) Info.RowStarts[static_cast<size_t>(r)] += FPrepared.Shift;
  Info.Height = FPrepared.Height;
  FPrepared = {};
}

// --- printing a part ------------------------------------------------------------------------------

richdoc::TCustomPrintableDVData* TDVTableItemInfo::PrintPage() const { return FPrinting ? FPrinting->Page : nullptr; }

platform::TColor TDVTableItemInfo::PrintBackColor(platform::TColor color) const {
  richdoc::TCustomPrintableDVData* page = PrintPage();
  // Tested before the white background option, so that clNone stays clNone instead of turning into
  // a white fill.
  if (!page || color == platform::clNone) return color;
  if (PrintOptions & DVTablePrintOpt(dvtoWhiteBackground)) return platform::clWhite;
  return richdoc::ConvertBackColorByMode(color, page->GetColorMode());
}

// Lines go through the text conversion, not the background one, and ignore dvtoWhiteBackground.
platform::TColor TDVTableItemInfo::PrintLineColor(platform::TColor color) const {
  richdoc::TCustomPrintableDVData* page = PrintPage();
  return page ? richdoc::ConvertTextColorByMode(color, page->GetColorMode()) : color;
}

void TDVTableItemInfo::Print(platform::TCanvas& canvas, int x, int y, int part, richdoc::TDVDrawLineInfo* info,
                             richdoc::TCustomDVData* data) {
  auto* page = dynamic_cast<richdoc::TCustomPrintableDVData*>(data);
  if (!page || !info) {
    TDVFullLineItemInfo::Print(canvas, x, y, part, info, data);
    return;
  }
  auto* record = dynamic_cast<TDVTablePrintInfo*>(info);
  // A record laid out for another grid (the table changed since) is not trusted: laid out again.
  if (record && record->Info.RowStarts.size() != static_cast<size_t>(FRows->RowCount())) record = nullptr;
  richdoc::TDVScreenAndDevice scale;
  TDVTableItemFormattingInfo own;
  TDVTablePrinting& printing = Printing();
  const richdoc::TDVScreenAndDevice* saved = printing.Scale;
  const platform::TPoint paintedAt = FPaintedAt;
  // Declared after scale and own, so it runs before they are destroyed and printing never keeps
  // pointers to dead locals, even when painting throws. It captures record after the check above,
  // so a rejected record is left untouched.
  const platform::TScopeGuard restore([this, &printing, saved, paintedAt, record] {
    printing.Scale = saved;
    printing.Layout = nullptr;
    printing.Page = nullptr;
    printing.Rows.clear();
    FPaintedAt = paintedAt;
    if (record) record->RestoreLayout();
  });
  if (record) {
    scale = record->Scale;
    record->PrepareLayout(part, printing.Rows);
    printing.Layout = &record->Info;
  } else {
    // Without a usable record there are no parts to go by: the table is laid out for this page's
    // device at the line's width and all its rows are printed, whatever part says.
    page->GetDeviceScaling(scale);
    FormatForDevice(info->Width, scale, own, &canvas);
    for (int r = 0; r < FRows->RowCount(); ++r) printing.Rows.push_back(r);
    printing.Layout = &own;
  }
  printing.Scale = &scale;
  printing.Page = page;
  PaintTable(canvas, x, y, canvas.ClipRect(), false);
}

}  // namespace richedit
