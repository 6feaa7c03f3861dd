/*
 * Fills small off-screen sheets and reads single pixels back, to pin what a fill object paints in
 * its different styles and tile modes. A sheet starts out in the Paper colour while the fill is
 * handed the Inner colour, so a pixel tells whether it was left alone, got the inner colour or got
 * the picture. The boolean answer of the fill is checked next to the pixels, since a fill may
 * paint the inner colour and still answer false. Further tests look at start values, change
 * notifications, assignment and the palette without drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "controlkit/drawing/SkinFillObject.h"
#include "platform/gfx/bitmaps/Bitmap.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;

namespace {

// The four colours must stay distinct, because a pixel's colour is the evidence for which part of
// the fill reached it.
constexpr TColor R = platform::clRed, B = platform::clBlue, Inner = platform::clYellow, Paper = platform::clWhite;

// A 2 x 2 checker: red on the diagonal, blue off it.
std::unique_ptr<TBitmap> Checker() {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(platform::pf24bit);
  bmp->SetSize(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) bmp->Canvas().SetPixels(x, y, x == y ? R : B);
  return bmp;
}

struct TSheet {
  TBitmap Bmp;
  explicit TSheet(int size = 6) {
    Bmp.SetSize(size, size);
    Bmp.Canvas().Brush()->SetColor(Paper);
    Bmp.Canvas().FillRect({0, 0, size, size});
  }
  TColor At(int x, int y) { return Bmp.Canvas().Pixels(x, y); }
  bool Fill(const TSkinFillObject& fill) { return fill.FillRect(Bmp.Canvas(), {0, 0, Bmp.Width(), Bmp.Height()}, Inner); }
};

// The checker dies when this helper returns, so a fill that merely kept the pointer would later
// draw from a freed bitmap. The style picks the setter: sfBitmap takes its picture through
// SetBitmap, the list style through SetListBitmap.
std::unique_ptr<TSkinFillObject> PictureFill(TSkinTileMode mode, TSkinFillStyle style = sfBitmap) {
  auto f = std::make_unique<TSkinFillObject>();
  auto bmp = Checker();
  if (style == sfBitmap) f->SetBitmap(bmp.get());
  else f->SetListBitmap(bmp.get());
  f->SetStyle(style);
  f->SetTileMode(mode);
  return f;
}

}  // namespace

TEST(SkinFillObject, StartValuesAndSummary) {
  TSkinFillObject f;
  EXPECT_EQ(f.Style(), sfNone);
  EXPECT_EQ(f.TileMode(), tmTile);
  EXPECT_EQ(f.Options(), foFillInner | foGrUseBitmap);
  EXPECT_EQ(f.GetSummary(), "{Disabled}");
  EXPECT_TRUE(f.IsTransparentFill());
  TSkinShapeFill shape;
  EXPECT_EQ(shape.Style(), sfBrush);
  EXPECT_EQ(shape.GetSummary(), "{Brush}");
  f.SetStyle(sfGradient);
  EXPECT_EQ(f.GetSummary(), "{Gradient}");
  EXPECT_FALSE(f.IsTransparentFill());
}

// The count goes 1 for the style, stays there while the picture is tiled, then 2, 3 and 4 for tile
// mode, offset and options. A value set without a notification is still stored, as OffsetX shows.
TEST(SkinFillObject, PlacementNotifiesOnlyWhereItMatters) {
  TSkinFillObject f;
  int changes = 0;
  f.OnChange = [&](platform::TObject*) { ++changes; };
  f.SetStyle(sfBitmap);
  EXPECT_EQ(changes, 1);
  f.SetOffsetX(3);  // tiled: no effect
  f.SetAlignment(agCenter);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.OffsetX(), 3);
  f.SetTileMode(tmNone);
  f.SetOffsetY(2);
  f.SetOptions(foQuickDraw);
  EXPECT_EQ(changes, 4);
  f.Gradient()->SetColor(platform::clLime);
  f.Brush()->SetColor(platform::clLime);
  auto bmp = Checker();
  f.SetBitmap(bmp.get());
  // A lower bound, because one change to a sub-object may notify more than once: four so far plus
  // at least one each for gradient, brush and bitmap.
  EXPECT_GE(changes, 7);
}

TEST(SkinFillObject, AssignCopiesFillAndShapeParts) {
  auto owned = PictureFill(tmCenter);
  TSkinFillObject& src = *owned;
  src.Brush()->SetColor(platform::clLime);
  src.SetOptions(foQuickDraw);
  src.Gradient()->SetStyle(gstElliptic);
  TSkinFillObject copy;
  int changes = 0;
  copy.OnChange = [&](platform::TObject*) { ++changes; };
  copy.Assign(&src);
  // Several properties change during the assignment, yet listeners hear of it once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Style(), sfBitmap);
  EXPECT_EQ(copy.TileMode(), tmCenter);
  EXPECT_EQ(copy.Options(), foQuickDraw);
  EXPECT_EQ(copy.Brush()->Color(), platform::clLime);
  EXPECT_EQ(copy.Gradient()->Style(), gstElliptic);
  EXPECT_EQ(copy.Bitmap()->Width(), 2);
  TSkinShapeFill shape;
  shape.SetStyle(sfGradient);
  // The shape fill was given no options here, so foQuickDraw can only be what the copy already
  // held: this assignment replaces the style and leaves the options.
  copy.Assign(&shape);
  EXPECT_EQ(copy.Style(), sfGradient);
  EXPECT_EQ(copy.Options(), foQuickDraw);
}

TEST(SkinFillObject, PalettesByStyle) {
  TSkinFillObject f;
  f.Gradient()->SetPaletteRealize(true);
  // The gradient may realize a palette already, but it counts only once the style is sfGradient.
  EXPECT_EQ(f.GetFillPalette(), platform::HPALETTE(0));
  f.SetStyle(sfGradient);
  EXPECT_EQ(f.GetFillPalette(), f.Gradient()->Palette());
  EXPECT_NE(f.GetFillPalette(), platform::HPALETTE(0));
}

TEST(SkinFillObject, BrushStyles) {
  TSheet solid;
  TSkinFillObject f;
  f.SetStyle(sfBrush);
  f.Brush()->SetColor(R);
  EXPECT_TRUE(solid.Fill(f));
  EXPECT_EQ(solid.At(0, 0), R);
  EXPECT_EQ(solid.At(5, 5), R);

  TSheet hatched(8);
  f.Brush()->SetColor(platform::clBlack);
  f.Brush()->SetStyle(platform::bsCross);
  EXPECT_TRUE(hatched.Fill(f));
  // Collecting the colours avoids fixing which pixels the hatch hits. Black for the lines and
  // Inner for the gaps must both occur, and no Paper may remain.
  std::set<TColor> seen;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) seen.insert(hatched.At(x, y));
  EXPECT_EQ(seen, (std::set<TColor>{platform::clBlack, Inner}));

  TSheet pattern;
  TSkinFillObject p;
  auto bmp = Checker();
  p.SetBitmap(bmp.get());
  p.SetStyle(sfBrushBitmap);
  EXPECT_TRUE(pattern.Fill(p));
  EXPECT_EQ(pattern.At(0, 0), R);
  EXPECT_EQ(pattern.At(1, 0), B);
  // The pattern repeats every two pixels, so (3, 3) shows checker pixel (1, 1), which is red.
  EXPECT_EQ(pattern.At(3, 3), R);
  // The canvas brush must not keep the pattern bitmap after the fill.
  EXPECT_EQ(pattern.Bmp.Canvas().Brush()->Bitmap(), nullptr);
}

struct TileCase {
  TSkinTileMode Mode;
  std::vector<std::tuple<int, int, TColor>> Pixels;
};

TEST(SkinFillObject, EveryTileModeOfBothPictureStyles) {
  // The 2 x 2 checker on a 6 x 6 sheet: centred it starts at (6 - 2) / 2 = 2, stretched each
  // checker pixel becomes a 3 x 3 block, tiled the colour follows x mod 2 and y mod 2.
  const TileCase cases[] = {
      {tmNone, {{0, 0, R}, {1, 0, B}, {2, 2, Inner}, {5, 5, Inner}}},
      {tmCenter, {{2, 2, R}, {3, 2, B}, {0, 0, Inner}, {5, 5, Inner}}},
      {tmStretch, {{0, 0, R}, {2, 2, R}, {3, 0, B}, {5, 5, R}, {0, 5, B}}},
      {tmTile, {{0, 0, R}, {2, 0, R}, {3, 0, B}, {4, 4, R}, {5, 4, B}}},
  };
  for (auto style : {sfBitmap, sfBitmapList})
    for (const auto& c : cases) {
      TSheet sheet;
      EXPECT_TRUE(sheet.Fill(*PictureFill(c.Mode, style)));
      for (auto [x, y, colour] : c.Pixels)
        EXPECT_EQ(sheet.At(x, y), colour) << int(style) << "/" << int(c.Mode) << " at " << x << "," << y;
    }
}

TEST(SkinFillObject, UnscaledPictureFollowsAlignmentAndOffset) {
  auto owned = PictureFill(tmNone);
  TSkinFillObject& f = *owned;
  f.SetAlignment(agBottomRight);
  f.SetOffsetX(-1);
  TSheet sheet;
  sheet.Fill(f);
  // Bottom right puts the picture at 6 - 2 = 4 on both axes, and the offset of -1 moves x to 3. It
  // covers columns 3 to 4 and rows 4 to 5, so (5, 5) is left to the inner colour.
  EXPECT_EQ(sheet.At(3, 4), R);
  EXPECT_EQ(sheet.At(4, 4), B);
  EXPECT_EQ(sheet.At(5, 5), Inner);
}

TEST(SkinFillObject, EmptyPictureFillsInnerAndAnswersFalse) {
  for (TSkinTileMode mode : {tmNone, tmCenter, tmStretch, tmTile}) {
    TSkinFillObject f;
    f.SetStyle(sfBitmapList);
    f.SetTileMode(mode);
    TSheet sheet;
    EXPECT_FALSE(sheet.Fill(f));
    EXPECT_EQ(sheet.At(3, 3), Inner);
    // A picture of no height is empty too: nothing to tile, no endless loop.
    TBitmap flat;
    flat.SetSize(5, 0);
    f.SetListBitmap(&flat);
    // Without foFillInner an empty picture leaves the sheet as it was, hence Paper below and Inner
    // above.
    f.SetOptions(0);
    TSheet bare;
    EXPECT_FALSE(bare.Fill(f));
    EXPECT_EQ(bare.At(3, 3), Paper);
  }
}

TEST(SkinFillObject, GradientAndNone) {
  // Drawn through a bitmap or straight onto the canvas, the gradient must give the same end
  // colours.
  for (TSkinFillOptions options : {TSkinFillOptions(foGrUseBitmap), TSkinFillOptions(0)}) {
    TSkinFillObject f;
    f.SetStyle(sfGradient);
    f.SetOptions(options);
    f.Gradient()->SetColor(R);
    f.Gradient()->SetEndColor(B);
    f.Gradient()->SetColorCount(2);
    TSheet sheet;
    EXPECT_TRUE(sheet.Fill(f));
    EXPECT_EQ(sheet.At(0, 0), R);
    EXPECT_EQ(sheet.At(0, 5), B);
  }
  TSkinFillObject none;
  TSheet sheet;
  // The starting options include foFillInner, yet sfNone paints nothing at all.
  EXPECT_FALSE(sheet.Fill(none));
  EXPECT_EQ(sheet.At(0, 0), Paper);
}
