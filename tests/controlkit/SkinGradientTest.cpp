/*
 * Checks the gradient in two halves: how the object turns its colours into a ramp, and how
 * DrawGradient lays a ramp out over a rectangle. The ramp tests set colours, count and mode and
 * read the entries back. The drawing tests mostly pass a two-entry ramp, so that a pixel is
 * plainly in the first or the second half of the shape, on a sheet cleared to a third colour that
 * shows what was not painted.
 */
#include <gtest/gtest.h>

#include "controlkit/drawing/SkinGradient.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Palette.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;

namespace {

constexpr TColor A = platform::clRed, B = platform::clBlue, Paper = platform::clWhite;

void Clear(TBitmap& bmp, int w, int h) {
  bmp.SetSize(w, h);
  bmp.Canvas().Brush()->SetColor(Paper);
  bmp.Canvas().FillRect({0, 0, w, h});
}

}  // namespace

TEST(SkinGradient, TwoColourRampSpreadsEvenly) {
  TSkinGradient g;
  g.SetColor(platform::clBlack);
  g.SetEndColor(platform::clWhite);
  g.SetColorCount(3);
  ASSERT_EQ(g.Ramp().size(), 3u);
  EXPECT_EQ(g.Ramp()[0], platform::RGB(0, 0, 0));
  // The middle of 0 and 255 is 127.5, and the expected entry is rounded up to 128.
  EXPECT_EQ(g.Ramp()[1], platform::RGB(128, 128, 128));
  EXPECT_EQ(g.Ramp()[2], platform::RGB(255, 255, 255));
}

TEST(SkinGradient, SingleEntryRampIsTheStartColour) {
  TSkinGradient g;
  g.SetColor(platform::clLime);
  // With one entry there is no step between start and end, as count - 1 is 0, so the end colour
  // has no say.
  g.SetColorCount(1);
  ASSERT_EQ(g.Ramp().size(), 1u);
  EXPECT_EQ(g.Ramp()[0], platform::clLime);
}

TEST(SkinGradient, MultiColourSegmentsShareTheirJoints) {
  TSkinGradient g;
  g.SetTwoColors(false);
  g.SetColorList({static_cast<int32_t>(platform::clRed), static_cast<int32_t>(platform::clLime),
                  static_cast<int32_t>(platform::clBlue)});
  ASSERT_EQ(g.Ramp().size(), 9u);  // 16 div 3 = 5, then 4 more
  EXPECT_EQ(g.Ramp()[0], platform::clRed);
  // Lime closes the first segment of entries 0 to 4 and opens the second, which adds entries 5 to
  // 8. The joint is stored once, hence 5 + 4 = 9 entries.
  EXPECT_EQ(g.Ramp()[4], platform::clLime);
  EXPECT_EQ(g.Ramp()[8], platform::clBlue);
}

TEST(SkinGradient, SettersNotifyOnlyOnChangeAndSummaryNamesTheMode) {
  TSkinGradient g;
  int changes = 0;
  g.OnChange = [&](platform::TObject*) { ++changes; };
  // A new gradient is vertical already, so this call must stay silent and the single notification
  // comes from gstSquare.
  g.SetStyle(gstVertical);
  g.SetStyle(gstSquare);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(g.GetSummary(), "square, Col: 16, 2 col mode");
  TSkinGradient copy;
  // Set apart from the source first, so the summary shows that Assign carries the colour mode over
  // as well.
  copy.SetTwoColors(false);
  copy.Assign(&g);
  EXPECT_EQ(copy.GetSummary(), "square, Col: 16, 2 col mode");
}

TEST(SkinGradient, PaletteFollowsTheRamp) {
  TSkinGradient g;
  // No palette exists until realizing is switched on.
  EXPECT_EQ(g.Palette(), platform::HPALETTE(0));
  g.SetPaletteRealize(true);
  auto pal = platform::GetPaletteObject(g.Palette());
  ASSERT_TRUE(pal);
  ASSERT_EQ(pal->Entries().size(), 16u);
  // The fields run red, green, blue, flags, so an untouched gradient starts its ramp at pure blue.
  EXPECT_EQ(pal->Entries()[0], (platform::PALETTEENTRY{0, 0, 255, platform::PC_NOCOLLAPSE}));
}

struct ShapeCase {
  TSkinGradientStyle Style;
  std::vector<std::pair<int, int>> InA, InB;
};

