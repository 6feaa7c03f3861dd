// htmlrender: renders a page the way the viewer shows it, headless, into a PNG file.
//   htmlrender PAGE.htm OUT.png [--width N] [--height N] [--utf8] [--screen]
// The page (code page 1251, or UTF-8 with --utf8) is loaded into a viewer N pixels wide (default
// 681) on a headless display; its pictures are read from the files beside it. With --height the
// picture is the first N pixels as a window of that size shows them (scroll bars included);
// without it the picture holds the whole document height, up to MaxHeight pixels (a taller
// document is cut, with a warning), painted a band at a time. --screen gives the article
// screen's look: its background colour, no scroll bars, no link underline, its width (681 unless
// --width says otherwise). A part of the page the viewer cannot lay out (a table of too many
// columns) is left out, as the viewer leaves it out, with a warning. Errors (no page, a page that
// is not text, a page that cannot be read, a PNG that cannot be written) are printed and end the
// program with 1; wrong arguments with 2. Pages are code page 1251 as the program stores them:
// the demo's are staged that way, with their pictures, under build/content/stage/N/.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "htmlview/images/PictureLoader.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/HeapPages.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "PictureFolder.h"
#include "ToolArgs.h"

using platform::AnsiString;

namespace {

constexpr int DefaultWidth = 681;
constexpr int MaxHeight = 10000;
// Without --height the document is painted in bands this high, so no bitmap but the picture
// itself is as tall as the document.
constexpr int BandHeight = 1024;
// The article screen's viewer.
constexpr int ScreenWidth = 681;
constexpr platform::TColor ScreenBackground = platform::RGB(217, 205, 190);

constexpr const char* Usage =
    "usage: htmlrender PAGE.htm OUT.png [--width N] [--height N] [--utf8] [--screen]\n"
    "Renders a page (code page 1251, or UTF-8 with --utf8) as the viewer shows it, N pixels wide\n"
    "(default 681, at most 10000), into a PNG file: the first N pixels (--height, at most 10000)\n"
    "as a window that high shows them, or else the whole document. --screen gives the article\n"
    "screen's look: its background colour, no scroll bars, no link underline, its width.\n"
    "The demo's pages are staged in code page 1251 beside their pictures: build/content/stage/N/.\n";

struct TOptions {
  int Width = DefaultWidth;
  int Height = 0;  // 0: the whole document
  bool Utf8 = false;
  bool Screen = false;
};

// A page is text: no zero byte, and not a picture.
void CheckIsText(const AnsiString& page, const std::vector<uint8_t>& bytes) {
  const char* kind = nullptr;
  switch (htmlview::ImageTypeOf(bytes.data(), bytes.size())) {
    case htmlview::itBmp: kind = "a BMP picture"; break;
    case htmlview::itGif87:
    case htmlview::itGif89: kind = "a GIF picture"; break;
    case htmlview::itPng: kind = "a PNG picture"; break;
    case htmlview::itJpeg: kind = "a JPEG picture"; break;
    case htmlview::itUnknown:
      if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) kind = "binary data (zero bytes)";
      break;
  }
  if (kind) throw platform::EInOutError("Not a text page: " + page + " holds " + kind);
}

int ParseSize(const tools::TToolArgs& args, const char* option, int& value) {
  const char* text = args.Value(option);
  if (!text) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end || n < 1 || n > MaxHeight)
    return args.Fail(std::string(option) + " takes a number from 1 to 10000");
  value = static_cast<int>(n);
  return 0;
}

// What a document and its layout take, at most, for each byte of its page: a row of one-letter
// cells ("<td>x", five bytes a cell) takes about 170, a flood of line breaks about 100.
constexpr size_t HeapPerPageByte = 192;

