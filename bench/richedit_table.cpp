// The table grid over growing tables (N to 16N rows of 50 columns; 200 x 50 lies inside): which
// cell covers every position, and inserting and deleting a row or a column in the middle. The
// first ten columns are one cell merged over all rows and the rest is laid in merged 4 x 4 blocks,
// so a scan for the covering cell would walk up the whole table; the occupancy index answers each
// position at once, and each operation costs one pass over the table: time per position stays
// flat as the table grows. BM_MainCellByScan shows what the walk would cost instead.
#include <benchmark/benchmark.h>

#include <memory>

#include "richdoc/data/PlainDVData.h"
#include "richdoc/styles/DVStyle.h"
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

}  // namespace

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
