// The rich-document core's line-break search, Unicode measuring and HTML escaping over growing
// text (N to 16N characters): each walks the text once, so time per character stays flat as the
// text grows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/LineBreak.h"
#include "richdoc/text/TextMeasure.h"
#include "richdoc/util/HTMLUtils.h"

namespace {

using namespace richdoc;

// Words of Cyrillic letters between spaces, or one long run of digits (no break anywhere, so
// the search walks back to the start).
std::u16string Words(size_t n) {
  std::u16string text;
  uint32_t seed = 7;
  while (text.size() < n) {
    seed = seed * 1103515245u + 12345u;
    const size_t word = 2 + (seed >> 16) % 9;
    for (size_t i = 0; i < word; ++i) text += static_cast<char16_t>(0x0430 + (seed >> (i % 16)) % 32);
    text += u' ';
  }
  text.resize(n);
  return text;
}

void BM_FindLineBreakWalksToTheStart(benchmark::State& state) {
  const std::u16string digits(static_cast<size_t>(state.range(0)), u'7');
  for (auto _ : state) benchmark::DoNotOptimize(FindLineBreak(digits, static_cast<int>(digits.size()) - 1, false));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// A line-breaking pass over the text: every break searched from the next 60 characters on.
void BM_FindLineBreakLineByLine(benchmark::State& state) {
  const std::u16string text = Words(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    int64_t lines = 0;
    std::u16string_view rest(text);
    while (rest.size() > 60) {
      const int at = FindLineBreak(rest, 60, true);
      rest.remove_prefix(static_cast<size_t>(at > 0 ? at : 60));
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_ItemTextExtentExWithZeroWidthSpaces(benchmark::State& state) {
  std::u16string text = Words(static_cast<size_t>(state.range(0)));
  for (size_t i = 5; i < text.size(); i += 7) text[i] = 0x200B;
  const AnsiString raw = WideToRawUnicode(text);
  platform::TBitmap bmp;
  bmp.SetSize(1, 1);
  bmp.Canvas().Font()->SetName("Arial");
  bmp.Canvas().Font()->SetHeight(-16);
  std::vector<int> extents(text.size());
  for (auto _ : state) {
    int fit = 0;
    GetItemTextExtentEx(bmp.Canvas(), raw, 1 << 30, dvioUnicode, &fit, extents.data(), nullptr);
    benchmark::DoNotOptimize(fit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// HTML escaping of text full of double spaces: every pair is replaced, in one pass.
void BM_MakeHTMLTextOfSpaceRuns(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += "a   b&<c  ";
  text.resize(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MakeHTMLText(text, false));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FindLineBreakWalksToTheStart)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_FindLineBreakLineByLine)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_ItemTextExtentExWithZeroWidthSpaces)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);
BENCHMARK(BM_MakeHTMLTextOfSpaceRuns)->RangeMultiplier(2)->Range(4096, 65536)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
