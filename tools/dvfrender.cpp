// dvfrender: renders a stored rich document (DVF) the way the document view shows it, headless,
// into a PNG file; or one page of it as printing lays it out on paper.
//   dvfrender FILE.dvf OUT.png [--width N] [--page N [--dpi N]]
// The document is loaded into a view N pixels wide (default 600) with the default style sheet
// (styles stored in the file replace it as they load); the picture holds the whole document,
// up to MaxSize pixels (a taller one is cut, with a warning), embedded controls included, painted
// into the picture a band at a time (not taken from the screen, which is smaller).
// With --page the document is laid out on A4 paper N pixels wide (default 794, 96 per inch)
// with half-inch margins through the printing classes, and page N is drawn; with --dpi N the
// paper has N pixels per inch against the screen's 96 (a printer's resolution: the paper is that
// many times wider, and everything but text prints at that scale: fonts take the canvas's 96 per
// inch). Bullets and list
// markers that name an image list get the tool's own: eight 16-pixel shapes in eight colours.
// Tables are shown too.
// Errors (no file, a file that does not load, a page number past the last page, a PNG that cannot
// be written) are printed and end the program with 1; wrong arguments with 2.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/HeapPages.h"
#include "platform/base/Path.h"
#include "platform/base/Rounding.h"
#include "platform/base/Stream.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/print/CustomMainPtblDVData.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"
#include "richedit/table/DVTableItemInfo.h"
#include "ToolArgs.h"

using platform::AnsiString;

namespace {

constexpr int DefaultWidth = 600;
constexpr int DefaultPaperWidth = 794;  // A4 at 96 pixels per inch
constexpr int MaxSize = 10000;
constexpr int ScreenPpi = 96;
constexpr int BandHeight = 1024;

constexpr const char* Usage =
    "usage: dvfrender FILE.dvf OUT.png [--width N] [--page N [--dpi N]]\n"
    "Renders a stored rich document as the document view shows it, N pixels wide (default 600,\n"
    "at most 10000), into a PNG file holding the whole document (at most 10000 pixels tall).\n"
    "--page N draws printed page N instead: A4 paper --width pixels wide (default 794) with\n"
    "half-inch margins. --dpi N gives the paper N pixels per inch (default 96, the screen's):\n"
    "the page prints at a printer's resolution, --width defaulting to A4 at N per inch (text\n"
    "keeps its screen size: the paper's canvas tells fonts 96 per inch).\n"
    "Image-list bullets and markers get eight 16-pixel coloured shapes.\n";

// The image list every bullet, hotspot and image marker of the file is given: image n is shape
// n % 4 (square, disc, diamond, triangle) in colour n % 8.
class TShapeImages : public richdoc::TCustomImageList {
public:
  TShapeImages() : TCustomImageList(nullptr) {}
  int Width() const override { return 16; }
  int Height() const override { return 16; }
  int Count() const override { return 8; }
  void Draw(platform::TCanvas& canvas, int x, int y, int index) override {
    if (index < 0 || index >= Count()) return;
    static constexpr platform::TColor colors[] = {platform::clRed,    platform::clGreen, platform::clBlue,
                                                  platform::clFuchsia, platform::clTeal,  platform::clOlive,
                                                  platform::clNavy,   platform::clMaroon};
    canvas.Brush()->SetStyle(platform::bsSolid);
    canvas.Brush()->SetColor(colors[index]);
    canvas.Pen()->SetColor(colors[index]);
    switch (index % 4) {
      case 0: canvas.FillRect(platform::TRect(x + 2, y + 2, x + 14, y + 14)); break;
      case 1: canvas.Ellipse(x + 2, y + 2, x + 14, y + 14); break;
      case 2: canvas.Polygon({{x + 8, y + 1}, {x + 15, y + 8}, {x + 8, y + 15}, {x + 1, y + 8}}); break;
      default: canvas.Polygon({{x + 8, y + 2}, {x + 14, y + 14}, {x + 2, y + 14}}); break;
    }
  }
};

int ParseNumber(const tools::TToolArgs& args, const char* option, int& value) {
  const char* text = args.Value(option);
  if (!text) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end || n < 1 || n > MaxSize) return args.Fail(std::string(option) + " takes a number from 1 to 10000");
  value = static_cast<int>(n);
  return 0;
}

constexpr richdoc::TDVFOptions LoadOptions = richdoc::dvfoLoadBack | richdoc::dvfoLoadLayout |
                                             richdoc::dvfoIgnoreUnknownPicFmt | richdoc::dvfoIgnoreUnknownCtrls |
                                             richdoc::dvfoConvUnknownStylesToZero |
                                             richdoc::dvfoConvLargeImageIdxToZero;

// What a document and its layout take, at most, for each byte of its file: a flood of one-letter
// paragraphs (three bytes each in the file) takes about 100.
constexpr size_t HeapPerFileByte = 128;

void Load(richdoc::TCustomDVData& data, richdoc::TCustomDocView& view, const AnsiString& file) {
  platform::TMemoryStream stream;
  stream.LoadFromFile(file);
  // The tool builds one document and ends: its pages are asked for large where the system offers
  // them (on a virtual machine a fault on each fresh small page can cost more than the layout).
  const auto fileSize = static_cast<size_t>(std::max<int64_t>(stream.Size(), 0));
  platform::PreferLargeHeapPages(std::min(fileSize, SIZE_MAX / HeapPerFileByte) * HeapPerFileByte);
  platform::TColor color = platform::clNone;
  if (!richdoc::LoadDVFFromStream(data, stream, color, view.Background()))
    throw platform::EInOutError("Not a document the view can load: " + file);
  if (data.GetDVFWarnings() & richdoc::dvfwItemsLeftOut)
    std::fprintf(stderr, "dvfrender: %s: tables nested deeper than %d were left out\n", file.c_str(),
                 richdoc::DVMaxTableNesting);
  if (color != platform::clNone) view.SetColor(color);
}

