// Formatting documents into draw lines: paragraphs of Russian text with bold and linked runs at
// width 334, a width sweep, one justified paragraph of 10,000 words and the partial reformatting
// of one paragraph in documents of growing length. Text is set in Liberation Sans at 10 points
// (13 pixels), as the peer (bench_richdoc_format_qt_peer) sets it; the "measures" counter is text
// measurements per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RichDocBenchHost.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"

namespace {

using namespace richdoc;

// The peer's font and size (bench_richdoc_format_qt_peer.cpp).
const char* const BenchFontName = "Liberation Sans";
constexpr int BenchFontPoints = 10;

// Style 0 plain, 1 bold, 2 a link; paragraph style 0 left-aligned, 1 justified.
struct TBenchDoc {
  std::unique_ptr<TDVStyle> Sheet;
  std::unique_ptr<TBenchHostData> Doc;

  TBenchDoc() {
    platform::ResetUi();
    Sheet = std::make_unique<TDVStyle>(nullptr);
    while (Sheet->TextStyles().Count() < 3) Sheet->TextStyles().Add();
    for (int i = 0; i < 3; ++i) {
      TFontInfo& f = *Sheet->TextStyles().Items(i);
      f.SetFontName(BenchFontName);
      f.SetSize(BenchFontPoints);
      f.SetUnicode(false);
      f.SetJump(i == 2);
      f.SetStyle(i == 1 ? platform::fsBold : 0);
    }
    Sheet->ParaStyles().Items(0)->SetAlignment(dvaLeft);
    Sheet->ParaStyles().Items(1)->SetAlignment(dvaJustify);
    Doc = std::make_unique<TBenchHostData>(Sheet.get(), 344, 600);  // text 334 wide
  }
};

const platform::AnsiString& Words() {
  static const platform::AnsiString words = platform::WideToCp1251(
      u"Энциклопедия рассказывает о жизни растений и животных нашей планеты, о странах и народах, "
      u"об истории открытий и о людях, которые их совершили ");
  return words;
}

void FillParagraphs(TBenchDoc& b, int paragraphs) {
  for (int i = 0; i < paragraphs; ++i) {
    b.Doc->AddText(Words(), 0, 0);
    b.Doc->AddText(platform::WideToCp1251(u"жирный текст "), 1, -1);
    b.Doc->AddText(platform::WideToCp1251(u"ссылка на статью"), 2, -1);
    b.Doc->AddText(Words(), 0, -1);
  }
}

void BM_FormatParagraphs(benchmark::State& state) {
  TBenchDoc b;
  FillParagraphs(b, static_cast<int>(state.range(0)));
  const int64_t before = b.Doc->MeasureCount();
  for (auto _ : state) b.Doc->Format(true);
  state.counters["measures"] = static_cast<double>(b.Doc->MeasureCount() - before) / state.iterations();
  state.counters["lines"] = b.Doc->DrawLines().Count();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormatParagraphs)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(10000)->Arg(16000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FormatWidthSweep(benchmark::State& state) {
  TBenchDoc b;
  FillParagraphs(b, 1000);
  b.Doc->ViewWidth = static_cast<int>(state.range(0)) + 10;  // the text width asked for
  const int64_t before = b.Doc->MeasureCount();
  for (auto _ : state) b.Doc->Format(true);
  state.counters["measures"] = static_cast<double>(b.Doc->MeasureCount() - before) / state.iterations();
}
BENCHMARK(BM_FormatWidthSweep)->DenseRange(200, 800, 100)->Unit(benchmark::kMillisecond);

void BM_FormatJustifiedParagraph(benchmark::State& state) {
  TBenchDoc b;
  std::u16string text;
  const int words = static_cast<int>(state.range(0));
  for (int i = 0; i < words; ++i) text += i % 3 == 0 ? u"слово " : u"текст ";
  b.Doc->AddText(platform::WideToCp1251(text), 0, 1);
  const int64_t before = b.Doc->MeasureCount();
  for (auto _ : state) b.Doc->Format(true);
  state.counters["measures"] = static_cast<double>(b.Doc->MeasureCount() - before) / state.iterations();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormatJustifiedParagraph)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One text item of N characters (words of the page's text, left-aligned): fitting each line
// measures that line only, so the time grows with N, not with N squared.
void BM_FormatLongItem(benchmark::State& state) {
  TBenchDoc b;
  const auto chars = static_cast<size_t>(state.range(0));
  platform::AnsiString text;
  text.reserve(chars + Words().size());
  while (text.size() < chars) text += Words();
  text.resize(chars);
  b.Doc->AddText(text, 0, 0);
  const int64_t before = b.Doc->MeasureCount();
  for (auto _ : state) b.Doc->Format(true);
  state.counters["measures"] = static_cast<double>(b.Doc->MeasureCount() - before) / state.iterations();
  state.counters["lines"] = b.Doc->DrawLines().Count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormatLongItem)->Arg(100'000)->Arg(300'000)->Arg(1'000'000)->Arg(3'000'000)->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One paragraph (four items) in the middle of a document of N items reformatted in place.
void BM_FormatPartialOfOneParagraph(benchmark::State& state) {
  TBenchDoc b;
  FillParagraphs(b, static_cast<int>(state.range(0)) / 4);
  b.Doc->Format(true);
  const TDVDrawLines& lines = b.Doc->DrawLines();
  const int item = b.Doc->GetItemCount() / 2 / 4 * 4;
  int first = 0;
  while (lines.GetItem(first)->ItemNo < item) ++first;
  int last = first;
  while (last + 1 < lines.Count() && lines.GetItem(last + 1)->ItemNo < item + 4) ++last;
  const int64_t before = b.Doc->MeasureCount();
  for (auto _ : state) b.Doc->FormatPartial(first, last, 0);
  state.counters["measures"] = static_cast<double>(b.Doc->MeasureCount() - before) / state.iterations();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormatPartialOfOneParagraph)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(10000)->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
