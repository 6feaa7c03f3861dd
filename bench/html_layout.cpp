// Lays out 1 MB of Russian text in paragraphs (with bold runs) at widths 400, 681 and 1600.
// Fresh: the document is new, so every run is measured once; Relayout: the same document again
// at the width, as when the window is resized (the measured advances are kept).
// Counters: MB of text a second and the text-extent calls per layout.
// LineBreaks: pages of N line breaks (N from 62,500 to 1,000,000) read, laid out and freed; the
// time per break should stay flat. RowCells: a table of one row of N cells, N as for the breaks.
// Anchors: pages of N named anchors (N from 25,000 to 400,000) in no order, read into the viewer's
// sorted anchor list. All three count the bytes the laid-out page holds per item. Items: pages of N one-item
// lists and of N paragraphs beside floating pictures, N from 2,500 to 40,000, and pages N levels
// deep (a table of 1,000 cells inside N nested lists, N from 12 to 192; N tables nested in lists
// in cells, N from 6 to 96), laid out fresh at width 681; the time per item should not grow with
// N. AltText: a picture that failed, its ALT text of N characters (N from 65,536 to 1,048,576;
// words of four letters, or one word) drawn on a window-sized canvas in a box as wide as the
// text, as the viewer sizes it; only what the window shows is drawn, so the time per character
// should stay flat. Pictures: pages of N pictures (N from 2,500 to 40,000) read, laid out (which
// fetches them) and freed, each from an empty picture cache, answered from a folder of files as
// htmlrender answers them: Missing, N names none of which is there, beside 2,000 pictures that
// are; Distinct, N pictures that are all there; Same and SameMissing, one name N times, there
// and not; the time and the bytes held per picture should stay flat. Controls: pages of N form
// controls (N from 2,500 to 40,000: text fields in one form, forms of one field, radio buttons in
// one form), each control a window of its own, in a viewer on a headless form: loaded (read,
// laid out, the first screen painted), ten screens down by the keys, a control in view focused
// (which shows all the others out of sight), ten lines down, made narrower and wider again (laid
// out anew), and cleared (the controls freed), every message handled; the time per control should
// stay flat. The table printed at the end gives the time per break,
// cell, anchor, item, picture and control, and its growth against the smallest N. Every size is
// measured from the same heap state: the heap is never trimmed (nor are large blocks mapped
// apart), and one untimed read or layout of the size first grows it to what the size needs, so no
// size pays page faults that another size paid or was spared.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "../tools/PictureFolder.h"
#include "HtmlBenchPage.h"
#include "TempDir.h"
#include "htmlview/GifTestWriter.h"
#include "htmlview/images/ViewerContext.h"
#include "htmlview/images/HtmlImagesDraw.h"
#include "htmlview/parser/HtmlParser.h"

#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

namespace {

using namespace htmlview;

constexpr size_t PageSize = 1 << 20;

struct TLayoutPage {
  TSectionList List;
  platform::TBitmap Bitmap;
  std::vector<std::unique_ptr<TMyFont>> Fonts;
  size_t Bytes = 0;