int Render(const char* dvfPath, const char* pngPath, int width, int page, int dpi) {
  setenv("LUDRA_DISPLAY", "headless", 1);
  richedit::TDVTableItemInfo::Register();  // tables load and show like any other item
  platform::InstallDisplay();
  const AnsiString file = platform::FromNativePath(dvfPath);
  if (!platform::FileExists(file)) throw platform::EInOutError("Can't locate file: " + file);

  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBounds(0, 0, width, 100);
  auto* sheet = new richdoc::TDVStyle(form);
  auto* view = new richdoc::TDocView(form);
  view->SetParent(form);
  view->SetBorderStyle(platform::bsNone);
  view->SetVScrollVisible(false);
  view->SetHScrollVisible(false);
  view->SetStyle(sheet);
  view->SetBounds(0, 0, width, 100);
  view->SetDVFOptions(view->DVFOptions() | LoadOptions);
  // Tags are read as strings, so that a document whose links keep their targets as tags (docedit's)
  // loads; an integer tag reads as its digits, and no tag changes the picture.
  view->SetOptions(view->Options() | richdoc::dvoTagsArePChars);
  TShapeImages images;
  view->OnDVFImageListNeeded = [&images](platform::TObject*, int, richdoc::TCustomImageList*& list) { list = &images; };
  form->Show();
  platform::TUiDriver driver;
  driver.RunUntilIdle();

  if (page > 0) {
    const int paperWidth = width, paperHeight = width * 297 / 210, margin = width * 48 / DefaultPaperWidth;
    // The paper canvas reports the screen's resolution; the screen is made smaller instead.
    richdoc::DVScreenPixelsPerInch = platform::MulDiv(ScreenPpi, ScreenPpi, dpi);
    platform::TBitmap paper;
    paper.SetPixelFormat(platform::pf32bit);
    paper.SetSize(paperWidth, paperHeight);
    paper.Canvas().Brush()->SetColor(platform::clWhite);
    paper.Canvas().FillRect(platform::TRect(0, 0, paperWidth, paperHeight));
    // The printed document goes before the view: its controls have the view for their parent.
    auto print = std::make_unique<richdoc::TCustomMainPtblDVData>(view);
    print->SetPrinterCanvas(&paper.Canvas());
    print->SetPaper(paperWidth, paperHeight, platform::TRect(margin, margin, margin, margin));
    Load(*print, *view, file);
    const int pages = print->FormatPages();
    if (page > pages)
      throw platform::EInOutError("The document has " + std::to_string(pages) + " page(s); page " +
                                  std::to_string(page) + " does not exist");
    print->DrawPage(page, paper.Canvas(), true, true);
    print.reset();
    platform::SaveBitmapToPng(paper, pngPath);
    platform::ResetUi();
    return 0;
  }

  Load(*view->Data(), *view, file);
  view->FormatDocument();
  driver.RunUntilIdle();
  const int documentHeight = view->GetDocumentHeight();
  const int height = std::clamp(documentHeight, 1, MaxSize);
  if (documentHeight > MaxSize)
    std::fprintf(stderr, "dvfrender: %s: the document is %d pixels tall; the picture shows the first %d\n", dvfPath,
                 documentHeight, height);
  // The document is painted into the picture a band at a time, the view scrolled to each band,
  // so neither the screen's size nor a buffer the size of the picture limits it.
  const int bandHeight = std::min(height, BandHeight);
  form->SetBounds(0, 0, width, bandHeight);
  view->SetBounds(0, 0, width, bandHeight);
  driver.RunUntilIdle();
  platform::TBitmap shot;
  shot.SetPixelFormat(platform::pf32bit);
  shot.SetSize(width, height);
  // The view scrolls in whole steps and no further than the end, so a band lands at or above where
  // it was asked for: the next band starts where this one, as painted, ends.
  for (int top = 0; top < height;) {
    view->Data()->ScrollTo(top, false);
    driver.RunUntilIdle();
    const int at = view->VPos() * view->VSmallStep();
    view->PaintTo(shot.Canvas().Handle(), 0, at);
    top = at + bandHeight;
  }
  platform::SaveBitmapToPng(shot, pngPath);
  platform::ResetUi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--width", true}, {"--page", true}, {"--dpi", true}}, 2, 2);
  if (args.Done()) return args.Status();
  int page = 0, dpi = ScreenPpi;
  if (const int status = ParseNumber(args, "--dpi", dpi)) return status;
  if (args.Value("--dpi") && !args.Value("--page")) return args.Fail("--dpi goes with --page");
  int width = args.Value("--page") ? platform::MulDiv(DefaultPaperWidth, dpi, ScreenPpi) : DefaultWidth;
  if (const int status = ParseNumber(args, "--width", width)) return status;
  if (const int status = ParseNumber(args, "--page", page)) return status;
  try {
    return Render(args.Names()[0], args.Names()[1], width, page, dpi);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dvfrender: %s\n", e.what());
    return 1;
  }
}
