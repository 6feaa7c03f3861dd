// Painting and pointing in a formatted search list: a view of 334 x 152 pixels scrolled to the
// middle of a list of N hits ("n. " and a linked title each), N from 1,000 to 16,000. Painting
// the view and finding the link under the pointer look only at the lines in view (bisection on
// the draw lines), so their time should stay flat as N grows. Text uses the fixed-metric test
// font.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"

namespace {

using namespace richdoc;

class TViewBenchData : public TCustomDVFormattedData {
public:
  explicit TViewBenchData(TDVStyle* style) : FStyle(style) { FBitmap.SetSize(334, 152); }
  TDVStyle* GetDVStyle() const override { return FStyle; }
  TDVOptions GetOptions() const override { return dvoAllowSelection; }
  uint32_t GetState() const override { return 0x0503; }
  void SetState(uint32_t) override {}
  int GetAreaWidth() const override { return 334; }
  int GetLeftMargin() const override { return 5; }
  int GetRightMargin() const override { return 5; }
  int GetTopMargin() const override { return 5; }
  int GetBottomMargin() const override { return 5; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  int GetViewWidth() const override { return 334; }
  int GetViewHeight() const override { return 152; }
  void SetDocumentAreaSize(int, int, bool) override {}
  void AdjustVerticalStep() override {}
  int GetVScrollPos() const override { return VPos; }
  void ScrollTo(int, bool) override {}
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 10; }
  TDVBackground* GetBackground() override { return nullptr; }
  platform::TCanvas* GetCanvas() override { return &FBitmap.Canvas(); }
  platform::TColor GetColor() const override { return platform::clWhite; }

  int VPos = 0;

private:
  TDVStyle* FStyle;
  platform::TBitmap FBitmap;
};

struct TList {
  std::unique_ptr<TDVStyle> Sheet;
  std::unique_ptr<TViewBenchData> Data;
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
    Data = std::make_unique<TViewBenchData>(Sheet.get());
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
