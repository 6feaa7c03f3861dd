// Reading RTF into a formatted document: generated documents of Russian text (code page 1251
// escapes) with headings, bold, italic and coloured runs, numbered and bulleted lists of the list
// table, old-style numbered paragraphs, tab stops and small tables, imported with styles added as
// needed and Unicode text kept where the font's code page cannot hold it. BM_RtfImport reads into
// an empty document; BM_RtfImportAndFormat formats it too; BM_RtfImportOneTable reads one long
// table whose rows merge cells across and down. Time per byte should stay flat from 100 KB to 10 MB.
// BM_RtfImportManyLists reads N lists of one item each: the time per list should stay flat;
// BM_RtfImportManyTextStyles one paragraph of N runs in N text styles: the time per style too.
// BM_RtfImportOneCellRows, BM_RtfImportLongCell and BM_RtfImportParagraphs read floods of empty
// rows, of cells in one row and of paragraphs (below): the time per row, cell or paragraph too.
//
// bench_richedit_rtf_import --write-rtf=FILE [--size=BYTES] [--plain] writes the 1 MB document the
// benchmarks read, or one of the size given, or with --plain one of plain paragraphs only, and exits
// (bench/rtf_import_peers.sh times other readers on them, bench/rtf_convert_peer.sh the whole docedit
// conversion beside unrtf); --text=FILE.rtf reads a
// file with the same settings and prints the document's plain text in UTF-8 (what the script
// compares with the other readers' text).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "RichDocBenchHost.h"
#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/import/RTFImport.h"

namespace {

// Russian text as \'hh escapes of code page 1251.
std::string Rtf1251(std::u16string_view text) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  for (const char c : platform::WideToCp1251(text)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += "\\'";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

std::string GeneratedRussianRtf(size_t size) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
      "{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}"
      "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}\n"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720\\jclisttab\\tx720}\\listid1}"
      "{\\list\\listtemplateid2{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}"
      "{\\levelnumbers;}\\f2\\fi-360\\li720\\jclisttab\\tx720}\\listid2}}\n"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid2\\listoverridecount0\\ls2}}\n";
  const std::string heading = Rtf1251(u"Солнечная система и её планеты");
  const std::string words = Rtf1251(
      u"Энциклопедия рассказывает о жизни растений и животных нашей планеты, о странах и народах, "
      u"об истории открытий и о людях, которые их совершили. ");
  const std::string bold = Rtf1251(u"жирный текст"), italic = Rtf1251(u"курсив"), red = Rtf1251(u"красный");
  const std::string item = Rtf1251(u"Пункт списка с небольшим текстом");
  const std::string cell = Rtf1251(u"Ячейка");
  std::string block;
  block += "\\pard\\plain\\qc\\sb240\\sa120\\f1\\fs32\\b " + heading + "\\par\n";
  block += "\\pard\\plain\\qj\\fi360\\f0\\fs24 " + words + "{\\b " + bold + "} " + words + "{\\i " + italic + "}, {\\cf2 " +
           red + "} " + words + "\\par\n";
  for (int i = 0; i < 3; ++i) block += "\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720\\f0\\fs24 " + item + "\\par\n";
  for (int i = 0; i < 2; ++i) block += "\\pard\\plain\\ls2\\ilvl0\\fi-360\\li720\\f0\\fs24 " + item + "\\par\n";
  block += "{\\pntext 1.\\tab}\\pard\\plain{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li360\\f0\\fs24 " +
           item + "\\par\n";
  block += "\\pard\\plain\\tx2880\\tqr\\tldot\\tx5760\\f0\\fs24 " + cell + "\\tab " + bold + "\\tab 42\\par\n";
  for (int row = 0; row < 3; ++row) {
    block += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\plain\\intbl\\f0\\fs24 ";
    for (int c = 0; c < 3; ++c) block += cell + " " + std::to_string(row * 3 + c) + "\\cell ";
    block += "\\row\n";
  }
  while (rtf.size() < size) rtf += block;
  rtf += "\\pard\\par}";
  return rtf;
}

// One table: rows of four cells, every other row merging two cells across and the first cell
// down into the next row.
std::string GeneratedTableRtf(size_t size) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n";
  const std::string cell = Rtf1251(u"Ячейка таблицы");
  const std::string merged =
      "\\trowd\\trgaph108\\clvmgf\\cellx2000\\clmgf\\cellx4000\\clmrg\\cellx6000\\cellx8000\\pard\\plain\\intbl\\f0\\fs24 " +
      cell + "\\cell " + cell + "\\cell\\cell " + cell + "\\cell\\row\n";
  const std::string plain = "\\trowd\\trgaph108\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\pard\\plain\\intbl\\f0\\fs24 \\cell " +
                            cell + "\\cell " + cell + "\\cell " + cell + "\\cell\\row\n";
  while (rtf.size() < size) rtf += merged + plain;
  rtf += "\\pard\\par}";
  return rtf;
}

