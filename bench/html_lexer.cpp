// Lexing speed of the HTML reader over a generated 5 MB page: Russian text in paragraphs,
// tables with attributes, links, entities and comments, read symbol by symbol to the end.
#include <benchmark/benchmark.h>

#include <string>

#include "htmlview/HtmlLexer.h"
#include "platform/base/CodePage.h"

using namespace htmlview;

namespace {

std::string GeneratedPage(size_t size) {
  const std::string words = platform::Ru(
      "Река берёт начало на склонах хребта и течёт на север, принимая множество притоков. ");
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<html><head><title>Page</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>\r\n"
      "<body bgcolor=\"#FFFFF0\" text=navy link=#0000ff>\r\n";
  for (int block = 0; page.size() < size; ++block) {
    page += "<h2 align=center>Section " + std::to_string(block) + "</h2>\r\n<p align=justify>";
    for (int i = 0; i < 6; ++i) page += words;
    page += "<a href=\"page" + std::to_string(block) + ".htm#top\" target=_top>link</a> &laquo;quoted&raquo; &#8212; "
            "<b>bold</b> <i>italic</i>&nbsp;&copy;</p>\r\n<!-- a comment -- between blocks -->\r\n"
            "<table border=1 cellpadding=\"4\" width=90%><tr><td width=\"50%\" valign=top>";
    page += words;
    page += "</td><td nowrap><img src=\"pic.gif\" width=120 height=80 alt='picture'></td></tr></table>\r\n";
  }
  page += "</body></html>\r\n";
  return page;
}

void BM_LexGeneratedPage(benchmark::State& state) {
  const std::string page = GeneratedPage(5 * 1024 * 1024);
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
