// Our viewer against litehtml on the same pages: each one loads a page, lays it out at a width and
// paints the first screen (the top 600 pixels) into a 32-bit bitmap. Ours is a ThtmlView on a
// headless form: LoadFromStream, then the view painted with its panels (PaintTo), as a window's
// paint would. litehtml is driven through a document container of our own that measures and
// draws text with our text layer (the same fontconfig-resolved FreeType faces), decodes pictures
// with our loaders and paints with our device-context calls, so the difference is the engines'.
// Pages: every demo page of the built content (code page 1251 with the pictures beside them;
// litehtml reads them converted to UTF-8) and a generated 1 MB page, at widths 400, 681 and
// 1600; and, at width 681, generated pages of N one-item lists and of N paragraphs beside
// floating pictures, N = 2,500 to 40,000, which show how each grows with the page. The 1 MB page
// is also painted whole at 681, every screen top to bottom after the load (Whole/...: ours and
// litehtml alternate within the one benchmark, so both see the same load on the machine). After
// the runs the program prints, per page and width, the fastest run of each (run with
// --benchmark_repetitions=3 for best of three) and the ratio ours / litehtml, and for the whole
// page the medians of all its pairs.
//   bench_html_litehtml_peer [--benchmark_repetitions=3] [--benchmark_filter=...]
//   taskset -c 7 bench_html_litehtml_peer --benchmark_filter=Whole --benchmark_repetitions=7
#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HtmlBenchPage.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "BenchMedian.h"

namespace fs = std::filesystem;
using platform::AnsiString;
using platform::HDC;

namespace {

constexpr int ScreenHeight = 600;
constexpr int Widths[] = {400, 681, 1600};

// A page: its name for the report, its text in code page 1251 and in UTF-8, and the folder its
// pictures are in ("" for none).
struct TBenchPage {
  std::string Name;
  std::string Text1251;
  std::string TextUtf8;
  std::string Folder;
  bool OneWidth = false;  // 681 only
};

std::vector<TBenchPage>& Pages() {
  static std::vector<TBenchPage> pages;
  return pages;
}

void CollectPages() {
  const fs::path stage = fs::path(LUDRA_BINARY_DIR) / "content" / "stage";
  std::vector<fs::path> files;
  std::error_code ec;
  for (int section = 1; section <= 4; ++section)
    for (const auto& entry : fs::directory_iterator(stage / std::to_string(section), ec))
      if (entry.path().extension() == ".htm") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::vector<uint8_t> bytes = platform::ReadFileBytes(file.string());
    TBenchPage page;
    page.Name = file.parent_path().filename().string() + "/" + file.filename().string();
    page.Text1251.assign(bytes.begin(), bytes.end());
    page.TextUtf8 = platform::Cp1251ToUtf8(page.Text1251);
    page.Folder = file.parent_path().string() + "/";
    Pages().push_back(std::move(page));
  }
  if (files.empty()) std::fprintf(stderr, "no demo pages under %s (build the content first)\n", stage.c_str());
  TBenchPage big;
  big.Name = "generated-1MB";
  big.Text1251 = bench_html::GeneratedPage(1 << 20);
  big.TextUtf8 = platform::Cp1251ToUtf8(big.Text1251);
  Pages().push_back(std::move(big));
  for (const auto& [kind, make] :
       {std::pair{"lists", &bench_html::ListsPage}, std::pair{"floats", &bench_html::FloatsPage}})
    for (int n = 2500; n <= 40000; n *= 2) {
      TBenchPage page;
      page.Name = std::string(kind) + "-" + std::to_string(n);
      page.Text1251 = make(n);
      page.TextUtf8 = platform::Cp1251ToUtf8(page.Text1251);
      page.OneWidth = true;
      Pages().push_back(std::move(page));
    }
}

// The screen both paint into.
struct TScreen {
  platform::TBitmap Bitmap;
  explicit TScreen(int width) {
    Bitmap.SetPixelFormat(platform::pf32bit);
    Bitmap.SetSize(width, ScreenHeight);
  }
  HDC Dc() { return Bitmap.Canvas().Handle(); }
  void Clear() {
    const platform::TRect all{0, 0, Bitmap.Width(), ScreenHeight};
    platform::HBRUSH brush = platform::CreateSolidBrush(platform::clWhite);
    platform::FillRect(Dc(), &all, brush);
    platform::DeleteObject(brush);
  }
};

