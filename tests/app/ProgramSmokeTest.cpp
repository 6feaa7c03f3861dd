// The built program under an X server with the SDL2 display: after the start-up video its main
// window appears in the middle of the screen, cut to the outline of its background picture. The
// screen is left in build/program-smoke.png to look at.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "XSmoke.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Png.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path ProgramDir = fs::path(LUDRA_BINARY_DIR) / "ludra";

// The screen size the smoke runs use, and where a 780 x 570 window centred on it lands.
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
constexpr int WindowLeft = (ScreenWidth - 780) / 2, WindowTop = (ScreenHeight - 570) / 2;

struct Probe {
  int X, Y;       // in the window
  bool Window;    // inside the outline of lev1.bmp
};
// Outside: the keyed top-left corner and the corner above the title strip beside the button tab.
// Inside: the middle, the title strip, the button tab.
const Probe Probes[] = {{4, 4, false}, {300, 4, false}, {590, 4, false},
                        {400, 300, true}, {300, 40, true}, {700, 6, true}};

bool SamePixel(const platform::TXScreen& a, const platform::TXScreen& b, int x, int y) {
  uint8_t pa[3], pb[3];
  return a.Pixel(x, y, pa) && b.Pixel(x, y, pb) && pa[0] == pb[0] && pa[1] == pb[1] &&
         pa[2] == pb[2];
}

bool ShapedWindowShows(const platform::TXScreen& desktop, const platform::TXScreen& now) {
  for (const Probe& p : Probes)
    if (SamePixel(desktop, now, WindowLeft + p.X, WindowTop + p.Y) == p.Window) return false;
  return true;
}

void SaveScreen(const platform::TXScreen& dump, const std::string& path) {
  auto dib = platform::TDib::Create(ScreenWidth, ScreenHeight, 24);
  uint8_t rgb[3];
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (dump.Pixel(x, y, rgb))
        dib->SetPixelValue(x, y, dib->ColorToValue(platform::RGB(rgb[0], rgb[1], rgb[2])));
  platform::SaveBitmapToPng(*dib, platform::FromNativePath(path));
}

TEST(ProgramSmoke, TheShapedMainWindowAppears) {
  if (!fs::exists(ProgramDir / "ludra") || !fs::exists(ProgramDir / "pdata" / "lev1.bmp"))
    GTEST_SKIP() << "the program is not built";
  platform::ExpectPassUnderX("ProgramSmoke.UnderX", (fs::temp_directory_path() / "ludra-program-smoke").string());
}

// Runs under the X server the test above starts.
TEST(ProgramSmoke, UnderX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "run by TheShapedMainWindowAppears";
  std::ofstream verdict(verdictPath);

  // A program folder of its own (so a copy already running elsewhere does not count), its data
  // borrowed from the built one.
  TempDir dir;
  fs::copy_file(ProgramDir / "ludra", dir.Path() / "ludra");
  for (const char* part : {"pdata", "vid", "data", "effect.WAV", "music.wav", "help.chm"})
    if (fs::exists(ProgramDir / part)) fs::create_symlink(ProgramDir / part, dir.Path() / part);
  dir.Write("config.ini", "[Options]\r\nOnlyCopy=0\r\n");

  const platform::TXScreen desktop = platform::TXScreen::Grab();
  if (desktop.Empty()) {
    verdict << "skip: cannot read the X screen\n";
    return;
  }
  setenv("LUDRA_DISPLAY", "sdl", 1);
  setenv("LUDRA_SOUND", "null", 1);
  std::string program = dir.Native("ludra");
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    verdict << "fail: cannot start the program\n";
    return;
  }
  // The start-up video plays first; give the window a while to come.
  platform::TXScreen shot;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shot = platform::TXScreen::Grab();
    shown = ShapedWindowShows(desktop, shot);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      verdict << "fail: the program ended early\n";
      return;
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (!shot.Empty()) SaveScreen(shot, std::string(LUDRA_BINARY_DIR) + "/program-smoke.png");
  verdict << (shown ? "pass: the shaped main window shows" : "fail: no shaped main window within 20 s") << "\n";
}

}  // namespace
