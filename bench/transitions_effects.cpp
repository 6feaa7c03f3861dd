// The twelve effects of the main window's list, each played for real (1000 ms, real clock) over a
// 780 x 570 window in 32 bits on the headless display, between two pictures. Per effect: frames
// drawn in one run, the median and worst cost of a frame (from the start of its drawing to its
// present on the screen, the pacing wait left out) on this thread's processor clock and on the
// wall clock (which also counts the time other programs took the core), and the end-time error (the run's length less
// 1000 ms) beside the mean frame period. Each benchmark plays the effect three times and reports
// over all of their frames; frames and the frame period are per run, the end error the worst.
//   bench_transitions_effects [--benchmark_filter=...]
// Run it pinned to one core (taskset -c 2 ...) on an otherwise quiet machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "../tools/TransitionShow.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WindowSystem.h"
#include "transitions/engine/TransitionContext.h"
#include "BenchMedian.h"

namespace {

using namespace platform;
using namespace transitions;
using TClockPoint = std::chrono::steady_clock::time_point;

// A moment on the wall clock and on this thread's processor clock: the wall clock also counts
// the time other programs took the core away, the processor clock only what the frame cost.
struct TMoment {
  TClockPoint Wall;
  double Cpu = 0;  // milliseconds
  bool operator<(const TMoment& o) const { return Wall < o.Wall; }
};

TMoment Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return {std::chrono::steady_clock::now(), static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6};
}

// What one run leaves: when each frame's drawing started and when the screen was presented.
struct TRunLog {
  std::vector<TMoment> FrameStarts;
  std::vector<TMoment> Presents;
  TClockPoint PassStart, PassEnd;
  TMoment Finalized;  // after the pass's last copy of the whole new picture
  void Clear() {
    FrameStarts.clear();
    Presents.clear();
  }
};
TRunLog Log;

class TTimingDisplay : public THeadlessDisplay {
public:
  void Present(HWND hwnd, const TRect& r) override {
    Log.Presents.push_back(Now());
    THeadlessDisplay::Present(hwnd, r);
  }
};

template <class TEffect>
class TTimedFrames : public TEffect {
public:
  explicit TTimedFrames(TComponent* owner) : TEffect(owner) {}

protected:
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    Log.FrameStarts.push_back(Now());
    TEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  }
  void Finalize(TTETransitionData& data) override {
    Log.Finalized = Now();
    TEffect::Finalize(data);
  }
};

double Worst(const std::vector<double>& costs) {
  return costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end());
}

double Ms(TClockPoint a, TClockPoint b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Frame i costs from its start to the last present before the next frame starts; the last frame's
// window ends before the pass's final present (the whole new picture, shown before Finalize).
// Both clocks' costs are collected.
void FrameCosts(std::vector<double>& wall, std::vector<double>& cpu) {
  const auto& starts = Log.FrameStarts;
  const auto& presents = Log.Presents;
  TMoment finalPresent = Log.Finalized;
  for (const TMoment& t : presents)
    if (t < Log.Finalized) finalPresent = t;
  size_t p = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    const TMoment end = i + 1 < starts.size() ? starts[i + 1] : finalPresent;
    while (p < presents.size() && presents[p] < starts[i]) ++p;
    const TMoment* last = nullptr;
    while (p < presents.size() && presents[p] < end) last = &presents[p++];
    if (!last) continue;
    wall.push_back(Ms(starts[i].Wall, last->Wall));
    cpu.push_back(last->Cpu - starts[i].Cpu);
  }
}

void BM_MainWindowEffect(benchmark::State& state) {
  ResetUi();
  ResetTransitionContext();
  WindowSystem().SetBackend(std::make_unique<TTimingDisplay>());
  const int index = static_cast<int>(state.range(0));
  tools::TTransitionShow show("");
  auto* list = new TTransitionList(show.Form);
  tools::AddMainWindowEffects<TTimedFrames>(list, show.Form);
  TTransitionEffect* effect = list->GetTransition(index);
  effect->OnStartTransition = [](TObject*) { Log.PassStart = std::chrono::steady_clock::now(); };
  effect->OnEndTransition = [](TObject*) { Log.PassEnd = std::chrono::steady_clock::now(); };
  show.Form->Show();
  TUiDriver driver;
  driver.RunUntilIdle();
  std::vector<double> wall, cpu;
  double frames = 0, period = 0, worstError = 0;
  int runs = 0;
  for (auto _ : state) {
    Log.Clear();
    if (!effect->Prepare(show.Form, show.Form->ClientRect())) {
      state.SkipWithError("Prepare refused");
      break;
    }
    show.Swap();
    effect->Execute();
    state.PauseTiming();
    driver.RunUntilIdle();
    FrameCosts(wall, cpu);
    const double length = Ms(Log.PassStart, Log.PassEnd);
    const double error = length - 1000.0;
    if (std::abs(error) > std::abs(worstError)) worstError = error;
    frames += static_cast<double>(Log.FrameStarts.size());
    period += Log.FrameStarts.empty() ? length : length / static_cast<double>(Log.FrameStarts.size());
    ++runs;
    state.ResumeTiming();
  }
  state.SetLabel(effect->ClassName());
  if (runs) {
    state.counters["frames"] = frames / runs;
    state.counters["cpu_median_ms"] = Median(cpu);
    state.counters["cpu_worst_ms"] = Worst(cpu);
    state.counters["wall_median_ms"] = Median(wall);
    state.counters["wall_worst_ms"] = Worst(wall);
    state.counters["end_error_ms"] = worstError;
    state.counters["period_ms"] = period / runs;
  }
  ResetUi();
}
BENCHMARK(BM_MainWindowEffect)->DenseRange(0, tools::kMainWindowEffectCount - 1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
