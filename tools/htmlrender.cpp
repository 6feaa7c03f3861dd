// htmlrender: renders a page the way the viewer shows it, headless, into a PNG file.
//   htmlrender PAGE.htm OUT.png [--width N]
// The page (code page 1251) is loaded into a viewer N pixels wide (default 681) on a headless
// display; its pictures are read from the files beside it. The picture holds the whole document
// height, up to MaxHeight pixels (a taller document is cut, with a warning). Errors (no page, a
// page that cannot be read or laid out, a PNG that cannot be written) are printed and end the
// program with 1; wrong arguments with 2.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "htmlview/viewer/HtmlView.h"
#include "htmlview/viewer/T32ScrollBar.h"
#include "htmlview/viewer/Url.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "ToolArgs.h"

using platform::AnsiString;

namespace {

constexpr int DefaultWidth = 681;
constexpr int MaxHeight = 10000;
constexpr int FirstHeight = 600;

constexpr const char* Usage =
    "usage: htmlrender PAGE.htm OUT.png [--width N]\n"
    "Renders a page (code page 1251) as the viewer shows it, N pixels wide (default 681, at most\n"
    "10000), into a PNG file.\n";

// The pictures of the page, read from the files beside it. The streams stay ours until the end,
// as the application keeps those it answers with; a missing file is an empty stream: no picture.
class TPictureFolder {
public:
  explicit TPictureFolder(AnsiString folder) : FFolder(std::move(folder)) {}
  platform::TMemoryStream* Find(const AnsiString& src) {
    const AnsiString path = FFolder + htmlview::UrlToPath(src);
    auto& stream = FStreams[path];
    if (!stream) {
      stream = std::make_unique<platform::TMemoryStream>();
      if (platform::FileExists(path)) stream->LoadFromFile(path);
    }
    return stream.get();
  }

private:
  AnsiString FFolder;
  std::map<AnsiString, std::unique_ptr<platform::TMemoryStream>> FStreams;
};

int Render(const char* pagePath, const char* pngPath, int width) {
  setenv("LUDRA_DISPLAY", "headless", 1);
  platform::InstallDisplay();

  const AnsiString page = platform::FromNativePath(pagePath);
  if (!platform::FileExists(page)) throw platform::EInOutError("Can't locate file: " + page);
  platform::TMemoryStream text;
  text.LoadFromFile(page);
  if (text.Size() == 0) throw platform::EInOutError("The page is empty: " + page);

  TPictureFolder pictures(platform::ExtractFilePath(platform::ExpandFileName(page)));
  AnsiString layoutError;
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBounds(0, 0, width, FirstHeight);
  auto* view = new htmlview::ThtmlView(form);
  view->SetParent(form);
  view->SetBorderStyle(htmlview::htNone);
  view->SetBounds(0, 0, width, FirstHeight);
  view->OnImageRequest = [&pictures](platform::TObject*, const AnsiString& src, platform::TMemoryStream*& stream) {
    stream = pictures.Find(src);
  };
  form->Show();
  platform::TUiDriver driver;
  driver.RunUntilIdle();

  view->LoadFromStream(text, page);
  view->SectionList().OnLayoutError = [&layoutError](const AnsiString& message) { layoutError = message; };
  driver.RunUntilIdle();
  // Tall enough for the whole document, so it is painted without a vertical scroll bar (the
  // viewer shows one once the document is as tall as the view).
  int height = FirstHeight;
  for (int pass = 0; pass < 3 && (pass == 0 || view->VScrollBar()->Visible()) && height < MaxHeight; ++pass) {
    height = std::clamp(static_cast<int>(view->DocumentHeight()) + 1, 1, MaxHeight);
    form->SetBounds(0, 0, width, height);
    view->SetBounds(0, 0, width, height);
    driver.RunUntilIdle();
  }
  if (!layoutError.empty()) throw platform::Exception("The page could not be laid out: " + layoutError);
  if (view->DocumentHeight() >= MaxHeight)
    std::fprintf(stderr, "htmlrender: %s: the document is %d pixels tall; the picture shows the first %d\n", pagePath,
                 static_cast<int>(view->DocumentHeight()), height);

  platform::TBitmap shot;
  shot.SetPixelFormat(platform::pf32bit);
  shot.SetSize(width, height);
  view->PaintTo(shot.Canvas().Handle(), 0, 0);
  platform::SaveBitmapToPng(shot, pngPath);
  platform::ResetUi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--width", true}}, 2, 2);
  if (args.Done()) return args.Status();
  int width = DefaultWidth;
  if (const char* text = args.Value("--width")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value < 1 || value > 10000) return args.Fail("--width takes a number from 1 to 10000");
    width = static_cast<int>(value);
  }
  try {
    return Render(args.Names()[0], args.Names()[1], width);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "htmlrender: %s\n", e.what());
    return 1;
  }
}
