// Laying a table out: column widths from the cells' minimum widths and their pixel and percent
// widths, cells spanning columns sharing what they need, the room left going to the free columns;
// then the cells are formatted at their widths, rows take their tallest cell, and cells spanning
// rows share what they need. Every step is one pass over the grid (or over the cells of a span).
#include <algorithm>
#include <cmath>

#include "platform/base/Rounding.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/print/CustomPrintableDVData.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTablePrint.h"

namespace richedit {

namespace {
// Round to nearest, halves to even.
int RoundShareHalfEven(int64_t num, int64_t den) {
  // The divisor must not be zero; DistributeSpanWidth calls this only while columns remain. In the
  // default rounding mode 5 / 2 gives 2 and 7 / 2 gives 4.
  return static_cast<int>(std::nearbyint(static_cast<double>(num) / static_cast<double>(den)));
}
}  // namespace

// Column marks of one width run: how a column got its width.
enum : uint8_t { colFree = 0, colPixel = 1, colPercent = 2 };

// The working state that one width calculation hands from step to step. Format and GetMinWidth
// each build their own, and the steps change the widths, the marks and the room left in place.
struct TDVTableItemInfo::TWidthRun {
  // Refers to the caller's vector, so growing a column here changes the layout record directly.
  // The widths are those of the contents, without padding or borders.
  std::vector<int32_t>& ColWidths;
  // Stays empty while minimum widths are gathered, and DistributeSpanWidth then treats all columns
  // of a span as open to growth.
  std::vector<uint8_t> Marks;
  int64_t MinTotal = 0;
  // The room not yet given to a column: Avail less the minimum widths at the start, and lowered as
  // columns take their share.
  int64_t Extra = 0;
  // Base is the table's width without borders and spacing but with the cells' padding, and
  // percentages refer to it. Avail is Base without that padding, which is what the column widths
  // may add up to.
  int Base = 0;
  int Avail = 0;
  // Set when each column has a pixel width and the table has none: the columns then take what they
  // ask for, with no limit from Extra.
  bool AllFixed = false;
  // Counts the columns marked for a pixel width of their own. Those marked through a spanning cell
  // are not counted, and ShareExtraWidth depends on that difference.
  int PixelMarked = 0;
};

int TDVTableItemInfo::GetFixedWidth() const {
  const int64_t cols = FRows->GetColCount();
  // Everything across the table except column widths and padding. Before scaling, 3 columns with
  // cell spacing 2, border 1, border spacing 2 and cell border 1 make 2 * 2 + 2 * 3 + 3 * 2 = 16.
  return ScaleSumX((cols - 1) * CellHSpacing + 2 * (BorderWidth + BorderHSpacing) + cols * 2 * CellBorderWidth);
}

bool TDVTableItemInfo::AllColumnsFixed() const {
  const int cols = FRows->GetColCount();
  for (int c = 0; c < cols; ++c)
    if (FRows->GetColumnPixelWidth(c) <= 0) return false;
  // A grid without columns does not count as fixed.
  return cols > 0;
}

platform::TCanvas* TDVTableItemInfo::FormatCanvas(platform::TCanvas* canvas) const {
  // Without a canvas the document's own serves for measuring. With no formatted document either,
  // the result is null.
  if (canvas) return canvas;
  richdoc::TCustomDVFormattedData* host = FormattedMain();
  return host ? host->GetCanvas() : nullptr;
}

TDVTablePrinting& TDVTableItemInfo::Printing() {
  if (!FPrinting) FPrinting = std::make_unique<TDVTablePrinting>();
  return *FPrinting;
}

const richdoc::TDVScreenAndDevice* TDVTableItemInfo::DeviceScale() const {
  return FPrinting ? FPrinting->Scale : nullptr;
}

void TDVTableItemInfo::SetDeviceScale(const richdoc::TDVScreenAndDevice* scale) {
  // Clearing the scale of a table that never had one must not create the printing record, so null
  // is stored only when the record exists. A null scale stands for screen pixels, and ScaleX and
  // ScaleY then return their argument unchanged.
  if (scale || FPrinting) Printing().Scale = scale;
}

int TDVTableItemInfo::ScaleX(int n) const {
  const richdoc::TDVScreenAndDevice* scale = DeviceScale();
  return scale ? richdoc::XToDevice(n, *scale) : n;
}

int TDVTableItemInfo::ScaleY(int n) const {
  const richdoc::TDVScreenAndDevice* scale = DeviceScale();
  return scale ? richdoc::YToDevice(n, *scale) : n;
}

// The least width the table can take, in the units of device. It runs the same minimum pass as
// Format, single columns first and spanning cells after, but on a local vector, so the layout is
// not touched. The scale is switched for the duration and put back by the guard.
int TDVTableItemInfo::GetMinWidth(const richdoc::TDVScreenAndDevice* device) const {
  auto* self = const_cast<TDVTableItemInfo*>(this);
  const richdoc::TDVScreenAndDevice* saved = DeviceScale();
  self->SetDeviceScale(device);
  const platform::TScopeGuard restore([self, saved] { self->SetDeviceScale(saved); });
  if (FRows->IsEmpty()) return ScaleX(2 * (BorderWidth + BorderHSpacing));
  platform::TCanvas* canvas = FormatCanvas(nullptr);
  const bool ignoreContent = HasOption(dvtoIgnoreContentWidth);
  const int cols = FRows->GetColCount();
  std::vector<int32_t> widths(static_cast<size_t>(cols), 0);
  TWidthRun run{widths, {}, 0, 0, 0, 0, false, 0};
  for (int c = 0; c < cols; ++c) {
    int w = ignoreContent ? 0 : FRows->GetColumnMinWidth(c, device, canvas);
    // In a table of automatic width the pixel widths act as minimums. When the table has a width
    // of its own they are mere wishes, and only the contents count.
    if (BestWidth == 0) w = std::max(w, ScaleX(FRows->GetColumnPixelWidth(c)));
    widths[static_cast<size_t>(c)] = w;
    run.MinTotal += w;
  }
  for (int r = 0; r < FRows->RowCount(); ++r)
    for (int c = 0; c < cols; ++c) {
      TDVTableCellData* cell = FRows->GetCell(r, c);
      if (!cell || cell->ColSpan() <= 1) continue;
      int need = ignoreContent ? 0 : cell->GetCellMinWidth(device, canvas);
      if (BestWidth == 0) need = std::max(need, ScaleX(cell->BestWidth()));
      DistributeSpanWidth(run, r, c, need, 0, true, 2);
    }
  const int64_t total = GetPaddingWidth() + GetFixedWidth() + run.MinTotal;
  // A percentage is stored as a negative number and so never wins against the total; only a pixel
  // width can raise the minimum.
  return HoldLength(std::max<int64_t>(total, ScaleX(BestWidth)));
}

// Widens the columns under one spanning cell until it has need pixels for its contents. In minMode
// the growth evens the columns out and is added to MinTotal; otherwise it is spread in proportion
// and, unless all columns are fixed, taken from Extra and limited by it. kind is the highest
// column mark that may be widened.
void TDVTableItemInfo::DistributeSpanWidth(TWidthRun& run, int row, int col, int need, int depth, bool minMode,
                                           int kind) const {
  if (need == 0) return;
  const TDVTableCellData* cell = FRows->GetCell(row, col);
  const int span = std::clamp(cell->ColSpan(), 1, FRows->GetColCount() - col);
  const int p2 = ScaleX(2 * CellPadding);
  // Evening out may need several rounds; past 30 of them the proportional way finishes the work,
  // as it returns without calling itself again.
  const bool proportional = !minMode || depth > 30;
  auto width = [&](int c) -> int32_t& { return run.ColWidths[static_cast<size_t>(c)]; };
  std::vector<int> eligible;
  // Looks for the least committed columns: free ones first, then pixel columns, then percent ones,
  // stopping at the first level that offers any. With kind 1 the percent columns are not reached.
  for (int level = 0;; ++level) {
    eligible.clear();
    for (int c = col; c < col + span; ++c)
      if (minMode || run.Marks.empty() || run.Marks[static_cast<size_t>(c)] <= level) eligible.push_back(c);
    if (minMode || !eligible.empty() || kind < level + 1) break;
  }
  // What the span covers now, measured with padding but without the outer borders: each column
  // adds a full step and one surplus gap and border pair comes off. With spacing 2, padding 1 and
  // border 1, columns of 30 and 40 give 36 + 46 - 4 = 78.
  int64_t have = -ScaleX(CellHSpacing + 2 * CellBorderWidth);
  for (int c = col; c < col + span; ++c) have += width(c) + ScaleX(CellHSpacing + 2 * CellPadding + 2 * CellBorderWidth);
  int64_t weight = 0;
  for (int c : eligible) weight += (proportional && width(c) + p2 == 0) ? 1 : width(c) + p2;
  if (have >= need + p2 || eligible.empty()) return;
  int64_t deficit = need + p2 - have;
  if (!minMode && !run.AllFixed) {
    // Growth is paid from the room left. A span wanting 40 more with 25 left gets 25, and Extra
    // drops to 0.
    deficit = std::min(deficit, std::max<int64_t>(run.Extra, 0));
    run.Extra -= deficit;
  }
  int64_t target = weight + deficit;
  if (proportional) {
    for (int c : eligible) {
      // Each column takes its part of what remains, and target and weight shrink with it, so
      // rounding leaves nothing over: padded widths 30 and 60 with a target of 120 become 40 and
      // then 80. A zero width counts as 1, which keeps the divisor above zero.
      int64_t n = width(c) + p2;
      if (n == 0) n = 1;
      const int64_t grown = weight > 0 ? n * target / weight : target;
      width(c) = static_cast<int32_t>(grown - p2);
      target -= grown;
      weight -= n;
      if (minMode) run.MinTotal += grown - n;
    }
    return;
  }
  // Equalizing: columns already at or above an equal share keep their width; the others are
  // raised to the share of what is left.
  std::vector<bool> settled(eligible.size(), false);
  int64_t remaining = static_cast<int64_t>(eligible.size());
  for (size_t k = 0; k < eligible.size() && remaining > 0 && target > 0; ++k) {
    const int64_t n = width(eligible[k]) + p2;
    // Example with padding 2 in all: columns of 10 and 80 have padded widths 12 and 82. For a
    // target of 118 the equal share is 59, so the second is settled and leaves 36; the first then
    // grows to 34 and the second stays at 80.
    if (n >= RoundShareHalfEven(target, remaining)) {
      settled[k] = true;
      --remaining;
      target -= n;
    }
  }
  for (size_t k = 0; k < eligible.size() && remaining > 0; ++k) {
    if (settled[k]) continue;
    const int share = RoundShareHalfEven(target, remaining);
    const int c = eligible[k];
    if (width(c) + p2 < share) {
      run.MinTotal += share - p2 - width(c);
      width(c) = share - p2;
      --remaining;
      target -= share;
    }
  }
  // Rounding, or a column found too wide only after the share dropped, can leave the span short.
  // The next round measures again and returns at once when the need is met.
  DistributeSpanWidth(run, row, col, need, depth + 1, minMode, kind);
}

namespace {

// fn(row, col, cell) for every cell that spans columns, row by row.
template <class Fn>
void ForColumnSpans(const TDVTableRows& grid, Fn&& fn) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    const TDVTableRow* slots = grid.GetRow(r);
    for (int c = 0; c < slots->Count(); ++c)
      if (TDVTableCellData* cell = slots->GetCell(c); cell && cell->ColSpan() > 1) fn(r, c, *cell);
  }
}

