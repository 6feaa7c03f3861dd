// What a frame of the masked effects costs as the picture grows (sides N .. 16N, 3:4): the masked
// copy over a band of fixed height, a frame of the growing circle (hard-edged and smoothed), and a
// frame of puzzle blocks of fixed size. Frames touch only what they change, so the circle's frame
// grows with its rim and the block frame stays flat. Headless display, no pacing.
#include <benchmark/benchmark.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WindowSystem.h"
#include "transitions/effects/BlockTransition.h"
#include "transitions/effects/CircleTransition.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/pixels/MaskedCopy.h"
#include "transitions/render/DisplayBitmaps.h"

namespace {

using namespace platform;
using namespace transitions;

constexpr int kN = 128;

void StartDisplay() {
  ResetUi();
  ResetTransitionContext();
  WindowSystem().SetBackend(std::make_unique<THeadlessDisplay>());
}

std::unique_ptr<TBitmap> Picture(int width, int height, TPixelFormat format, TColor color) {
  auto bitmap = std::make_unique<TBitmap>();
  SetupBitmap(bitmap.get(), 0, width, format, height);
  bitmap->Dib()->Fill(color);
  return bitmap;
}

template <class TEffect>
class TDriven : public TEffect {
public:
  using TEffect::DirtyRects;
  using TEffect::DrawFrame;
  using TEffect::Finalize;
  using TEffect::Initialize;
};

// One pass over a side x 3/4 side picture; every iteration draws the next frame (the pass starts
// again when it runs out).
template <class TEffect>
void RunFrames(benchmark::State& state, TDriven<TEffect>& effect) {
  StartDisplay();
  const int width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  const int aligned = effect.AlignWorkWidth(width);
  const TPixelFormat format = effect.GetWorkPixelFormat();
  auto old = Picture(aligned, height, format, clRed);
  auto neu = Picture(aligned, height, format, clBlue);
  auto work = Picture(aligned, height, format, clRed);
  TTETransitionData data;
  data.Bitmap = work.get();
  data.SrcImage = old.get();
  data.DstImage = neu.get();
  data.Width = width;
  data.Height = height;
  data.PixelFormat = format;
  int frames = 0;
  effect.Initialize(data, frames);
  int frame = 0;
  for (auto _ : state) {
    if (++frame >= frames) {
      state.PauseTiming();
      effect.Finalize(data);
      effect.Initialize(data, frames);
      frame = 1;
      state.ResumeTiming();
    }
    effect.DrawFrame(data, frame, 1, frames, frame - 1);
    // As the engine does once it has copied the frame.
    if (effect.DirtyRects()->AutoClear()) effect.DirtyRects()->Clear();
    benchmark::DoNotOptimize(work->Dib()->Bits());
  }
  effect.Finalize(data);
  state.counters["frames"] = frames;
}

void BM_MaskedCopyBand(benchmark::State& state) {
  StartDisplay();
  const int width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  auto dest = Picture(width, height, pf32bit, clRed);
  auto source = Picture(width, height, pf32bit, clBlue);
  auto mask = Picture(width, height, pf1bit, clWhite);
  // Every other mask byte black, so both the skip and the copy paths run.
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < mask->Dib()->Stride(); i += 2) mask->Dib()->ScanLine(y)[i] = 0;
  for (auto _ : state) {
    MaskedCopy(dest.get(), source.get(), mask.get(), TRect(), {0, 16, width, 32}, pf32bit);
    benchmark::DoNotOptimize(dest->Dib()->Bits());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * 16 * 4);
}
BENCHMARK(BM_MaskedCopyBand)->RangeMultiplier(2)->Range(kN, 16 * kN);

void BM_CircleFrame(benchmark::State& state) {
  TDriven<TCircleTransition> effect;
  RunFrames(state, effect);
}
BENCHMARK(BM_CircleFrame)->RangeMultiplier(2)->Range(kN, 16 * kN);

void BM_SmoothedCircleFrame(benchmark::State& state) {
  TDriven<TCircleTransition> effect;
  effect.SetSmoothingLevel(3);
  RunFrames(state, effect);
}
BENCHMARK(BM_SmoothedCircleFrame)->RangeMultiplier(2)->Range(kN, 16 * kN);

void BM_PuzzleBlockFrame(benchmark::State& state) {
  TDriven<TBlockTransition> effect;
  effect.SetPuzzle(true);
  effect.SetStyle(2);
  RunFrames(state, effect);
}
BENCHMARK(BM_PuzzleBlockFrame)->RangeMultiplier(2)->Range(kN, 16 * kN);

}  // namespace

BENCHMARK_MAIN();
