#pragma once
// Drawing helpers shared by the tools that paint the demo's pictures: the encyclopedia's palette
// of parchment, brown and gold, pixel fills, shading, bevels, and saving as a BMP file (colours
// are blended with MixColour).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColourMix.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Dib.h"

namespace tools {

using Picture = std::shared_ptr<platform::TDib>;

constexpr platform::TColor Key = platform::RGB(255, 0, 255);  // transparent
constexpr platform::TColor Page = platform::RGB(217, 205, 190);
constexpr platform::TColor Dark = platform::RGB(86, 60, 38);
constexpr platform::TColor Mid = platform::RGB(150, 112, 76);
constexpr platform::TColor Light = platform::RGB(236, 224, 204);
constexpr platform::TColor Gold = platform::RGB(198, 158, 92);

inline Picture Make(int width, int height, platform::TColor fill) {
  Picture p = platform::TDib::Create(width, height, 24);
  p->Fill(fill);
  return p;
}

inline void Put(platform::TDib& p, int x, int y, platform::TColor c) { p.SetPixelValue(x, y, p.ColorToValue(c)); }

inline void Fill(platform::TDib& p, const platform::TRect& r, platform::TColor c) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) Put(p, x, y, c);
}

// Colours every pixel by its distance across (x) or down (y) the picture.
inline void Shade(platform::TDib& p, bool acrossX, const std::function<platform::TColor(double)>& colorAt) {
  const int n = acrossX ? p.Width() : p.Height();
  for (int i = 0; i < n; ++i) {
    const platform::TColor c = colorAt(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
    if (acrossX) Fill(p, {i, 0, i + 1, p.Height()}, c);
    else Fill(p, {0, i, p.Width(), i + 1}, c);
  }
}

inline void Bevel(platform::TDib& p, const platform::TRect& r, platform::TColor light, platform::TColor dark) {
  Fill(p, {r.Left, r.Top, r.Right, r.Top + 1}, light);
  Fill(p, {r.Left, r.Top, r.Left + 1, r.Bottom}, light);
  Fill(p, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, dark);
  Fill(p, {r.Right - 1, r.Top, r.Right, r.Bottom}, dark);
}

// A recessed plate: dark on its top and left edges, light at the bottom and right.
inline void Plate(platform::TDib& p, const platform::TRect& r, platform::TColor face) {
  Fill(p, r, face);
  Bevel(p, r, Mid, Light);
  Bevel(p, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, MixColour(Mid, face, 0.5), MixColour(Light, face, 0.5));
}

// The bed a skinned button sits in: a shallow groove SlotMargin pixels larger than the button on
// every side, so the button's corners (the page colour) never lie on a dark or busy picture.
constexpr int SlotMargin = 3;
inline platform::TColor SlotFace() { return MixColour(Page, Mid, 0.35); }
inline void Slot(platform::TDib& p, int left, int top, int width, int height) {
  Plate(p, {left - SlotMargin, top - SlotMargin, left + width + SlotMargin, top + height + SlotMargin}, SlotFace());
}

// Writes folder\name.bmp, whole or not at all.
inline void SaveBmp(const platform::AnsiString& folder, const std::string& name, const platform::TDib& p) {
  const std::vector<uint8_t> bytes = platform::WriteBmp(p);
  platform::WriteFileAtomically(folder + "\\" + name + ".bmp", bytes.data(), bytes.size());
}

}  // namespace tools
