// Peer of bench_richedit_table's Format cases: the same tables of short texts (each cell its
// number) laid out by QTextDocument as a QTextTable at width 1190 (our document's 1200 less its
// margins), offscreen platform, in the same font at the same size: Liberation Sans, 10 points at
// 96 pixels an inch (13 pixels). 200 x 50 cells, and 625 to 10,000 rows of 5 columns for growth.
// Built only when Qt 5 Gui is found.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_richedit_table_qt_peer";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  return *app;
}

void FillTable(QTextDocument& doc, int rows, int cols) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  doc.setDefaultFont(font);
  QTextCursor cursor(&doc);
  QTextTable* table = cursor.insertTable(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) table->cellAt(r, c).firstCursorPosition().insertText(QString::number(r * cols + c));
  doc.setTextWidth(1190);
}

void LayOut(benchmark::State& state, int rows, int cols) {
  App();
  QTextDocument doc;
  FillTable(doc, rows, cols);
  for (auto _ : state) {
    doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows * cols);
  state.counters["height"] = doc.documentLayout()->documentSize().height();
}

void BM_QtLayoutTable200x50(benchmark::State& state) { LayOut(state, 200, 50); }

void BM_QtLayoutLongTable(benchmark::State& state) {
  LayOut(state, static_cast<int>(state.range(0)), 5);
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_QtLayoutTable200x50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtLayoutLongTable)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
