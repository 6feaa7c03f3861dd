#include "platform/gfx/drawing/Region.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmaps/Dib.h"

namespace platform {
namespace {

std::string Mask(const TRegion& r, int w, int h) {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += r.Contains({x, y}) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(RegionTest, RectExcludesRightAndBottomEdges) {
  HRGN r = CreateRectRgn(1, 1, 3, 3);
  EXPECT_TRUE(PtInRegion(r, 1, 1));
  EXPECT_TRUE(PtInRegion(r, 2, 2));
  EXPECT_FALSE(PtInRegion(r, 3, 2));
  EXPECT_FALSE(PtInRegion(r, 2, 3));
  TRect box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(1, 1, 3, 3));
  EXPECT_TRUE(RectInRegion(r, TRect(2, 2, 10, 10)));
  EXPECT_FALSE(RectInRegion(r, TRect(3, 0, 10, 10)));
  DeleteObject(r);
}

TEST(RegionTest, CombineModes) {
  const TRegion a(TRect(0, 0, 4, 4)), b(TRect(2, 2, 6, 6));
  struct TCase {
    int Mode;
    const char* Expected;
  } cases[] = {
      {RGN_AND, "......\n......\n..##..\n..##..\n......\n......\n"},
      {RGN_OR, "####..\n####..\n######\n######\n..####\n..####\n"},
      {RGN_XOR, "####..\n####..\n##..##\n##..##\n..####\n..####\n"},
      {RGN_DIFF, "####..\n####..\n##....\n##....\n......\n......\n"},
      {RGN_COPY, "####..\n####..\n####..\n####..\n......\n......\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Mask(a.Combine(b, c.Mode), 6, 6), c.Expected) << c.Mode;
}

TEST(RegionTest, BandsAreCanonicalSoEqualityIsStructural) {
  // The same pixels built two ways give the same rectangles.
  const TRegion left(TRect(0, 0, 2, 4)), right(TRect(2, 0, 4, 4));
  EXPECT_EQ(left.Union(right).Rects(), std::vector<TRect>{TRect(0, 0, 4, 4)});
  const TRegion top(TRect(0, 0, 4, 2)), bottom(TRect(0, 2, 4, 4));
  EXPECT_EQ(top.Union(bottom), TRegion(TRect(0, 0, 4, 4)));
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(0, 0, 2, 4), c = CreateRectRgn(2, 0, 4, 4);
  EXPECT_EQ(CombineRgn(b, b, c, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(a, b));
  EXPECT_EQ(OffsetRgn(b, 1, 0), SIMPLEREGION);
  EXPECT_FALSE(EqualRgn(a, b));
  for (HRGN h : {a, b, c}) DeleteObject(h);
}

TEST(RegionTest, EllipseIsSymmetricAndTouchesItsBox) {
  const TRegion e = TRegion::Ellipse(TRect(0, 0, 9, 7));
  EXPECT_EQ(e.Bounds(), TRect(0, 0, 9, 7));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(e.Contains({x, y}), e.Contains({8 - x, y})) << x << "," << y;
      EXPECT_EQ(e.Contains({x, y}), e.Contains({x, 6 - y})) << x << "," << y;
    }
  EXPECT_EQ(Mask(TRegion::Ellipse(TRect(0, 0, 6, 6)), 6, 6), ".####.\n######\n######\n######\n######\n.####.\n");
}

TEST(RegionTest, RoundRectCornersAndPolygonFill) {
  EXPECT_EQ(Mask(TRegion::RoundRect(TRect(0, 0, 6, 5), 4, 4), 6, 5), ".####.\n######\n######\n######\n.####.\n");
  // A polygon with the corners of a rectangle covers the same pixels as the rectangle.
  const TPoint square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  EXPECT_EQ(TRegion::Polygon(square, 4, ALTERNATE), TRegion(TRect(1, 1, 5, 4)));
  // A self-overlapping star: the centre is out in alternate mode and in with winding.
  const TPoint star[] = {{0, 4}, {10, 4}, {10, 6}, {2, 6}, {2, 0}, {4, 0}, {4, 10}, {0, 10}};
  EXPECT_FALSE(TRegion::Polygon(star, 8, ALTERNATE).Contains({3, 5}));
  EXPECT_TRUE(TRegion::Polygon(star, 8, WINDING).Contains({3, 5}));
  // Pixels whose centres lie inside: the slanted edge cuts each row at half a pixel.
  const TPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  EXPECT_EQ(Mask(TRegion::Polygon(triangle, 3, ALTERNATE), 5, 4), "###..\n##...\n#....\n.....\n");
}

TEST(RegionTest, BadHandlesFailQuietly) {
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  DeleteObject(r);
  EXPECT_EQ(CombineRgn(r, r, r, RGN_OR), RGN_ERROR);
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  EXPECT_FALSE(PtInRegion(12345, 0, 0));
  EXPECT_EQ(GetRgnBox(0, nullptr), RGN_ERROR);
  EXPECT_FALSE(EqualRgn(r, r));
}

TEST(RegionTest, FromBitmapTakesTheRunsThatAreNotTheKey) {
  for (int bits : {1, 8, 24, 32}) {
    TDib dib(5, 3, bits);
    dib.Fill(clWhite);
    dib.SetPixelValue(1, 0, dib.ColorToValue(clBlack));
    dib.SetPixelValue(3, 0, dib.ColorToValue(clBlack));
    for (int x = 0; x < 5; ++x) dib.SetPixelValue(x, 2, dib.ColorToValue(clBlack));
    const TRegion r = CreateRegionFromBitmap(dib, clWhite);
    EXPECT_EQ(Mask(r, 5, 3), ".#.#.\n.....\n#####\n") << bits;
    EXPECT_EQ(r.Rects().size(), 3u) << bits;
  }
}

}  // namespace
}  // namespace platform
