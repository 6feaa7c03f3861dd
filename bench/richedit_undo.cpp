// Undo over growing documents (N to 16N one-item paragraphs): deleting all but the first and the
// last item in one recorded step and undoing it, which puts the items back in one move and
// reformats them. Time per item stays flat as the document grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "RichDocBenchHost.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/styles/FontInfo.h"
#include "richedit/undo/UndoRecorder.h"

namespace {

class TBenchUndoHost : public richedit::TDVUndoHost {
public:
  void GetCaretPos(int& itemNo, int& offs) override {
    itemNo = 0;
    offs = 1;
  }
  void FinishInplaceEditing() override {}
  bool IsInplaceEditorActive() override { return false; }
  void AfterGroupPerformed(int, int) override {}
  void CharTyped(int, char16_t, int) override {}
};

void BM_UndoDeleteOfAllItems(benchmark::State& state) {
  platform::ResetUi();
  richdoc::TDVStyle sheet(nullptr);
  richdoc::TFontInfo& font = *sheet.TextStyles().Items(0);
  font.SetFontName(platform::AnsiString(platform::TestFontName));
  font.SetSize(10);
  TBenchHostData doc(&sheet, 344, 600);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) doc.AddText("a paragraph of a few words", 0, 0);
  doc.Format(false);
  TBenchUndoHost host;
  richedit::TDVUndoRecorder recorder(doc, host);
  for (auto _ : state) {
    recorder.BeginUndoSequence(richedit::dvukDelete, false);
    bool full = false;
    recorder.DeleteItemsPrim(1, n - 2, full);
    doc.Format(false);  // as the editing operation does
    recorder.UndoList().UndoLastGroup(recorder);
    recorder.Clear();
  }
  if (doc.GetItemCount() != n) state.SkipWithError("the items did not come back");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_UndoDeleteOfAllItems)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
