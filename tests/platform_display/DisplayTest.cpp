#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "XSmoke.h"
#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

// A shaped test form: red, cut to an ellipse, at a known place.
HWND ShowShapedForm(TRect bounds) {
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBoundsRect(bounds);
  form->SetColor(clRed);
  form->Show();
  SetWindowRgn(form->Handle(), CreateEllipticRgn(0, 0, bounds.Width(), bounds.Height()), true);
  return form->Handle();
}

TEST(DisplayTest, HeadlessIsChosenOnRequestAndCountsPresents) {
  ResetUi();
  setenv("LUDRA_DISPLAY", "headless", 1);
  ASSERT_STREQ(InstallDisplay(), "headless");
  auto& headless = static_cast<THeadlessDisplay&>(WindowSystem().Backend());
  TVirtualClockScope clock;
  TUiDriver driver;
  ShowShapedForm({10, 10, 110, 60});
  driver.RunUntilIdle();
  EXPECT_GE(headless.PresentCount(), 1);
  auto shot = driver.Screenshot();
  EXPECT_EQ(shot->PixelColor(60, 35), clRed);
  EXPECT_NE(shot->PixelColor(11, 11), clRed);
  const std::string png = std::string(LUDRA_BINARY_DIR) + "/display_test_shot.png";
  driver.SaveScreenshot(png);
  std::ifstream in(png, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::remove(png.c_str());
  ResetUi();
}

// Runs inside the X server the parent test starts; writes its verdict to a file.
TEST(DisplayTest, SdlSmokeInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  ResetUi();
  setenv("LUDRA_DISPLAY", "sdl", 1);
  if (std::string(InstallDisplay()) != "sdl2") {
    verdict << "skip: SDL cannot open the X display";
    return;
  }
  TUiDriver driver;
  const TRect bounds{100, 100, 300, 250};
  ShowShapedForm(bounds);
  for (int i = 0; i < 20; ++i) {
    driver.RunUntilIdle();
    Sleep(20);
  }
  const std::vector<uint8_t> data = DumpXScreen(std::string(verdictPath) + ".xwd");
  if (data.empty()) {
    verdict << "skip: xwd failed";
    return;
  }
  uint8_t centre[3], corner[3];
  if (!XwdPixel(data, 200, 175, centre) || !XwdPixel(data, 102, 102, corner)) {
    verdict << "fail: unreadable dump";
    return;
  }
  const bool centreRed = centre[0] > 200 && centre[1] < 50 && centre[2] < 50;
  const bool cornerRed = corner[0] > 200 && corner[1] < 50 && corner[2] < 50;
  verdict << (centreRed && !cornerRed ? "pass" : "fail") << ": centre " << int(centre[0]) << "," << int(centre[1]) << ","
          << int(centre[2]) << " corner " << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  ResetUi();
}

TEST(DisplayTest, SdlShapedFormOnAnXServer) {
  const std::string verdict =
      SmokeVerdictUnderX("DisplayTest.SdlSmokeInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_smoke_verdict.txt");
  if (verdict.rfind("skip", 0) == 0) GTEST_SKIP() << verdict;
  EXPECT_EQ(verdict.substr(0, 4), "pass") << verdict;
}

}  // namespace
}  // namespace platform