// Plain paragraphs of English words with now and then a bold run or a Russian word: what a
// converter meets in a letter or a report, without lists or tables.
std::string GeneratedPlainRtf(size_t size) {
  static const char* const words[] = {"what", "also", "is", "for", "do", "as", "if", "like", "these", "which", "to",
                                      "with", "than", "about", "were", "any", "into", "was", "now", "at", "most",
                                      "such", "one", "my", "this", "we", "had", "first", "been", "must", "or", "on",
                                      "made", "have", "out", "where", "that", "even", "they", "time", "has", "other"};
  const std::string russian = Rtf1251(u"Москва");
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\fs24\n";
  uint32_t seed = 1;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int paragraph = 0; rtf.size() < size; ++paragraph) {
    rtf += "\\pard";
    const uint32_t count = 20 + next(40);
    for (uint32_t i = 0; i < count; ++i) {
      rtf += ' ';
      if (paragraph % 17 == 3 && i == 5) {
        rtf += "{\\b " + std::string(words[next(std::size(words))]) + "}";
      } else if (paragraph % 11 == 7 && i == 9) {
        rtf += russian;
      } else {
        rtf += words[next(std::size(words))];
      }
      if (i % 9 == 8) rtf += '.';
    }
    rtf += ".\\par\n";
  }
  rtf += "}";
  return rtf;
}

struct TImportBench {
  std::unique_ptr<richdoc::TDVStyle> Sheet;
  std::unique_ptr<TBenchHostData> Doc;
  richdoc::TDVRTFReaderProperties Settings;

  TImportBench() {
    Settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
    Settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
    Settings.SetUnicodeMode(richdoc::dvruMixed);
  }
  void NewDocument() {
    Doc.reset();
    Sheet = std::make_unique<richdoc::TDVStyle>(nullptr);
    Sheet->SetDefCodePage(1251);
    Doc = std::make_unique<TBenchHostData>(Sheet.get(), 600, 800);
  }
  // Reads rtf into a new document.
  richedit::TDVRTFImportResult ReadNew(const std::string& rtf) {
    platform::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
    stream.SetPosition(0);
    NewDocument();
    richedit::TDVRTFImport import(Settings);
    return import.ReadRTFIntoData(stream, *Doc, 0);
  }
};

void RunImport(benchmark::State& state, const std::string& rtf, bool format) {
  platform::ResetUi();
  platform::TMemoryStream stream;
  stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  TImportBench bench;
  int items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.NewDocument();
    stream.SetPosition(0);
    state.ResumeTiming();
    richedit::TDVRTFImport import(bench.Settings);
    const richedit::TDVRTFImportResult r = import.ReadRTFIntoData(stream, *bench.Doc, 0);
    if (r.Code != richedit::rtf_ec_OK) state.SkipWithError("the generated RTF did not read");
    if (format) bench.Doc->Format(true);
    items = bench.Doc->GetItemCount();
  }
  state.counters["items"] = items;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}

size_t Size(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

void BM_RtfImport(benchmark::State& state) { RunImport(state, GeneratedRussianRtf(Size(state)), false); }
void BM_RtfImportAndFormat(benchmark::State& state) { RunImport(state, GeneratedRussianRtf(Size(state)), true); }
BENCHMARK(BM_RtfImport)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfImportAndFormat)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
void BM_RtfImportOneTable(benchmark::State& state) { RunImport(state, GeneratedTableRtf(Size(state)), false); }
BENCHMARK(BM_RtfImportOneTable)->Arg(100 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// N lists, each with its override and one numbered paragraph, the paragraphs naming them from the
// last back: every list is met once, so counting each list's markers apart would walk all of them
// for each.
std::string GeneratedManyListsRtf(size_t n) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable";
  for (size_t i = 1; i <= n; ++i)
    rtf += "{\\list\\listtemplateid" + std::to_string(i) + "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid" +
           std::to_string(i) + "}";
  rtf += "}{\\*\\listoverridetable";
  for (size_t i = 1; i <= n; ++i)
    rtf += "{\\listoverride\\listid" + std::to_string(i) + "\\listoverridecount0\\ls" + std::to_string(i) + "}";
  rtf += "}";
  for (size_t i = n; i >= 1; --i) rtf += "\\pard\\ls" + std::to_string(i) + "\\ilvl0 item\\par\n";
  return rtf + "}";
}
void BM_RtfImportManyLists(benchmark::State& state) {
  RunImport(state, GeneratedManyListsRtf(Size(state)), false);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RtfImportManyLists)->RangeMultiplier(2)->Range(2048, 32768)->Unit(benchmark::kMillisecond);

