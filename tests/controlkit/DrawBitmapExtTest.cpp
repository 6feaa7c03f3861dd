/*
 * Paints small pictures on a fresh Sheet and compares the rectangle reported as drawn and the
 * colours that arrived. The pictures come from functions of x and y such as Cell and Keyed; the
 * same function, with offset, scale or tiling undone, gives the expected colour, so no reference
 * images are needed. Pixels that must stay untouched are expected to be Paper. DrawBitmapExt,
 * steered by its df flags, comes first; then the routines around it, for whole and clipped
 * bitmaps, palettes, fills and alignment.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DrawTestSheet.h"
#include "controlkit/base/SkinApplication.h"
#include "controlkit/drawing/SkinDraw.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"

using namespace controlkit;
using cktest::Paper;
using cktest::Sheet;
using platform::Bounds;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;

namespace {

// Cell always has a blue part of 77 and fuchsia has 255, so no ordinary pixel of a picture can
// match the key by accident.
constexpr TColor Key = platform::clFuchsia;

// Writes the pixels straight into the bitmap's memory, without its canvas. ColorToValue turns each
// colour into what the format stores; with pf8bit that is a palette index, so the colour read back
// may differ from the one asked for.
void MakeBitmap(TBitmap& b, int w, int h, const std::function<TColor(int, int)>& colour,
                platform::TPixelFormat format = platform::pf24bit) {
  b.SetPixelFormat(format);
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Dib()->SetPixelValue(x, y, b.Dib()->ColorToValue(colour(x, y)));
}

// Every pixel of a 4 x 2 picture its own colour.
TColor Cell(int x, int y) { return platform::RGB(static_cast<uint8_t>(10 + 40 * x), static_cast<uint8_t>(10 + 100 * y), 77); }

}  // namespace

TEST(DrawBitmapExt, Placements) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  struct Case {
    const char* what;
    uint16_t flags;
    // dest is the rectangle offered, drawn the one reported back. Centring 4 x 2 in the 8 x 8 at
    // (1, 1) adds (8 - 4) / 2 = 2 and (8 - 2) / 2 = 3, giving (3, 4). Fitting takes the smaller of
    // the ratios 8 / 4 and 8 / 2, hence 8 x 4. Fitting by width ignores the height offered, so 11
    // still gives 4.
    TRect dest, drawn;
    int scale;  // the target's pixels per source pixel
  };
  const Case cases[] = {
      {"plain", 0, {1, 1, 9, 9}, {1, 1, 5, 3}, 1},
      {"centre", dfCenter, {1, 1, 9, 9}, {3, 4, 7, 6}, 1},
      // Larger than the destination: negative offsets, halving toward zero (-1 / 2 is 0).
      {"centre larger", dfCenter, {5, 5, 7, 6}, {4, 5, 8, 7}, 1},
      {"stretch", dfStretch, {0, 0, 8, 4}, {0, 0, 8, 4}, 2},
      {"stretch fit", dfStretch | dfStretchFit, {0, 0, 8, 8}, {0, 0, 8, 4}, 2},
      {"stretch width", dfStretch | dfStretchWidth, {0, 0, 8, 11}, {0, 0, 8, 4}, 2},
      {"stretch height", dfStretch | dfStretchHeight, {0, 0, 11, 4}, {0, 0, 8, 4}, 2},
      {"aspect bits without stretch", dfStretchFit, {1, 1, 9, 9}, {1, 1, 5, 3}, 1},
  };
  for (const Case& c : cases) {
    Sheet s;
    TRect drawn;
    DrawBitmapExt(s.bmp.Canvas(), c.dest, &src.Canvas(), drawn, nullptr, 0, platform::clNone, c.flags, Bounds(0, 0, 4, 2));
    EXPECT_EQ(drawn, c.drawn) << c.what;
    // Integer division maps a target pixel back to its source: at scale 2, the pixel 5 across and
    // 3 down shows Cell(2, 1).
    s.Expect(drawn, [&](int x, int y) { return Cell((x - drawn.Left) / c.scale, (y - drawn.Top) / c.scale); }, c.what);
  }
}

TEST(DrawBitmapExt, AspectRoundsHalvesToEven) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  Sheet s;
  TRect drawn;
  // 5 / 4 x 2 = 2.5 -> 2; 7 / 2 x 4 = 14 stays.
  DrawBitmapExt(s.bmp.Canvas(), {0, 0, 5, 9}, &src.Canvas(), drawn, nullptr, 0, 0, dfStretch | dfStretchWidth, Bounds(0, 0, 4, 2));
  // Rounding halves up would give a height of 3 here.
  EXPECT_EQ(drawn, (TRect{0, 0, 5, 2}));
  DrawBitmapExt(s.bmp.Canvas(), {0, 0, 20, 7}, &src.Canvas(), drawn, nullptr, 0, 0, dfStretch | dfStretchHeight, Bounds(0, 0, 4, 2));
  EXPECT_EQ(drawn, (TRect{0, 0, 14, 7}));
  TBitmap wide;
  MakeBitmap(wide, 100, 50, [](int, int) { return platform::clRed; });
  DrawBitmapExt(s.bmp.Canvas(), {0, 0, 100, 100}, &wide.Canvas(), drawn, nullptr, 0, 0, dfStretch | dfStretchFit, Bounds(0, 0, 100, 50));
  // The width ratio is 1 and the height ratio 2; the smaller one rules, so the picture keeps its
  // own size.
  EXPECT_EQ(drawn, (TRect{0, 0, 100, 50}));
  // A target rounded to no height: the drawn rectangle is the destination, nothing is painted.
  Sheet flat;
  // 1 / 4 x 2 = 0.5, which goes to the even neighbour 0.
  DrawBitmapExt(flat.bmp.Canvas(), {2, 2, 3, 9}, &src.Canvas(), drawn, nullptr, 0, 0, dfStretch | dfStretchWidth, Bounds(0, 0, 4, 2));
  // A filled-in rectangle is therefore no proof that anything was painted; an empty source or
  // destination reports an empty one instead.
  EXPECT_EQ(drawn, (TRect{2, 2, 3, 9}));
  flat.Expect({}, nullptr, "no area");
}

TEST(DrawBitmapExt, TilesCutAtTheDestination) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  Sheet s;
  TRect drawn;
  const TRect dest{1, 1, 11, 6};  // 2.5 x 2.5 tiles
  // dfTile takes precedence: the centre and stretch flags given with it change nothing.
  DrawBitmapExt(s.bmp.Canvas(), dest, &src.Canvas(), drawn, nullptr, 0, 0, dfTile | dfCenter | dfStretch, Bounds(0, 0, 4, 2));
  EXPECT_EQ(drawn, dest);
  // The grid starts at the destination's corner and not at the sheet's, hence the - 1 before each
  // remainder.
  s.Expect(dest, [](int x, int y) { return Cell((x - 1) % 4, (y - 1) % 2); }, "tile");
  // A part of the source tiles as a whole picture.
  Sheet part;
  DrawBitmapExt(part.bmp.Canvas(), {0, 0, 5, 3}, &src.Canvas(), drawn, nullptr, 0, 0, dfTile, {1, 0, 3, 2});
  // The source part is columns 1 and 2, so the pattern repeats every 2 pixels and never shows
  // columns 0 or 3.
  part.Expect({0, 0, 5, 3}, [](int x, int y) { return Cell(1 + x % 2, y % 2); }, "part");
}

TEST(DrawBitmapExt, TilesOnlyWhereTheyCanShow) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  Sheet s;
  TRect drawn;
  // Far more tiles than pixels: only those over the sheet are drawn, in the same grid.
  const TRect dest{-30001, -30000, 30000, 30000};
  // One-pixel tiles over 60001 x 60000 pixels make about 3.6 billion copies; drawing them all
  // would stall the test.
  DrawBitmapExt(s.bmp.Canvas(), dest, &src.Canvas(), drawn, nullptr, 0, 0, dfTile, {1, 0, 2, 1});
  // The report is still the full destination, not the part where tiles were painted.
  EXPECT_EQ(drawn, dest);
  s.Expect({0, 0, 12, 12}, [](int, int) { return Cell(1, 0); }, "one-pixel tiles");
  DrawBitmapExt(s.bmp.Canvas(), dest, &src.Canvas(), drawn, nullptr, 0, 0, dfTile, Bounds(0, 0, 4, 2));
  // Skipping tiles must not shift the grid. It starts at x = -30001, so the sheet's column 0 shows
  // source column 30001 % 4 = 1. The top, -30000, is even, so rows need no correction.
  s.Expect({0, 0, 12, 12}, [](int x, int y) { return Cell((x + 30001) % 4, y % 2); }, "grid");
}

TEST(DrawBitmapExt, EmptySourceOrDestinationDrawsNothing) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  // The modes are all tried because a zero size hurts them in different ways: an aspect ratio
  // would have no value, and tiling would have no step to advance by.
  const uint16_t modes[] = {0, dfCenter, dfStretch | dfStretchFit, dfStretch | dfStretchWidth, dfStretch | dfStretchHeight,
                            dfTile, dfTile | dfTransparent};
  for (uint16_t flags : modes) {
    Sheet s;
    // Starts out non-empty, so the first check passes only if the call clears it.
    TRect drawn{1, 2, 3, 4};
    // Three kinds of emptiness follow: a source without width, a source without height, and a
    // destination without width.
    DrawBitmapExt(s.bmp.Canvas(), {0, 0, 8, 8}, &src.Canvas(), drawn, nullptr, 0, Key, flags, {2, 0, 2, 2});
    EXPECT_EQ(drawn, TRect()) << flags;
    DrawBitmapExt(s.bmp.Canvas(), {0, 0, 8, 8}, &src.Canvas(), drawn, nullptr, 0, Key, flags, {0, 1, 4, 1});
    EXPECT_EQ(drawn, TRect()) << flags;
    DrawBitmapExt(s.bmp.Canvas(), {5, 5, 5, 9}, &src.Canvas(), drawn, nullptr, 0, Key, flags, Bounds(0, 0, 4, 2));
    EXPECT_EQ(drawn, TRect()) << flags;
    s.Expect({}, nullptr, "nothing");
  }
}

namespace {

// A 4 x 2 picture with the key colour at (0, 0) and (3, 1).
TColor Keyed(int x, int y) { return (x == 0 && y == 0) || (x == 3 && y == 1) ? Key : Cell(x, y); }

}  // namespace

TEST(DrawBitmapExt, TransparentColourLeavesThePixelsOut) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Keyed);
  struct Case {
    TColor key;
    uint16_t flags;
    TRect dest;
    int scale;
  };
  // The key as given, as a palette-relative colour, stretched and tiled.
  const Case cases[] = {{Key, dfTransparent, {2, 2, 10, 10}, 1},
                        {Key | platform::PaletteRelativeBit, dfTransparent, {2, 2, 10, 10}, 1},
                        {Key, dfTransparent | dfStretch, {0, 0, 8, 4}, 2}};
  for (const Case& c : cases) {
    Sheet s;
    TRect drawn;
    DrawBitmapExt(s.bmp.Canvas(), c.dest, &src.Canvas(), drawn, nullptr, 0, c.key, c.flags, Bounds(0, 0, 4, 2));
    s.Expect(drawn, [&](int x, int y) {
      // A key pixel must leave the sheet as it was. At scale 2 the key at (0, 0) keeps a 2 x 2
      // block of Paper.
      TColor k = Keyed((x - drawn.Left) / c.scale, (y - drawn.Top) / c.scale);
      return k == Key ? Paper : k;
    }, "keyed");
  }
  Sheet tiled;
  TRect drawn;
  DrawBitmapExt(tiled.bmp.Canvas(), {0, 0, 6, 3}, &src.Canvas(), drawn, nullptr, 0, Key, dfTransparent | dfTile, Bounds(0, 0, 4, 2));
  // The key applies in each tile, also the cut ones: besides (0, 0) and (3, 1), the pixels (4, 0),
  // (0, 2) and (4, 2) stay Paper.
  tiled.Expect({0, 0, 6, 3}, [](int x, int y) {
    TColor k = Keyed(x % 4, y % 2);
    return k == Key ? Paper : k;
  }, "tiled keyed");
  // Without the flag the key colour is copied like any other.
  Sheet plain;
  DrawBitmapExt(plain.bmp.Canvas(), {0, 0, 4, 2}, &src.Canvas(), drawn, nullptr, 0, Key, 0, Bounds(0, 0, 4, 2));
  plain.Expect({0, 0, 4, 2}, Keyed, "plain");
}

TEST(DrawBitmapExt, TransparentColourOnAPalettedSource) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Keyed, platform::pf8bit);
  Sheet s;
  TRect drawn;
  DrawBitmapExt(s.bmp.Canvas(), {1, 1, 9, 9}, &src.Canvas(), drawn, nullptr, 0, Key, dfTransparent, Bounds(0, 0, 4, 2));
  s.Expect(drawn, [&](int x, int y) {
    // The expected colour is read from the bitmap, since the 8-bit palette may not hold Cell's
    // exact colours.
    const TColor c = src.Dib()->PixelColor(x - 1, y - 1);
    return c == Key ? Paper : c;
  }, "paletted");
  // If the palette had changed the key, the comparison above would simply expect the changed
  // colour. These two checks prove that the key pixel was left out and its neighbour drawn.
  EXPECT_EQ(s.At(1, 1), Paper);
  EXPECT_NE(s.At(2, 1), Paper);
}

TEST(DrawBitmapExt, BitmapTransparentColourPaintsTheBrush) {
  TBitmap src;
  // The automatic transparent colour is that of the bottom-left pixel. Keyed has an ordinary
  // colour there, so (0, 1) is made the key as well.
  MakeBitmap(src, 4, 2, [](int x, int y) { return x == 0 && y == 1 ? Key : Keyed(x, y); });  // auto: bottom-left
  ASSERT_EQ(src.TransparentColor(), Key);
  Sheet s;
  TRect drawn;
  // The bitmap's own colour wins over the colour key flag.
  DrawBitmapExt(s.bmp.Canvas(), {1, 1, 9, 9}, nullptr, drawn, &src, 0, platform::clLime,
                dfBitmapTransparent | dfTransparent, Bounds(0, 0, 4, 2));
  EXPECT_EQ(drawn, (TRect{1, 1, 5, 3}));
  // With dfBitmapTransparent the colour argument is what gets painted in place of the transparent
  // pixels; they are not left out. (1, 1) and (1, 2) are the source's (0, 0) and (0, 1), both of
  // the key colour.
  EXPECT_EQ(s.At(1, 1), platform::clLime);
  EXPECT_EQ(s.At(1, 2), platform::clLime);
  EXPECT_EQ(s.At(2, 1), Cell(1, 0));
  EXPECT_EQ(s.At(5, 1), Paper);
  Sheet tiled;
  DrawBitmapExt(tiled.bmp.Canvas(), {0, 0, 6, 2}, nullptr, drawn, &src, 0, platform::clLime, dfBitmapTransparent | dfTile,
                Bounds(0, 0, 4, 2));
  // Column 4 is column 0 of the second tile, so the replacement works in each tile; column 6 is
  // already outside the destination.
  EXPECT_EQ(tiled.At(4, 0), platform::clLime);
  EXPECT_EQ(tiled.At(5, 0), Cell(1, 0));
  EXPECT_EQ(tiled.At(6, 0), Paper);
}

TEST(DrawBitmapExt, MaskDecidesWhichPixelsAreDrawn) {
  TBitmap src, mask;
  // Column 1 is black in the source and masked out below, so a mask that fails shows as black
  // where Paper is expected.
  MakeBitmap(src, 4, 2, [](int x, int y) { return x == 1 ? platform::clBlack : Cell(x, y); });
  mask.SetMonochrome(true);
  mask.SetSize(4, 2);
  // White in the mask means leave out. The other columns are not set and are expected to be drawn.
  for (int y = 0; y < 2; ++y) mask.Dib()->SetPixelValue(1, y, mask.Dib()->ColorToValue(platform::clWhite));
  for (auto [flags, scale] : {std::pair<uint16_t, int>{dfMasked, 1}, {dfMasked | dfStretch, 2}}) {
    Sheet s;
    TRect drawn;
    const TRect dest = scale == 1 ? TRect{2, 2, 10, 10} : TRect{0, 0, 8, 4};
    DrawBitmapExt(s.bmp.Canvas(), dest, &src.Canvas(), drawn, &mask, 0, 0, flags, Bounds(0, 0, 4, 2));
    // scale is a structured binding, which a lambda cannot capture by itself before C++20; the
    // copy gets round that.
    s.Expect(drawn, [&, scale = scale](int x, int y) {
      // The mask stretches along with the picture: at scale 2, target columns 2 and 3 both belong
      // to the masked column 1.
      const int sx = (x - drawn.Left) / scale;
      return sx == 1 ? Paper : Cell(sx, (y - drawn.Top) / scale);
    }, "masked");
  }
  // Without a mask the flag falls through to a plain copy.
  Sheet s;
  TRect drawn;
  DrawBitmapExt(s.bmp.Canvas(), {0, 0, 4, 2}, &src.Canvas(), drawn, nullptr, 0, 0, dfMasked, Bounds(0, 0, 4, 2));
  EXPECT_EQ(s.At(1, 0), platform::clBlack);
}

TEST(DrawBitmapInRect, WholeBitmapUnlessMarked) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Keyed);
  Sheet s;
  TRect drawn;
  DrawBitmapInRect(s.bmp.Canvas(), {1, 1, 9, 9}, &src, drawn, Key, dfTransparent);
  EXPECT_EQ(drawn, (TRect{1, 1, 5, 3}));
  EXPECT_EQ(s.At(1, 1), Paper);
  EXPECT_EQ(s.At(2, 1), Cell(1, 0));
  // A pen at x = -1 marks a bitmap not to be drawn.
  Sheet marked;
  // The mark is the pen position of the bitmap's own canvas, so it stays with the bitmap until the
  // pen is moved again.
  src.Canvas().MoveTo(-1, 0);
  DrawBitmapInRect(marked.bmp.Canvas(), {1, 1, 9, 9}, &src, drawn, Key, 0);
  EXPECT_EQ(drawn, TRect());
  marked.Expect({}, nullptr, "marked");
  // A bitmap without a size and a null pointer are both accepted, and leave the drawn rectangle
  // empty.
  TBitmap empty;
  DrawBitmapInRect(marked.bmp.Canvas(), {1, 1, 9, 9}, &empty, drawn, Key, 0);
  DrawBitmapInRect(marked.bmp.Canvas(), {1, 1, 9, 9}, nullptr, drawn, Key, 0);
  EXPECT_EQ(drawn, TRect());
}

TEST(DrawBitmapClipped, ClipsToTheMovedRectangleAndRemovesTheClip) {
  TBitmap src;
  MakeBitmap(src, 4, 2, Cell);
  struct Case {
    // Two signed 16-bit moves in one number, x in the low word and y in the high word. 0xFFFF is x
    // - 1 and y + 0, which takes {2, 2, 4, 4} to {1, 2, 3, 4}; 0xFFFF0000 is y - 1 alone.
    int32_t offset;
    TRect visible;
  };
  // Centred in (2, 2, 4, 4): the picture covers (1, 2, 5, 4); the clip is the rectangle moved.
  const Case cases[] = {{0, {2, 2, 4, 4}}, {1, {3, 2, 5, 4}}, {0xFFFF, {1, 2, 3, 4}}, {static_cast<int32_t>(0xFFFF0000u), {2, 1, 4, 3}}};
  for (const Case& c : cases) {
    Sheet s;
    DrawBitmapClipped(s.bmp.Canvas(), {2, 2, 4, 4}, &src, c.offset, 0, dfClip | dfCenter);
    // Only the clip moves, the picture stays centred in the original rectangle. In the last case
    // {2, 1, 4, 3} meets the picture's {1, 2, 5, 4} in a single row, {2, 2, 4, 3}.
    const TRect shown = c.visible.Intersect({1, 2, 5, 4});
    s.Expect(shown, [](int x, int y) { return Cell(x - 1, y - 2); }, "clipped");
    // GetClipRgn copies into a region that already exists, so one is made first; the test owns it
    // and deletes it.
    platform::HRGN rgn = platform::CreateRectRgn(0, 0, 0, 0);
    // 0 means that the canvas has no clip region. One left behind would cut off whatever is drawn
    // there next.
    EXPECT_EQ(platform::GetClipRgn(s.bmp.Canvas().Handle(), rgn), 0);
    platform::DeleteObject(rgn);
  }
  // Without dfClip the whole centred picture lands.
  Sheet s;
  // The offset of 1 has no effect here, as it moves nothing but the clip.
  DrawBitmapClipped(s.bmp.Canvas(), {2, 2, 4, 4}, &src, 1, 0, dfCenter);
  s.Expect({1, 2, 5, 4}, [](int x, int y) { return Cell(x - 1, y - 2); }, "unclipped");
  // The clip follows the canvas's origin.
  Sheet shifted;
  // Clip regions are in device pixels while drawing follows the origin, so the clip must be moved
  // by (5, 5) too: 2 + 5 = 7.
  platform::SetViewportOrgEx(shifted.bmp.Canvas().Handle(), 5, 5, nullptr);
  DrawBitmapClipped(shifted.bmp.Canvas(), {2, 2, 4, 4}, &src, 0, 0, dfClip | dfCenter);
  shifted.Expect({7, 7, 9, 9}, [](int x, int y) { return Cell(x - 6, y - 7); }, "origin");
}

TEST(DrawBitmapExt, PaletteOnlyWhenAsked) {
  Sheet s;
  const platform::HPALETTE pal = platform::CreatePalette(platform::StaticColors());
  // Without dfPalette the result is 0 and the canvas keeps the default palette, even though a
  // palette was passed.
  EXPECT_EQ(RealizeDrawingPalette(s.bmp.Canvas(), pal, 0), 0u);
  EXPECT_EQ(s.bmp.Canvas().Handle()->Palette(), platform::GetPaletteObject(platform::GetStockObject(platform::DEFAULT_PALETTE)));
  EXPECT_EQ(RealizeDrawingPalette(s.bmp.Canvas(), pal, dfPalette), pal);
  EXPECT_EQ(s.bmp.Canvas().Handle()->Palette(), platform::GetPaletteObject(pal));
  EXPECT_EQ(RealizeDrawingPalette(s.bmp.Canvas(), 0, dfPalette), 0u);
  // Keeping palettes out only matters on displays of 8 bits or fewer.
  SkinApplication().SetOptions(SkinApplication().Options() | 1);
  // The option bit is set, but this canvas still gets its palette.
  EXPECT_EQ(RealizeDrawingPalette(s.bmp.Canvas(), pal, dfPalette), pal);
  platform::DeleteObject(pal);
  // Drops the application object with its changed option, so that tests run later in the same
  // process do not inherit it.
  FreeSkinApplication();
}

TEST(FillBitmap, SizesAndFills) {
  TBitmap b;
  // The rectangle gives only the size, 8 - 3 by 6 - 4; its position plays no part in the bitmap.
  FillBitmap(&b, {3, 4, 8, 6}, platform::clRed);
  ASSERT_EQ(b.Width(), 5);
  ASSERT_EQ(b.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Dib()->PixelColor(x, y), platform::clRed);
  // A rectangle without width changes nothing: both the size and the red from before must survive.
  FillBitmap(&b, {3, 4, 3, 9}, platform::clBlue);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Dib()->PixelColor(0, 0), platform::clRed);
  FillBitmap(nullptr, {0, 0, 2, 2}, platform::clBlue);
}

TEST(PlaceAligned, EveryAlignment) {
  const TRect outer{10, 20, 20, 27};  // 10 x 7
  const TRect inner{0, 0, 4, 2};
  // Indexed by the alignment's value, so the rows follow the enum's order: left, centre, right for
  // the top, then the middle, then the bottom. The centre is 10 + (10 - 4) / 2 = 13 and 20 + (7 -
  // 2) / 2 = 22, the half pixel being dropped.
  const TRect want[] = {{10, 20, 14, 22}, {13, 20, 17, 22}, {16, 20, 20, 22},
                        {10, 22, 14, 24}, {13, 22, 17, 24}, {16, 22, 20, 24},
                        {10, 25, 14, 27}, {13, 25, 17, 27}, {16, 25, 20, 27}};
  for (int a = agTopLeft; a <= agBottomRight; ++a) {
    TRect placed;
    PlaceAligned(static_cast<TSkinAlignment>(a), inner, outer, placed);
    EXPECT_EQ(placed, want[a]) << a;
  }
  // Larger than the outer: halves toward zero (-3 / 2 is -1).
  TRect placed;
  PlaceAligned(agCenter, {0, 0, 13, 3}, {0, 0, 10, 3}, placed);
  // Only the position changes, never the size: 13 wide from -1 ends at 12 and sticks out on both
  // sides.
  EXPECT_EQ(placed, (TRect{-1, 0, 12, 3}));
}
