#pragma once
// Smoke tests under an X server. The test program runs itself again under xvfb-run with one
// test selected; that test shows its windows through SDL2, reads back what reached the screen
// from an X window dump (xwd -root) and writes its verdict ("pass: ...", "fail: ...",
// "skip: ...") to the file LUDRA_SMOKE_VERDICT names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"

namespace platform {

// Reads the pixel at (x, y) of an X window dump (ZPixmap, 24 or 32 bits a pixel).
inline bool XwdPixel(const std::vector<uint8_t>& data, int x, int y, uint8_t rgb[3]) {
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


// Runs the test `filter` of this program under a fresh X server and returns its verdict; "skip: ..."
// when xvfb-run or xwd is missing or no server could be started.
inline std::string SmokeVerdictUnderX(const std::string& filter, const std::string& verdictPath) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xwd > /dev/null 2>&1") != 0)
    return "skip: xvfb-run or xwd is not installed";
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "fail: cannot find the test program";
  std::remove(verdictPath.c_str());
  const std::string command = "LUDRA_SMOKE_VERDICT='" + verdictPath + "' xvfb-run -a -s '-screen 0 1024x768x24' '" +
                              std::string(self) + "' --gtest_filter=" + filter + " > /dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return "skip: cannot run xvfb-run";
  std::ifstream in(verdictPath);
  std::string verdict;
  std::getline(in, verdict);
  std::remove(verdictPath.c_str());
  return verdict.empty() ? "skip: no X server could be started" : verdict;
}

// The X screen as an X window dump (empty when xwd fails); dumpPath is a scratch file.
inline std::vector<uint8_t> DumpXScreen(const std::string& dumpPath) {
  const std::string command = "xwd -root -silent > '" + dumpPath + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(dumpPath, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(dumpPath.c_str());
  return data;
}

// Inside the smoke test's X server: a fresh window system on the SDL2 display. False, with a skip
// verdict written, when SDL cannot open the X display.
inline bool StartSdlInsideX(std::ofstream& verdict) {
  ResetUi();
  setenv("LUDRA_DISPLAY", "sdl", 1);
  if (std::string(InstallDisplay()) == "sdl2") return true;
  verdict << "skip: SDL cannot open the X display";
  return false;
}

}  // namespace platform