// One paragraph of N runs, each in a text style of its own (64 colours times N / 64 sizes): every
// run adds a style, and finding whether one like it is there already must not walk the sheet.
std::string GeneratedManyTextStylesRtf(size_t n) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;";
  for (int c = 0; c < 64; ++c) rtf += "\\red" + std::to_string(c * 4) + "\\green0\\blue" + std::to_string(255 - c * 4) + ";";
  rtf += "}\\pard\\f0 ";
  for (size_t i = 0; i < n; ++i)
    rtf += "{\\cf" + std::to_string(i % 64 + 1) + "\\fs" + std::to_string(2 * (i / 64 + 1)) + " run}";
  return rtf + "\\par}";
}
void BM_RtfImportManyTextStyles(benchmark::State& state) {
  const std::string rtf = GeneratedManyTextStylesRtf(Size(state));
  // Every size from the same heap state: one untimed read first grows the heap to what the size
  // needs (main keeps it from shrinking), so no size pays page faults another was spared.
  TImportBench().ReadNew(rtf);
  RunImport(state, rtf, false);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RtfImportManyTextStyles)->RangeMultiplier(4)->Range(4096, 65536)->Unit(benchmark::kMillisecond);

// Hostile floods, N to 16N of each: BM_RtfImportOneCellRows reads N rows of one empty cell
// ("\cell\row ", one table of N rows), BM_RtfImportLongCell one row of N cells past the most a
// row holds (their text goes on in its last cell: one cell of about N paragraphs), and
// BM_RtfImportParagraphs N one-letter paragraphs. The time per row, cell or paragraph should stay
// flat.
std::string GeneratedFloodRtf(const std::string& head, const std::string& unit, size_t n, const std::string& tail) {
  std::string rtf = head;
  rtf.reserve(head.size() + unit.size() * n + tail.size());
  for (size_t i = 0; i < n; ++i) rtf += unit;
  return rtf + tail;
}
void RunFlood(benchmark::State& state, const std::string& rtf) {
  TImportBench().ReadNew(rtf);  // the heap grown untimed first, as for BM_RtfImportManyTextStyles
  RunImport(state, rtf, false);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
void BM_RtfImportOneCellRows(benchmark::State& state) {
  RunFlood(state, GeneratedFloodRtf("{\\rtf1 \\pard\\intbl ", "\\cell\\row ", Size(state), "}"));
}
void BM_RtfImportLongCell(benchmark::State& state) {
  RunFlood(state, GeneratedFloodRtf("{\\rtf1 \\trowd\\cellx100\\pard\\intbl ", "x\\cell ", Size(state), "\\row}"));
}
void BM_RtfImportParagraphs(benchmark::State& state) {
  RunFlood(state, GeneratedFloodRtf("{\\rtf1 ", "x\\par ", Size(state), "}"));
}
BENCHMARK(BM_RtfImportOneCellRows)->RangeMultiplier(4)->Range(16384, 262144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfImportLongCell)->RangeMultiplier(4)->Range(65536, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfImportParagraphs)->RangeMultiplier(4)->Range(65536, 1 << 20)->Unit(benchmark::kMillisecond);

// The plain text of an RTF file read as the benchmarks read (list markers before their paragraphs).
int PrintImportedText(const char* path) {
  platform::ResetUi();
  std::ifstream in(path, std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && rtf.empty()) return 1;
  TImportBench bench;
  const richedit::TDVRTFImportResult r = bench.ReadNew(rtf);
  platform::TMemoryStream text;
  bench.Doc->SaveTextToStream("", text, false, true, false, false, 0);
  const std::u16string wide(reinterpret_cast<const char16_t*>(text.Memory()), static_cast<size_t>(text.Size()) / 2);
  std::cout << platform::Utf16ToUtf8(wide);
  return r.Code == richedit::rtf_ec_OK ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  size_t size = 1 << 20;
  bool plain = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) size = std::strtoul(argv[i] + 7, nullptr, 10);
    if (std::strcmp(argv[i], "--plain") == 0) plain = true;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-rtf=", 12) == 0) {
      std::ofstream(argv[i] + 12, std::ios::binary) << (plain ? GeneratedPlainRtf(size) : GeneratedRussianRtf(size));
      return 0;
    }
    if (std::strncmp(argv[i], "--text=", 7) == 0) return PrintImportedText(argv[i] + 7);
  }
  // The heap is never trimmed and large blocks come from it too (see BM_RtfImportManyTextStyles).
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
