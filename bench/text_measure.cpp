// Measuring cp1251 Russian text the way the viewer and the document formatter do: short runs
// with GetTextExtentPoint32 and GetTextExtentExPoint, caches warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/FontEngine.h"
#include "platform/gfx/text/Text.h"

namespace {

using namespace platform;

// 1 MB of words of Cyrillic letters (cp1251 0xC0..0xFF) and spaces, cut into runs of 1..40.
struct TCorpus {
  std::string Text;
  std::vector<std::pair<size_t, int>> Runs;
  TCorpus() {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    while (Text.size() < (1u << 20)) {
      int word = 2 + static_cast<int>(next(9));
      for (int i = 0; i < word; ++i) Text += static_cast<char>(0xC0 + next(64));
      Text += ' ';
    }
    for (size_t pos = 0; pos < Text.size();) {
      int n = std::min<int>(1 + static_cast<int>(next(40)), static_cast<int>(Text.size() - pos));
      Runs.emplace_back(pos, n);
      pos += static_cast<size_t>(n);
    }
  }
};

const TCorpus& Corpus() {
  static const TCorpus corpus;
  return corpus;
}

struct TMeasureDC {
  TDeviceContext DC{TDib::Create(8, 8, 32)};
  HFONT Font = 0;
  explicit TMeasureDC(const char* face) {
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetLogFontFaceName(lf, face);
    Font = CreateFontIndirect(lf);
    DC.SelectObject(Font);
  }
  ~TMeasureDC() {
    DC.SelectObject(GetStockObject(SYSTEM_FONT));
    DeleteObject(Font);
  }
};

void BM_TextExtentPoint32(benchmark::State& state, const char* face) {
  const TCorpus& c = Corpus();
  TMeasureDC m(face);
  for (auto _ : state) {
    int64_t sum = 0;
    for (auto [pos, n] : c.Runs) {
      TSize size;
      GetTextExtentPoint32(&m.DC, c.Text.data() + pos, n, &size);
      sum += size.cx;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.Text.size()));
}

void BM_TextExtentExPoint(benchmark::State& state, const char* face) {
  const TCorpus& c = Corpus();
  TMeasureDC m(face);
  std::vector<int> dx(40);
  for (auto _ : state) {
    int64_t sum = 0;
    for (auto [pos, n] : c.Runs) {
      TSize size;
      int fit = 0;
      GetTextExtentExPoint(&m.DC, c.Text.data() + pos, n, 120, &fit, dx.data(), &size);
      sum += fit + size.cx;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c.Text.size()));
}

// Realizing fonts of N distinct face names no installed font has, as a document that names N faces
// does: the names all resolve to one file and share its face, so a name costs a lookup, not a
// font match and a face of its own. From a cleared cache each time.
void BM_DistinctFaceNames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TFontEngine& engine = TFontEngine::Instance();
  for (auto _ : state) {
    engine.ClearCache();
    for (int i = 0; i < n; ++i) {
      LOGFONT lf;
      lf.lfHeight = -16;
      SetLogFontFaceName(lf, "Face" + std::to_string(i));
      benchmark::DoNotOptimize(engine.Realize(lf));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

BENCHMARK(BM_DistinctFaceNames)->RangeMultiplier(4)->Range(500, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextExtentPoint32, TimesNewRoman, "Times New Roman");
BENCHMARK_CAPTURE(BM_TextExtentPoint32, Arial, "Arial");
BENCHMARK_CAPTURE(BM_TextExtentExPoint, TimesNewRoman, "Times New Roman");
BENCHMARK_CAPTURE(BM_TextExtentExPoint, Arial, "Arial");

}  // namespace

BENCHMARK_MAIN();
