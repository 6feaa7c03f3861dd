// Our HTML reader (and reader plus builder) against two peers on the same 5 MB page: gumbo and
// libxml2's HTML parser, which read it converted to UTF-8 (more bytes for the same page). Each
// reports MB/s of its own input; after the runs the program prints how many times faster our
// reader handles the same page than each peer.
#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <libxml/HTMLparser.h>

#include <cstdio>
#include <map>
#include <string>

#include "HtmlBenchPage.h"
#include "htmlview/parser/HtmlLexer.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/SectionList.h"

using namespace htmlview;

namespace {

// Four benchmarks take one generated page through our lexer, our parser with its section list,
// gumbo and libxml2, the peers reading a UTF-8 copy. Each page is built on first use and kept in a
// function-local static, and every benchmark fetches its page before its timed loop, so generation
// and conversion stay out of the measurements. A custom reporter collects the results by benchmark
// name while the library runs them, and main prints the ratios from it afterwards.
const std::string& Page1251() {
  static const std::string page = bench_html::GeneratedPage(5 * 1024 * 1024);
  return page;
}

const std::string& PageUtf8() {
  static const std::string page = platform::Cp1251ToUtf8(Page1251());
  return page;
}

void SetBytes(benchmark::State& state, const std::string& page) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

void BM_OurLexer(benchmark::State& state) {
  const std::string& page = Page1251();
  THtmlLexer lexer;
  for (auto _ : state) {
    lexer.BeginDocument(page);
    lexer.NextChar();
    // The symbol left by the previous pass is EofSy, so a new one is read before the test.
    do lexer.NextSymbol();
    while (lexer.Sy() != EofSy);
  }
  SetBytes(state, page);
}
BENCHMARK(BM_OurLexer)->Unit(benchmark::kMillisecond);

void BM_OurBuilder(benchmark::State& state) {
  const std::string& page = Page1251();
  for (auto _ : state) {
    // A fresh list and parser per pass keep sections from piling up; building and destroying both
    // is part of the measured time.
    TSectionList list;
    ThlParser parser;
    parser.ParseHtml(page, &list, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(list.Count());
  }
  SetBytes(state, page);
}
BENCHMARK(BM_OurBuilder)->Unit(benchmark::kMillisecond);

void BM_Gumbo(benchmark::State& state) {
  const std::string& page = PageUtf8();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    // Freed inside the loop, so the peer's time includes tearing down its tree, as ours does for
    // the list.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  SetBytes(state, page);
}
BENCHMARK(BM_Gumbo)->Unit(benchmark::kMillisecond);

void BM_LibXml2Html(benchmark::State& state) {
  const std::string& page = PageUtf8();
  for (auto _ : state) {
    htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.htm", "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  SetBytes(state, page);
}
BENCHMARK(BM_LibXml2Html)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps every run's MB/s for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      // A repeated name overwrites the earlier entry, so the last run reported wins.
      if (it != run.counters.end()) FMBps[run.benchmark_name()] = it->second.value / 1e6;
      FTime[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\nMB/s of each one's input (1 MB = 10^6 bytes; the peers read the UTF-8 page):\n");
    for (const auto& [name, mbps] : FMBps) std::printf("  %-16s %8.1f\n", name.c_str(), mbps);
    std::printf("Same page, times faster than the peer:\n");
    for (const char* ours : {"BM_OurLexer", "BM_OurBuilder"})
      for (const char* peer : {"BM_Gumbo", "BM_LibXml2Html"}) {
        // Names must match exactly; a benchmark left out by a filter is not found and its pairs
        // are skipped.
        const auto a = FTime.find(ours), b = FTime.find(peer);
        // With 20 ms for ours and 100 ms for the peer this prints 5.00x; adding 3 drops the "BM_"
        // prefix.
        if (a != FTime.end() && b != FTime.end() && a->second > 0)
          std::printf("  %-14s vs %-15s %6.2fx\n", ours + 3, peer + 3, b->second / a->second);
      }
  }

private:
  std::map<std::string, double> FMBps;
  // Ratios come from times, not MB/s, because the peers' larger input would raise their rate for
  // the same page. The times are comparable since all four benchmarks report in milliseconds.
  std::map<std::string, double> FTime;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