  TLayoutPage() {
    List.ApplyFonts("Times New Roman", "Courier New", platform::RUSSIAN_CHARSET, platform::clBlack,
                    platform::clBlue, platform::clPurple, platform::clRed, true, platform::clWhite, 12);
    Bitmap.SetWidth(16);
    Bitmap.SetHeight(16);
    const TMyFont& normal = MakeFont(platform::TFontStyles{});
    const TMyFont& bold = MakeFont(platform::fsBold);
    const platform::AnsiString words = platform::Ru(
        "Река берёт начало на склонах хребта и течёт на север, принимая множество притоков. ");
    int32_t pos = 0;
    while (Bytes < PageSize) {
      auto s = std::make_unique<TSection>(&List, 0, normal, nullptr, jsLeft);
      for (int i = 0; i < 20; ++i) {
        if (i % 5 == 4) s->ChangeFont(bold, scriptNone, nullptr);
        TokenObj t;
        t.AddRun(words.data(), words.size(), pos);
        s->AddText(t, false);
        if (i % 5 == 4) s->ChangeFont(normal, scriptNone, nullptr);
        pos += static_cast<int32_t>(words.size());
        Bytes += words.size();
      }
      List.Add(std::move(s));
    }
  }
  const TMyFont& MakeFont(platform::TFontStyles style) {
    Fonts.push_back(std::make_unique<TMyFont>());
    Fonts.back()->SetName(List.FontName());
    Fonts.back()->SetCharset(platform::RUSSIAN_CHARSET);
    Fonts.back()->SetNormalSize(List.FontSize(), 12);
    Fonts.back()->SetStyle(style);
    return *Fonts.back();
  }
  int32_t LayOut(int width) {
    int32_t curs = 0, maxWidth = 0;
    return List.DoLayout(&Bitmap.Canvas(), 0, curs, maxWidth, width);
  }
};

void Report(benchmark::State& state, size_t bytes, int64_t calls, int64_t layouts) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * layouts);
  state.counters["extent_calls_per_layout"] = static_cast<double>(calls) / static_cast<double>(layouts);
  // Seconds per MB (printed with an "m" for milliseconds).
  state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(layouts) * static_cast<double>(bytes) / 1e6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LayoutFresh(benchmark::State& state) {
  int64_t calls = 0, layouts = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TLayoutPage>();
    bytes = page->Bytes;
    TextExtentCounter::Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(page->LayOut(static_cast<int>(state.range(0))));
    calls += TextExtentCounter::Value();
    ++layouts;
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  Report(state, bytes, calls, layouts);
}

void BM_Relayout(benchmark::State& state) {
  TLayoutPage page;
  page.LayOut(100);  // measured once
  TextExtentCounter::Reset();
  int64_t layouts = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.LayOut(static_cast<int>(state.range(0))));
    ++layouts;
  }
  Report(state, page.Bytes, TextExtentCounter::Value(), layouts);
}

// The application answers picture requests (here: with none), so no file is looked for.
void NoPicture(platform::TObject*, const platform::AnsiString&, platform::TMemoryStream*& stream) { stream = nullptr; }

// A fresh document read from the page (its anchors into anchors, when given).
std::unique_ptr<TSectionList> Read(const std::string& page, platform::TStringList* anchors = nullptr,
                                   TGetImageEvent onImageRequest = NoPicture) {
  auto list = std::make_unique<TSectionList>();
  list->ApplyFonts("Times New Roman", "Courier New", platform::RUSSIAN_CHARSET, platform::clBlack, platform::clBlue,
                   platform::clPurple, platform::clRed, true, platform::clWhite, 12);
  list->OnImageRequest = std::move(onImageRequest);
  ThlParser parser;
  parser.ParseHtml(page, list.get(), nullptr, nullptr, nullptr, anchors);
  return list;
}

// The first layout of a fresh document of N items at 681 pixels; reading the page and freeing
// the document are not timed (the viewer peer benchmark times the whole load).
void BM_Items(benchmark::State& state, std::string (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  const std::string page = make(n);
  platform::TBitmap bitmap;
  bitmap.SetWidth(16);
  bitmap.SetHeight(16);
  {
    auto list = Read(page);
    int32_t curs = 0, maxWidth = 0;
    list->DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 681);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto list = Read(page);
    state.ResumeTiming();
    int32_t curs = 0, maxWidth = 0;
    benchmark::DoNotOptimize(list->DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 681));
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["s_per_item"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A page of n items read, laid out at 681 pixels and freed, timed per item. The bytes the read
// document holds (its peak: a table of too many columns is dropped when laid out) are counted
// per item, from the untimed first round.
void ReadLayOutFree(benchmark::State& state, const std::string& page, int n, const char* perItem) {
  platform::TBitmap bitmap;
  bitmap.SetWidth(16);
  bitmap.SetHeight(16);
  size_t held = 0;
  auto readAndLayOut = [&] {
    const size_t before = mallinfo2().uordblks;
    // As the viewer keeps them.
    platform::TStringList anchors;
    anchors.SetSorted(true);
    anchors.SetDuplicates(platform::dupIgnore);
    auto list = Read(page, &anchors);
    held = mallinfo2().uordblks - before;
    int32_t curs = 0, maxWidth = 0;
    benchmark::DoNotOptimize(list->DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 681));
  };
  readAndLayOut();  // grows the heap to what the size needs
  state.counters["bytes_per_item"] = static_cast<double>(held) / n;
  for (auto _ : state) readAndLayOut();
  state.counters[perItem] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A page of N line breaks: each break starts a section, and a section holding only a break must
// cost little, so 4 MB of them (N = 1,000,000) stay quick and small.
void BM_LineBreaks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string page;
  for (int i = 0; i < n; ++i) page += "<br>";
  ReadLayOutFree(state, page, n, "s_per_break");
}

// A table of one row of N cells, each one letter. The table has far too many columns to be laid
// out, so each cell is read and dropped at once: what a cell costs must not stay.
void BM_RowCells(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string page = "<table><tr>";
  for (int i = 0; i < n; ++i) page += "<td>x";
  page += "</table>";
  ReadLayOutFree(state, page, n, "s_per_cell");
}

// A page of N anchors, their names in no order (as a page's index might have them): the sorted
// list of names must not cost a move of its tail per anchor.
void BM_Anchors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string page;
  for (int i = 0; i < n; ++i) page += "<a name=a" + std::to_string((static_cast<int64_t>(i) * 7919) % n) + ">x</a>";
  ReadLayOutFree(state, page, n, "s_per_anchor");
}

