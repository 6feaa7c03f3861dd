// Formatting and painting tables (below), and the table grid over growing tables (N to 16N rows of 50 columns; 200 x 50 lies inside): which
// cell covers every position, and inserting and deleting a row or a column in the middle. The
// first ten columns are one cell merged over all rows and the rest is laid in merged 4 x 4 blocks,
// so a scan for the covering cell would walk up the whole table; the occupancy index answers each
// position at once, and each operation costs one pass over the table: time per position stays
// flat as the table grows. BM_MainCellByScan shows what the walk would cost instead.
#include <benchmark/benchmark.h>

#include <memory>

#include "RichDocBenchHost.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTableRows.h"

namespace {

using richedit::TDVTableRows;

constexpr int kCols = 50;
// The first columns form one cell over all rows (a side bar).
constexpr int kSideCols = 10;

struct TBenchTable {
  explicit TBenchTable(int rows) : Style(nullptr), Doc(&Style), Grid(rows, nullptr, &Doc, kCols) {
    Grid.MergeCells(0, 0, kSideCols, rows, true, false);
    for (int r = 0; r + 4 <= rows; r += 4)
      for (int c = kSideCols + (r / 4) % 2 * 4; c + 4 <= kCols; c += 8) Grid.MergeCells(r, c, 4, 4, true, false);
  }
  richdoc::TDVStyle Style;
  richdoc::TPlainDVData Doc;
  TDVTableRows Grid;
};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * kCols);
  state.SetComplexityN(state.range(0));
}

// After a change, the covering cell of every position.
void BM_MainCellOfEveryPosition(benchmark::State& state) {
  TBenchTable table(static_cast<int>(state.range(0)));
  const int rows = table.Grid.RowCount();
  for (auto _ : state) {
    table.Grid.InvalidateCover();
    int sum = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) {
        int mCol = 0, mRow = 0;
        table.Grid.GetMainCell(r, c, mCol, mRow);
        sum += mRow + mCol;
      }
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

// The same answers found by walking left and up from each position to a cell that reaches it,
// the way a grid without an index finds them: every walk in the side bar climbs to row 0, so the
// total grows with the square of the rows.
void BM_MainCellByScan(benchmark::State& state) {
  TBenchTable table(static_cast<int>(state.range(0)));
  const TDVTableRows& grid = table.Grid;
  const int rows = grid.RowCount();
  for (auto _ : state) {
    int sum = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c)
        for (int rr = r; rr >= 0; --rr) {
          int cc = c;
          while (cc > 0 && !grid.GetCell(rr, cc)) --cc;
          const richedit::TDVTableCellData* cell = grid.GetCell(rr, cc);
          if (cell && c - cc < cell->ColSpan() && r - rr < cell->RowSpan()) {
            sum += rr + cc;
            break;
          }
        }
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

// Whether the whole table could be one cell: every position's covering cell is checked.
void BM_CanMergeWholeTable(benchmark::State& state) {
  TBenchTable table(static_cast<int>(state.range(0)));
  const int rows = table.Grid.RowCount();
  for (auto _ : state) {
    table.Grid.InvalidateCover();
    benchmark::DoNotOptimize(table.Grid.CanMergeCells(0, 0, kCols, rows, true));
  }
  Report(state);
}

void BM_InsertAndDeleteRow(benchmark::State& state) {
  TBenchTable table(static_cast<int>(state.range(0)));
  const int middle = table.Grid.RowCount() / 2;
  for (auto _ : state) {
    table.Grid.InsertRows(middle, 1, middle + 1);
    table.Grid.DeleteRows(middle, 1, true);
  }
  Report(state);
}

void BM_InsertAndDeleteColumn(benchmark::State& state) {
  TBenchTable table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    table.Grid.InsertCols(kCols / 2, 1, kCols / 2 + 1);
    table.Grid.DeleteCols(kCols / 2, 1, true);
  }
  Report(state);
}

// Laying a table of short texts out (column widths, every cell formatted at its width, row
// heights, boxes) in a document 1200 pixels wide, in Liberation Sans at 10 points (13 pixels), as
// the peer (bench_richedit_table_qt_peer) sets it. The table is in the document as its item; each
// iteration marks it changed and formats the document.
struct TBenchFormattedTable {
  TBenchFormattedTable(int rows, int cols) : Sheet(nullptr) {
    richdoc::TFontInfo& font = *Sheet.TextStyles().Items(0);
    font.SetFontName("Liberation Sans");
    font.SetSize(10);
    font.SetUnicode(false);
    Doc = std::make_unique<TBenchHostData>(&Sheet, 1200, 600);
    auto table = std::make_unique<richedit::TDVTableItemInfo>(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        richedit::TDVTableCellData* cell = table->GetCell(r, c);
        cell->Clear();
        cell->AddText(std::to_string(r * cols + c), 0, 0);
      }
    Table = table.get();
    platform::AnsiString text;
    table->NotifyInserting(Doc.get(), text);
    Doc->AddItem(text, std::move(table));
  }
  void Format() {
    Table->Changed();
    Doc->Format(true);
  }
  richdoc::TDVStyle Sheet;
  std::unique_ptr<TBenchHostData> Doc;
  richedit::TDVTableItemInfo* Table = nullptr;
};

void BM_FormatTable200x50(benchmark::State& state) {
  TBenchFormattedTable table(200, 50);
  for (auto _ : state) table.Format();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200 * 50);
  state.counters["height"] = table.Table->Layout().Height;
}

// Growth: N to 16N rows of 5 columns, 10,000 rows the largest.
void BM_FormatLongTable(benchmark::State& state) {
  TBenchFormattedTable table(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) table.Format();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 5);
  state.SetComplexityN(state.range(0));
  state.counters["height"] = table.Table->Layout().Height;
}

// Painting one screen of the 10,000-row table scrolled to its middle: the rows shown are found
// by search, so the cost does not grow with the table.
void BM_PaintScreenOfLongTable(benchmark::State& state) {
  TBenchFormattedTable table(static_cast<int>(state.range(0)), 5);
  table.Format();
  platform::TBitmap bitmap;
  bitmap.SetSize(1200, 600);
  const int middle = table.Table->Layout().Height / 2;
  for (auto _ : state)
    table.Table->PaintTable(bitmap.Canvas(), 0, -middle, platform::TRect(0, 0, 1200, 600), false);
  state.SetComplexityN(state.range(0));
}

}  // namespace

void LongSizes(benchmark::internal::Benchmark* b) {
  for (int rows : {625, 1250, 2500, 5000, 10000}) b->Arg(rows);
  b->Complexity(benchmark::oN);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FormatTable200x50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatLongTable)->Apply(LongSizes);
BENCHMARK(BM_PaintScreenOfLongTable)->Apply(LongSizes)->Complexity(benchmark::o1);

// 50 to 800 rows: N to 16N, with the 200 x 50 table among them.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int rows : {50, 100, 200, 400, 800}) b->Arg(rows);
  b->Complexity(benchmark::oN);
}

BENCHMARK(BM_MainCellOfEveryPosition)->Apply(Sizes);
BENCHMARK(BM_MainCellByScan)->Apply(Sizes);
BENCHMARK(BM_CanMergeWholeTable)->Apply(Sizes);
BENCHMARK(BM_InsertAndDeleteRow)->Apply(Sizes);
BENCHMARK(BM_InsertAndDeleteColumn)->Apply(Sizes);

BENCHMARK_MAIN();