// The columns of a span at col that are still free take mark.
void MarkSpan(std::vector<uint8_t>& marks, int col, int span, uint8_t mark) {
  // The first mark on a column stays: a later span cannot turn a percent column into a pixel one.
  // Spans past the last column are cut.
  const int cols = static_cast<int>(marks.size());
  for (int k = col; k < std::min(cols, col + span); ++k)
    if (marks[static_cast<size_t>(k)] == colFree) marks[static_cast<size_t>(k)] = mark;
}

}  // namespace

// Fills record in a fixed order: minimum widths, growth into the room left, column positions, row
// heights, then row positions. Cells are moved and formatted only when record is FLayout; for
// another record the numbers alone are calculated, with heights taken from the cells as they were
// last formatted.
void TDVTableItemInfo::Format(int width, TDVTableItemFormattingInfo& record, platform::TCanvas* canvas, bool force) {
  canvas = FormatCanvas(canvas);
  const int rows = FRows->RowCount(), cols = FRows->GetColCount();
  if (FRows->IsEmpty()) {
    record.ResetCounts();
    record.Width = ScaleX(2 * (BorderWidth + BorderHSpacing));
    record.Height = ScaleY(2 * (BorderWidth + BorderVSpacing));
    return;
  }
  // The columns decide the width only for a table without a width of its own.
  const bool allFixed = BestWidth == 0 && AllColumnsFixed();
  // The width aimed at: the table's pixel width, a percentage of the line (-50 on a line of 600
  // gives 300), 0 when the columns decide, or else the whole line.
  const int target = BestWidth > 0   ? ScaleX(BestWidth)
                     : BestWidth < 0 ? static_cast<int>(int64_t{width} * -BestWidth / 100)
                     : allFixed      ? 0
                                     : width;
  // An unchanged width and grid size means the record is kept. Changed contents are not noticed
  // here, so a caller that knows of them must pass force. A target of 0 is laid out afresh each
  // time.
  if (target != 0 && target == record.Width && !force && static_cast<int>(record.ColWidths.size()) == cols &&
      static_cast<int>(record.RowHeights.size()) == rows)
    return;
  record.Width = target;
  const int base = allFixed ? 0 : HoldLength(int64_t{record.Width} - GetFixedWidth());
  const int avail = allFixed ? 0 : HoldLength(int64_t{base} - GetPaddingWidth());
  record.ResetCounts();
  record.ColWidths.assign(static_cast<size_t>(cols), 0);
  TWidthRun run{record.ColWidths, {}, 0, 0, base, avail, allFixed, 0};
  MeasureMinWidths(run, canvas);
  if (allFixed || run.MinTotal < avail) {
    run.Marks.assign(static_cast<size_t>(cols), colFree);
    run.Extra = avail - run.MinTotal;
    std::vector<int64_t> percent(static_cast<size_t>(cols), 0);
    // The order gives the priority: percent columns draw on the room first, pixel columns next,
    // and ShareExtraWidth hands out whatever they left. Fixed columns skip the first step because
    // no table width exists to take a percentage of.
    if (!allFixed) GrowPercentColumns(run, percent);
    if (allFixed || run.Extra > 0) GrowPixelColumns(run);
    if (allFixed) {
      int64_t sum = 0;
      for (int32_t w : record.ColWidths) sum += w;
      record.Width = HoldLength(int64_t{GetFixedWidth()} + GetPaddingWidth() + sum);
    } else if (run.Extra > 0) {
      ShareExtraWidth(run, percent);
    }
  } else {
    // The content does not fit: the table grows past its target.
    record.Width = HoldLength(record.Width + run.MinTotal - avail);
  }
  // PlaceColumns has to come first, since it formats the cells at their widths and the row heights
  // follow from that. Spanning cells are settled before PlaceRows, because they may still raise
  // rows.
  PlaceColumns(record, canvas);
  MeasureRows(record);
  DistributeSpanHeight(record);
  PlaceRows(record);
}