// A folder of pictures x0.gif, x1.gif and on, as many as asked for so far, removed at the end.
class TPictureFiles {
public:
  // The folder of 2,000 pictures the pages of missing pictures and of one picture are answered
  // from, and the one that holds a picture for each place of the largest page of distinct ones.
  static TPictureFiles& Few() {
    static TPictureFiles files(2000);
    return files;
  }
  static TPictureFiles& Many() {
    static TPictureFiles files(0);
    return files;
  }
  void Ensure(int count) {
    for (; FCount < count; ++FCount) FDir.Write("x" + std::to_string(FCount) + ".gif", FGif);
  }
  platform::AnsiString Folder() const { return FDir.Program(""); }  // ends in "/"

private:
  explicit TPictureFiles(int count) { Ensure(count); }
  TempDir FDir;
  // 2 x 2, four colours.
  std::string FGif = [] {
    gif_test::TPicture picture;
    picture.Width = picture.Height = 2;
    picture.GlobalPalette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    picture.Frames.push_back(gif_test::Frame(0, 0, 2, 2, {0, 1, 2, 3}));
    const std::vector<uint8_t> bytes = gif_test::Encode(picture);
    return std::string(bytes.begin(), bytes.end());
  }();
  int FCount = 0;
};

// The picture at place k of a page, and the folder that answers for a page of n.
struct TPicturePage {
  std::string (*Src)(int k);
  TPictureFiles& (*Files)(int n);
};
const TPicturePage MissingPictures{[](int k) { return "y" + std::to_string(k) + ".gif"; },
                                   [](int) -> TPictureFiles& { return TPictureFiles::Few(); }};
const TPicturePage DistinctPictures{[](int k) { return "x" + std::to_string(k) + ".gif"; },
                                    [](int n) -> TPictureFiles& {
                                      TPictureFiles::Many().Ensure(n);
                                      return TPictureFiles::Many();
                                    }};
const TPicturePage SamePicture{[](int) { return std::string("x0.gif"); },
                               [](int) -> TPictureFiles& { return TPictureFiles::Few(); }};
const TPicturePage SameMissingPicture{[](int) { return std::string("y.gif"); },
                                      [](int) -> TPictureFiles& { return TPictureFiles::Few(); }};

