// Numbering list markers over growing documents (N to 16N markers): one level-0 item with
// everything else below it, where each marker's parent lies at the very start, and a list nested
// three deep. Counting walks the markers once, so time per marker stays flat. Also merging a style
// collection into an equal one, which looks at each style's own index first. And reading a list
// style of N levels (16 to 256, the most a file may ask for) from its ini keys, every fourth level
// with keys of its own: the list finds in one pass over its keys which levels hold which
// properties; beside it the same levels read one by one, each looking up all its keys.
// Run with LUDRA_DISPLAY=headless.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/Stream.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/styles/DVStyle.h"

namespace {

using namespace richdoc;

TDVStyle& NumberedSheet() {
  static TDVStyle sheet(nullptr);
  if (sheet.ListStyles().Count() == 0) {
    TDVListInfo& list = *sheet.ListStyles().Add();
    const char* formats[] = {"%0:s.", "%0:s.%1:s.", "%0:s.%1:s.%2:s."};
    const TDVListType types[] = {dvlstUpperRoman, dvlstDecimal, dvlstLowerAlpha};
    for (int n = 0; n < 3; ++n) {
      TDVListLevel& level = *list.Levels().Add();
      level.SetListType(types[n]);
      level.SetFormatString(formats[n]);
    }
  }
  return sheet;
}

void Numbering(benchmark::State& state, int (*levelOf)(int)) {
  TDVStyle& sheet = NumberedSheet();
  std::vector<std::unique_ptr<TDVMarkerItemInfo>> markers;
  TDVMarkerList list;
  for (int i = 0; i < state.range(0); ++i) {
    markers.push_back(TDVMarkerItemInfo::CreateForList(0, levelOf(i), 0, false));
    list.Add(markers.back().get());
  }
  for (auto _ : state) {
    RecalcMarkerCounters(list, 0, sheet);
    benchmark::DoNotOptimize(markers.back()->Counter);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_NumberingUnderOneParent(benchmark::State& state) {
  Numbering(state, [](int i) { return i == 0 ? 0 : 1; });
}

void BM_NumberingNestedThreeDeep(benchmark::State& state) {
  Numbering(state, [](int i) { return i % 7 == 0 ? 0 : i % 3 == 0 ? 1 : 2; });
}

void BM_MergeEqualTextStyles(benchmark::State& state) {
  TDVStyle& source = NumberedSheet();
  source.TextStyles().Clear();
  for (int i = 0; i < state.range(0); ++i) source.TextStyles().Add()->SetSize(8 + i % 40);
  TDVStyle dest(nullptr);
  dest.SetTextStyles(source.TextStyles());
  TDVIntegerList mapping;
  for (auto _ : state) {
    dest.TextStyles().MergeWith(source.TextStyles(), dvsmmMerge, mapping, nullptr);
    benchmark::DoNotOptimize(mapping.Count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// A list style of state.range(0) levels as ini keys; every fourth level is a numbered one.
platform::TIniFile& ListStyleIni(int levels) {
  static platform::TIniFile ini("");
  ini.SetText("");
  TDVListInfo list;
  for (int i = 0; i < levels; ++i) {
    TDVListLevel& level = *list.Levels().Add();
    if (i % 4 == 0) {
      level.SetListType(dvlstDecimal);
      level.SetFormatString("%0:s.");
      level.SetLeftIndent(24 * (i % 9));
    }
  }
  list.SaveToINI(ini, "S", "L%s");
  return ini;
}

void BM_LoadListStyle(benchmark::State& state) {
  const platform::TIniFile& ini = ListStyleIni(static_cast<int>(state.range(0)));
  TDVListInfo list;
  for (auto _ : state) {
    list.LoadFromINI(ini, "S", "L%s");
    benchmark::DoNotOptimize(list.Levels().Count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_LoadListLevelsOneByOne(benchmark::State& state) {
  const platform::TIniFile& ini = ListStyleIni(static_cast<int>(state.range(0)));
  TDVListInfo list;
  for (int i = 0; i < state.range(0); ++i) list.Levels().Add();
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i)
      list.Levels().Items(i)->LoadFromINI(ini, "S", "LLvl%s" + platform::IntToStr(i));
    benchmark::DoNotOptimize(list.Levels().Count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_NumberingUnderOneParent)->RangeMultiplier(2)->Range(2048, 32768)->Complexity(benchmark::oN);
BENCHMARK(BM_NumberingNestedThreeDeep)->RangeMultiplier(2)->Range(2048, 32768)->Complexity(benchmark::oN);
BENCHMARK(BM_MergeEqualTextStyles)->RangeMultiplier(2)->Range(256, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadListStyle)->RangeMultiplier(2)->Range(16, DVMaxListLevels)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadListLevelsOneByOne)->RangeMultiplier(2)->Range(16, DVMaxListLevels)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
