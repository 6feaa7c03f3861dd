// The message loop's own cost: posting and dispatching messages, and invalidating and repainting
// a main-window-sized form into its backing store with the headless display presenting it.
#include <benchmark/benchmark.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace {

using namespace platform;

// Each timed iteration queues the whole batch of 100,000 messages before taking any out, so the
// queue grows to its full depth and is then drained; registering the class and creating the window
// stay outside the timing.
void BM_PostAndDispatch100k(benchmark::State& state) {
  ResetUi();
  WNDCLASS cls;
  cls.lpszClassName = "BenchSink";
  int64_t handled = 0;
  cls.lpfnWndProc = [&handled](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_APP) {
      // Adds 1 for odd values only, so an iteration with i from 0 to 99,999 adds 50,000.
      handled += static_cast<int64_t>(w & 1);
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(cls);
  const HWND sink = CreateWindowEx(0, "BenchSink", "", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < 100'000; ++i) PostMessage(sink, WM_APP, static_cast<WPARAM>(i), 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  // Keeps the sum observable, so the optimizer cannot discard the handler's work.
  benchmark::DoNotOptimize(handled);
  state.SetItemsProcessed(state.iterations() * 100'000);
  ResetUi();
}
BENCHMARK(BM_PostAndDispatch100k)->Unit(benchmark::kMillisecond);

void BM_InvalidateRepaint780x570x1000(benchmark::State& state) {
  ResetUi();
  WindowSystem().SetBackend(std::make_unique<THeadlessDisplay>());
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(122, 99, 780, 570);
  form->SetColor(RGB(217, 205, 190));
  int frame = 0;
  // Captures frame by reference, so each paint sees the loop's current count.
  form->OnPaint = [&](TObject*) {
    form->Canvas()->Brush()->SetColor(RGB(frame & 0xFF, 40, 90));
    // The left edge runs from 0 to 699, so the square ends at 779 at most, within the 780 width;
    // frame 700 starts again at 0.
    form->Canvas()->FillRect(Bounds(frame % 700, 100, 80, 80));
  };
  form->Show();
  const HWND h = form->Handle();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      ++frame;
      InvalidateRect(h, nullptr, true);
      // Paints at once, so successive invalidations are not merged into one repaint.
      UpdateWindow(h);
      WindowSystem().FlushPresents();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  ResetUi();
}
BENCHMARK(BM_InvalidateRepaint780x570x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
