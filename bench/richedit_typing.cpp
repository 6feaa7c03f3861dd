// Keystroke latency of the editor: one character typed at the caret (TypeText), with the partial
// reformat of its paragraph and the caret placed after it, in one paragraph of 100 KB and in
// documents of 1,000 to 100,000 paragraphs with the caret in the middle one. The time should stay
// flat as the document grows. Text is set in Liberation Sans at 10 points (13 pixels); the view is
// 344 x 600. Every benchmark types exactly TypedKeys characters (one an iteration), so that
// bench_richedit_typing_qt_peer, which types into the same text in the same font with
// QTextCursor::insertText, does the same work.
#include <benchmark/benchmark.h>

#include <string>

#include "RichEditBenchEditor.h"

namespace {

const char* const Sentence = "The encyclopedia tells of plants and animals, of countries and peoples. ";
// Shared with the peer: the same keystrokes on both sides, whatever either side's speed.
constexpr int TypedKeys = 1000;

void UsePeerFont(TBenchEditor& editor) {
  richdoc::TFontInfo& f = *editor.Sheet->TextStyles().Items(0);
  f.SetFontName("Liberation Sans");
  f.SetSize(10);
}

void TypeAndCount(benchmark::State& state, TBenchEditor& editor) {
  richedit::TDVEditDVData& ed = editor.Ed();
  const platform::AnsiString ch("x");
  for (auto _ : state) ed.TypeText(ch);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_TypeInLongParagraph(benchmark::State& state) {
  TBenchEditor editor;
  UsePeerFont(editor);
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += Sentence;
  editor.Ed().AddText(text, 0, 0);
  editor.View->FormatDocument();
  editor.Ed().SetCurTextStyle(0);
  editor.Ed().PlaceCaretAtItem(0, static_cast<int>(text.size() / 2), false);
  TypeAndCount(state, editor);
}
BENCHMARK(BM_TypeInLongParagraph)->Arg(100 * 1024)->Iterations(TypedKeys)->Unit(benchmark::kMicrosecond);

void BM_TypeInDocument(benchmark::State& state) {
  TBenchEditor editor;
  UsePeerFont(editor);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) editor.Ed().AddText(Sentence, 0, 0);
  editor.View->FormatDocument();
  editor.Ed().SetCurTextStyle(0);
  editor.Ed().PlaceCaretAtItem(n / 2, 20, false);
  TypeAndCount(state, editor);
  state.counters["paragraphs"] = n;
}
BENCHMARK(BM_TypeInDocument)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(TypedKeys)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
