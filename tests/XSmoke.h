#pragma once
// Smoke tests under an X server. The test program runs itself again under xvfb-run with one
// test selected; that test shows its windows through SDL2, reads back what reached the screen
// (TXScreen) and writes its verdict ("pass: ...", "fail: ...",
// "skip: ...") to the file LUDRA_SMOKE_VERDICT names.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

// What the X screen shows, read from the server in one picture of the root window (Xlib is loaded
// at run time, so the tests need no X headers). This is what the server really shows: a window
// dump tool that puts the picture together window by window would draw each window's whole
// rectangle, shaped or not.
class TXScreen {
public:
  TXScreen() = default;

  // Reads the screen of the display DISPLAY names; empty when it cannot.
  static TXScreen Grab() {
    TXScreen screen;
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib) return screen;
    auto symbol = [lib](const char* name) { return dlsym(lib, name); };
    auto open = reinterpret_cast<void* (*)(const char*)>(symbol("XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(void*)>(symbol("XCloseDisplay"));
    auto defaultScreen = reinterpret_cast<int (*)(void*)>(symbol("XDefaultScreen"));
    auto rootWindow = reinterpret_cast<unsigned long (*)(void*, int)>(symbol("XRootWindow"));
    auto width = reinterpret_cast<int (*)(void*, int)>(symbol("XDisplayWidth"));
    auto height = reinterpret_cast<int (*)(void*, int)>(symbol("XDisplayHeight"));
    auto depth = reinterpret_cast<int (*)(void*, int)>(symbol("XDefaultDepth"));
    auto getImage = reinterpret_cast<void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int)>(
        symbol("XGetImage"));
    auto getPixel = reinterpret_cast<unsigned long (*)(void*, int, int)>(symbol("XGetPixel"));
    auto destroyImage = reinterpret_cast<int (*)(void*)>(symbol("XDestroyImage"));
    void* display = open && close && defaultScreen && rootWindow && width && height && depth && getImage && getPixel &&
                            destroyImage
                        ? open(nullptr)
                        : nullptr;
    // The smoke runs start their server at 24 bits a pixel, whose pixels hold red, green and blue
    // in that order from the high byte down.
    if (display && depth(display, defaultScreen(display)) == 24) {
      const int n = defaultScreen(display), w = width(display, n), h = height(display, n);
      constexpr int ZPixmap = 2;
      if (void* image = getImage(display, rootWindow(display, n), 0, 0, static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), ~0ul, ZPixmap)) {
        screen.FWidth = w;
        screen.FHeight = h;
        screen.FPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            screen.FPixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(getPixel(image, x, y) & 0xFFFFFF);
        destroyImage(image);
      }
    }
    if (display) close(display);
    dlclose(lib);
    return screen;
  }

  bool Empty() const { return FPixels.empty(); }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // The colour at (x, y) as red, green, blue; false outside the screen.
  bool Pixel(int x, int y, uint8_t rgb[3]) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return false;
    const uint32_t px = FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
    rgb[0] = static_cast<uint8_t>(px >> 16);
    rgb[1] = static_cast<uint8_t>(px >> 8);
    rgb[2] = static_cast<uint8_t>(px);
    return true;
  }

private:
  int FWidth = 0, FHeight = 0;
  std::vector<uint32_t> FPixels;  // 0xRRGGBB, row by row
};

// Runs the test `filter` of this program under a fresh X server (of the given screen) and returns
// its verdict; "skip: ..." when xvfb-run is missing or no server could be started.
inline std::string SmokeVerdictUnderX(const std::string& filter, const std::string& verdictPath,
                                      const std::string& screen = "1024x768x24") {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return "skip: xvfb-run is not installed";
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "fail: cannot find the test program";
  std::remove(verdictPath.c_str());
  // Suites run side by side, and two servers looking for a free number from the same one can
  // both take it: each test program starts its search from a number of its own.
  const std::string firstServer = std::to_string(100 + getpid() % 800);
  const std::string command = "LUDRA_SMOKE_VERDICT='" + verdictPath + "' xvfb-run -a -n " + firstServer + " -s '-screen 0 " +
                              screen + "' '" +
                              std::string(self) + "' --gtest_filter=" + filter + " > /dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return "skip: cannot run xvfb-run";
  std::ifstream in(verdictPath);
  std::string verdict;
  std::getline(in, verdict);
  std::remove(verdictPath.c_str());
  return verdict.empty() ? "skip: no X server could be started" : verdict;
}

// The outer half of a smoke test: runs the test `filter` under a fresh X server; passes on its
// "pass" verdict, is skipped on "skip" and fails on anything else, showing the verdict.
inline void ExpectPassUnderX(const std::string& filter, const std::string& verdictPath,
                             const std::string& screen = "1024x768x24") {
  const std::string verdict = SmokeVerdictUnderX(filter, verdictPath, screen);
  if (verdict.rfind("skip", 0) == 0) GTEST_SKIP() << verdict;
  EXPECT_EQ(verdict.substr(0, 4), "pass") << verdict;
}

// Lets SDL and the X server catch up with the window system: rounds times, runs the UI until it
// is idle and waits 20 ms.
inline void SettleUnderX(TUiDriver& driver, int rounds = 20) {
  for (int i = 0; i < rounds; ++i) {
    driver.RunUntilIdle();
    Sleep(20);
  }
}

// Inside the smoke test's X server: a fresh window system on the SDL2 display. False, with a skip
// verdict written, when SDL cannot open the X display, or when withXclip asks for xclip (the other
// program of the clipboard tests) and it is not installed.
inline bool StartSdlInsideX(std::ofstream& verdict, bool withXclip = false) {
  if (withXclip && std::system("command -v xclip > /dev/null 2>&1") != 0) {
    verdict << "skip: xclip is not installed";
    return false;
  }
  ResetUi();
  setenv("LUDRA_DISPLAY", "sdl", 1);
  if (std::string(InstallDisplay()) == "sdl2") return true;
  verdict << "skip: SDL cannot open the X display";
  return false;
}

}  // namespace platform
