#include "platform/gfx/drawing/DeviceContext.h"

#include <gtest/gtest.h>

#include "PixelArt.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {
namespace {

using test::Filled;
using TArt = std::vector<std::string>;

TEST(DeviceContextTest, SaveAndRestoreBringBackEveryAttribute) {
  TDeviceContext dc(Filled(4, 4, clWhite));
  HPEN pen = CreatePen(PS_SOLID, 1, clRed);
  LOGFONT lf;
  lf.lfHeight = -13;
  HFONT font = CreateFontIndirect(lf);
  const HFONT originalFont = dc.SelectedFontHandle();
  const int level = dc.Save();
  EXPECT_EQ(dc.SelectObject(font), originalFont);
  EXPECT_EQ(level, 1);
  dc.SelectObject(pen);
  dc.SetTextColor(clBlue);
  dc.SetBkMode(TRANSPARENT);
  dc.SetWindowOrg({5, 5});
  dc.SetROP2(R2_XORPEN);
  dc.IntersectClipRect({5, 5, 6, 6});
  EXPECT_EQ(dc.Save(), 2);
  dc.SetTextColor(clLime);
  EXPECT_TRUE(dc.Restore(-1));
  EXPECT_EQ(dc.TextColor(), clBlue);
  EXPECT_TRUE(dc.Restore(level));
  EXPECT_EQ(dc.CurrentObject(TGdiObjectKind::Pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.TextColor(), clBlack);
  EXPECT_EQ(dc.BkMode(), OPAQUE);
  EXPECT_EQ(dc.WindowOrg(), TPoint());
  EXPECT_EQ(dc.ROP2(), R2_COPYPEN);
  EXPECT_FALSE(dc.ClipRegion().has_value());
  EXPECT_EQ(dc.SelectedFontHandle(), originalFont);
  EXPECT_FALSE(dc.Restore(1));  // nothing left to restore
  LOGFONT back;
  EXPECT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -13);
  DeleteObject(pen);
  DeleteObject(font);
}

TEST(DeviceContextTest, ClipCallsWorkInLogicalCoordinates) {
  TDeviceContext dc(Filled(10, 10, clWhite));
  dc.SetViewportOrg({2, 0});
  EXPECT_EQ(dc.IntersectClipRect({0, 0, 4, 4}), SIMPLEREGION);
  EXPECT_EQ(dc.ExcludeClipRect({1, 1, 2, 2}), COMPLEXREGION);
  TRect box;
  EXPECT_EQ(dc.ClipBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, TRect(0, 0, 4, 4));
  EXPECT_TRUE(PtVisible(&dc, 0, 0));
  EXPECT_FALSE(PtVisible(&dc, 1, 1));
  EXPECT_TRUE(dc.EffectiveClip().Contains({2, 0}));  // device coordinates
  EXPECT_EQ(SelectClipRgn(&dc, 0), SIMPLEREGION);
  EXPECT_EQ(dc.EffectiveClip(), TRegion(TRect(0, 0, 10, 10)));
}

TEST(DeviceContextTest, WindowDcDrawsAtItsOffsetInsideTheSystemClip) {
  // A 6 x 3 backing store; the DC's device (0, 0) is at (2, 1) and only 3 x 1 of it is visible.
  auto store = Filled(6, 3, clWhite);
  TDeviceContext dc(store);
  dc.SetDeviceOffset({2, 1});
  dc.SetSystemClip(TRegion(TRect(0, 0, 3, 1)));
  HBRUSH red = CreateSolidBrush(clRed);
  TRect all(-5, -5, 20, 20);
  FillRect(&dc, &all, red);
  EXPECT_EQ(test::Art(*store), (TArt{"######", "##rrr#", "######"}));
  // The application's clip narrows the system clip further.
  dc.ExcludeClipRect({1, 0, 2, 1});
  HBRUSH blue = CreateSolidBrush(clBlue);
  FillRect(&dc, &all, blue);
  EXPECT_EQ(test::Art(*store), (TArt{"######", "##brb#", "######"}));
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(DeviceContextTest, BlendMaskMixesByCoverageOnAnyDepth) {
  const uint8_t coverage[] = {0, 128, 255, 255};
  for (int bits : {8, 24, 32}) {
    TDeviceContext dc(Filled(4, 1, clBlack, bits));
    dc.SetDeviceOffset({1, 0});
    dc.BlendMask(0, 0, coverage, 4, 1, 4, clWhite);  // lands on store pixels 1..4; 4 is outside
    EXPECT_EQ(dc.Surface()->PixelColor(0, 0), clBlack) << bits;
    EXPECT_EQ(dc.Surface()->PixelColor(1, 0), clBlack) << bits;
    if (bits > 8) {
      EXPECT_EQ(dc.Surface()->PixelColor(2, 0), RGB(128, 128, 128)) << bits;
    }
    EXPECT_EQ(dc.Surface()->PixelColor(3, 0), clWhite) << bits;
  }
}

// Every coverage over pixels of every channel value, in rows whose widths and offsets are no
// multiple of four (the 32-bit rows are mixed four pixels at a time): each pixel is the rounded
// mix (fg a + bg (255 - a) + 127) / 255 per channel; the top byte stays where nothing is drawn,
// is the colour's where it is covered whole, and is cleared where mixed.
TEST(DeviceContextTest, BlendMaskOn32BitRowsMatchesTheMixForEveryCoverage) {
  constexpr int w = 23, h = 13;
  std::vector<uint8_t> coverage(w * h);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>(i * 7 % 256);
  std::fill(coverage.begin() + 4, coverage.begin() + 12, 0);  // blank runs of four and more
  std::fill(coverage.begin() + w + 3, coverage.begin() + w + 11, 255);
  const TColor color = RGB(200, 31, 97);
  auto store = TDib::Create(w + 2, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w + 2; ++x)
      store->SetPixelValue(x, y, static_cast<uint32_t>((x * 37 + y * 101) * 0x01030507u) | 0xA5000000u);
  const TDib before = *store;
  TDeviceContext dc(store);
  dc.SetDeviceOffset({1, 0});
  dc.BlendMask(0, 0, coverage.data(), w, h, w, color);
  auto mix = [](int fg, int bg, int a) { return (fg * a + bg * (255 - a) + 127) / 255; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = coverage[static_cast<size_t>(y * w + x)];
      const uint32_t under = before.PixelValue(x + 1, y), got = store->PixelValue(x + 1, y);
      const TColor u = before.PixelColor(x + 1, y);
      const TColor want = RGB(mix(GetRValue(color), GetRValue(u), a), mix(GetGValue(color), GetGValue(u), a),
                              mix(GetBValue(color), GetBValue(u), a));
      ASSERT_EQ(store->PixelColor(x + 1, y), want) << x << "," << y << " a=" << a;
      const uint32_t top = a == 0 ? under >> 24 : a == 255 ? store->ColorToValue(color) >> 24 : 0;
      ASSERT_EQ(got >> 24, top) << x << "," << y << " a=" << a;
    }
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(store->PixelValue(0, y), before.PixelValue(0, y));
    EXPECT_EQ(store->PixelValue(w + 1, y), before.PixelValue(w + 1, y));
  }
}

// A mask with a tile lands exactly as without one: over a plain background (the tile made, then
// reused), over one crossed by a rule and a stray pixel, over another plain value and in another
// colour (the tile made again), and over a first row that is not plain (no tile).
TEST(DeviceContextTest, BlendMaskThroughATileMatchesTheMix) {
  constexpr int w = 7, h = 5;
  std::vector<uint8_t> coverage(w * h);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>((i * 53 + 11) % 256);
  coverage[0] = 0;
  coverage[3] = 255;
  struct TCase {
    const char* Name;
    TColor Under;
    TColor Color;
    bool Rule;        // a rule across the mask's third row, a stray pixel in its last
    bool NotPlainTop;  // a pixel of the first row differs
  };
  const TCase cases[] = {
      {"plain", RGB(255, 255, 240), clNavy, false, false},
      {"plain again", RGB(255, 255, 240), clNavy, false, false},
      {"rule", RGB(255, 255, 240), clNavy, true, false},
      {"other colour", RGB(255, 255, 240), clBlue, false, false},
      {"other background", RGB(10, 200, 30), clBlue, true, false},
      {"first row not plain", RGB(10, 200, 30), clBlue, false, true},
  };
  TMaskTile tile;
  for (const TCase& c : cases) {
    auto withTile = Filled(w + 4, h + 2, c.Under), without = Filled(w + 4, h + 2, c.Under);
    for (auto* store : {&withTile, &without}) {
      if (c.Rule)
        for (int x = 0; x < w + 4; ++x) (*store)->SetPixelValue(x, 3, (*store)->ColorToValue(clRed));
      if (c.Rule) (*store)->SetPixelValue(5, 5, 0x12345678u);
      if (c.NotPlainTop) (*store)->SetPixelValue(4, 1, 0x00ABCDEFu);
    }
    TDeviceContext a(withTile), b(without);
    a.SetDeviceOffset({2, 1});
    b.SetDeviceOffset({2, 1});
    a.BlendMask(0, 0, coverage.data(), w, h, w, c.Color, &tile);
    b.BlendMask(0, 0, coverage.data(), w, h, w, c.Color);
    for (int y = 0; y < h + 2; ++y)
      for (int x = 0; x < w + 4; ++x)
        ASSERT_EQ(withTile->PixelValue(x, y), without->PixelValue(x, y)) << c.Name << " " << x << "," << y;
  }
}

// Masks drawn as one through a tile land exactly as drawn one after the other, overlapping
// ones included: over a plain background (the tile made, then reused), over rows crossed by a
// rule or holding a stray pixel (mixed part by part), in another colour and over another
// background (made again). Where no tile can serve nothing is drawn: a first row that is not
// plain for a new tile, a box across two clip rectangles.
TEST(DeviceContextTest, MasksDrawnThroughATileMatchTheMasksOneByOne) {
  constexpr int w = 6, h = 5;
  std::vector<uint8_t> a(w * h), b(w * h);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<uint8_t>((i * 53 + 11) % 256);
    b[i] = static_cast<uint8_t>((i * 97 + 200) % 256);
  }
  a[0] = 0;
  b[7] = 255;
  const TMaskPart parts[] = {{0, 1, w, h, a.data()}, {4, 0, w, h, b.data()}};  // overlapping
  const TRect box(0, 0, 4 + w, 1 + h);
  struct TCase {
    const char* Name;
    TColor Under;
    TColor Color;
    bool Rule;  // a rule across the box's third row, a stray pixel in its last
  };
  const TCase cases[] = {
      {"plain", RGB(255, 255, 240), clNavy, false},
      {"plain again", RGB(255, 255, 240), clNavy, false},
      {"rule", RGB(255, 255, 240), clNavy, true},
      {"other colour", RGB(255, 255, 240), clBlue, false},
      {"other background", RGB(10, 200, 30), clBlue, true},
  };
  TMaskTile tile;
  for (const TCase& c : cases) {
    auto tiled = Filled(box.Width() + 3, box.Height() + 2, c.Under), oneByOne = Filled(box.Width() + 3, box.Height() + 2, c.Under);
    for (auto* store : {&tiled, &oneByOne})
      if (c.Rule) {
        for (int x = 0; x < box.Width() + 3; ++x) (*store)->SetPixelValue(x, 3, (*store)->ColorToValue(clRed));
        (*store)->SetPixelValue(5, box.Height(), 0x12345678u);
      }
    TDeviceContext t(tiled), o(oneByOne);
    t.SetDeviceOffset({2, 1});
    o.SetDeviceOffset({2, 1});
    ASSERT_TRUE(t.BlendMasksTiled(box, parts, 2, c.Color, tile)) << c.Name;
    for (const TMaskPart& p : parts) o.BlendMask(p.X, p.Y, p.Coverage, p.Width, p.Height, p.Width, c.Color);
    for (int y = 0; y < box.Height() + 2; ++y)
      for (int x = 0; x < box.Width() + 3; ++x)
        ASSERT_EQ(tiled->PixelValue(x, y), oneByOne->PixelValue(x, y)) << c.Name << " " << x << "," << y;
  }
  auto notPlain = Filled(box.Width(), box.Height(), clWhite);
  notPlain->SetPixelValue(3, 0, 0x00ABCDEFu);
  TDeviceContext n(notPlain);
  EXPECT_FALSE(n.BlendMasksTiled(box, parts, 2, clBlack, tile));  // another colour: a new tile
  auto split = Filled(box.Width(), box.Height(), clWhite);
  TDeviceContext s(split);
  s.ExcludeClipRect({0, 2, 1, 3});
  EXPECT_FALSE(s.BlendMasksTiled(box, parts, 2, clBlue, tile));
  for (auto* store : {&notPlain, &split})
    for (int y = 0; y < box.Height(); ++y)
      for (int x = 0; x < box.Width(); ++x)
        if (x != 3 || y != 0 || store != &notPlain) {
          ASSERT_EQ((*store)->PixelColor(x, y), clWhite) << x << "," << y;
        }
}

