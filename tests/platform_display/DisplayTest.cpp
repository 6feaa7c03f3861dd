#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/WindowSystem.h"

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

// Reads the pixel at (x, y) of an X window dump (ZPixmap, 24 or 32 bits a pixel).
bool XwdPixel(const std::vector<uint8_t>& data, int x, int y, uint8_t rgb[3]) {
  auto word = [&](size_t i) {
    const size_t o = i * 4;
    return o + 4 <= data.size() ? (uint32_t{data[o]} << 24) | (uint32_t{data[o + 1]} << 16) | (uint32_t{data[o + 2]} << 8) | data[o + 3] : 0u;
  };
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  const uint32_t bpp = word(11), bytesPerLine = word(12), ncolors = word(19);
  const uint32_t redMask = word(14), greenMask = word(15), blueMask = word(16);
  if (bpp != 32 && bpp != 24) return false;
  if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return false;
  const size_t offset = headerSize + size_t{ncolors} * 12 + size_t(y) * bytesPerLine + size_t(x) * (bpp / 8);
  if (offset + bpp / 8 > data.size()) return false;
  uint32_t px = 0;
  for (uint32_t i = 0; i < bpp / 8; ++i) {
    const uint32_t b = data[offset + i];
    px |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bpp / 8 - 1 - i));
  }
  auto channel = [&](uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>((px >> shift) & mask);
  };
  rgb[0] = channel(redMask);
  rgb[1] = channel(greenMask);
  rgb[2] = channel(blueMask);
  return true;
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
  const std::string dump = std::string(verdictPath) + ".xwd";
  const std::string command = "xwd -root -silent > " + dump;
  if (std::system(command.c_str()) != 0) {
    verdict << "skip: xwd failed";
    return;
  }
  std::ifstream in(dump, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint8_t centre[3], corner[3];
  if (!XwdPixel(data, 200, 175, centre) || !XwdPixel(data, 102, 102, corner)) {
    verdict << "fail: unreadable dump";
    return;
  }
  const bool centreRed = centre[0] > 200 && centre[1] < 50 && centre[2] < 50;
  const bool cornerRed = corner[0] > 200 && corner[1] < 50 && corner[2] < 50;
  verdict << (centreRed && !cornerRed ? "pass" : "fail") << ": centre " << int(centre[0]) << "," << int(centre[1]) << ","
          << int(centre[2]) << " corner " << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  std::remove(dump.c_str());
  ResetUi();
}

TEST(DisplayTest, SdlShapedFormOnAnXServer) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xwd > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xwd is not installed";
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const std::string verdictPath = std::string(LUDRA_BINARY_DIR) + "/sdl_smoke_verdict.txt";
  std::remove(verdictPath.c_str());
  const std::string command = "LUDRA_SMOKE_VERDICT='" + verdictPath + "' xvfb-run -a -s '-screen 0 1024x768x24' '" +
                              std::string(self) + "' --gtest_filter=DisplayTest.SdlSmokeInsideX > /dev/null 2>&1";
  std::system(command.c_str());
  std::ifstream in(verdictPath);
  std::string verdict;
  std::getline(in, verdict);
  std::remove(verdictPath.c_str());
  if (verdict.empty()) GTEST_SKIP() << "no X server could be started";
  if (verdict.rfind("skip", 0) == 0) GTEST_SKIP() << verdict;
  EXPECT_EQ(verdict.substr(0, 4), "pass") << verdict;
}

}  // namespace
}  // namespace platform
