// Full-text archive search against grep over the same page bytes.
//
// Four archives of about 10 MB of generated Russian HTML each (code page 1251) are built in a
// temporary folder, from page files that stay beside them. TDZFile::Search runs mode 1 (every
// word), two words, case-insensitive, over all four; grep runs as
//   LC_ALL=C grep -c -i -F -e WORD1 -e WORD2 1.dzd 2.dzd 3.dzd 4.dzd
// over the same bytes: the archives' data files. In the C locale grep folds only Latin letters, so the two Cyrillic query
// words are ones the generator writes in lower case only: both tools then find the same places,
// and both still do case-insensitive matching over every byte. The ratio printed at the end is
// search time / grep time; the search screen's time (the same search with the hits listed and
// formatted in its view) is printed as a ratio to the search alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "app/DocViewList.h"
#include "app/Options.h"
#include "app/SearchHits.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "richdoc/view/CustomDocView.h"

namespace {

namespace fs = std::filesystem;
using platform::AnsiString;
using platform::Ru;

constexpr int Archives = 4;
constexpr size_t ArchiveBytes = 10 * 1000 * 1000;
const char* const QueryWords[] = {"летопись", "крепость"};  // never capitalised by the generator
// Two words no page holds, searched for either: every byte of every page is scanned for both.
const char* const AbsentWords[] = {"летописец", "крепостной"};

struct Corpus {
  fs::path root;
  std::vector<std::unique_ptr<app::TDZFile>> archives;

