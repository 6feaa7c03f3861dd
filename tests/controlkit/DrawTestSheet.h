#pragma once
// A small 32-bit drawing surface for the painting suites, filled with a colour no painter uses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gfx/bitmaps/Bitmap.h"

namespace cktest {

constexpr platform::TColor Paper = 0x00123456;

struct Sheet {
  platform::TBitmap bmp;
  explicit Sheet(int w = 12, int h = 12) {
    bmp.SetPixelFormat(platform::pf32bit);
    bmp.SetSize(w, h);
    bmp.Dib()->Fill(Paper);
  }
  platform::TColor At(int x, int y) { return bmp.Dib()->PixelColor(x, y); }
  // Row y as letters: '.' paper, key[i] for colours[i], '?' for anything else.
  std::string Row(int y, const std::string& key, const platform::TColor* colours) {
    std::string s;
    for (int x = 0; x < bmp.Width(); ++x) {
      const platform::TColor c = At(x, y);
      char ch = c == Paper ? '.' : '?';
      for (size_t i = 0; i < key.size(); ++i)
        if (c == colours[i]) ch = key[i];
      s += ch;
    }
    return s;
  }
  // Checks every pixel: want(x, y) inside the area, paper outside.
  void Expect(const platform::TRect& area, const std::function<platform::TColor(int, int)>& want, const char* what) {
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        const platform::TColor expected = area.Contains({x, y}) ? want(x, y) : Paper;
        ASSERT_EQ(At(x, y), expected) << what << " at " << x << "," << y;
      }
  }
};

}  // namespace cktest