// ------------------------------------------------------------------ ours

// The picture streams the application would answer from its archive: read once, kept.
class TPictureFiles {
public:
  platform::TMemoryStream* Find(const std::string& folder, const AnsiString& src) {
    if (folder.empty()) return nullptr;
    const std::string path = folder + src;
    auto it = FStreams.find(path);
    if (it == FStreams.end()) {
      auto stream = std::make_unique<platform::TMemoryStream>();
      if (platform::FileExists(path)) stream->LoadFromFile(path);
      it = FStreams.emplace(path, std::move(stream)).first;
    }
    return it->second.get();
  }

private:
  std::map<std::string, std::unique_ptr<platform::TMemoryStream>> FStreams;
};

TPictureFiles& PictureFiles() {
  static TPictureFiles files;
  return files;
}

// A viewer on a headless form, the size of the screen both paint.
class TOurViewer {
public:
  explicit TOurViewer(int width) {
    FForm = platform::TForm::Create<platform::TForm>(&*platform::Application);
    FForm->SetBorderStyle(platform::bsNone);
    FForm->SetBounds(0, 0, width, ScreenHeight);
    FView = new htmlview::ThtmlView(FForm);
    FView->SetParent(FForm);
    FView->SetBorderStyle(htmlview::htNone);
    FView->SetDefBackground(platform::clWhite);
    FView->SetBounds(0, 0, width, ScreenHeight);
    FView->OnImageRequest = [this](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& stream) {
      stream = PictureFiles().Find(FFolder, src);
    };
    FForm->Show();
    // The viewer has painted before a page arrives: its paint buffer has its size.
    TScreen screen(width);
    FView->PaintTo(screen.Dc(), 0, 0);
  }
  ~TOurViewer() { delete FForm; }
  void Load(const TBenchPage& page, TScreen& screen) {
    FFolder = page.Folder;
    FStream.Clear();
    FStream.Write(page.Text1251.data(), static_cast<int64_t>(page.Text1251.size()));
    FView->LoadFromStream(FStream, FFolder + "page.htm");
    FView->PaintTo(screen.Dc(), 0, 0);
  }
  // The rest of the page after Load, a screen at a time, as scrolling through it shows it.
  void PaintRest(TScreen& screen) {
    for (int32_t top = ScreenHeight; top < FView->DocumentHeight(); top += ScreenHeight) {
      FView->SetScrollTop(top);
      FView->PaintTo(screen.Dc(), 0, 0);
    }
  }

private:
  platform::TForm* FForm = nullptr;
  htmlview::ThtmlView* FView = nullptr;
  std::string FFolder;
  platform::TMemoryStream FStream;
};

// ------------------------------------------------------------------ litehtml

