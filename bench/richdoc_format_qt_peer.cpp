// Peer of bench_richdoc_format: the same paragraphs of Russian text with bold and linked runs laid
// out by QTextDocument at width 334 (offscreen platform), for comparing times side by side, in the
// same font at the same size: Liberation Sans, 10 points at 96 pixels an inch (13 pixels).
// Built only when Qt 5 Gui is found.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextLayout>
#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_richdoc_format_qt_peer";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  return *app;
}

const QString Words = QString::fromUtf8(
    "Энциклопедия рассказывает о жизни растений и животных нашей планеты, о странах и народах, "
    "об истории открытий и о людях, которые их совершили ");

// Both benchmarks' font.
QFont BenchFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  return font;
}

void Fill(QTextDocument& doc, int paragraphs) {
  doc.setDefaultFont(BenchFont());
  QTextCursor cursor(&doc);
  QTextCharFormat plain, bold, link;
  bold.setFontWeight(QFont::Bold);
  link.setAnchor(true);
  link.setAnchorHref("jump:1");
  link.setFontUnderline(true);
  for (int i = 0; i < paragraphs; ++i) {
    if (i > 0) cursor.insertBlock();
    cursor.insertText(Words, plain);
    cursor.insertText(QString::fromUtf8("жирный текст "), bold);
    cursor.insertText(QString::fromUtf8("ссылка на статью"), link);
    cursor.insertText(Words, plain);
  }
}

void BM_QtLayoutParagraphs(benchmark::State& state) {
  App();
  QTextDocument doc;
  Fill(doc, static_cast<int>(state.range(0)));
  doc.setTextWidth(334);
  for (auto _ : state) {
    doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  // Lines laid out (ours counts draw lines, a line split where the style changes, so it counts more).
  int64_t lines = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) lines += block.layout()->lineCount();
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_QtLayoutParagraphs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_QtLayoutJustifiedParagraph(benchmark::State& state) {
  App();
  QTextDocument doc;
  doc.setDefaultFont(BenchFont());
  QString text;
  for (int i = 0; i < state.range(0); ++i) text += QString::fromUtf8(i % 3 == 0 ? "слово " : "текст ");
  QTextCursor cursor(&doc);
  QTextBlockFormat justified;
  justified.setAlignment(Qt::AlignJustify);
  cursor.setBlockFormat(justified);
  cursor.insertText(text);
  doc.setTextWidth(334);
  for (auto _ : state) {
    doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
}
BENCHMARK(BM_QtLayoutJustifiedParagraph)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