  Corpus() {
    root = fs::temp_directory_path() / ("ludra-bench-" + std::to_string(std::random_device{}()));
    std::mt19937 rng(2024);
    for (int a = 1; a <= Archives; ++a) {
      fs::path pages = root / ("pages" + std::to_string(a));
      fs::create_directories(pages);
      size_t total = 0;
      for (int p = 0; total < ArchiveBytes; ++p) {
        std::string page = MakePage(rng);
        total += page.size();
        char name[32];
        std::snprintf(name, sizeof name, "p%05d.htm", p);
        std::ofstream(pages / name, std::ios::binary) << page;
      }
      AnsiString base = platform::FromNativePath((root / (std::to_string(a) + ".dbi")).string());
      app::PackFolder(base, pages.string());
      archives.push_back(std::make_unique<app::TDZFile>());
      archives.back()->Open(base);
    }
  }
  ~Corpus() {
    for (auto& dz : archives) dz->Close();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static std::string MakePage(std::mt19937& rng) {
    static const std::vector<AnsiString> words = [] {
      std::vector<AnsiString> w;
      for (const char* s : {"город", "река", "война", "мир", "князь", "народ", "земля", "время", "год", "век",
                            "история", "культура", "наука", "искусство", "храм", "торговля", "путь", "море",
                            "север", "юг", "восток", "запад", "царь", "войско", "летопись", "крепость",
                            "и", "в", "на", "с", "по", "для", "от", "до", "из", "о"})
        w.push_back(Ru(s));
      return w;
    }();
    auto word = [&] { return words[rng() % words.size()]; };
    auto capital = [&](AnsiString w) {
      // Sentence starts are capitalised, except the query words (see the note at the top).
      if (w != Ru(QueryWords[0]) && w != Ru(QueryWords[1])) w[0] = static_cast<char>(platform::Cp1251UpperChar(static_cast<uint8_t>(w[0])));
      return w;
    };
    std::string page = "<html><head><title>" + capital(word()) + " " + word() + "</title></head>\r\n<body>\r\n";
    int paragraphs = 20 + static_cast<int>(rng() % 20);
    for (int p = 0; p < paragraphs; ++p) {
      page += "<p>";
      int lineLength = 0;
      int sentences = 3 + static_cast<int>(rng() % 5);
      for (int s = 0; s < sentences; ++s) {
        int n = 6 + static_cast<int>(rng() % 10);
        for (int i = 0; i < n; ++i) {
          AnsiString w = i == 0 ? capital(word()) : word();
          if (rng() % 17 == 0) w = "<b>" + w + "</b>";
          if (rng() % 41 == 0) w = "<a href=\"p" + std::to_string(rng() % 500) + ".htm\">" + w + "</a>";
          page += w;
          lineLength += static_cast<int>(w.size()) + 1;
          page += i + 1 == n ? ". " : " ";
          if (lineLength > 70) {
            page += "\r\n";
            lineLength = 0;
          }
        }
      }
      page += "</p>\r\n";
    }
    return page + "</body></html>\r\n";
  }
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

AnsiString Query() { return Ru(QueryWords[0]) + " " + Ru(QueryWords[1]); }

// words: QueryWords searched for both (mode 1), or AbsentWords searched for either (mode 2).
void ArchiveSearch(benchmark::State& state, const char* const* words, uint8_t mode) {
  Corpus& c = TheCorpus();
  const AnsiString query = Ru(words[0]) + " " + Ru(words[1]);
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (auto& dz : c.archives) found += dz->Search(query, mode, false, false)->Count();
  }
  state.counters["pages_found"] = static_cast<double>(found);
  state.SetBytesProcessed(state.iterations() * Archives * static_cast<int64_t>(ArchiveBytes));
}
void BM_ArchiveSearch(benchmark::State& state) { ArchiveSearch(state, QueryWords, 1); }
BENCHMARK(BM_ArchiveSearch)->Unit(benchmark::kMillisecond);
void BM_ArchiveSearchAbsent(benchmark::State& state) { ArchiveSearch(state, AbsentWords, 2); }
BENCHMARK(BM_ArchiveSearchAbsent)->Unit(benchmark::kMillisecond);

// The search screen's search: the four archives opened by name, searched the same way, the hits
// kept and listed as numbered links in the screen's view, and the list formatted.
void BM_SearchScreen(benchmark::State& state) {
  Corpus& c = TheCorpus();
  // The screen finds section n at ContentRoot + "\data\" + n + ".dbi".
  std::error_code ec;
  fs::create_directory_symlink(c.root, c.root / "data", ec);
  app::Program().ContentRoot = platform::FromNativePath(c.root.string());
  platform::ResetUi();
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  richdoc::TDocView* view = app::MakeListView(form, app::MakeListStyle(form), platform::Bounds(20, 146, 334, 152));
  const app::TSearchQuery query{Query(), false, false, false, false};
  for (auto _ : state) {
    app::SearchArchives(query);
    view->ClearDocument();
    for (int i = 1; i <= app::Program().ResultCount; ++i)
      app::AddListEntry(view, i, app::Program().SearchResults[static_cast<size_t>(i)].Title);
    view->FormatDocument();
  }
  state.counters["pages_found"] = static_cast<double>(app::Program().FoundCount);
  state.counters["hits_listed"] = static_cast<double>(app::Program().ResultCount);
  state.SetBytesProcessed(state.iterations() * Archives * static_cast<int64_t>(ArchiveBytes));
  form->Free();
  platform::ResetUi();
}
BENCHMARK(BM_SearchScreen)->Unit(benchmark::kMillisecond);

// The demo's four sections searched as the screen does, in each mode: 0 every word, 1 any word,
// 2 case-sensitive, 3 titles only. The program folder is build/ludra (run from build/) or
// $LUDRA_DEMO_DIR.
void BM_SearchDemo(benchmark::State& state) {
  const char* dir = std::getenv("LUDRA_DEMO_DIR");
  const fs::path demo = dir ? fs::path(dir) : fs::path("ludra");
  if (!fs::exists(demo / "data" / "1.dzi")) {
    state.SkipWithError("no demo content (build the program, run from build/ or set LUDRA_DEMO_DIR)");
    return;
  }
  app::Program().ContentRoot = platform::FromNativePath(fs::absolute(demo).string());
  const int mode = static_cast<int>(state.range(0));
  const app::TSearchQuery query{Ru("солнце звезда"), false, mode == 2, mode == 3, mode == 1};
  for (auto _ : state) app::SearchArchives(query);
  state.counters["hits"] = static_cast<double>(app::Program().FoundCount);
}
BENCHMARK(BM_SearchDemo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void GrepCount(benchmark::State& state, const char* const* words) {
  Corpus& c = TheCorpus();
  std::string command = "LC_ALL=C grep -c -i -F -e '" + Ru(words[0]) + "' -e '" + Ru(words[1]) + "'";
  for (int a = 1; a <= Archives; ++a) command += " '" + (c.root / (std::to_string(a) + ".dzd")).string() + "'";
  int64_t lines = 0;
  for (auto _ : state) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("grep cannot be started");
      return;
    }
    char line[4096];
    lines = 0;
    while (std::fgets(line, sizeof line, pipe))
      if (const char* colon = std::strrchr(line, ':')) lines += std::atoll(colon + 1);
    ::pclose(pipe);
  }
  state.counters["lines_with_a_word"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * Archives * static_cast<int64_t>(ArchiveBytes));
}
void BM_GrepCount(benchmark::State& state) { GrepCount(state, QueryWords); }
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond);
void BM_GrepCountAbsent(benchmark::State& state) { GrepCount(state, AbsentWords); }
BENCHMARK(BM_GrepCountAbsent)->Unit(benchmark::kMillisecond);

