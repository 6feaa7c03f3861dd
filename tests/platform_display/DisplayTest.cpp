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
#include "platform/display/XDesktop.h"
#include "platform/ui/forms/Screen.h"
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

// The headless display, installed afresh on request.
THeadlessDisplay& InstallHeadless() {
  ResetUi();
  setenv("LUDRA_DISPLAY", "headless", 1);
  EXPECT_STREQ(InstallDisplay(), "headless");
  return static_cast<THeadlessDisplay&>(WindowSystem().Backend());
}

TEST(DisplayTest, HeadlessIsChosenOnRequestAndCountsPresents) {
  THeadlessDisplay& headless = InstallHeadless();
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

// A top-level window's title is shown until the window goes.
TEST(DisplayTest, HeadlessForgetsTheTitleOfAWindowThatWent) {
  THeadlessDisplay& headless = InstallHeadless();
  TVirtualClockScope clock;
  TUiDriver driver;
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetCaption("shown");
  form->Show();
  driver.RunUntilIdle();
  const HWND handle = form->Handle();
  EXPECT_EQ(headless.ShownTitle(handle), "shown");
  delete form;
  driver.RunUntilIdle();
  EXPECT_EQ(headless.ShownTitle(handle), "");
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
    FKey = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(FXtst, "XTestFakeKeyEvent"));
    FKeycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(FX11, "XKeysymToKeycode"));
    FMap = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(FX11, "XMapWindow"));
    FSync = reinterpret_cast<int (*)(void*, int)>(dlsym(FX11, "XSync"));
    if (open && FFlush && FClose && FMotion && FButton && FKey && FKeycode && FMap && FSync) FDisplay = open(nullptr);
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
  // Presses and releases the key of an X key symbol (the letter's code for a to z).
  void Type(unsigned long keysym) {
    const unsigned code = FKeycode(FDisplay, keysym);
    FKey(FDisplay, code, 1, 0);
    FKey(FDisplay, code, 0, 0);
    FFlush(FDisplay);
  }
  // Asks the server for something it must refuse (mapping a window that does not exist) and
  // waits for the refusal.
  void ProvokeError() {
    FMap(FDisplay, 0x3FFFFFF);
    FSync(FDisplay, 0);
  }

private:
  void* FX11 = nullptr;
  void* FXtst = nullptr;
  void* FDisplay = nullptr;
  int (*FFlush)(void*) = nullptr;
  int (*FClose)(void*) = nullptr;
  int (*FMotion)(void*, int, int, int, unsigned long) = nullptr;
  int (*FButton)(void*, unsigned, int, unsigned long) = nullptr;
  int (*FKey)(void*, unsigned, int, unsigned long) = nullptr;
  unsigned char (*FKeycode)(void*, unsigned long) = nullptr;
  int (*FMap)(void*, unsigned long) = nullptr;
  int (*FSync)(void*, int) = nullptr;
};

// A test driving the X pointer skips (and says so in its verdict) on a server without XTest.
bool PointerReady(const TXPointer& pointer, std::ofstream& verdict) {
  if (!pointer.Ready()) verdict << "skip: no XTest";
  return pointer.Ready();
}

