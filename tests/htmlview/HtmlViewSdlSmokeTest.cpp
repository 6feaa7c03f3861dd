// The viewer in a real window: under an X server the SDL2 display shows a form hosting a viewer
// with a page, and the X screen must show the page's background and its text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "XSmoke.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/base/StringList.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {
namespace {

bool IsRed(const uint8_t rgb[3]) { return rgb[0] > 200 && rgb[1] < 50 && rgb[2] < 50; }
bool IsDark(const uint8_t rgb[3]) { return rgb[0] < 80 && rgb[1] < 80 && rgb[2] < 80; }

// Runs inside the X server the test below starts; writes its verdict to a file.
TEST(HtmlViewSdlSmoke, PageInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!platform::StartSdlInsideX(verdict)) return;
  ResetViewerContext();
  platform::TUiDriver driver;
  const platform::TRect bounds{100, 100, 500, 400};
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBorderStyle(platform::bsNone);
  form->SetBoundsRect(bounds);
  auto* view = new ThtmlView(form);
  view->SetParent(form);
  view->SetBorderStyle(htNone);
  view->SetBounds(0, 0, bounds.Width(), bounds.Height());
  platform::TStringList page;
  page.Add("<html><body bgcolor=\"#FF0000\" text=\"#000000\">");
  page.Add("<font size=7><b>HHHHHHHH</b></font>");
  page.Add("</body></html>");
  view->LoadFromStrings(page, "smoke.htm");
  form->Show();
  platform::SettleUnderX(driver);
  const platform::TXScreen data = platform::TXScreen::Grab();
  if (data.Empty()) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  uint8_t below[3], outside[3], rgb[3];
  if (!data.Pixel(300, 350, below) || !data.Pixel(90, 90, outside)) {
    verdict << "fail: unreadable dump";
    return;
  }
  // The heading row of the page: some of its pixels are the text's.
  int dark = 0;
  for (int y = 100; y < 160; ++y)
    for (int x = 100; x < 400; ++x)
      if (data.Pixel(x, y, rgb) && IsDark(rgb)) ++dark;
  const bool pass = IsRed(below) && !IsRed(outside) && dark > 50;
  verdict << (pass ? "pass" : "fail") << ": below the text " << int(below[0]) << "," << int(below[1]) << ","
          << int(below[2]) << ", outside " << int(outside[0]) << "," << int(outside[1]) << "," << int(outside[2])
          << ", " << dark << " text pixels";
  platform::ResetUi();
}

TEST(HtmlViewSdlSmoke, PageOnAnXServer) {
  platform::ExpectPassUnderX("HtmlViewSdlSmoke.PageInsideX",
                             std::string(LUDRA_BINARY_DIR) + "/htmlview_sdl_smoke_verdict.txt");
}

}  // namespace
}  // namespace htmlview
