#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "XSmoke.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"

namespace platform {
namespace {

// What a window manager does to a framed window, done by hand on a server without one: find the
// window by its name, resize it, press the pointer in it (Xlib and XTest loaded at run time).
class TXWindowHand {
public:
  TXWindowHand() {
    FX11 = dlopen("libX11.so.6", RTLD_NOW);
    FXtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!FX11 || !FXtst) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(FX11, "XOpenDisplay"));
    FClose = reinterpret_cast<int (*)(void*)>(dlsym(FX11, "XCloseDisplay"));
    FSync = reinterpret_cast<int (*)(void*, int)>(dlsym(FX11, "XSync"));
    FRoot = reinterpret_cast<unsigned long (*)(void*)>(dlsym(FX11, "XDefaultRootWindow"));
    FTree = reinterpret_cast<int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*)>(
        dlsym(FX11, "XQueryTree"));
    FFetchName = reinterpret_cast<int (*)(void*, unsigned long, char**)>(dlsym(FX11, "XFetchName"));
    FFree = reinterpret_cast<int (*)(void*)>(dlsym(FX11, "XFree"));
    FResize = reinterpret_cast<int (*)(void*, unsigned long, unsigned, unsigned)>(dlsym(FX11, "XResizeWindow"));
    FMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(FXtst, "XTestFakeMotionEvent"));
    FButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(FXtst, "XTestFakeButtonEvent"));
    if (open && FClose && FSync && FRoot && FTree && FFetchName && FFree && FResize && FMotion && FButton)
      FDisplay = open(nullptr);
  }
  ~TXWindowHand() {
    if (FDisplay) FClose(FDisplay);
    if (FXtst) dlclose(FXtst);
    if (FX11) dlclose(FX11);
  }
  bool Ready() const { return FDisplay != nullptr; }

  // Resizes the top-level window of this name; false when there is none.
  bool Resize(const std::string& name, unsigned width, unsigned height) {
    unsigned long root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!FTree(FDisplay, FRoot(FDisplay), &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* text = nullptr;
      if (FFetchName(FDisplay, children[i], &text) && text) {
        if (name == text) found = children[i];
        FFree(text);
      }
    }
    if (children) FFree(children);
    if (found) FResize(FDisplay, found, width, height);
    FSync(FDisplay, 0);
    return found != 0;
  }
  void Click(int x, int y) {
    FMotion(FDisplay, -1, x, y, 0);
    FButton(FDisplay, 1, 1, 0);
    FButton(FDisplay, 1, 0, 0);
    FSync(FDisplay, 0);
  }

private:
  void* FX11 = nullptr;
  void* FXtst = nullptr;
  void* FDisplay = nullptr;
  int (*FClose)(void*) = nullptr;
  int (*FSync)(void*, int) = nullptr;
  unsigned long (*FRoot)(void*) = nullptr;
  int (*FTree)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
  int (*FFetchName)(void*, unsigned long, char**) = nullptr;
  int (*FFree)(void*) = nullptr;
  int (*FResize)(void*, unsigned long, unsigned, unsigned) = nullptr;
  int (*FMotion)(void*, int, int, int, unsigned long) = nullptr;
  int (*FButton)(void*, unsigned, int, unsigned long) = nullptr;
};

// Runs inside the X server: a sizeable form with a caption shows its client area in an X window
// of the client's size at the client's place (the window manager frames it); a resize from
// outside reaches the form, which lays itself out to it; a click lands at the right client point.
TEST(FramedWindowTest, InsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict)) return;
  TXWindowHand hand;
  if (!hand.Ready()) {
    verdict << "skip: no Xlib or XTest";
    return;
  }
  TUiDriver driver;
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBoundsRect({100, 100, 500, 400});
  form->SetCaption("framed");
  form->SetColor(clRed);
  TPoint clicked{-1, -1};
  form->OnMouseDown = [&clicked](TObject*, TMouseButton, TShiftState, int x, int y) { clicked = {x, y}; };
  form->Show();
  SettleUnderX(driver);
  const TPoint client = form->ClientToScreen({0, 0});
  std::string faults;
  auto check = [&faults](bool ok, const std::string& what) {
    if (!ok) faults += " " + what + ";";
  };
  auto red = [](const TXScreen& s, int x, int y) {
    uint8_t c[3] = {};
    return s.Pixel(x, y, c) && c[0] > 200 && c[1] < 50 && c[2] < 50;
  };
  TXScreen shown = TXScreen::Grab();
  if (shown.Empty()) {
    verdict << "skip: cannot read the X screen";
    return;
  }
  check(red(shown, client.X + 2, client.Y + 2), "the client area is not at its place");
  // The caption our own frame would draw is the window manager's to draw: nothing of ours there.
  check(!red(shown, client.X + 2, client.Y - 4) && !red(shown, form->Left() + 1, form->Top() + 1),
        "something of ours shows above the client area");

  check(hand.Resize("framed", 520, 330), "no X window named \"framed\"");
  SettleUnderX(driver);
  check(form->ClientWidth() == 520 && form->ClientHeight() == 330,
        "the form's client is " + std::to_string(form->ClientWidth()) + "x" + std::to_string(form->ClientHeight()) +
            " after the resize");
  shown = TXScreen::Grab();
  check(red(shown, client.X + 515, client.Y + 325), "the grown part is not painted");

  hand.Click(client.X + 50, client.Y + 40);
  SettleUnderX(driver);
  check(clicked.X == 50 && clicked.Y == 40,
        "a click lands at " + std::to_string(clicked.X) + "," + std::to_string(clicked.Y));
  verdict << (faults.empty() ? "pass" : "fail:" + faults);
  ResetUi();
}

TEST(FramedWindowTest, ClientAreaShowsAndFollowsResizesOnAnXServer) {
  ExpectPassUnderX("FramedWindowTest.InsideX", std::string(LUDRA_BINARY_DIR) + "/sdl_framed_verdict.txt");
}

}  // namespace
}  // namespace platform
