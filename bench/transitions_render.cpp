// What a transition costs as its area grows (sides N .. 16N): painting a form full of child
// controls off-screen, and a whole transition over it whose frames each change one band, so the
// frame loop copies only what a frame changed. Headless display, real clock, no pacing.
#include <benchmark/benchmark.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "transitions/engine/TimedTransitionEffect.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/OffscreenRender.h"

namespace {

using namespace platform;
using namespace transitions;

// A borderless form of side x 3/4 side holding a grid of 32-pixel panels, each with a smaller one
// inside; answers the area that changes in a transition.
TPanel* MakeScene(int side) {
  ResetUi();
  ResetTransitionContext();
  WindowSystem().SetBackend(std::make_unique<THeadlessDisplay>());
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBoundsRect({0, 0, side, side * 3 / 4});
  auto* area = new TPanel(form);
  area->SetParent(form);
  area->SetBevelOuter(bvNone);
  area->SetBoundsRect(form->ClientRect());
  for (int y = 0; y + 32 <= area->Height(); y += 32)
    for (int x = 0; x + 32 <= area->Width(); x += 32) {
      auto* cell = new TPanel(form);
      cell->SetParent(area);
      cell->SetBoundsRect(Bounds(x, y, 32, 32));
      cell->SetColor(RGB(x & 0xFF, y & 0xFF, 90));
      auto* inner = new TPanel(form);
      inner->SetParent(cell);
      inner->SetBoundsRect(Bounds(8, 8, 16, 16));
    }
  form->Show();
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  return area;
}

void BM_RenderFormWithChildren(benchmark::State& state) {
  TPanel* area = MakeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto bitmap = RenderControl(area, area->ClientRect(), true, false, pf32bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * area->Width() * area->Height());
  state.counters["controls"] = area->ControlCount() * 2;
  ResetUi();
}
BENCHMARK(BM_RenderFormWithChildren)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMicrosecond);

// Every frame fills one band of the work bitmap and reports just that band.
class TBandEffect : public TTimedTransitionEffect {
public:
  TBandEffect() : TTimedTransitionEffect(nullptr) {}
  bool NeedsWorkBitmap() override { return true; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override {
    TTimedTransitionEffect::Initialize(data, frameCount);
    frameCount = 64;
  }
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    const int band = (data.Height + frameCount - 1) / frameCount;
    const TRect r = Bounds(0, frame * band, data.Width, band);
    data.Canvas()->Brush()->SetColor(RGB(frame * 4, 0, 0));
    data.Canvas()->FillRect(r);
    SetUpdateRect(r);
  }
};

void BM_TransitionOverForm(benchmark::State& state) {
  TPanel* area = MakeScene(static_cast<int>(state.range(0)));
  TBandEffect effect;
  for (auto _ : state) {
    effect.Prepare(area, area->ClientRect());
    area->Controls(0)->SetVisible(!area->Controls(0)->Visible());
    effect.Execute();
  }
  state.SetItemsProcessed(state.iterations() * area->Width() * area->Height());
  ResetUi();
}
BENCHMARK(BM_TransitionOverForm)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