void TDVTableItemInfo::MeasureMinWidths(TWidthRun& run, platform::TCanvas* canvas) const {
  // With this option the widths stay at 0 and MinTotal too, so the whole of Avail is left to
  // share.
  if (HasOption(dvtoIgnoreContentWidth)) return;
  const int cols = FRows->GetColCount();
  for (int c = 0; c < cols; ++c) {
    const int w = FRows->GetColumnMinWidth(c, DeviceScale(), canvas);
    run.ColWidths[static_cast<size_t>(c)] = w;
    run.MinTotal += w;
  }
  // Spanning cells come after the single columns, as they ask only for what the columns beneath
  // them do not provide yet.
  ForColumnSpans(*FRows, [&](int r, int c, TDVTableCellData& cell) {
    DistributeSpanWidth(run, r, c, cell.GetCellMinWidth(DeviceScale(), canvas), 0, true, 2);
  });
}

void TDVTableItemInfo::GrowPercentColumns(TWidthRun& run, std::vector<int64_t>& percent) const {
  // Percent columns first: they grow towards their share, taking from the room left.
  const int cols = FRows->GetColCount();
  const int p2 = ScaleX(2 * CellPadding);
  std::vector<int32_t>& widths = run.ColWidths;
  int64_t grown = 0, wanted = 0;
  for (int c = 0; c < cols; ++c) {
    const size_t i = static_cast<size_t>(c);
    // The percentage includes the cell's padding while column widths do not, hence the
    // subtraction; a share smaller than the padding counts as 0.
    percent[i] = std::max<int64_t>(FRows->GetColumnPercentWidth(c, run.Base) - p2, 0);
    if (widths[i] < percent[i]) {
      // A column below its share returns its minimum to the pool before the sharing. grown keeps
      // the sum of the minimums still to be honoured.
      run.Extra += widths[i];
      grown += widths[i];
      wanted += percent[i];
    }
  }
  if (wanted > 0) {
    // With enough room the factor becomes 1 and each column gets its full share; with less they
    // shrink alike. For shares of 200 and 100, room 370 gives exactly 200 and 100 and leaves 70,
    // while room 150 gives 100 and 50, if the minimums allow it.
    wanted = std::max(wanted, run.Extra);
    for (int c = 0; c < cols && wanted > 0; ++c) {
      const size_t i = static_cast<size_t>(c);
      if (percent[i] <= 0) continue;
      if (widths[i] >= percent[i]) {
        run.Marks[i] = colPercent;
        continue;
      }
      int64_t e = percent[i] * run.Extra / wanted;
      if (e > 0) run.Marks[i] = colPercent;
      // The cap holds back the minimums of the columns still to come: this one may take its own
      // minimum plus the room that is left after all of them.
      e = std::min<int64_t>(e, widths[i] + run.Extra - grown);
      const int32_t old = widths[i];
      widths[i] = static_cast<int32_t>(std::max<int64_t>(old, e));
      run.Extra -= widths[i];
      grown -= old;
      wanted -= percent[i];
    }
  }
  if (run.Extra > 0)
    ForColumnSpans(*FRows, [&](int r, int c, TDVTableCellData& cell) {
      if (cell.BestWidth() >= 0) return;
      DistributeSpanWidth(run, r, c, static_cast<int>(static_cast<int64_t>(-cell.BestWidth()) * run.Base / 100) - p2,
                          0, false, 2);
      // The columns are marked even if the span already had its width, so that pixel widths and
      // free sharing leave them alone afterwards.
      MarkSpan(run.Marks, c, cell.ColSpan(), colPercent);
    });
}

