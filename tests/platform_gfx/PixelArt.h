#pragma once
// Pixel-exact pictures for the graphics tests: a bitmap becomes rows of characters, one per pixel,
// through a colour legend ('?' for a colour not in it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmaps/Dib.h"

namespace platform::test {

using TLegend = std::map<TColor, char>;

inline std::vector<std::string> Art(const TDib& dib, const TLegend& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < dib.Height(); ++y) {
    std::string row;
    for (int x = 0; x < dib.Width(); ++x) {
      auto it = legend.find(dib.PixelColor(x, y));
      row += it == legend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// Black '.', white '#', and the few colours the tests paint with.
inline const TLegend& DefaultLegend() {
  static const TLegend legend = {{clBlack, '.'}, {clWhite, '#'}, {clRed, 'r'}, {clLime, 'g'}, {clBlue, 'b'},
                                 {clYellow, 'y'}, {clAqua, 'c'}, {clFuchsia, 'm'}, {RGB(192, 192, 192), 's'},
                                 {RGB(128, 128, 128), 'd'}};
  return legend;
}

inline std::vector<std::string> Art(const TDib& dib) { return Art(dib, DefaultLegend()); }

inline std::shared_ptr<TDib> Filled(int w, int h, TColor c, int bits = 32) {
  auto dib = TDib::Create(w, h, bits);
  dib->Fill(c);
  return dib;
}

}  // namespace platform::test