// Our defaults for the elements the demo pages and the generated page use.
const char* const MasterCss = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, center, hr, form,
address, table caption { display: block; }
head, title, meta, script, style, link { display: none; }
body { margin: 8px; }
p, ul, ol, dl, blockquote, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, a { text-decoration: underline; }
a { color: #0000ff; }
s, strike { text-decoration: line-through; }
pre, tt, code, kbd, samp { font-family: Courier New; }
pre { white-space: pre; }
center { text-align: center; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
small { font-size: smaller; }
big { font-size: larger; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
blockquote { margin-left: 40px; margin-right: 40px; }
hr { border: 1px inset #808080; margin: 0.5em 0; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { text-align: center; }
table[border] { border: 1px outset #808080; }
table[border] td, table[border] th { border: 1px inset #808080; padding: 4px; }
caption { display: table-caption; text-align: center; }
img { display: inline-block; }
img[align=right] { float: right; }
img[align=left] { float: left; }
br { display: block; }
)";

class TLitehtmlContainer : public litehtml::document_container {
public:
  explicit TLitehtmlContainer(int width) : FWidth(width) {
    FMeasure.SetPixelFormat(platform::pf32bit);
    FMeasure.SetSize(1, 1);
  }
  ~TLitehtmlContainer() {
    for (platform::HFONT font : FFonts) platform::DeleteObject(font);
  }
  void SetFolder(const std::string& folder) { FFolder = folder; }

  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    platform::LOGFONT lf;
    lf.lfHeight = -size;
    lf.lfWeight = weight;
    lf.lfItalic = italic == litehtml::fontStyleItalic;
    lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    lf.lfCharSet = platform::RUSSIAN_CHARSET;
    platform::SetLogFontFaceName(lf, FirstFamily(faceName));
    platform::HFONT font = platform::CreateFontIndirect(lf);
    FFonts.push_back(font);
    if (fm) {
      HDC dc = FMeasure.Canvas().Handle();
      platform::SelectObject(dc, font);
      platform::TEXTMETRIC tm;
      platform::GetTextMetrics(dc, &tm);
      platform::TSize x;
      platform::GetTextExtentPoint32A(dc, "x", 1, &x);
      fm->ascent = tm.tmAscent;
      fm->descent = tm.tmDescent;
      fm->height = tm.tmHeight;
      fm->x_height = tm.tmAscent / 2;
      fm->draw_spaces = lf.lfItalic || decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr font) override {
    auto it = std::find(FFonts.begin(), FFonts.end(), reinterpret_cast<platform::HFONT>(font));
    if (it != FFonts.end()) {
      platform::DeleteObject(*it);
      FFonts.erase(it);
    }
  }
  int text_width(const char* text, litehtml::uint_ptr font) override {
    HDC dc = FMeasure.Canvas().Handle();
    platform::SelectObject(dc, reinterpret_cast<platform::HFONT>(font));
    const AnsiString s = platform::Utf8ToCp1251(text);
    platform::TSize size;
    platform::GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
    return size.cx;
  }
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    platform::SelectObject(dc, reinterpret_cast<platform::HFONT>(font));
    platform::SetTextColor(dc, ColorOf(color));
    platform::SetBkMode(dc, platform::TRANSPARENT);
    const AnsiString s = platform::Utf8ToCp1251(text);
    platform::TextOutA(dc, pos.x, pos.y, s.data(), static_cast<int>(s.size()));
  }
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    const litehtml::position& p = marker.pos;
    Fill(reinterpret_cast<HDC>(hdc), {p.x, p.y, p.right(), p.bottom()}, marker.color);
  }
  void load_image(const char* src, const char*, bool) override {
    const std::string key = src;
    if (FFolder.empty() || FImages.count(key)) return;
    FImages[key] = htmlview::PictureFromFile(htmlview::ViewerContext(), FFolder + platform::Utf8ToCp1251(key), false);
  }
  void get_image_size(const char* src, const char*, litehtml::size& sz) override {
    auto it = FImages.find(src);
    if (it == FImages.end() || !it->second) return;
    sz.width = it->second->Width();
    sz.height = it->second->Height();
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    const litehtml::position& c = bg.clip_box;
    if (bg.color.alpha) Fill(dc, {c.x, c.y, c.right(), c.bottom()}, bg.color);
    if (bg.image.empty()) return;
    auto it = FImages.find(bg.image);
    if (it == FImages.end() || !it->second) return;
    platform::TBitmap& picture = *it->second;
    const litehtml::position& o = bg.origin_box;
    const int saved = platform::SaveDC(dc);
    platform::IntersectClipRect(dc, c.x, c.y, c.right(), c.bottom());
    platform::StretchBlt(dc, o.x, o.y, bg.image_size.width, bg.image_size.height, picture.Canvas().Handle(), 0, 0,
                         picture.Width(), picture.Height(), platform::SRCCOPY);
    platform::RestoreDC(dc, saved);
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (b.top.width && b.top.style > litehtml::border_style_hidden)
      Fill(dc, {p.x, p.y, p.right(), p.y + b.top.width}, b.top.color);
    if (b.bottom.width && b.bottom.style > litehtml::border_style_hidden)
      Fill(dc, {p.x, p.bottom() - b.bottom.width, p.right(), p.bottom()}, b.bottom.color);
    if (b.left.width && b.left.style > litehtml::border_style_hidden)
      Fill(dc, {p.x, p.y, p.x + b.left.width, p.bottom()}, b.left.color);
    if (b.right.width && b.right.style > litehtml::border_style_hidden)
      Fill(dc, {p.right() - b.right.width, p.y, p.right(), p.bottom()}, b.right.color);
  }
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    FClips.push_back(pos);
  }
  void del_clip() override {
    if (!FClips.empty()) FClips.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, FWidth, ScreenHeight}; }
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = FWidth;
    media.height = ScreenHeight;
    media.device_width = 1024;
    media.device_height = 768;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "ru";
    culture = "";
  }

private:
  // "Arial, sans-serif" -> "Arial"; the generic names go to the faces our viewer uses.
  static std::string FirstFamily(const char* faceName) {
    std::string name = faceName ? faceName : "";
    name = name.substr(0, name.find(','));
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || name == "serif") return "Times New Roman";
    if (name == "sans-serif") return "Arial";
    if (name == "monospace") return "Courier New";
    return name;
  }
  static platform::TColor ColorOf(const litehtml::web_color& c) {
    return platform::TColor(c.red) | platform::TColor(c.green) << 8 | platform::TColor(c.blue) << 16;
  }
  static void Fill(HDC dc, const platform::TRect& r, const litehtml::web_color& color) {
    platform::HBRUSH brush = platform::CreateSolidBrush(ColorOf(color));
    platform::FillRect(dc, &r, brush);
    platform::DeleteObject(brush);
  }

  int FWidth;
  std::string FFolder;
  platform::TBitmap FMeasure;
  std::vector<platform::HFONT> FFonts;
  std::map<std::string, std::unique_ptr<platform::TBitmap>> FImages;
  std::vector<litehtml::position> FClips;
};