TEST(SkinGradient, EveryStyleLaysOutTheRamp) {
  // Two entries split the 10 x 10 square at 5. The corner styles give A a 5 x 5 square in their
  // corner, and gstSquare gives it pixels 3 to 7. For gstTopLeftDiagonal the sum x + y decides:
  // (9, 0) with 9 is still A, (9, 2) with 11 is B.
  const ShapeCase cases[] = {
      {gstHorizontal, {{0, 0}, {4, 9}}, {{5, 0}, {9, 9}}},
      {gstVertical, {{0, 0}, {9, 4}}, {{0, 5}, {9, 9}}},
      {gstSquare, {{3, 3}, {5, 5}, {7, 7}}, {{2, 2}, {8, 8}, {0, 9}}},
      {gstElliptic, {{5, 5}, {3, 5}}, {{5, 0}, {0, 5}}},
      {gstTopLeft, {{0, 0}, {4, 4}}, {{5, 5}, {9, 9}, {5, 0}}},
      {gstTopRight, {{5, 0}, {9, 4}}, {{4, 0}, {9, 5}}},
      {gstBottomLeft, {{0, 9}, {4, 5}}, {{0, 4}, {5, 9}}},
      {gstBottomRight, {{9, 9}, {5, 5}}, {{4, 4}, {4, 9}}},
      {gstTopLeftDiagonal, {{0, 0}, {2, 2}, {9, 0}}, {{9, 9}, {9, 2}}},
      {gstTopRightDiagonal, {{9, 0}, {9, 2}}, {{1, 5}, {0, 2}}},
  };
  for (const auto& c : cases) {
    TBitmap bmp;
    Clear(bmp, 10, 10);
    DrawGradient(bmp.Canvas(), {0, 0, 10, 10}, c.Style, 0, 0, 0, {A, B});
    for (auto [x, y] : c.InA) EXPECT_EQ(bmp.Canvas().Pixels(x, y), A) << c.Style << " at " << x << "," << y;
    for (auto [x, y] : c.InB) EXPECT_EQ(bmp.Canvas().Pixels(x, y), B) << c.Style << " at " << x << "," << y;
  }
}

TEST(SkinGradient, HorizontalBandsCoverNarrowRectangles) {
  TSkinGradient g;  // 16 entries over 4 pixels: most bands are empty
  g.SetStyle(gstHorizontal);
  TBitmap bmp;
  Clear(bmp, 4, 2);
  DrawGradient(bmp.Canvas(), {0, 0, 4, 2}, g.Style(), 0, 0, 0, g.Ramp());
  for (int x = 0; x < 4; ++x) EXPECT_NE(bmp.Canvas().Pixels(x, 1), Paper) << x;
  // An entry gets a quarter of a pixel here, so several share one pixel. The first pixel shows
  // entry 1, not entry 0.
  EXPECT_EQ(bmp.Canvas().Pixels(0, 0), g.Ramp()[1]);
}

TEST(SkinGradient, OffScreenAndClippedDrawingStayInTheRectangle) {
  for (uint16_t flags : {uint16_t(gfUseBitmap), uint16_t(gfClip), uint16_t(0)}) {
    TBitmap bmp;
    // Two spare pixels around the rectangle make any spill visible on the sheet.
    Clear(bmp, 14, 14);
    DrawGradient(bmp.Canvas(), {2, 2, 12, 12}, gstSquare, 0, flags, 0, {A, B});
    EXPECT_EQ(bmp.Canvas().Pixels(1, 1), Paper) << flags;
    EXPECT_EQ(bmp.Canvas().Pixels(2, 2), B) << flags;
    EXPECT_EQ(bmp.Canvas().Pixels(7, 7), A) << flags;
    // The square reaches one pixel past the rectangle when nothing holds it in.
    EXPECT_EQ(bmp.Canvas().Pixels(12, 12), flags == 0 ? B : Paper) << flags;
  }
}

TEST(SkinGradient, NothingForAnEmptyRampOrRectangle) {
  TBitmap bmp;
  Clear(bmp, 4, 4);
  DrawGradient(bmp.Canvas(), {0, 0, 4, 4}, gstVertical, 0, 0, 0, {});
  // The ramp is good this time, so the zero width alone must stop the drawing.
  DrawGradient(bmp.Canvas(), {0, 0, 0, 4}, gstVertical, 0, 0, 0, {A});
  EXPECT_EQ(bmp.Canvas().Pixels(0, 0), Paper);
}