// A page of n pictures read, laid out at 681 pixels and freed, each round from an empty picture
// cache and a fresh folder answering as htmlrender's does, as when the tool renders the page.
void BM_Pictures(benchmark::State& state, const TPicturePage& kind) {
  const int n = static_cast<int>(state.range(0));
  const TPictureFiles& files = kind.Files(n);
  std::string page = "<html><body>";
  for (int k = 0; k < n; ++k) page += "<img src=" + kind.Src(k) + ">";
  platform::TBitmap bitmap;
  bitmap.SetWidth(16);
  bitmap.SetHeight(16);
  size_t held = 0;
  auto readAndLayOut = [&] {
    tools::TPictureFolder folder(files.Folder());
    const size_t before = mallinfo2().uordblks;
    auto list = Read(page, nullptr, [&folder](platform::TObject*, const platform::AnsiString& src,
                                              platform::TMemoryStream*& stream) { stream = folder.Find(src); });
    int32_t curs = 0, maxWidth = 0;
    benchmark::DoNotOptimize(list->DoLayout(&bitmap.Canvas(), 0, curs, maxWidth, 681));
    held = mallinfo2().uordblks - before;
  };
  ResetViewerContext();
  readAndLayOut();  // grows the heap to what the size needs
  state.counters["bytes_per_item"] = static_cast<double>(held) / n;
  for (auto _ : state) {
    state.PauseTiming();
    ResetViewerContext();
    state.ResumeTiming();
    readAndLayOut();
  }
  state.counters["s_per_picture"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// An ALT text of N characters drawn into a picture's box on a canvas of 681 x 400 pixels: the box
// is as wide as the text (the viewer makes it so) and reaches far past the canvas.
void BM_AltText(benchmark::State& state, char gap) {
  const int n = static_cast<int>(state.range(0));
  std::string text(static_cast<size_t>(n), 'x');
  for (size_t i = 4; i < text.size(); i += 5) text[i] = gap;
  platform::TBitmap bitmap;
  bitmap.SetWidth(681);
  bitmap.SetHeight(400);
  platform::TCanvas& canvas = bitmap.Canvas();
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetSize(8);
  const int width = canvas.TextWidth(text);
  for (auto _ : state) benchmark::DoNotOptimize(DrawWrappedText(canvas, {24, 4, 24 + width + 2, 40}, text));
  state.counters["s_per_item"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::string InputsPage(int n) {
  std::string page = "<html><body><form>";
  for (int i = 0; i < n; ++i) page += "<input name=a" + std::to_string(i) + " value=x>";
  return page;
}

std::string FormsPage(int n) {
  std::string page = "<html><body>";
  for (int i = 0; i < n; ++i) page += "<form><input name=a></form>";
  return page;
}

std::string RadiosPage(int n) {
  std::string page = "<html><body><form>";
  for (int i = 0; i < n; ++i)
    page += "<input type=radio name=r" + std::to_string(i % 7) + " value=v" + std::to_string(i) + ">";
  return page;
}

// A viewer of 681 x 600 pixels on a headless form, put through what a reader does with a page.
class TControlsViewer {
public:
  TControlsViewer() {
    static const bool displayed = [] {
      setenv("LUDRA_DISPLAY", "headless", 1);
      return platform::InstallDisplay() != nullptr;
    }();
    (void)displayed;
    platform::ResetUi();
    FForm = platform::TForm::Create<platform::TForm>(&*platform::Application);
    FForm->SetBorderStyle(platform::bsNone);
    FForm->SetBounds(0, 0, Width, Height);
    FView = new ThtmlView(FForm);
    FView->SetParent(FForm);
    FView->SetBounds(0, 0, Width, Height);
    FForm->Show();
    FDriver.RunUntilIdle();
  }
  ~TControlsViewer() { platform::ResetUi(); }

  void Load(const std::string& page) {
    FStream.Clear();
    FStream.Write(page.data(), static_cast<int64_t>(page.size()));
    FView->LoadFromStream(FStream, "page.htm");
    FDriver.RunUntilIdle();
  }
  void Browse() {
    for (platform::WORD key : {platform::VK_NEXT, platform::VK_DOWN}) {
      // Lines down with the focus in a control in view: the others are shown out of sight then.
      if (key == platform::VK_DOWN) Focus();
      for (int i = 0; i < 10; ++i) {
        FView->Perform(platform::WM_KEYDOWN, key, 0);
        FDriver.RunUntilIdle();
      }
    }
    for (int width : {Width / 2, Width}) {
      FView->SetBounds(0, 0, width, Height);
      FDriver.RunUntilIdle();
    }
  }
  void Focus() {
    for (TFormControlObj* control : FView->SectionList().FormControlList())
      if (control->ShowIt) {
        control->PlatformControl()->SetFocus();
        break;
      }
    FDriver.RunUntilIdle();
  }
  void Clear() {
    FView->Clear();
    FDriver.RunUntilIdle();
  }

private:
  static constexpr int Width = 681;
  static constexpr int Height = 600;
  platform::TUiDriver FDriver;
  platform::TForm* FForm = nullptr;
  ThtmlView* FView = nullptr;
  platform::TMemoryStream FStream;
};

// A page of N form controls loaded, browsed and cleared; the bytes the loaded page holds are
// counted per control, from the untimed first load.
void BM_Controls(benchmark::State& state, std::string (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  const std::string page = make(n);
  TControlsViewer viewer;
  const size_t before = mallinfo2().uordblks;
  viewer.Load(page);  // grows the heap to what the size needs
  state.counters["bytes_per_item"] = static_cast<double>(mallinfo2().uordblks - before) / n;
  viewer.Clear();
  for (auto _ : state) {
    viewer.Load(page);
    viewer.Browse();
    viewer.Clear();
  }
  state.counters["s_per_control"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_AltText, Words, ' ')
    ->Arg(65536)->Arg(262144)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AltText, OneWord, 'x')
    ->Arg(65536)->Arg(262144)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pictures, Missing, MissingPictures)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pictures, Distinct, DistinctPictures)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pictures, Same, SamePicture)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pictures, SameMissing, SameMissingPicture)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineBreaks)
    ->Arg(62500)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowCells)
    ->Arg(62500)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchors)
    ->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutFresh)->Arg(400)->Arg(681)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relayout)->Arg(400)->Arg(681)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Items, Lists, bench_html::ListsPage)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Items, Floats, bench_html::FloatsPage)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
