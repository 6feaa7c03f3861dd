#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

#include "XSmoke.h"
#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/HintWindow.h"
#include "platform/ui/windows/InputState.h"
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

// Runs inside the X server the parent test starts; writes its verdict to a file. The shaped form
// stands over a blue one of ours: inside its outline the screen is red, at its cut-off corner the
// blue form beneath shows.
TEST(DisplayTest, SdlSmokeInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TUiDriver driver;
  TForm* beneath = TForm::Create<TForm>(&*Application);
  beneath->SetBorderStyle(bsNone);
  beneath->SetBoundsRect({50, 50, 400, 350});
  beneath->SetColor(clBlue);
  beneath->Show();
  SettleUnderX(driver);
  const TRect bounds{100, 100, 300, 250};
  ShowShapedForm(bounds);
  SettleUnderX(driver);
  const TXScreen data = TXScreen::Grab();
  if (data.Empty()) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  uint8_t centre[3], corner[3];
  if (!data.Pixel(200, 175, centre) || !data.Pixel(102, 102, corner)) {
    verdict << "fail: unreadable screen";
    return;
  }
  const bool centreRed = centre[0] > 200 && centre[1] < 50 && centre[2] < 50;
  const bool cornerBlue = corner[0] < 50 && corner[1] < 50 && corner[2] > 200;
  verdict << (centreRed && cornerBlue ? "pass" : "fail") << ": centre " << int(centre[0]) << "," << int(centre[1])
          << "," << int(centre[2]) << " corner " << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  ResetUi();
}

TEST(DisplayTest, SdlShapedFormOnAnXServer) {
  ExpectPassUnderX("DisplayTest.SdlSmokeInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_smoke_verdict.txt");
}

// The X server's own pointer, driven through the XTest extension (loaded at run time, so the tests
// need no X headers): what a user's hand does, arriving through SDL as real events.
class TXPointer {
public:
  TXPointer() {
    FX11 = dlopen("libX11.so.6", RTLD_NOW);
    FXtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!FX11 || !FXtst) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(FX11, "XOpenDisplay"));
    FFlush = reinterpret_cast<int (*)(void*)>(dlsym(FX11, "XFlush"));
    FClose = reinterpret_cast<int (*)(void*)>(dlsym(FX11, "XCloseDisplay"));
    FMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(FXtst, "XTestFakeMotionEvent"));
    FButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(FXtst, "XTestFakeButtonEvent"));
    if (open && FFlush && FClose && FMotion && FButton) FDisplay = open(nullptr);
  }
  ~TXPointer() {
    if (FDisplay) FClose(FDisplay);
    if (FXtst) dlclose(FXtst);
    if (FX11) dlclose(FX11);
  }
  bool Ready() const { return FDisplay != nullptr; }
  void MoveTo(int x, int y) {
    FMotion(FDisplay, -1, x, y, 0);
    FFlush(FDisplay);
  }
  void Left(bool down) {
    FButton(FDisplay, 1, down ? 1 : 0, 0);
    FFlush(FDisplay);
  }

private:
  void* FX11 = nullptr;
  void* FXtst = nullptr;
  void* FDisplay = nullptr;
  int (*FFlush)(void*) = nullptr;
  int (*FClose)(void*) = nullptr;
  int (*FMotion)(void*, int, int, int, unsigned long) = nullptr;
  int (*FButton)(void*, unsigned, int, unsigned long) = nullptr;
};

// Runs inside the X server: a borderless window that starts a system move when dragged (as the
// program's screens do along their top strip) follows the X pointer to its new place.
TEST(DisplayTest, SdlMoveInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TXPointer pointer;
  if (!pointer.Ready()) {
    verdict << "skip: no XTest";
    return;
  }
  TUiDriver driver;
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBoundsRect({100, 100, 300, 250});
  form->SetColor(clRed);
  form->OnMouseMove = [form](TObject*, TShiftState shift, int, int) {
    if (!(shift & ssLeft)) return;
    ReleaseCapture();
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  };
  form->Show();
  SettleUnderX(driver);
  pointer.MoveTo(150, 120);
  SettleUnderX(driver, 5);
  pointer.Left(true);
  SettleUnderX(driver, 5);
  // The first step starts the move; the others come faster than the window follows, so they
  // wait in the queue while the window moves away beneath them.
  pointer.MoveTo(175, 140);
  SettleUnderX(driver, 3);
  for (int step = 2; step <= 8; ++step) {
    pointer.MoveTo(150 + 25 * step, 120 + 20 * step);
    Sleep(5);
  }
  SettleUnderX(driver, 3);
  pointer.Left(false);
  SettleUnderX(driver);
  const TXScreen data = TXScreen::Grab();
  if (data.Empty()) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  // The move starts with the first step and follows the pointer from there: 175 across, 140 down.
  const TRect r = form->BoundsRect();
  uint8_t before[3], after[3];
  if (!data.Pixel(105, 105, before) || !data.Pixel(r.Left + 100, r.Top + 75, after)) {
    verdict << "fail: unreadable dump";
    return;
  }
  auto red = [](const uint8_t* c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; };
  verdict << (red(after) && !red(before) && r.Left == 275 && r.Top == 240 ? "pass" : "fail") << ": window at "
          << r.Left << "," << r.Top << ", old place " << int(before[0]) << "," << int(before[1]) << ","
          << int(before[2]) << ", new place " << int(after[0]) << "," << int(after[1]) << "," << int(after[2]);
  ResetUi();
}

// Runs inside the X server: a hint that appears under the pointer takes the desktop's focus, but
// the form that was active stays so (a viewer that closes when deactivated would close at once).
TEST(DisplayTest, SdlHintInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TXPointer pointer;
  if (!pointer.Ready()) {
    verdict << "skip: no XTest";
    return;
  }
  TUiDriver driver;
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBoundsRect({100, 100, 500, 400});
  form->Show();
  pointer.MoveTo(300, 250);
  SettleUnderX(driver);
  const HWND active = GetActiveWindow();
  auto* hint = new THintWindow(form);
  hint->ActivateHint({250, 230, 450, 260}, "hint");
  SettleUnderX(driver);
  const bool kept = GetActiveWindow() == form->Handle() && active == form->Handle();
  verdict << (kept ? "pass" : "fail") << ": active " << GetActiveWindow() << ", form " << form->Handle() << ", hint "
          << hint->Handle();
  ResetUi();
}

TEST(DisplayTest, SdlHintLeavesTheActiveFormActive) {
  ExpectPassUnderX("DisplayTest.SdlHintInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_hint_verdict.txt");
}

TEST(DisplayTest, SdlWindowMovesOnAnXServer) {
  ExpectPassUnderX("DisplayTest.SdlMoveInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_move_verdict.txt");
}

}  // namespace
}  // namespace platform