void TDVTableItemInfo::GrowPixelColumns(TWidthRun& run) const {
  const int cols = FRows->GetColCount();
  for (int c = 0; c < cols; ++c) {
    const size_t i = static_cast<size_t>(c);
    if (run.Marks[i] != colFree) continue;
    int64_t b = ScaleX(FRows->GetColumnPixelWidth(c));
    if (b <= 0) continue;
    // The mark is set before the width is compared, so a column whose contents are already wider
    // than its pixel width keeps its width and still no longer counts as free.
    run.Marks[i] = colPixel;
    ++run.PixelMarked;
    if (run.ColWidths[i] >= b) continue;
    if (!run.AllFixed) {
      // The column gives back its minimum and then takes its whole width: with minimum 30, a wish
      // of 100 and 50 left, the pool becomes 80, the column gets 80 and nothing remains.
      run.Extra += run.ColWidths[i];
      b = std::min(b, run.Extra);
    }
    run.ColWidths[i] = static_cast<int32_t>(b);
    if (!run.AllFixed) {
      run.Extra -= b;
      if (run.Extra == 0) break;
    }
  }
  ForColumnSpans(*FRows, [&](int r, int c, TDVTableCellData& cell) {
    if (cell.BestWidth() <= 0) return;
    // The 1 keeps percent columns from being widened for the sake of a pixel width.
    DistributeSpanWidth(run, r, c, ScaleX(cell.BestWidth()), 0, false, 1);
    MarkSpan(run.Marks, c, cell.ColSpan(), colPixel);
  });
}