// N is the depth: list levels around a table of 1,000 cells, and tables nested in lists in cells.
BENCHMARK_CAPTURE(BM_Items, ListDepth, bench_html::ListDepthPage)
    ->Arg(12)->Arg(24)->Arg(48)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Items, TableDepth, bench_html::TableDepthPage)
    ->Arg(6)->Arg(12)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);
// Last: the only ones with windows and a display.
BENCHMARK_CAPTURE(BM_Controls, Inputs, InputsPage)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Controls, Forms, FormsPage)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Controls, Radios, RadiosPage)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Prints as usual, then the time per item of the item pages and per line break by N, and its
// growth.
class TGrowthReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // "BM_Items/Lists/2500", "BM_AltText/Words/65536", "BM_LineBreaks/62500"
      const std::string name = run.benchmark_name();
      std::string kind;
      size_t slash = std::string::npos;
      if (name.rfind("BM_Items/", 0) == 0) {
        slash = name.find('/', 9);
        kind = name.substr(9, slash - 9);
      } else if (name.rfind("BM_Controls/", 0) == 0) {
        slash = name.find('/', 12);
        kind = "Ctl" + name.substr(12, slash - 12);
      } else if (name.rfind("BM_Pictures/", 0) == 0) {
        slash = name.find('/', 12);
        kind = "Pic" + name.substr(12, slash - 12);
      } else if (name.rfind("BM_AltText/", 0) == 0) {
        slash = name.find('/', 11);
        kind = "Alt" + name.substr(11, slash - 11);
      } else if (name.rfind("BM_LineBreaks/", 0) == 0) {
        slash = name.find('/');
        kind = "Breaks";
      } else if (name.rfind("BM_RowCells/", 0) == 0) {
        slash = name.find('/');
        kind = "Cells";
      } else if (name.rfind("BM_Anchors/", 0) == 0) {
        slash = name.find('/');
        kind = "Anchors";
      } else {
        continue;
      }
      const int n = std::stoi(name.substr(slash + 1));
      // Milliseconds of CPU time, steadier than wall time on a busy machine.
      const double us = run.GetAdjustedCPUTime() * 1000.0 / n;
      auto& best = FPerItem[kind][n];
      if (best == 0 || us < best) best = us;
    }
  }
  void PrintGrowth() const {
    if (FPerItem.empty()) return;
    std::printf("\nLayout per item (Breaks, Cells, Anchors, Pic*: read, laid out and freed per line break, cell, anchor or\n"
                "picture; Ctl*: a page loaded, browsed and cleared per form control), CPU time of the fastest run\n"
                "(growth = per item / per item at the smallest N; target <= 1.5):\n");
    std::printf("  %-14s %7s %10s %11s %8s\n", "page", "N", "total ms", "us per item", "growth");
    for (const auto& [kind, byN] : FPerItem) {
      const double first = byN.begin()->second;
      for (const auto& [n, us] : byN)
        std::printf("  %-14s %7d %10.1f %11.3f %8.2f\n", kind.c_str(), n, us * n / 1000.0, us, us / first);
    }
  }

private:
  std::map<std::string, std::map<int, double>> FPerItem;
};

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays in the heap for the next size (see the note at the top).
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TGrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintGrowth();
  benchmark::Shutdown();
  return 0;
}