TEST(DeviceContextTest, SystemColoursAreResolvedWhenDrawn) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clNone), clBlack);
  EXPECT_EQ(ColorToRGB(PALETTERGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_EQ(GetSysColor(999), 0u);
  TDeviceContext dc(Filled(1, 1, clBlack));
  SetPixel(&dc, 0, 0, clHighlight);
  EXPECT_EQ(dc.Surface()->PixelColor(0, 0), RGB(0, 0, 128));
}

TEST(DeviceContextTest, PalettesMatchColours) {
  HPALETTE palette = CreatePalette(std::vector<PALETTEENTRY>{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}});
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 10, 10)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 90)), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(0xBAD, clRed), CLR_INVALID);
  TDeviceContext dc(Filled(1, 1, clBlack));
  EXPECT_NE(SelectPalette(&dc, palette, false), 0u);
  EXPECT_EQ(RealizePalette(&dc), 0u);
  PALETTEENTRY entries[256];
  EXPECT_EQ(GetSystemPaletteEntries(&dc, 0, 256, entries), 256u);
  EXPECT_EQ(entries[7], (PALETTEENTRY{192, 192, 192, 0}));
  EXPECT_EQ(entries[255], (PALETTEENTRY{255, 255, 255, 0}));
  EXPECT_EQ(StaticColors().size(), 20u);
  DeleteObject(palette);
}

}  // namespace
}  // namespace platform
