// The HTML export over growing documents (N to 16N paragraphs), with font tags and with a style
// sheet: short paragraphs of two styles, a run of spaces and characters to escape in some. The
// writer's cost is per paragraph and per run, so the time per paragraph stays flat as the document
// grows; "bytes_per_para" is the page written for each.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Stream.h"
#include "richdoc/data/PlainDVData.h"
#include "richdoc/export/HTMLExport.h"
#include "richdoc/styles/DVStyle.h"

namespace {

using namespace richdoc;

void FillParagraphs(TCustomDVData& doc, int64_t paragraphs) {
  for (int64_t i = 0; i < paragraphs; ++i) {
    const int32_t style = static_cast<int32_t>(i % 2);
    if (i % 4 == 3)
      doc.AddText("a <tag> & two  spaces " + std::to_string(i), style, 0);
    else
      doc.AddText("x", style, 0);
  }
}

void BM_SaveHTML(benchmark::State& state, bool css) {
  TDVStyle sheet(nullptr);
  TPlainDVData doc(&sheet);
  FillParagraphs(doc, state.range(0));
  const auto save = [&doc, css](platform::TMemoryStream& page) {
    TDVHTMLSaveParams params;
    params.Title = "bench";
    return css ? doc.SaveCSSHTMLToStream(page, params) : doc.SaveHTMLToStream(page, params);
  };
  // Every page is written into the room the first one took, so that what is timed is the writer,
  // not the stream growing by doubling nor the system handing out fresh pages for it.
  platform::TMemoryStream page;
  if (!save(page)) state.SkipWithError("the document was not written");
  const int64_t bytes = page.Size();
  for (auto _ : state) {
    page.Clear();
    benchmark::DoNotOptimize(save(page));
    benchmark::DoNotOptimize(page.Memory());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
  state.counters["bytes_per_para"] = static_cast<double>(bytes) / static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(BM_SaveHTML, font_tags, false)->RangeMultiplier(2)->Range(65536, 1 << 20)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_SaveHTML, css, true)->RangeMultiplier(2)->Range(65536, 1 << 20)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
