// Peer of bench_richedit_typing: one character typed with QTextCursor::insertText into the same
// text (one paragraph of 100 KB; 1,000 to 100,000 paragraphs with the cursor in the middle one),
// the paragraph laid out again at width 334 (offscreen platform), in the same font (Liberation
// Sans, 13 pixels) and the same number of keystrokes. Built only when Qt 5 Gui is found.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_richedit_typing_qt_peer";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  return *app;
}

const QString Sentence = QStringLiteral("The encyclopedia tells of plants and animals, of countries and peoples. ");
constexpr int TypedKeys = 1000;  // as bench_richedit_typing

void UseBenchFont(QTextDocument& doc) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  doc.setDefaultFont(font);
}

void TypeAndCount(benchmark::State& state, QTextDocument& doc, QTextCursor& cursor) {
  doc.setTextWidth(334);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  const QString ch = QStringLiteral("x");
  for (auto _ : state) {
    cursor.insertText(ch);
    // The paragraph's new layout, as the editor's reformat makes it.
    benchmark::DoNotOptimize(doc.documentLayout()->blockBoundingRect(cursor.block()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_QtTypeInLongParagraph(benchmark::State& state) {
  App();
  QTextDocument doc;
  UseBenchFont(doc);
  QString text;
  while (text.size() < state.range(0)) text += Sentence;
  QTextCursor cursor(&doc);
  cursor.insertText(text);
  cursor.setPosition(text.size() / 2);
  TypeAndCount(state, doc, cursor);
}
BENCHMARK(BM_QtTypeInLongParagraph)->Arg(100 * 1024)->Iterations(TypedKeys)->Unit(benchmark::kMicrosecond);

void BM_QtTypeInDocument(benchmark::State& state) {
  App();
  QTextDocument doc;
  UseBenchFont(doc);
  const int n = static_cast<int>(state.range(0));
  QTextCursor cursor(&doc);
  for (int i = 0; i < n; ++i) {
    if (i > 0) cursor.insertBlock();
    cursor.insertText(Sentence);
  }
  cursor.setPosition(doc.findBlockByNumber(n / 2).position() + 19);
  TypeAndCount(state, doc, cursor);
  state.counters["paragraphs"] = n;
}
BENCHMARK(BM_QtTypeInDocument)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(TypedKeys)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