litehtml::context& LitehtmlContext() {
  static litehtml::context context = [] {
    litehtml::context c;
    c.load_master_stylesheet(MasterCss);
    return c;
  }();
  return context;
}

// wholePage: the whole page drawn, not only the first screen. litehtml walks its whole document at
// every draw, so it draws the page in one call with the page as its clip (what falls outside the
// screen bitmap is clipped by the drawing calls): drawing it a screen at a time would cost it a
// walk per screen, which is not the peer's way.
void LoadLitehtml(const TBenchPage& page, TScreen& screen, TLitehtmlContainer& container, bool wholePage = false) {
  container.SetFolder(page.Folder);
  auto document = litehtml::document::createFromUTF8(page.TextUtf8.c_str(), &container, &LitehtmlContext());
  const int width = screen.Bitmap.Width();
  benchmark::DoNotOptimize(document->render(width));
  screen.Clear();
  const litehtml::position clip{0, 0, width, wholePage ? std::max(document->height(), ScreenHeight) : ScreenHeight};
  document->draw(reinterpret_cast<litehtml::uint_ptr>(screen.Dc()), 0, 0, &clip);
}

// ------------------------------------------------------------------ runs and report

constexpr const char* WholeName = "Whole/generated-1MB/681";

// Every timed pair of the whole-page run, ours and litehtml's milliseconds, in the order run.
std::vector<std::pair<double, double>>& WholePairs() {
  static std::vector<std::pair<double, double>> pairs;
  return pairs;
}

template <typename Work>
double MillisecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RegisterRuns() {
  for (const TBenchPage& page : Pages())
    for (int width : Widths) {
      if (page.OneWidth && width != 681) continue;
      const std::string suffix = page.Name + "/" + std::to_string(width);
      benchmark::RegisterBenchmark(("Ours/" + suffix).c_str(), [&page, width](benchmark::State& state) {
        TScreen screen(width);
        TOurViewer viewer(width);
        for (auto _ : state) viewer.Load(page, screen);
      })->Unit(benchmark::kMillisecond)->MinTime(0.05);
      benchmark::RegisterBenchmark(("Litehtml/" + suffix).c_str(), [&page, width](benchmark::State& state) {
        TScreen screen(width);
        TLitehtmlContainer container(width);
        for (auto _ : state) LoadLitehtml(page, screen, container);
      })->Unit(benchmark::kMillisecond)->MinTime(0.05);
    }
  // The 1 MB page loaded and painted whole at 681: ours screen after screen, litehtml in one draw.
  // Both run in every iteration, one after the other (which goes first alternates), so a load on
  // the machine falls on both alike; the counters are each side's time and their ratio.
  for (const TBenchPage& page : Pages()) {
    if (page.Name != "generated-1MB") continue;
    const int width = 681;
    benchmark::RegisterBenchmark(WholeName, [&page, width](benchmark::State& state) {
      TScreen screen(width);
      TOurViewer viewer(width);
      TLitehtmlContainer container(width);
      auto ours = [&] {
        viewer.Load(page, screen);
        viewer.PaintRest(screen);
      };
      auto peer = [&] { LoadLitehtml(page, screen, container, true); };
      // The first pair of a program's run warms the caches and the heap, untimed.
      static bool warm = false;
      if (!warm) {
        ours();
        peer();
        warm = true;
      }
      double oursMs = 0, peerMs = 0;
      for (auto _ : state) {
        const bool oursFirst = WholePairs().size() % 2 == 0;
        const double first = oursFirst ? MillisecondsOf(ours) : MillisecondsOf(peer);
        const double second = oursFirst ? MillisecondsOf(peer) : MillisecondsOf(ours);
        const double o = oursFirst ? first : second, p = oursFirst ? second : first;
        WholePairs().push_back({o, p});
        oursMs += o;
        peerMs += p;
      }
      const double n = static_cast<double>(state.iterations());
      state.counters["ours_ms"] = oursMs / n;
      state.counters["litehtml_ms"] = peerMs / n;
      state.counters["ratio"] = peerMs > 0 ? oursMs / peerMs : 0;
    })->Unit(benchmark::kMillisecond)->MinTime(0.05);
  }
}