void TDVTableItemInfo::ShareExtraWidth(TWidthRun& run, const std::vector<int64_t>& percent) const {
  // What is left goes to the free columns; without any, to the percent columns when no column
  // has a pixel width, else to the columns that are not percent ones, by their pixel widths.
  const int cols = FRows->GetColCount();
  int free = 0;
  for (uint8_t m : run.Marks) free += m == colFree ? 1 : 0;
  if (free > 0) {
    for (int c = 0; c < cols && run.Extra > 0; ++c) {
      const size_t i = static_cast<size_t>(c);
      if (run.Marks[i] != colFree) continue;
      // Dividing by the columns still waiting lets the last one absorb the remainder: 10 over
      // three columns goes out as 3, 3 and 4.
      const int64_t add = run.Extra / free--;
      run.ColWidths[i] += static_cast<int32_t>(add);
      run.Extra -= add;
    }
    return;
  }
  std::vector<int64_t> weights(static_cast<size_t>(cols), 0);
  int64_t total = 0;
  for (int c = 0; c < cols; ++c) {
    const size_t i = static_cast<size_t>(c);
    const bool isPercent = FRows->IsPercentColumn(c);
    // A weight of 0 excludes a column, so those that take part weigh at least 1. If none
    // qualifies, total stays 0 and the room is left for PlaceColumns to spread.
    if (run.PixelMarked == 0 && isPercent)
      weights[i] = std::max<int64_t>(percent[i], 1);
    else if (run.PixelMarked > 0 && !isPercent)
      weights[i] = std::max(FRows->GetColumnPixelWidth(c), 1);
    total += weights[i];
  }
  for (int c = 0; c < cols && total > 0; ++c) {
    const size_t i = static_cast<size_t>(c);
    if (weights[i] == 0) continue;
    // Shares follow the weights still open: 100 over weights 50 and 150 gives 25, then 75.
    const int64_t add = std::min(run.Extra * weights[i] / total, run.Extra);
    run.ColWidths[i] += static_cast<int32_t>(add);
    run.Extra -= add;
    total -= weights[i];
  }
}