int Render(const char* pagePath, const char* pngPath, const TOptions& options) {
  setenv("LUDRA_DISPLAY", "headless", 1);
  platform::InstallDisplay();

  const AnsiString page = platform::FromNativePath(pagePath);
  if (!platform::FileExists(page)) throw platform::EInOutError("Can't locate file: " + page);
  const std::vector<uint8_t> bytes = platform::ReadFileBytes(page);
  if (bytes.empty()) throw platform::EInOutError("The page is empty: " + page);
  CheckIsText(page, bytes);
  // The tool builds one document and ends: its pages are asked for large where the system offers
  // them (on a virtual machine a fault on each fresh small page can cost more than the layout).
  platform::PreferLargeHeapPages(std::min(bytes.size(), SIZE_MAX / HeapPerPageByte) * HeapPerPageByte);
  AnsiString source(bytes.begin(), bytes.end());
  if (options.Utf8) source = platform::Utf8ToCp1251(source);
  platform::TMemoryStream text;
  text.Write(source.data(), static_cast<int64_t>(source.size()));

  // The view has its final size before the page arrives, so the page is laid out once.
  const int width = options.Width;
  const int viewHeight = options.Height ? options.Height : BandHeight;
  tools::TPictureFolder pictures(platform::ExtractFilePath(platform::ExpandFileName(page)));
  std::set<std::string> layoutErrors;  // each told once, however often the page is laid out
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBounds(0, 0, width, viewHeight);
  auto* view = new htmlview::ThtmlView(form);
  view->SetParent(form);
  view->SetBorderStyle(htmlview::htNone);
  view->SetBounds(0, 0, width, viewHeight);
  // The whole document is painted band by band, so no band shows a scroll bar.
  if (options.Screen || !options.Height) view->SetScrollBars(platform::ssNone);
  if (options.Screen) {
    view->SetDefBackground(ScreenBackground);
    view->SethtOptions(view->htOptions() | htmlview::htNoLinkUnderline);
  }
  view->OnImageRequest = [&pictures](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& stream) {
    stream = pictures.Find(src);
  };
  view->SectionList().OnLayoutError = [&layoutErrors](const AnsiString& message) { layoutErrors.insert(message); };
  form->Show();
  platform::TUiDriver driver;
  driver.RunUntilIdle();

  view->LoadFromStream(text, page);
  driver.RunUntilIdle();
  for (const std::string& message : layoutErrors)
    std::fprintf(stderr, "htmlrender: %s: warning: %s; that part of the page is left out\n", pagePath,
                 platform::Cp1251ToUtf8(message).c_str());

  int height = options.Height;
  if (!height) {
    height = std::clamp(static_cast<int>(view->DocumentHeight()), 1, MaxHeight);
    if (view->DocumentHeight() > MaxHeight)
      std::fprintf(stderr, "htmlrender: %s: the document is %d pixels tall; the picture shows the first %d\n",
                   pagePath, static_cast<int>(view->DocumentHeight()), height);
  }
  platform::TBitmap shot;
  shot.SetPixelFormat(platform::pf32bit);
  shot.SetSize(width, height);
  if (options.Height) {
    view->PaintTo(shot.Canvas().Handle(), 0, 0);
  } else {
    // Each band where the view scrolls to; the last one may overlap the one before.
    for (int top = 0; top < height; top += viewHeight) {
      view->SetScrollTop(top);
      view->PaintTo(shot.Canvas().Handle(), 0, view->GetScrollTop());
    }
  }
  platform::SaveBitmapToPng(shot, pngPath);
  platform::ResetUi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage,
                              {{"--width", true}, {"--height", true}, {"--utf8"}, {"--screen"}}, 2, 2);
  if (args.Done()) return args.Status();
  TOptions options;
  options.Utf8 = args.Has("--utf8");
  options.Screen = args.Has("--screen");
  if (options.Screen) options.Width = ScreenWidth;
  if (const int status = ParseSize(args, "--width", options.Width)) return status;
  if (const int status = ParseSize(args, "--height", options.Height)) return status;
  try {
    return Render(args.Names()[0], args.Names()[1], options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "htmlrender: %s\n", e.what());
    return 1;
  }
}