// Prints as usual and keeps the fastest run of every benchmark for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      const double ms = run.GetAdjustedRealTime();
      auto it = FBest.find(name);
      if (it == FBest.end() || ms < it->second) FBest[name] = ms;
    }
  }
  void PrintRatios() const {
    std::printf("\nLoad + layout + first paint, fastest run, ms (ratio = ours / litehtml; target <= 0.5, for the\n"
                "lists and floats pages <= 0.25 at N = 40000, and their time per item within 1.5x of N = 2500's):\n");
    std::printf("  %-28s %5s %10s %10s %7s\n", "page", "width", "ours", "litehtml", "ratio");
    double oursSum = 0, peerSum = 0;
    for (const TBenchPage& page : Pages())
      for (int width : Widths) {
        const std::string suffix = page.Name + "/" + std::to_string(width);
        const auto a = FBest.find("Ours/" + suffix), b = FBest.find("Litehtml/" + suffix);
        if (a == FBest.end() || b == FBest.end() || b->second <= 0) continue;
        std::printf("  %-28s %5d %10.3f %10.3f %7.2f\n", page.Name.c_str(), width, a->second, b->second,
                    a->second / b->second);
        if (!page.Folder.empty()) {
          oursSum += a->second;
          peerSum += b->second;
        }
      }
    if (peerSum > 0)
      std::printf("  %-28s %5s %10.3f %10.3f %7.2f\n", "all demo pages", "all", oursSum, peerSum, oursSum / peerSum);
    if (!WholePairs().empty()) {
      std::vector<double> ours, peer, ratios;
      for (const auto& [o, p] : WholePairs()) {
        ours.push_back(o);
        peer.push_back(p);
        if (p > 0) ratios.push_back(o / p);
      }
      const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
      std::printf("  %-28s %5d %10.3f %10.3f %7.3f\n", "generated-1MB whole page", 681, Median(ours), Median(peer),
                  Median(ratios));
      std::printf("    (load + every screen painted; medians of %zu pairs run alternately, the ratio the median of\n"
                  "    the pairs' ratios, which range %.3f-%.3f; target <= 0.2)\n",
                  ratios.size(), ratios.empty() ? 0.0 : *low, ratios.empty() ? 0.0 : *high);
    }
    // Growth of the generated lists and floats pages: time per item, ours and litehtml's.
    std::printf("\n  %-8s %6s %12s %12s %8s %14s\n", "page", "N", "ours us/item", "lite us/item", "ratio",
                "ours growth");
    for (const char* kind : {"lists", "floats"}) {
      double first = 0;
      for (int n = 2500; n <= 40000; n *= 2) {
        const std::string suffix = std::string(kind) + "-" + std::to_string(n) + "/681";
        const auto a = FBest.find("Ours/" + suffix), b = FBest.find("Litehtml/" + suffix);
        if (a == FBest.end() || b == FBest.end() || b->second <= 0) continue;
        const double ours = a->second * 1000 / n, peer = b->second * 1000 / n;
        if (first == 0) first = ours;
        std::printf("  %-8s %6d %12.3f %12.3f %8.3f %14.2f\n", kind, n, ours, peer, ours / peer, ours / first);
      }
    }
  }

private:
  std::map<std::string, double> FBest;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setenv("LUDRA_DISPLAY", "headless", 1);
  platform::InstallDisplay();
  htmlview::ResetViewerContext(32);
  CollectPages();
  RegisterRuns();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
