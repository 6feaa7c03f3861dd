// The document view in a real window: under an X server the SDL2 display shows a form hosting a
// search-list view with a partly selected title; the X screen must show the view's background,
// its link text and the selection. The part of the X screen the window covers is written to
// docview_sdl_smoke.png in the build directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "XSmoke.h"
#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/view/CustomDocView.h"

namespace richdoc {
namespace {

// A channel may be off by up to 39. The colours looked for stay apart even so: the link's blue is
// 255 and the selection's 128, too far apart for one pixel to count as both.
bool Near(const uint8_t rgb[3], int r, int g, int b) {
  return std::abs(rgb[0] - r) < 40 && std::abs(rgb[1] - g) < 40 && std::abs(rgb[2] - b) < 40;
}

TEST(DocViewSdlSmoke, ViewInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  // Without the variable there is nowhere to write the verdict, so an ordinary run skips here.
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!platform::StartSdlInsideX(verdict)) return;
  platform::TUiDriver driver;
  const platform::TRect bounds{100, 100, 434, 252};
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBoundsRect(bounds);
  auto* sheet = new TDVStyle(form);
  sheet->SetColor(platform::RGB(217, 205, 190));
  sheet->SetSelColor(platform::RGB(0, 0, 128));
  sheet->SetInactiveSelColor(platform::RGB(0, 0, 128));
  for (int i = 0; i < 2; ++i) {
    TFontInfo& f = *sheet->TextStyles().Items(i);
    f.SetFontName("Arial");
    f.SetSize(12);
    f.SetColor(i == 0 ? platform::clBlack : platform::RGB(0, 0, 255));
  }
  sheet->TextStyles().Items(1)->SetJump(true);
  sheet->TextStyles().Items(1)->SetStyle(platform::fsUnderline);
  sheet->TextStyles().Items(1)->SetHoverColor(platform::RGB(0, 128, 0));
  auto* view = new TDocView(form);
  view->SetParent(form);
  view->SetStyle(sheet);
  view->SetBounds(0, 0, bounds.Width(), bounds.Height());
  form->Show();
  for (int i = 1; i <= 12; ++i) {
    view->AddTextParagraph(std::to_string(i) + ". ", 0);
    view->AddTextItem(i == 2 ? "Selected part of a title" : "Article title number " + std::to_string(i), 1);
  }
  view->FormatDocument();
  // Item 3 is the title of hit 2, and offsets 1 to 9 take its first eight characters, "Selected".
  view->SelectRange(3, 1, 3, 9);
  platform::SettleUnderX(driver);
  const platform::TXScreen data = platform::TXScreen::Grab();
  // An unreadable screen says nothing about the view, so it is reported as a skip, not as a
  // failure.
  if (data.Empty()) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  auto picture = platform::TDib::Create(bounds.Width(), bounds.Height(), 32);
  int back = 0, link = 0, selected = 0;
  uint8_t rgb[3];
  for (int y = 0; y < bounds.Height(); ++y)
    for (int x = 0; x < bounds.Width(); ++x) {
      // The form has no border and the view fills it from its corner, so view pixel (x, y) is
      // screen pixel (100 + x, 100 + y).
      if (!data.Pixel(bounds.Left + x, bounds.Top + y, rgb)) {
        verdict << "fail: unreadable dump";
        return;
      }
      picture->SetPixelValue(x, y, picture->ColorToValue(platform::RGB(rgb[0], rgb[1], rgb[2])));
      // Each match adds 1. Blended edge pixels may match none of the three colours, so the sums
      // need not reach the view's area.
      back += Near(rgb, 217, 205, 190);
      link += Near(rgb, 0, 0, 255);
      selected += Near(rgb, 0, 0, 128);
    }
  platform::SaveBitmapToPng(*picture, std::string(LUDRA_BINARY_DIR) + "/docview_sdl_smoke.png");
  // The area is 334 by 152, or 50768 pixels: the background has to take about two fifths of it,
  // while link glyphs and one selected word need only a few hundred.
  const bool pass = back > 20000 && link > 200 && selected > 300;
  verdict << (pass ? "pass" : "fail") << ": " << back << " background, " << link << " link, " << selected
          << " selection pixels";
  platform::ResetUi();
}

// The string repeats the suite and test name above, so renaming that test means changing it here
// too.
TEST(DocViewSdlSmoke, ViewOnAnXServer) {
  platform::ExpectPassUnderX("DocViewSdlSmoke.ViewInsideX",
                             std::string(LUDRA_BINARY_DIR) + "/docview_sdl_smoke_verdict.txt");
}

}  // namespace
}  // namespace richdoc
