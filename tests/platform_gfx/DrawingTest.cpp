#include "platform/gfx/drawing/Drawing.h"

#include <gtest/gtest.h>

#include "PixelArt.h"

namespace platform {
namespace {

using test::Filled;
using TArt = std::vector<std::string>;

const test::TLegend kLegend = {{clWhite, '.'}, {clBlack, 'X'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};

// A white 32-bit surface with a black pen and a red brush selected.
struct TSurface {
  TSurface(int w, int h) : Dc(Filled(w, h, clWhite)) {
    UsePen(PS_SOLID, 1, clBlack);
    Brush = CreateSolidBrush(clRed);
    Dc.SelectObject(Brush);
  }
  ~TSurface() {
    DeleteObject(Pen);
    DeleteObject(Brush);
  }
  void UsePen(int style, int width, TColor c) {
    HPEN pen = CreatePen(style, width, c);
    Dc.SelectObject(pen);
    DeleteObject(Pen);
    Pen = pen;
  }
  TArt Picture() const { return test::Art(*Dc.Surface(), kLegend); }
  TDeviceContext Dc;
  HPEN Pen = 0;
  HBRUSH Brush = 0;
};

// 32-bit surfaces blend glyph coverage and fill (directly or with a solid brush) straight on their rows; the result must be the
// same as the per-pixel path of the other depths, under a device offset and a clip.
TEST(DrawingTest, CoverageBlendAndFillAgreeAcrossDepths) {
  std::vector<uint8_t> coverage(7 * 5);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>(i * 37 % 256);
  std::vector<std::vector<TColor>> pictures;
  for (int bits : {24, 32}) {
    TDeviceContext dc(Filled(12, 10, RGB(10, 200, 90), bits));
    dc.SetDeviceOffset({1, 2});
    dc.SetSystemClip(TRegion({2, 3, 11, 9}));
    dc.FillDeviceRect({0, 0, 4, 4}, clYellow);
    HBRUSH brush = CreateSolidBrush(clBlue);
    const TRect bar{0, 6, 12, 7};
    FillRect(&dc, &bar, brush);
    DeleteObject(brush);
    dc.BlendMask(5, 1, coverage.data(), 7, 5, 7, RGB(250, 20, 128));
    std::vector<TColor> pixels;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) pixels.push_back(dc.Surface()->PixelColor(x, y));
    pictures.push_back(pixels);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(pictures[1][5 * 12 + 3], clYellow);  // device (2, 3): inside the clip, moved by the offset
  EXPECT_EQ(pictures[1][4 * 12 + 2], RGB(10, 200, 90));  // device (1, 2): clipped
  EXPECT_EQ(pictures[1][8 * 12 + 3], clBlue);  // the brush's bar, device (2, 6)
  EXPECT_EQ(pictures[1][8 * 12 + 2], RGB(10, 200, 90));
}

TEST(DrawingTest, LinesLeaveOutTheirEndPoint) {
  TSurface s(5, 4);
  MoveToEx(&s.Dc, 0, 0, nullptr);
  LineTo(&s.Dc, 4, 0);
  LineTo(&s.Dc, 4, 3);
  MoveToEx(&s.Dc, 0, 1, nullptr);
  LineTo(&s.Dc, 2, 3);
  EXPECT_EQ(s.Picture(), (TArt{"XXXXX", "X...X", ".X..X", "....."}));
  TPoint p;
  GetCurrentPositionEx(&s.Dc, &p);
  EXPECT_EQ(p, TPoint(2, 3));
}

// End points anywhere in the coordinate range: the line ends, and shows where it crosses the
// surface just as a short line through the same pixels would.
TEST(DrawingTest, LinesBetweenFarPointsEndAndCrossTheSurface) {
  constexpr int far = 2147483000;
  struct Case {
    TPoint a, b;
    int width;
    TArt picture;
  } cases[] = {
      {{-far, 1}, {far, 1}, 1, {"....", "XXXX", "....", "...."}},
      {{2, far}, {2, -far}, 1, {"..X.", "..X.", "..X.", "..X."}},
      {{-far, -far}, {far, far}, 1, {"X...", ".X..", "..X.", "...X"}},
      {{-far, 2}, {1, 2}, 1, {"....", "....", "X...", "...."}},  // the end point still left out
      {{3, 2}, {0, 2}, 1, {"....", "....", ".XXX", "...."}},  // backwards, the end point left out
      {{1, far}, {1, 1}, 1, {"....", "....", ".X..", ".X.."}},
      {{far, far}, {far - 5, -far}, 1, {"....", "....", "....", "...."}},
      {{-far, 1}, {far, 1}, 2, {"....", "XXXX", "XXXX", "...."}},
      // A pen wider than many screens: it covers the surface, or misses it by a pixel.
      {{1, 1}, {2, 2}, 16000000, {"XXXX", "XXXX", "XXXX", "XXXX"}},
      {{-8000001, 0}, {-8000001, 3}, 16000000, {"....", "....", "....", "...."}},
      {{-8000000, 0}, {-8000000, 4}, 16000000, {"X...", "X...", "X...", "X..."}},
  };
  for (const Case& c : cases) {
    TSurface s(4, 4);
    s.UsePen(PS_SOLID, c.width, clBlack);
    MoveToEx(&s.Dc, c.a.X, c.a.Y, nullptr);
    LineTo(&s.Dc, c.b.X, c.b.Y);
    EXPECT_EQ(s.Picture(), c.picture) << c.a.X << "," << c.a.Y << " " << c.b.X << "," << c.b.Y;
  }
}

// Rules along an axis are painted per rectangle of the clip (a span, or a column down the rows):
// a clip with a hole, under a device offset, in copy and exclusive-or mixes, either direction.
TEST(DrawingTest, AxisLinesPaintWhereTheClipLets) {
  struct Case {
    TPoint a, b;
    int rop2;
    TArt picture;
  } cases[] = {
      {{0, 2}, {7, 2}, R2_COPYPEN, {".......", ".......", "XX...XX", ".......", "......."}},
      {{6, 2}, {-1, 2}, R2_COPYPEN, {".......", ".......", "XX...XX", ".......", "......."}},
      {{3, 0}, {3, 5}, R2_COPYPEN, {"...X...", "...X...", ".......", "...X...", "...X..."}},
      {{3, 4}, {3, -1}, R2_COPYPEN, {"...X...", "...X...", ".......", "...X...", "...X..."}},
      {{3, 0}, {3, 5}, R2_XORPEN, {"...X...", "...X...", ".......", "...X...", "...X..."}},
      {{0, 1}, {6, 1}, R2_XORPEN, {".......", "XXXXXX.", ".......", ".......", "......."}},
  };
  for (const Case& c : cases) {
    TSurface s(8, 6);
    s.UsePen(PS_SOLID, 1, c.rop2 == R2_XORPEN ? clWhite : clBlack);
    s.Dc.SetROP2(c.rop2);
    s.Dc.SetDeviceOffset({1, 1});
    s.Dc.ExcludeClipRect({2, 2, 5, 3});  // the hole: a clip of several rectangles
    MoveToEx(&s.Dc, c.a.X, c.a.Y, nullptr);
    LineTo(&s.Dc, c.b.X, c.b.Y);
    TArt art = s.Picture();
    art.erase(art.begin());  // the offset's row and column are never drawn on
    for (std::string& row : art) {
      EXPECT_EQ(row[0], '.');
      row.erase(row.begin());
    }
    EXPECT_EQ(art, c.picture) << c.a.X << "," << c.a.Y << " " << c.b.X << "," << c.b.Y << " rop " << c.rop2;
  }
}

TEST(DrawingTest, RectangleWithPenAndBrushAndWithTheNullPen) {
  TSurface s(6, 5);
  Rectangle(&s.Dc, 0, 0, 5, 4);
  EXPECT_EQ(s.Picture(), (TArt{"XXXXX.", "XrrrX.", "XrrrX.", "XXXXX.", "......"}));
  TSurface n(6, 5);
  n.Dc.SelectObject(GetStockObject(NULL_PEN));
  Rectangle(&n.Dc, 0, 0, 5, 4);
  EXPECT_EQ(n.Picture(), (TArt{"rrrr..", "rrrr..", "rrrr..", "......", "......"}));
  TSurface w(7, 6);
  w.UsePen(PS_INSIDEFRAME, 2, clBlue);
  Rectangle(&w.Dc, 0, 0, 6, 6);
  EXPECT_EQ(w.Picture(), (TArt{"bbbbbb.", "bbbbbb.", "bbrrbb.", "bbrrbb.", "bbbbbb.", "bbbbbb."}));
}

TEST(DrawingTest, EllipseIsSymmetric) {
  TSurface s(11, 9);
  Ellipse(&s.Dc, 0, 0, 11, 9);
  const TArt art = s.Picture();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 11; ++x) {
      EXPECT_EQ(art[y][x], art[y][10 - x]);
      EXPECT_EQ(art[y][x], art[8 - y][x]);
    }
  EXPECT_EQ(art[4], "XrrrrrrrrrX");
  EXPECT_EQ(art[0][5], 'X');
  EXPECT_EQ(art[4][5], 'r');
}

TEST(DrawingTest, DashedPenAndMixModes) {
  TSurface s(14, 2);
  s.UsePen(PS_DOT, 1, clBlack);
  s.Dc.SetBkMode(TRANSPARENT);
  MoveToEx(&s.Dc, 0, 0, nullptr);
  LineTo(&s.Dc, 14, 0);
  s.Dc.SetBkMode(OPAQUE);
  s.Dc.SetBkColor(clLime);
  MoveToEx(&s.Dc, 0, 1, nullptr);
  LineTo(&s.Dc, 14, 1);
  EXPECT_EQ(s.Picture(), (TArt{"XXX...XXX...XX", "XXXgggXXXgggXX"}));
  // An exclusive-or line drawn twice leaves nothing behind.
  TSurface x(4, 1);
  x.UsePen(PS_SOLID, 1, clWhite);
  x.Dc.SetROP2(R2_XORPEN);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(&x.Dc, 0, 0, nullptr);
    LineTo(&x.Dc, 3, 0);
    EXPECT_EQ(x.Picture(), (TArt{i == 0 ? "XXX." : "...."}));
  }
}

TEST(DrawingTest, PolygonFillsAndOutlines) {
  TSurface s(6, 5);
  const TPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  Polygon(&s.Dc, triangle, 3);
  // The fill takes the pixels whose centres are inside; the outline is drawn over its edges.
  EXPECT_EQ(s.Picture(), (TArt{"XXXXX.", "Xr.X..", "X.X...", "XX....", "X....."}));
}

TEST(DrawingTest, PieTakesTheSweepCounterClockwiseFromStartToEnd) {
  TSurface s(10, 10);
  s.Dc.SelectObject(GetStockObject(NULL_PEN));
  Pie(&s.Dc, 0, 0, 10, 10, 10, 5, 5, 0);  // from three o'clock to twelve: the top-right quarter
  const TArt art = s.Picture();
  EXPECT_EQ(art[2][7], 'r');
  EXPECT_EQ(art[2][2], '.');
  EXPECT_EQ(art[7][7], '.');
  EXPECT_EQ(art[7][2], '.');
  TSurface a(10, 10);
  Arc(&a.Dc, 0, 0, 10, 10, 5, 0, 10, 5);  // twelve round to three: three quarters of the ring
  const TArt ring = a.Picture();
  EXPECT_EQ(ring[5][0], 'X');
  EXPECT_EQ(ring[9][5], 'X');
  EXPECT_EQ(ring[1][8], '.');
  EXPECT_EQ(ring[5][5], '.');
}

TEST(DrawingTest, BrushFillsIgnoreTheMixModeAndAcceptSystemColourIndexes) {
  TSurface s(4, 2);
  s.Dc.SetROP2(R2_NOP);
  TRect r(0, 0, 2, 2);
  HBRUSH blue = CreateSolidBrush(clBlue);
  FillRect(&s.Dc, &r, blue);
  r = TRect(2, 0, 4, 1);
  FillRect(&s.Dc, &r, static_cast<HBRUSH>(COLOR_WINDOWTEXT + 1));
  EXPECT_EQ(s.Picture(), (TArt{"bbXX", "bb.."}));
  InvertRect(&s.Dc, &r);
  EXPECT_EQ(s.Picture(), (TArt{"bb..", "bb.."}));
  // A system colour brush deleted by mistake is made again.
  DeleteObject(GetSysColorBrush(COLOR_WINDOWTEXT));
  FillRect(&s.Dc, &r, static_cast<HBRUSH>(COLOR_WINDOWTEXT + 1));
  EXPECT_EQ(s.Picture(), (TArt{"bbXX", "bb.."}));
  DeleteObject(blue);
}

TEST(DrawingTest, HatchBrushesUseTheBackgroundModeAndBrushOrigin) {
  TSurface s(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, clBlack);
  s.Dc.SetBkMode(TRANSPARENT);
  TRect r(0, 0, 8, 2);
  FillRect(&s.Dc, &r, hatch);
  s.Dc.SetBkMode(OPAQUE);
  s.Dc.SetBkColor(clLime);
  s.Dc.SetBrushOrg({1, 0});
  r = TRect(0, 2, 8, 3);
  FillRect(&s.Dc, &r, hatch);
  const TArt art = s.Picture();
  EXPECT_EQ(art[0], "....X...");
  EXPECT_EQ(art[1], "....X...");
  EXPECT_EQ(art[2], "gggggXgg");
  DeleteObject(hatch);
}

TEST(DrawingTest, FocusRectangleDrawnTwiceDisappears) {
  TSurface s(4, 3);
  TRect r(0, 0, 4, 3);
  DrawFocusRect(&s.Dc, &r);
  EXPECT_EQ(s.Picture(), (TArt{"X.X.", "...X", "X.X."}));
  DrawFocusRect(&s.Dc, &r);
  EXPECT_EQ(s.Picture(), (TArt{"....", "....", "...."}));
}

TEST(DrawingTest, PixelsOutsideTheClipAreInvalid) {
  TSurface s(3, 3);
  IntersectClipRect(&s.Dc, 0, 0, 2, 2);
  EXPECT_EQ(SetPixel(&s.Dc, 1, 1, clRed), clRed);
  EXPECT_EQ(GetPixel(&s.Dc, 1, 1), clRed);
  EXPECT_EQ(SetPixel(&s.Dc, 2, 2, clRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(&s.Dc, 2, 2), CLR_INVALID);
  EXPECT_EQ(s.Dc.Surface()->PixelColor(2, 2), clWhite);
}

const test::TLegend kEdgeLegend = {{clBlue, '.'},         {clWhite, 'w'}, {RGB(192, 192, 192), 's'},
                                   {RGB(128, 128, 128), 'd'}, {clBlack, 'k'}};

TEST(DrawingTest, DrawEdgeRaisedSunkenAndAdjust) {
  struct TCase {
    uint32_t Edge;
    uint32_t Flags;
    TArt Expected;
    TRect Adjusted;
  } cases[] = {
      {EDGE_RAISED, BF_RECT | BF_ADJUST, {"sssssk", "swwwdk", "sw..dk", "sddddk", "kkkkkk"}, TRect(2, 2, 4, 3)},
      {EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE, {"dddddw", "dkkksw", "dksssw", "dssssw", "wwwwww"}, TRect(2, 2, 4, 3)},
      {BDR_RAISEDINNER, BF_TOP | BF_BOTTOM, {"wwwwww", "......", "......", "......", "dddddd"}, TRect(0, 0, 6, 5)},
  };
  for (const TCase& c : cases) {
    TDeviceContext dc(Filled(6, 5, clBlue));
    TRect r(0, 0, 6, 5);
    EXPECT_TRUE(DrawEdge(&dc, &r, c.Edge, c.Flags));
    EXPECT_EQ(test::Art(*dc.Surface(), kEdgeLegend), c.Expected) << c.Edge;
    EXPECT_EQ(r, c.Adjusted) << c.Edge;
  }
}

}  // namespace
}  // namespace platform
