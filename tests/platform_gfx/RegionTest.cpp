#include "platform/gfx/drawing/Region.h"

#include <gtest/gtest.h>

#include <functional>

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

// A shape built only within a window is the whole shape cut to that window.
TEST(RegionTest, ShapesBuiltWithinAWindowAreTheWholeShapeCut) {
  const TPoint star[] = {{0, 4}, {10, 4}, {10, 6}, {2, 6}, {2, 0}, {4, 0}, {4, 10}, {0, 10}};
  const std::function<TRegion(const TRect&)> shapes[] = {
      [](const TRect& w) { return TRegion::Ellipse(TRect(0, 0, 9, 7), w); },
      [](const TRect& w) { return TRegion::RoundRect(TRect(-1, 1, 11, 9), 6, 4, w); },
      [&](const TRect& w) { return TRegion::Polygon(star, 8, WINDING, w); },
  };
  const TRect windows[] = {{2, 1, 6, 5}, {-5, -5, 3, 3}, {7, 0, 20, 20}, {0, 3, 10, 4}, {30, 30, 40, 40}};
  for (size_t k = 0; k < std::size(shapes); ++k)
    for (const TRect& w : windows)
      EXPECT_EQ(shapes[k](w), shapes[k](TRegion::Everywhere).Intersect(w))
          << "shape " << k << " within " << w.Left << "," << w.Top << "," << w.Right << "," << w.Bottom;
}

// Shapes as large as coordinates go cost only the rows wanted, and their edges are exact (no
// square of a side overflows).
TEST(RegionTest, HugeShapesWithinASmallWindow) {
  constexpr int half = 1 << 30;
  const TRect huge(-half, -half, half, half);
  // Around the centre the ellipse is solid; at its box's corner there is nothing.
  EXPECT_EQ(TRegion::Ellipse(huge, {0, 0, 10, 10}), TRegion(TRect(0, 0, 10, 10)));
  EXPECT_TRUE(TRegion::Ellipse(huge, {-half, -half, -half + 10, -half + 10}).IsEmpty());
  // Its top row is a short run about the middle; its widest row spans the box.
  const TRegion top = TRegion::Ellipse(huge, {-half, -half, half, -half + 1});
  ASSERT_EQ(top.Rects().size(), 1u);
  EXPECT_LT(top.Rects()[0].Width(), 1 << 20);
  EXPECT_EQ(top.Rects()[0].Left + top.Rects()[0].Right, 0);
  EXPECT_EQ(TRegion::Ellipse(huge, {-half, -1, half, 0}), TRegion(TRect(-half, -1, half, 0)));
  const TPoint diamond[] = {{0, -half}, {half, 0}, {0, half}, {-half, 0}};
  EXPECT_EQ(TRegion::Polygon(diamond, 4, ALTERNATE, {-2, -2, 2, 2}), TRegion(TRect(-2, -2, 2, 2)));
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
