// The document data over growing documents (N to 16N items): building the favourites list,
// numbered paragraphs, checkpointed items, finding items by object, deleting and the text export. Each
// operation is one pass over the items, so time per item stays flat as the document grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/Stream.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"

namespace {

using namespace richdoc;

class TBenchData : public TCustomDVData {
public:
  explicit TBenchData(TDVStyle* style) : FStyle(style) {}
  TDVStyle* GetDVStyle() const override { return FStyle; }
  uint32_t GetState() const override { return FState; }
  void SetState(uint32_t value) override { FState = value; }

private:
  TDVStyle* FStyle;
  uint32_t FState = 0;
};

void Fill(TCustomDVData& doc, int64_t entries) {
  for (int64_t i = 1; i <= entries; ++i) {
    doc.AddText(std::to_string(i) + ". ", 0, 0);
    doc.AddText("Title of the page", 1, -1);
  }
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_AddFavourites(benchmark::State& state) {
  TDVStyle style(nullptr);
  for (auto _ : state) {
    TBenchData doc(&style);
    Fill(doc, state.range(0));
    benchmark::DoNotOptimize(doc.GetItemCount());
  }
  Report(state);
}

// Every item carries a checkpoint: each is linked at the end of the checkpoint list.
void BM_AddWithCheckpoints(benchmark::State& state) {
  TDVStyle style(nullptr);
  for (auto _ : state) {
    TBenchData doc(&style);
    for (int64_t i = 0; i < state.range(0); ++i) {
      doc.CreatePendingCheckpoint("cp", false, {});
      doc.AddText("x", 0, 0);
    }
    benchmark::DoNotOptimize(doc.CPCount());
  }
  Report(state);
}

// Looks every item up by its object, as checkpoints and markers do.
void BM_GetItemNoOfEveryItem(benchmark::State& state) {
  TDVStyle style(nullptr);
  TBenchData doc(&style);
  Fill(doc, state.range(0) / 2);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i) sum += doc.GetItemNo(doc.GetItem(i));
    benchmark::DoNotOptimize(sum);
  }
  Report(state);
}

// Deletes the first half of the document in one call, then clears.
void BM_DeleteHalfAndClear(benchmark::State& state) {
  TDVStyle style(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    TBenchData doc(&style);
    Fill(doc, state.range(0) / 2);
    state.ResumeTiming();
    doc.DeleteItems(0, doc.GetItemCount() / 2);
    doc.Clear();
  }
  Report(state);
}

// Numbered paragraphs: each marker is counted on from the ones before it.
void BM_AddNumberedParagraphs(benchmark::State& state) {
  TDVStyle style(nullptr);
  TDVListLevel& level = *style.ListStyles().Add()->Levels().Add();
  level.SetListType(dvlstDecimal);
  level.SetFormatString("%0:s.");
  for (auto _ : state) {
    TBenchData doc(&style);
    for (int64_t i = 0; i < state.range(0); ++i) {
      doc.AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
      doc.AddText("item", 0, -1);
    }
    benchmark::DoNotOptimize(doc.GetItemCount());
  }
  Report(state);
}

void BM_TextExport(benchmark::State& state) {
  TDVStyle style(nullptr);
  TBenchData doc(&style);
  Fill(doc, state.range(0) / 2);
  for (auto _ : state) {
    platform::TMemoryStream stream;
    doc.SaveTextToStream("", stream, false, false, false, false, 80);
    benchmark::DoNotOptimize(stream.Size());
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_AddFavourites)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_AddWithCheckpoints)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_GetItemNoOfEveryItem)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_DeleteHalfAndClear)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_AddNumberedParagraphs)->RangeMultiplier(2)->Range(256, 4096)->Complexity();
BENCHMARK(BM_TextExport)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
