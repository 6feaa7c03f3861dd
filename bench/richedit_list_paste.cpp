// Text of many paragraphs inserted into a numbered list (InsertTextAtCaret): every new paragraph
// gets a copy of the list's marker and the markers after the caret count on. The document is a
// list of 20,000 items with the caret in the middle one; the text has 500 to 8,000 paragraphs.
// The time per inserted paragraph should stay flat as the text grows. Each insertion is undone
// outside the timing; the undo is timed on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RichEditBenchEditor.h"
#include "richdoc/items/TextItemInfo.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/ListLevel.h"
#include "richdoc/lists/MarkerItem.h"
#include "richedit/undo/UndoList.h"

namespace {

constexpr int ListItems = 20000;

// A numbered list of ListItems paragraphs in the editor.
struct TListEditor : TBenchEditor {
  TListEditor() {
    richdoc::TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
    level.SetListType(richdoc::dvlstDecimal);
    level.SetFormatString("%0:s.");
    richedit::TDVEditDVData& ed = Ed();
    for (int i = 0; i < ListItems; ++i) {
      ed.AddItemAsIs("", richdoc::TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
      auto text = std::make_unique<richdoc::TDVTextItemInfo>();
      text->StyleNo = 0;
      text->ItemOptions = richdoc::dvioJoinsPrevious;
      ed.AddItemAsIs("list item text", std::move(text));
    }
    View->FormatDocument();
    ed.SetCurTextStyle(0);
  }

  // The text of n paragraphs inserted at the caret in the middle paragraph.
  void Insert(const platform::AnsiString& text) {
    Ed().PlaceCaretAtItem(ListItems, 4, false);
    Ed().BeginUndoSequence(richedit::dvukInsert, true);
    Ed().InsertTextAtCaret(text, false, false);
  }
};

platform::AnsiString Paragraphs(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += i == 0 ? "pasted line" : "\rpasted line";
  return platform::AnsiString(text);
}

void BM_InsertParagraphsIntoList(benchmark::State& state) {
  TListEditor editor;
  const int paragraphs = static_cast<int>(state.range(0));
  const platform::AnsiString pasted = Paragraphs(paragraphs);
  for (auto _ : state) {
    editor.Insert(pasted);
    state.PauseTiming();
    editor.Ed().Undo();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * paragraphs);
  state.counters["paragraphs"] = paragraphs;
}
BENCHMARK(BM_InsertParagraphsIntoList)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The undo of that insertion.
void BM_UndoParagraphsInsertedIntoList(benchmark::State& state) {
  TListEditor editor;
  const int paragraphs = static_cast<int>(state.range(0));
  const platform::AnsiString pasted = Paragraphs(paragraphs);
  for (auto _ : state) {
    state.PauseTiming();
    editor.Insert(pasted);
    state.ResumeTiming();
    editor.Ed().Undo();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * paragraphs);
  state.counters["paragraphs"] = paragraphs;
}
BENCHMARK(BM_UndoParagraphsInsertedIntoList)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
