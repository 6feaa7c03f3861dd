// The stored document format over growing documents (N to 16N items): writing and reading text
// paragraphs in runs of alike items, items with checkpoints, tabs and breaks. Reading appends item
// by item and links each checkpoint at the end, so time per item stays flat as the document grows.
#include <benchmark/benchmark.h>

#include <string>

#include "richdoc/data/PlainDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/styles/DVStyle.h"

namespace {

using namespace richdoc;

void Fill(TCustomDVData& doc, int64_t items) {
  for (int64_t i = 0; i < items; ++i) {
    switch (i % 8) {
      case 0: doc.CreatePendingCheckpoint("cp" + std::to_string(i), false, TDVTag{}); [[fallthrough]];
      case 1:
      case 2:
      case 3: doc.AddText("A paragraph of the document " + std::to_string(i), static_cast<int32_t>(i % 2), 0); break;
      case 4: doc.AddItem("", std::make_unique<TDVTabItemInfo>()); break;
      case 5: doc.AddItem("", std::make_unique<TDVBreakItemInfo>()); break;
      default: doc.AddText("more text", 0, -1);
    }
  }
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_WriteDVF(benchmark::State& state) {
  TDVStyle sheet(nullptr);
  TPlainDVData doc(&sheet);
  Fill(doc, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SaveDVFToString(doc));
  Report(state);
}

void BM_ReadDVF(benchmark::State& state) {
  TDVStyle sheet(nullptr);
  TPlainDVData source(&sheet);
  Fill(source, state.range(0));
  const std::string bytes = SaveDVFToString(source);
  for (auto _ : state) {
    TPlainDVData doc(&sheet);
    int index = 0, count = 0;
    if (!InsertDVF(doc, bytes, index, count)) state.SkipWithError("the document does not read back");
    benchmark::DoNotOptimize(doc.GetItemCount());
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_WriteDVF)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadDVF)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
