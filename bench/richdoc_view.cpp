// Painting and pointing in a formatted search list: a view of 334 x 152 pixels scrolled to the
// middle of a list of N hits ("n. " and a linked title each), N from 1,000 to 16,000. Painting
// the view and finding the link under the pointer look only at the lines in view (bisection on
// the draw lines), so their time should stay flat as N grows. Text uses the fixed-metric test
// font.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RichDocBenchHost.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"

namespace {

using namespace richdoc;

struct TList {
  std::unique_ptr<TDVStyle> Sheet;
  std::unique_ptr<TBenchHostData> Data;
  platform::TBitmap Target;

  explicit TList(int hits) {
    platform::ResetUi();
    Sheet = std::make_unique<TDVStyle>(nullptr);
    for (int i = 0; i < 2; ++i) {
      TFontInfo& f = *Sheet->TextStyles().Items(i);
      f.SetFontName(platform::AnsiString(platform::TestFontName));
      f.SetSize(12);
    }
    Sheet->TextStyles().Items(1)->SetJump(true);
    Data = std::make_unique<TBenchHostData>(Sheet.get(), 334, 152, dvoAllowSelection);
    for (int i = 1; i <= hits; ++i) {
      Data->AddText(std::to_string(i) + ". ", 0, 0);
      Data->AddText("Article title number " + std::to_string(i), 1, -1);
    }
    Data->Format(true);
    Data->VPos = Data->DocumentHeight() / 2;
    Target.SetSize(334, 152);
  }
};

void BM_PaintView(benchmark::State& state) {
  TList list(static_cast<int>(state.range(0)));
  const platform::TRect rect(0, list.Data->VPos, 334, list.Data->VPos + 152);
  for (auto _ : state) list.Data->PaintRect(list.Target.Canvas(), rect);
  state.counters["hits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PaintView)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_PointerOverLinks(benchmark::State& state) {
  TList list(static_cast<int>(state.range(0)));
  int y = 0;
  for (auto _ : state) {
    list.Data->MouseMove(0, 80, y);
    y = (y + 7) % 152;
  }
  state.counters["hits"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PointerOverLinks)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