// Takes each row's height from its cells as last formatted, so it must run after PlaceColumns.
// RowHeights holds contents only; record.Height adds padding, borders and spacing.
void TDVTableItemInfo::MeasureRows(TDVTableItemFormattingInfo& record) const {
  const int rows = FRows->RowCount();
  record.RowHeights.assign(static_cast<size_t>(rows), 0);
  const bool ignoreHeight = HasOption(dvtoIgnoreContentHeight);
  int64_t heights = 0;
  for (int r = 0; r < rows; ++r) {
    record.RowHeights[static_cast<size_t>(r)] = ScaleY(FRows->GetRow(r)->GetHeight(ignoreHeight));
    heights += record.RowHeights[static_cast<size_t>(r)];
  }
  const int64_t rowCount = rows;
  record.Height = HoldLength(ScaleSumY(2 * (CellPadding * rowCount + BorderWidth + BorderVSpacing) +
                                       CellVSpacing * (rowCount - 1) + rowCount * 2 * CellBorderWidth) +
                             heights);
}

void TDVTableItemInfo::PlaceColumns(TDVTableItemFormattingInfo& record, platform::TCanvas* canvas) {
  const int cols = FRows->GetColCount();
  // Room the widths leave inside the table (a target wider than the columns want, none of them
  // free) is shared evenly, so that the cells fill the table.
  int64_t sum = 0;
  for (int32_t w : record.ColWidths) sum += w;
  int64_t left = record.Width - (int64_t{GetFixedWidth()} + GetPaddingWidth() + sum);
  for (int c = 0; c < cols && left > 0; ++c) {
    const int64_t add = left / (cols - c);
    record.ColWidths[static_cast<size_t>(c)] += static_cast<int32_t>(add);
    left -= add;
  }
  record.ColStarts.assign(static_cast<size_t>(cols), 0);
  int64_t x = ScaleX(BorderWidth + BorderHSpacing);
  const int border = ScaleX(CellBorderWidth), p2 = ScaleX(2 * CellPadding), gap = ScaleX(CellHSpacing);
  for (int c = 0; c < cols; ++c) {
    // A column starts just inside its cell's border, before the padding. With border 1, border
    // spacing 2, cell border 1, padding 1, gap 2 and a width of 50 the first start is 4 and the
    // next 60.
    x += border;
    record.ColStarts[static_cast<size_t>(c)] = HoldLength(x);
    x += int64_t{record.ColWidths[static_cast<size_t>(c)]} + p2 + border + gap;
  }
  // A record measured for a device stops here: the cells have one position each, and it belongs to
  // the screen layout.
  if (&record != &FLayout) return;
  for (int r = 0; r < FRows->RowCount(); ++r) {
    const TDVTableRow* slots = FRows->GetRow(r);
    for (int c = 0; c < slots->Count(); ++c) {
      TDVTableCellData* cell = slots->GetCell(c);
      if (!cell) continue;
      const int last = std::min(cols, c + std::max(cell->ColSpan(), 1)) - 1;
      cell->Left = record.ColStarts[static_cast<size_t>(c)];
      // Measured from the first column's start to the end of the last one, so a spanning cell also
      // covers the borders and gaps between its columns.
      cell->Width = record.ColStarts[static_cast<size_t>(last)] + record.ColWidths[static_cast<size_t>(last)] + p2 -
                    cell->Left;
      cell->SetCellMark(dvcsFormatting, true);
      cell->FormatDrawLines(false, true, false, false, canvas, 0, true);
      cell->SetCellMark(dvcsFormatting, false);
    }
  }
}

// Raises rows until each cell spanning them fits. Spans are handled from the top down, and a later
// one sees the rows already raised by the earlier ones, so it asks only for what is still missing.
void TDVTableItemInfo::DistributeSpanHeight(TDVTableItemFormattingInfo& record) {
  const int rows = FRows->RowCount();
  const bool ignoreHeight = HasOption(dvtoIgnoreContentHeight);
  for (int r = 0; r < rows; ++r) {
    const TDVTableRow* slots = FRows->GetRow(r);
    for (int c = 0; c < slots->Count(); ++c) {
      TDVTableCellData* cell = slots->GetCell(c);
      if (!cell || cell->RowSpan() <= 1) continue;
      const int span = std::min(cell->RowSpan(), rows - r);
      const int64_t need = ScaleY(cell->GetCellHeight(ignoreHeight) + 2 * CellPadding);
      int64_t have = -ScaleY(CellVSpacing + 2 * CellBorderWidth);
      for (int k = r; k < r + span; ++k)
        have += record.RowHeights[static_cast<size_t>(k)] + ScaleY(CellVSpacing + 2 * CellPadding + 2 * CellBorderWidth);
      if (have >= need) continue;
      int64_t deficit = need - have;
      // The table's height grows by the same amount as the rows below, which keeps it equal to
      // their sum plus the fixed parts.
      record.Height = HoldLength(record.Height + deficit);
      // Rows in which no other cell ends inside the span take it, by their heights.
      std::vector<int> take;
      for (int k = r; k < r + span; ++k)
        if (!FRows->GetRow(k)->HasCellEndingIn(k, r, span)) take.push_back(k);
      if (take.empty())
        for (int k = r; k < r + span; ++k) take.push_back(k);
      int64_t weight = 0;
      for (int k : take) weight += record.RowHeights[static_cast<size_t>(k)];
      for (size_t i = 0; i < take.size(); ++i) {
        int32_t& h = record.RowHeights[static_cast<size_t>(take[i])];
        // Rows of no height share equally; the last takes the rest.
        const int64_t g = i + 1 == take.size() ? deficit
                          : weight > 0         ? h * deficit / weight
                                               : deficit / static_cast<int64_t>(take.size() - i);
        weight -= h;
        h = HoldLength(h + g);
        deficit -= g;
      }
    }
  }
}

