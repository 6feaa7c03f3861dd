// The table grid over growing tables (N to 16N rows of 50 columns; 200 x 50 lies inside): which
// cell covers every position, and inserting and deleting a row or a column in the middle. The
// first column is one cell merged over all rows and the rest is laid in merged 4 x 4 blocks, so a
// scan for the covering cell would walk up the whole table; the occupancy index answers each
// position at once, and each operation costs one pass over the table: time per position stays
// flat as the table grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "richdoc/data/PlainDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/table/DVTableRows.h"

namespace {

using richedit::TDVTableRows;

constexpr int kCols = 50;

struct TBenchTable {
  explicit TBenchTable(int rows) : Style(nullptr), Doc(&Style), Grid(rows, nullptr, &Doc, kCols) {
    Grid.MergeCells(0, 0, 1, rows, true, false);
    for (int r = 0; r + 4 <= rows; r += 4)
      for (int c = 1 + (r / 4) % 2 * 4; c + 4 <= kCols; c += 8) Grid.MergeCells(r, c, 4, 4, true, false);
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

BENCHMARK(BM_MainCellOfEveryPosition)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN);
BENCHMARK(BM_CanMergeWholeTable)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN);
BENCHMARK(BM_InsertAndDeleteRow)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN);
BENCHMARK(BM_InsertAndDeleteColumn)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
