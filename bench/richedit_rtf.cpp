// Tokenizing speed of the editor's RTF reader with a null sink (no event bound), over generated
// documents from 1 KB to 100 MB: a font and colour table, then paragraphs of Russian text written as
// \'hh escapes under code page 1251, with bold and italic groups, \u characters with their
// replacements, control symbols and a little binary data. Bytes per second should stay flat as the
// size grows: the cost is linear.
//
// BM_RtfFontTable reads N fonts, then N paragraphs each naming one of them (\fN); BM_RtfStyleChain
// reads a style sheet of N styles each based on the one before (\sbasedon). N runs from 4,096 to
// 65,536: the time per font or style should stay flat, as each \f and \sbasedon finds its entry
// without looking through the ones read before it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Stream.h"
#include "richedit/rtf/RTFReader.h"

namespace {

// About size bytes of RTF, closed properly.
std::string GeneratedRtf(size_t size) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset204 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n";
  static const char* const paragraph =
      "\\pard\\plain\\f0\\fs24\\li360\\fi-360\\sb120\\sa120 \\'cf\\'eb\\'e0\\'ed\\'e5\\'f2\\'e0 "
      "{\\b\\cf2 \\'c7\\'e5\\'ec\\'eb\\'ff} \\'e2\\'f0\\'e0\\'f9\\'e0\\'e5\\'f2\\'f1\\'ff "
      "{\\i \\'e2\\'ee\\'ea\\'f0\\'f3\\'e3} \\'d1\\'ee\\'eb\\'ed\\'f6\\'e0\\emdash  Solar System, "
      "\\u1078?\\u1091?\\u1082? 1.5\\~AU\\tab {\\*\\bkmkstart x}{\\*\\bkmkend x}{\\bin4 \x01\x02{}}\\line "
      "plain ASCII text of a typical length to keep the mix honest.\\par\n";
  while (rtf.size() < size) rtf += paragraph;
  rtf += "}";
  return rtf;
}

// Reads rtf once per iteration, counting its bytes and, when there are any, its items (fonts or
// styles) per second.
void ReadRtfCounting(benchmark::State& state, const std::string& rtf, int64_t items = 0) {
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  richedit::TDVRTFReader reader;
  for (auto _ : state) {
    stream.SetPosition(0);
    const richedit::TDVRTFResult result = reader.ReadFromStream(stream);
    if (result != richedit::rtf_ec_OK) state.SkipWithError("the generated RTF did not read");
    benchmark::DoNotOptimize(result);
  }
  if (items > 0) state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}

void BM_RtfTokenizeNullSink(benchmark::State& state) {
  ReadRtfCounting(state, GeneratedRtf(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_RtfTokenizeNullSink)
    ->Arg(1 << 10)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMicrosecond);

void BM_RtfFontTable(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int64_t i = 0; i < n; ++i) rtf += "{\\f" + std::to_string(i) + "\\fswiss Font " + std::to_string(i) + ";}";
  rtf += "}";
  // Paragraphs name the fonts from the last back, so that a search from the front would go far.
  for (int64_t i = n; i-- > 0;) rtf += "\\f" + std::to_string(i) + " x\\par\n";
  rtf += "}";
  ReadRtfCounting(state, rtf, n);
}
BENCHMARK(BM_RtfFontTable)->RangeMultiplier(2)->Range(4096, 65536)->Unit(benchmark::kMillisecond);

void BM_RtfStyleChain(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string rtf = "{\\rtf1{\\stylesheet{\\s0 Normal;}";
  for (int64_t i = 1; i < n; ++i)
    rtf += "{\\s" + std::to_string(i) + "\\sbasedon" + std::to_string(i - 1) + " Style " + std::to_string(i) + ";}";
  rtf += "}x}";
  ReadRtfCounting(state, rtf, n);
}
BENCHMARK(BM_RtfStyleChain)->RangeMultiplier(2)->Range(4096, 65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
