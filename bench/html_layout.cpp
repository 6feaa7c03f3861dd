// Lays out 1 MB of Russian text in paragraphs (with bold runs) at widths 400, 681 and 1600.
// Fresh: the document is new, so every run is measured once; Relayout: the same document again
// at the width, as when the window is resized (the measured advances are kept).
// Counters: MB of text a second and the text-extent calls per layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"

namespace {

using namespace htmlview;

constexpr size_t PageSize = 1 << 20;

struct TLayoutPage {
  TSectionList List;
  platform::TBitmap Bitmap;
  std::vector<std::unique_ptr<TMyFont>> Fonts;
  size_t Bytes = 0;

  TLayoutPage() {
    List.ApplyFonts("Times New Roman", "Courier New", platform::RUSSIAN_CHARSET, platform::clBlack,
                    platform::clBlue, platform::clPurple, platform::clRed, true, platform::clWhite, 12);
    Bitmap.SetWidth(16);
    Bitmap.SetHeight(16);
    const TMyFont& normal = MakeFont(platform::TFontStyles{});
    const TMyFont& bold = MakeFont(platform::fsBold);
    const platform::AnsiString words = platform::Ru(
        "Река берёт начало на склонах хребта и течёт на север, принимая множество притоков. ");
    int32_t pos = 0;
    while (Bytes < PageSize) {
      auto s = std::make_unique<TSection>(&List, 0, normal, nullptr, jsLeft);
      for (int i = 0; i < 20; ++i) {
        if (i % 5 == 4) s->ChangeFont(bold, scriptNone, nullptr);
        TokenObj t;
        t.AddRun(words.data(), words.size(), pos);
        s->AddText(t, false);
        if (i % 5 == 4) s->ChangeFont(normal, scriptNone, nullptr);
        pos += static_cast<int32_t>(words.size());
        Bytes += words.size();
      }
      List.Add(std::move(s));
    }
  }
  const TMyFont& MakeFont(platform::TFontStyles style) {
    Fonts.push_back(std::make_unique<TMyFont>());
    Fonts.back()->SetName(List.FontName());
    Fonts.back()->SetCharset(platform::RUSSIAN_CHARSET);
    Fonts.back()->SetNormalSize(List.FontSize(), 12);
    Fonts.back()->SetStyle(style);
    return *Fonts.back();
  }
  int32_t LayOut(int width) {
    int32_t curs = 0, maxWidth = 0;
    return List.DoLayout(&Bitmap.Canvas(), 0, curs, maxWidth, width);
  }
};

void Report(benchmark::State& state, size_t bytes, int64_t calls, int64_t layouts) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * layouts);
  state.counters["extent_calls_per_layout"] = static_cast<double>(calls) / static_cast<double>(layouts);
  // Seconds per MB (printed with an "m" for milliseconds).
  state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(layouts) * static_cast<double>(bytes) / 1e6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LayoutFresh(benchmark::State& state) {
  int64_t calls = 0, layouts = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TLayoutPage>();
    bytes = page->Bytes;
    TextExtentCounter::Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(page->LayOut(static_cast<int>(state.range(0))));
    calls += TextExtentCounter::Value();
    ++layouts;
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  Report(state, bytes, calls, layouts);
}

void BM_Relayout(benchmark::State& state) {
  TLayoutPage page;
  page.LayOut(100);  // measured once
  TextExtentCounter::Reset();
  int64_t layouts = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.LayOut(static_cast<int>(state.range(0))));
    ++layouts;
  }
  Report(state, page.Bytes, TextExtentCounter::Value(), layouts);
}

BENCHMARK(BM_LayoutFresh)->Arg(400)->Arg(681)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relayout)->Arg(400)->Arg(681)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
