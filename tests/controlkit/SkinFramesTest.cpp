/*
 * Draws borders, bevels and shadow frames on small sheets and checks both the pixels and the
 * rectangle handed back, which the drawing routines shrink to the space left inside. Border styles
 * are compared with a second sheet on which the same edges are drawn by direct DrawEdge calls, so
 * the expectation holds whatever the system colours are. Bevels and shadow frames take their
 * colours as arguments, and their tests read either single pixels or whole rows turned into
 * letters. Since the rectangle is changed in place, it has to be set again before another frame is
 * drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrawTestSheet.h"
#include "controlkit/drawing/SkinFrames.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"

using namespace controlkit;
using cktest::Paper;
using cktest::Sheet;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;

namespace {

// Resolves a system colour to its RGB value, the form in which pixels read back from a sheet can
// be compared.
TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// What DrawEdge itself makes of the same calls, so the border styles are compared edge by edge.
struct EdgeStep {
  uint32_t edge, flags;
};

}  // namespace

TEST(SkinFrames, BorderWidths) {
  EXPECT_EQ(GetBorderWidth(lsNone), 0);
  for (auto s : {lsSingle, lsSingleRaised, lsSingleLowered}) EXPECT_EQ(GetBorderWidth(s), 1) << int(s);
  // The reported width is a nominal one and need not match what DrawBorderEdge takes off:
  // lsFrameOffset reports 2, but in the next test it moves the rectangle in by one pixel a side.
  for (auto s : {lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt, lsFrameInset,
                 lsFrameOffset, lsWindowBorder, lsDoubleRaised, lsDoubleLowered})
    EXPECT_EQ(GetBorderWidth(s), 2) << int(s);
}

// Every style against the edge sequence it stands for, drawn by hand on a second sheet, and the
// rectangle left inside.
TEST(SkinFrames, EveryBorderStyleDrawsItsEdges) {
  using namespace platform;
  struct Case {
    TSkinBorderStyle style;
    std::vector<EdgeStep> steps;
    TRect inside;
  };
  // Leaves a one pixel margin on the 12 x 12 area compared below, so a style that draws outside
  // its rectangle is caught too.
  const TRect r0{1, 1, 11, 11};
  // BF_ADJUST decides how far a step moves the rectangle. For lsSingle the first step alone has
  // it, on the top and left, so {1, 1, 11, 11} becomes {2, 2, 11, 11}. The Ext styles draw the
  // same steps as their spb partners but give up two pixels on all four sides: lsRaisedspb leaves
  // {2, 2, 9, 9}, lsRaisedExt {3, 3, 9, 9}.
  const std::vector<Case> cases = {
      {lsNone, {}, r0},
      {lsSingle, {{BDR_SUNKENOUTER, BF_TOPLEFT | BF_SOFT | BF_ADJUST}, {BDR_RAISEDOUTER, BF_BOTTOMRIGHT}}, {2, 2, 11, 11}},
      {lsLowered, {{EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsRaised, {{EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsRaisedspb, {{BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST}, {BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST}}, {2, 2, 9, 9}},
      {lsLoweredspb, {{BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}, {BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST}}, {3, 3, 10, 10}},
      {lsRaisedExt, {{BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST}, {BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsLoweredExt, {{BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}, {BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsFrameInset, {{EDGE_ETCHED, BF_RECT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsFrameOffset, {{BDR_RAISEDINNER, BF_RECT}, {BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}}, {2, 2, 10, 10}},
      {lsSingleRaised, {{BDR_RAISEDINNER, BF_RECT | BF_ADJUST}}, {2, 2, 10, 10}},
      {lsSingleLowered, {{BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}}, {2, 2, 10, 10}},
      {lsDoubleRaised, {{BDR_RAISEDINNER, BF_RECT | BF_ADJUST}, {BDR_RAISEDINNER, BF_RECT | BF_ADJUST}}, {3, 3, 9, 9}},
      {lsDoubleLowered, {{BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}, {BDR_SUNKENOUTER, BF_RECT | BF_ADJUST}}, {3, 3, 9, 9}},
  };
  for (const Case& c : cases) {
    Sheet got, want;
    TRect r = r0;
    DrawBorderEdge(got.bmp.Canvas(), r, c.style);
    EXPECT_EQ(r, c.inside) << int(c.style);
    // A rectangle of its own, because DrawEdge shrinks it under BF_ADJUST and the next step must
    // start from there.
    TRect w = r0;
    for (const EdgeStep& s : c.steps) DrawEdge(want.bmp.Canvas().Handle(), &w, s.edge, s.flags);
    // The assertion ends the test at the first differing pixel, which keeps one wrong style from
    // reporting up to 144 failures.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(got.At(x, y), want.At(x, y)) << int(c.style) << " at " << x << "," << y;
  }
  // Window border: right and bottom first, then the inner ring one pixel in from the top-left.
  Sheet s;
  TRect r = r0;
  DrawBorderEdge(s.bmp.Canvas(), r, lsWindowBorder);
  // The rectangle moves in by one pixel a side, so the inner ring, from (2, 2) to (9, 9), lies
  // within what is handed back. A caller that fills the result paints over that ring.
  EXPECT_EQ(r, (TRect{2, 2, 10, 10}));
  EXPECT_EQ(s.At(10, 10), Sys(cl3DDkShadow));
  EXPECT_EQ(s.At(1, 1), Paper);
  EXPECT_EQ(s.At(2, 2), Sys(clBtnHighlight));
  EXPECT_EQ(s.At(9, 9), Sys(clBtnShadow));
}

TEST(SkinFrames, ExtraFlagsJoinEveryEdge) {
  Sheet s;
  TRect r{0, 0, 12, 12};
  // The extra flag must reach both rings of the sunken edge: BF_MONO turns the outer one into the
  // window frame colour and the inner one into the window colour.
  DrawBorderEdge(s.bmp.Canvas(), r, lsLowered, platform::BF_MONO);
  EXPECT_EQ(s.At(0, 0), Sys(platform::clWindowFrame));
  EXPECT_EQ(s.At(1, 1), Sys(platform::clWindow));
}

TEST(SkinFrames, BevelNothingForNoneShadowOrZeroWidth) {
  // Style and width each suffice to stop the drawing, and then the rectangle must come back
  // untouched along with the false answer.
  for (auto [style, width] : {std::pair{bvNone, 2}, {bvShadow, 2}, {bvRaised, 0}}) {
    Sheet s;
    TRect r{0, 0, 12, 12};
    EXPECT_FALSE(DrawBevelFrame(s.bmp.Canvas(), r, style, width, platform::clWhite, platform::clRed));
    EXPECT_EQ(r, (TRect{0, 0, 12, 12}));
    EXPECT_EQ(s.At(0, 0), Paper);
  }
}

TEST(SkinFrames, OnePixelBevels) {
  const TColor L = platform::clWhite, S = platform::clRed, B = platform::clBlack;
  const TColor colours[] = {L, S, B};
  struct Case {
    TSkinBevelStyle style;
    char topLeft, bottomRight;
  };
  // A raised bevel puts the last colour argument on the top and left and the one before it on the
  // bottom and right. bvNormal uses neither and draws in black.
  for (Case c : {Case{bvRaised, 'S', 'L'}, Case{bvLowered, 'L', 'S'}, Case{bvNormal, 'B', 'B'}}) {
    Sheet s(6, 6);
    TRect r{0, 0, 6, 6};
    EXPECT_TRUE(DrawBevelFrame(s.bmp.Canvas(), r, c.style, 1, L, S));
    EXPECT_EQ(r, (TRect{1, 1, 5, 5}));
    const char t = c.topLeft, b = c.bottomRight;
    // Row letters stand for the colours at the same index, and a dot for a pixel of none of them.
    // The top right corner belongs to the bottom-right pair and the bottom left corner to the
    // top-left pair: a raised bevel gives SSSSSL in row 0 and SLLLLL in row 5.
    EXPECT_EQ(s.Row(0, "LSB", colours), std::string(5, t) + b) << int(c.style);
    EXPECT_EQ(s.Row(2, "LSB", colours), std::string(1, t) + "...." + b) << int(c.style);
    EXPECT_EQ(s.Row(5, "LSB", colours), std::string(1, t) + std::string(5, b)) << int(c.style);
  }
}

TEST(SkinFrames, WideBevelFillsBothBands) {
  const TColor L = platform::clWhite, S = platform::clRed;
  Sheet s;
  TRect r{0, 0, 12, 12};
  EXPECT_TRUE(DrawBevelFrame(s.bmp.Canvas(), r, bvRaised, 3, L, S));
  // The sides are not cut evenly: left, top and bottom lose three pixels, the right goes from 12
  // to 10. The lit pixels (10, 5) and (5, 9) lie just outside this rectangle.
  EXPECT_EQ(r, (TRect{3, 3, 10, 9}));
  EXPECT_EQ(s.At(0, 0), S);
  EXPECT_EQ(s.At(2, 5), S);
  EXPECT_EQ(s.At(5, 1), S);
  EXPECT_EQ(s.At(10, 5), L);
  EXPECT_EQ(s.At(5, 9), L);
  EXPECT_EQ(s.At(5, 5), Paper);
}

TEST(SkinFrames, FrameBevelsDrawNestedFrames) {
  const TColor L = platform::clWhite, S = platform::clRed;
  const TColor colours[] = {L, S};
  Sheet s(8, 8);
  TRect r{0, 0, 8, 8};
  EXPECT_TRUE(DrawBevelFrame(s.bmp.Canvas(), r, bvFrameRaised, 1, L, S));
  // Two 7 x 7 outlines, one shifted by a pixel right and down, take two pixels on each side. The S
  // outline spans 0 to 6 and the L outline 1 to 7. S wins where they cross, as at (6, 1), and the
  // corners (7, 0) and (0, 7) stay free.
  EXPECT_EQ(r, (TRect{2, 2, 6, 6}));
  EXPECT_EQ(s.Row(0, "LS", colours), "SSSSSSS.");
  EXPECT_EQ(s.Row(1, "LS", colours), "SLLLLLSL");
  EXPECT_EQ(s.Row(3, "LS", colours), "SL....SL");
  EXPECT_EQ(s.Row(6, "LS", colours), "SSSSSSSL");
  EXPECT_EQ(s.Row(7, "LS", colours), ".LLLLLLL");
  Sheet lowered(8, 8);
  r = {0, 0, 8, 8};
  DrawBevelFrame(lowered.bmp.Canvas(), r, bvFrameLowered, 1, L, S);
  EXPECT_EQ(lowered.Row(0, "LS", colours), "LLLLLLL.");
  EXPECT_EQ(lowered.Row(7, "LS", colours), ".SSSSSSS");
}

TEST(SkinFrames, ShadowFrame) {
  const TColor F = platform::clBlue, D = platform::clGray, C = platform::clYellow;
  const TColor colours[] = {F, D, C};
  Sheet s(8, 8);
  TRect r{0, 0, 8, 8};
  DrawShadowFrame(s.bmp.Canvas(), r, F, false, 1, 2, D, C);
  // The two pixel shadow comes off the right and bottom first, 8 - 2 = 6, then the one pixel frame
  // off all four sides, which gives {1, 1, 5, 5}.
  EXPECT_EQ(r, (TRect{1, 1, 5, 5}));
  EXPECT_EQ(s.Row(0, "FDC", colours), "FFFFFFCC");
  EXPECT_EQ(s.Row(1, "FDC", colours), "F....FCC");
  EXPECT_EQ(s.Row(2, "FDC", colours), "F....FDD");
  EXPECT_EQ(s.Row(5, "FDC", colours), "FFFFFFDD");
  // The shadow starts two pixels in, and the 2 x 2 squares it leaves free at the bottom left and
  // top right take the last colour.
  EXPECT_EQ(s.Row(6, "FDC", colours), "CCDDDDDD");
  Sheet flat(8, 8);
  r = {0, 0, 8, 8};
  // With the flag true those squares keep the paper although a colour for them is passed, and a
  // frame width of 0 draws no frame.
  DrawShadowFrame(flat.bmp.Canvas(), r, F, true, 0, 2, D, C);
  EXPECT_EQ(r, (TRect{0, 0, 6, 6}));
  EXPECT_EQ(flat.Row(0, "FDC", colours), "........");
  EXPECT_EQ(flat.Row(2, "FDC", colours), "......DD");
  EXPECT_EQ(flat.Row(7, "FDC", colours), "..DDDDDD");
}