void TDVTableItemInfo::PlaceRows(TDVTableItemFormattingInfo& record) {
  const int rows = FRows->RowCount();
  record.RowStarts.assign(static_cast<size_t>(rows), 0);
  int64_t y = ScaleY(BorderWidth + BorderVSpacing);
  const int border = ScaleY(CellBorderWidth), p2 = ScaleY(2 * CellPadding), gap = ScaleY(CellVSpacing);
  for (int r = 0; r < rows; ++r) {
    y += border;
    record.RowStarts[static_cast<size_t>(r)] = HoldLength(y);
    y += int64_t{record.RowHeights[static_cast<size_t>(r)]} + p2 + border + gap;
  }
  // As with the columns, only the screen layout moves the cells. A cell spanning rows gets the
  // height from its first row's start to its last row's end, padding included.
  if (&record != &FLayout) return;
  for (int r = 0; r < rows; ++r) {
    const TDVTableRow* slots = FRows->GetRow(r);
    for (int c = 0; c < slots->Count(); ++c) {
      TDVTableCellData* cell = slots->GetCell(c);
      if (!cell) continue;
      const int last = std::min(rows, r + std::max(cell->RowSpan(), 1)) - 1;
      cell->Top = record.RowStarts[static_cast<size_t>(r)];
      cell->Height = record.RowStarts[static_cast<size_t>(last)] + record.RowHeights[static_cast<size_t>(last)] + p2 -
                     cell->Top;
    }
  }
}

void TDVTableItemInfo::MeasureInLine(int lineWidth, bool measureFlag, platform::TCanvas* canvas, bool printing,
                                     int& width, int& height) {
  // Both stay 0 when no device is involved, and the measures are then in FLayout alone.
  width = height = 0;
  bool force = measureFlag;
  if (FLayout.Stale) {
    // The flag is used up here, and the zeroed width together with force makes sure that Format
    // does not keep the old record.
    FLayout.Stale = false;
    FLayout.Width = 0;
    force = true;
  }
  // A printed document at the screen's own resolution formats unscaled, yet the table is still
  // printed: its page parts come from the measures taken here.
  richdoc::TCustomDVFormattedData* host = FormattedMain();
  if (!printing && !dynamic_cast<richdoc::TCustomPrintableDVData*>(host)) host = nullptr;
  if (!host) {
    Format(lineWidth, FLayout, canvas, force);
    return;
  }
  // On a device of another resolution the line width is in device pixels: the cells are laid out
  // for the same width in screen pixels (their content's heights come from there), and the size
  // the line gets is the table's laid out in device pixels, as printing draws it.
  richdoc::TDVScreenAndDevice scale;
  host->GetDeviceScaling(scale);
  // The screen layout must precede the device one: it formats the cells, and the device record
  // scales the heights found there.
  Format(richdoc::XToScreen(lineWidth, scale), FLayout, canvas, force);
  TDVTablePrinting& device = Printing();
  FormatForDevice(lineWidth, scale, device.MeasuredOnDevice, canvas);
  device.MeasuredScale = scale;
  width = device.MeasuredOnDevice.Width;
  height = device.MeasuredOnDevice.Height;
}

// Lays out into record with the given scale in effect and always by force, as the width alone does
// not tell whether the scale has changed. The guard restores the former scale before the caller's
// object can go away.
void TDVTableItemInfo::FormatForDevice(int width, const richdoc::TDVScreenAndDevice& scale,
                                       TDVTableItemFormattingInfo& record, platform::TCanvas* canvas) {
  const richdoc::TDVScreenAndDevice* saved = DeviceScale();
  SetDeviceScale(&scale);
  const platform::TScopeGuard restore([this, saved] { SetDeviceScale(saved); });
  Format(width, record, canvas, true);
}

