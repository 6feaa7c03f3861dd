// The ini file over growing sizes. Reading: N .. 16N sections of three keys each, every section
// and key then looked up once, as start-up reads config.ini; linear reading shows as a time per
// section ("per_section") that stays flat as the section count grows. Writing: N .. 16N new keys
// into one section, as a stored style writes its properties; the time per key ("per_key") stays
// flat when adding a key does not walk the keys before it. Blank and short lines: N .. 16N lines
// of a file padded with blank lines, or of one-character comments; the heap an ini file holds
// per line of its text ("heap_per_line", in bytes) and the time per line stay flat.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "platform/base/IniFile.h"

namespace {

std::string IniText(int64_t sections) {
  std::string text;
  for (int64_t i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    text += "[Section" + n + "]\r\nKey=" + n + "\r\nPath=C:\\data\\" + n + ".bml\r\nFlag=1\r\n\r\n";
  }
  return text;
}

void BM_IniReadAndLookUp(benchmark::State& state) {
  const int64_t sections = state.range(0);
  const std::string text = IniText(sections);
  int64_t sum = 0;
  for (auto _ : state) {
    platform::TIniFile ini("");
    ini.SetText(text);
    for (int64_t i = 0; i < sections; ++i) {
      const std::string name = "SECTION" + std::to_string(i);
      sum += ini.ReadInteger(name, "key", 0) + ini.ReadInteger(name, "FLAG", 0);
    }
  }
  benchmark::DoNotOptimize(sum);
  // Seconds per section (shown as "u" or "n"): flat when reading is linear.
  state.counters["per_section"] = benchmark::Counter(static_cast<double>(state.iterations() * sections),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(sections);
}
BENCHMARK(BM_IniReadAndLookUp)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_IniWriteNewKeys(benchmark::State& state) {
  const int64_t keys = state.range(0);
  std::vector<std::string> names;
  for (int64_t i = 0; i < keys; ++i) names.push_back("Key" + std::to_string(i));
  for (auto _ : state) {
    platform::TIniFile ini("");
    ini.SetText("[Style]\r\n; written by the editor\r\n\r\n");
    for (const std::string& name : names) ini.WriteString("Style", name, "1");
    benchmark::DoNotOptimize(ini);
  }
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * keys),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(keys);
}
BENCHMARK(BM_IniWriteNewKeys)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

// Lines of the text: blank ones (range 1 = 0) or one-character comments, alternating with blank
// ones so that no two lines in a row are equal (range 1 = 1).
void BM_IniManyLines(benchmark::State& state) {
  const int64_t lines = state.range(0);
  std::string text = "[Options]\r\nHint=1\r\n";
  for (int64_t i = 0; i < lines; ++i) text += state.range(1) != 0 && i % 2 == 0 ? ";\r\n" : "\r\n";
  double heap = 0;
  for (auto _ : state) {
    // Large blocks are mapped on their own and counted apart from the heap's.
    const auto inUse = [] {
      const struct mallinfo2 m = mallinfo2();
      return static_cast<double>(m.uordblks + m.hblkhd);
    };
    const double before = inUse();
    platform::TIniFile ini("");
    ini.SetText(text);
    heap = inUse() - before;
    benchmark::DoNotOptimize(ini.ReadBool("Options", "Hint", false));
  }
  state.counters["heap_per_line"] = heap / static_cast<double>(lines);
  state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.iterations() * lines),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(lines);
}
BENCHMARK(BM_IniManyLines)
    ->ArgsProduct({{1 << 20, 1 << 21, 1 << 22, 1 << 23, 1 << 24}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