// Runs inside the X server: a borderless window that starts a system move when dragged (as the
// program's screens do along their top strip) follows the X pointer to its new place.
TEST(DisplayTest, SdlMoveInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TXPointer pointer;
  if (!PointerReady(pointer, verdict)) return;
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
  if (!PointerReady(pointer, verdict)) return;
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

// Runs inside a 1280 x 1024 X server without a window manager, as a user's desktop would meet the
// program: the screen is the server's; an X error does not end the program; hints that come and
// go leave the keyboard with the active form; a form that moves itself by the pointer's position
// within it follows a steady drag; a change of a form's opacity does not lift it over the form
// above it.
TEST(DisplayTest, SdlDesktopInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TXPointer pointer;
  if (!PointerReady(pointer, verdict)) return;
  TUiDriver driver;
  std::string faults;
  auto check = [&faults](bool ok, const std::string& what) {
    if (!ok) faults += " " + what + ";";
  };

  check(Screen->Width() == 1280 && Screen->Height() == 1024, "screen " + std::to_string(Screen->Width()) + "x" +
                                                                 std::to_string(Screen->Height()));
  TForm* lower = TForm::Create<TForm>(&*Application);
  lower->SetBorderStyle(bsNone);
  lower->SetBounds(0, 0, 780, 570);
  lower->SetPosition(poDesktopCenter);
  lower->SetColor(clBlue);
  int typed = 0;
  lower->OnKeyDown = [&typed](TObject*, WORD& key, TShiftState) { typed += key == 'A'; };
  lower->Show();
  SettleUnderX(driver);
  check(lower->BoundsRect() == Bounds(250, 227, 780, 570), "centred form at " + std::to_string(lower->Left()) + "," +
                                                                std::to_string(lower->Top()));

  const uint64_t errors = IgnoredXErrors();
  pointer.ProvokeError();
  check(IgnoredXErrors() > errors, "X error not seen by the handler");

  auto* hint = new THintWindow(lower);
  for (int i = 0; i < 5; ++i) {
    pointer.MoveTo(400 + 40 * i, 400);
    hint->ActivateHint(Bounds(410 + 40 * i, 420, 120, 20), "hint");
    SettleUnderX(driver, 3);
    hint->ReleaseHandle();
    SettleUnderX(driver, 3);
  }
  pointer.Type('a');
  SettleUnderX(driver, 5);
  check(typed == 1 && GetActiveWindow() == lower->Handle(), "keys after hints " + std::to_string(typed));

  // Stands on the lower form; drags move it by the pointer's place within it, like the section menu.
  TForm* upper = TForm::Create<TForm>(&*Application);
  upper->SetBorderStyle(bsNone);
  upper->SetBoundsRect(Bounds(500, 300, 300, 200));
  upper->SetColor(clLime);
  int downX = 0;
  std::vector<int> lefts;
  upper->OnMouseDown = [&downX](TObject*, TMouseButton, TShiftState, int x, int) { downX = x; };
  upper->OnMouseMove = [&](TObject*, TShiftState shift, int x, int) {
    if (!(shift & ssLeft)) return;
    upper->SetBounds(upper->Left() + x - downX, upper->Top(), upper->Width(), upper->Height());
    lefts.push_back(upper->Left());
  };
  upper->Show();
  SettleUnderX(driver);
  pointer.MoveTo(550, 350);
  SettleUnderX(driver, 3);
  pointer.Left(true);
  SettleUnderX(driver, 3);
  for (int step = 1; step <= 10; ++step) {
    pointer.MoveTo(550 + 10 * step, 350);
    Sleep(5);
    driver.RunUntilIdle();
  }
  SettleUnderX(driver, 3);
  pointer.Left(false);
  SettleUnderX(driver);
  bool steady = upper->Left() == 600;
  for (int left : lefts) steady = steady && left >= 500 && left <= 600;
  check(steady, "dragged form at " + std::to_string(upper->Left()) + " after " + std::to_string(lefts.size()) +
                    " moves");

  lower->SetAlphaBlend(true);
  for (int alpha = 250; alpha >= 200; alpha -= 10) {
    lower->SetAlphaBlendValue(static_cast<uint8_t>(alpha));
    SettleUnderX(driver, 2);
  }
  SettleUnderX(driver);
  const TXScreen data = TXScreen::Grab();
  uint8_t overlap[3] = {};
  if (data.Empty() || !data.Pixel(upper->Left() + 20, upper->Top() + 20, overlap)) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  check(overlap[1] > 200 && overlap[2] < 50, "the upper form is covered: " + std::to_string(overlap[0]) + "," +
                                                 std::to_string(overlap[1]) + "," + std::to_string(overlap[2]));
  verdict << (faults.empty() ? "pass" : "fail:" + faults);
  ResetUi();
}

TEST(DisplayTest, SdlDesktopBehavesOnALargerXServer) {
  ExpectPassUnderX("DisplayTest.SdlDesktopInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_desktop_verdict.txt",
                   "1280x1024x24");
}

TEST(DisplayTest, SdlWindowMovesOnAnXServer) {
  ExpectPassUnderX("DisplayTest.SdlMoveInsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_move_verdict.txt");
}

}  // namespace
}  // namespace platform