int TDVTableItemInfo::GetVAlignShift(const TDVTableCellData& cell) const {
  // With height 50, padding 2 and contents of 20 the room is 46, so the shift is 13 in the middle
  // and 26 at the bottom. Contents taller than the room start at the top, never above it.
  const int room = cell.Height - ScaleY(2 * CellPadding);
  const int content = CellContentHeight(cell);
  switch (cell.GetRealVAlign()) {
    case dvcMiddle: return std::max(0, (room - content) / 2);
    case dvcBottom: return std::max(0, room - content);
    default: return 0;
  }
}

// --- hit tests -----------------------------------------------------------------------------------

namespace {
// Serves columns and rows alike. It returns 0 for the outer border before the first start, the
// number of starts for the one at the far end, c + 1 for the border between c and c + 1, and -1
// away from any. prevStart and borderPos are set only on a hit.
int FindBorderIn(int pos, int size, int outer, int between, const std::vector<int32_t>& starts, int& prevStart,
                 int& borderPos) {
  if (pos < 0 || pos > size) return -1;
  const int b = outer / 2, near = std::max(b, 2);
  const int count = static_cast<int>(starts.size());
  if (std::abs(pos - b) <= near) {
    prevStart = -1;
    borderPos = b;
    return 0;
  }
  if (count > 0 && std::abs(pos - (size - b)) <= near) {
    prevStart = starts.back();
    borderPos = size - b;
    return count;
  }
  // The reach is half the border's thickness but at least 2 pixels, so thin borders can still be
  // hit. With starts 4 and 60 and 4 pixels between cells the edge is 58, and positions 56 to 60
  // match.
  const int half = between / 2, zone = std::max(half, 2);
  for (int c = 0; c + 1 < count; ++c) {
    const int edge = starts[static_cast<size_t>(c) + 1] - half;
    if (std::abs(pos - edge) <= zone) {
      prevStart = starts[static_cast<size_t>(c)];
      borderPos = starts[static_cast<size_t>(c) + 1] - (between + 1) / 2;
      return c + 1;
    }
  }
  return -1;
}

int FindIndexAt(int pos, const std::vector<int32_t>& starts, const std::vector<int32_t>& sizes) {
  // The starts must ascend, as the loop ends at the first one past pos. Both ends of a box count
  // as inside; a position in the gap between boxes gives -1.
  for (size_t c = 0; c < starts.size() && starts[c] <= pos; ++c)
    if (pos <= starts[c] + sizes[c]) return static_cast<int>(c);
  return -1;
}
}  // namespace

int TDVTableItemInfo::FindColumnBorder(int x, int& prevColStart, int& borderX) const {
  return FindBorderIn(x, FLayout.Width, BorderWidth + BorderHSpacing + CellBorderWidth,
                      2 * CellBorderWidth + CellHSpacing, FLayout.ColStarts, prevColStart, borderX);
}

int TDVTableItemInfo::FindRowBorder(int y, int& prevRowStart, int& borderY) const {
  return FindBorderIn(y, FLayout.Height, BorderWidth + BorderVSpacing + CellBorderWidth,
                      2 * CellBorderWidth + CellVSpacing, FLayout.RowStarts, prevRowStart, borderY);
}

int TDVTableItemInfo::GetColumnAt(int x) const {
  const int p2 = 2 * CellPadding;
  std::vector<int32_t> boxes(FLayout.ColWidths);
  // The stored widths leave out the padding, which belongs to the cell for a hit, so it is added
  // to a copy.
  for (int32_t& w : boxes) w += p2;
  return FindIndexAt(x, FLayout.ColStarts, boxes);
}

int TDVTableItemInfo::GetRowAt(int y) const {
  if (FLayout.RowStarts.empty()) return -1;
  // Rows are many: binary search for the candidate, then check it lies inside.
  const int r = FindStartIndex(y + 1, FLayout.RowStarts);
  const int32_t top = FLayout.RowStarts[static_cast<size_t>(r)];
  const int32_t bottom = top + FLayout.RowHeights[static_cast<size_t>(r)] + 2 * CellPadding;
  return y >= top && y <= bottom ? r : -1;
}

int TDVTableItemInfo::FindStartIndex(int pos, const std::vector<int32_t>& starts) {
  const int count = static_cast<int>(starts.size());
  // The result is always an index, 0 even for an empty vector or a position before the first
  // start, so callers must check for both themselves, as GetRowAt does.
  if (count < 2) return 0;
  if (pos >= starts.back()) return count - 1;
  // The last start below pos.
  const auto it = std::lower_bound(starts.begin(), starts.end(), pos);
  return std::max(0, static_cast<int>(it - starts.begin()) - 1);
}

}  // namespace richedit
