// Lexing speed of the HTML reader over a generated 5 MB page: Russian text in paragraphs,
// tables with attributes, links, entities and comments, read symbol by symbol to the end.
#include <benchmark/benchmark.h>

#include <string>

#include "HtmlBenchPage.h"
#include "htmlview/parser/HtmlLexer.h"

using namespace htmlview;

namespace {

void BM_LexGeneratedPage(benchmark::State& state) {
  const std::string page = bench_html::GeneratedPage(5 * 1024 * 1024);
  THtmlLexer lexer;
  int64_t symbols = 0;
  for (auto _ : state) {
    lexer.BeginDocument(page);
    lexer.NextChar();
    do {
      lexer.NextSymbol();
      ++symbols;
    } while (lexer.Sy() != EofSy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  state.counters["symbols"] = benchmark::Counter(static_cast<double>(symbols) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LexGeneratedPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
