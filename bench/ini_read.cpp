// The ini reader over files of growing size: N .. 16N sections of three keys each, every section
// and key then looked up once, as start-up reads config.ini. Linear reading shows as a time per
// section ("per_section") that stays flat as the section count grows.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