// Tag removal over texts that make a remove-one-tag-and-rescan loop quadratic: many ">" before
// the tags, and runs of "<" with no ">" at all. The fitted complexity should come out as O(N).
void BM_StripTags(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::string text;
  for (size_t i = 0; text.size() < n; ++i) text += i % 3 ? "a>b " : "<i>x</i> ";
  text += std::string(n / 4, '<');
  for (auto _ : state) benchmark::DoNotOptimize(app::StripTags(text));
  state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_StripTags)->RangeMultiplier(4)->Range(1 << 12, 1 << 22)->Complexity();

// N index entries all spanning one data file of 6.4 MB (a hostile index; or a builder's names for
// one shared page): the page is read once however many entries name it, so the time should stay
// near one page's scan plus the N result lines, not grow as N pages would.
void BM_SearchSharedEntries(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::string page = "<title>t</title>";
  while (page.size() < 6'400'000) page += "<p>word and word</p>\r\n";
  std::vector<uint8_t> index(static_cast<size_t>(n) * app::DZRecordSize, 0);
  for (int i = 0; i < n; ++i) {
    uint8_t* rec = index.data() + static_cast<size_t>(i) * app::DZRecordSize;
    const std::string name = std::to_string(i) + ".htm";
    rec[0] = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), rec + 1);
    const auto size = static_cast<uint32_t>(page.size());
    for (int b = 0; b < 4; ++b) rec[88 + b] = static_cast<uint8_t>(size >> (8 * b));
  }
  const auto memory = [](const void* bytes, size_t size) {
    auto stream = std::make_unique<platform::TMemoryStream>();
    stream->WriteBuffer(bytes, static_cast<int64_t>(size));
    return stream;
  };
  app::TDZFile dz;
  dz.OpenStreams(memory(index.data(), index.size()), memory(page.data(), page.size()));
  for (auto _ : state) benchmark::DoNotOptimize(dz.Search("word", 1, false, false)->Count());
  state.SetComplexityN(n);
}
BENCHMARK(BM_SearchSharedEntries)->RangeMultiplier(16)->Range(16, 65535)->Unit(benchmark::kMillisecond)->Complexity();

// Remembers each benchmark's mean real time so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The mean of repetitions when there is one, else the single run.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* words : {"", "Absent"}) {
    auto search = reporter.times.find(std::string("BM_ArchiveSearch") + words);
    auto grep = reporter.times.find(std::string("BM_GrepCount") + words);
    if (search != reporter.times.end() && grep != reporter.times.end() && grep->second > 0)
      std::printf("search / grep time ratio%s: %.3f\n", *words ? " (words absent)" : "", search->second / grep->second);
  }
  auto search = reporter.times.find("BM_ArchiveSearch");
  auto screen = reporter.times.find("BM_SearchScreen");
  if (search != reporter.times.end() && screen != reporter.times.end() && search->second > 0)
    std::printf("search screen / search time ratio: %.2f\n", screen->second / search->second);
  benchmark::Shutdown();
  return 0;
}
