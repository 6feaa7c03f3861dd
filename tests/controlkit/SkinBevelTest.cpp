/*
 * Checks how much room a bevel takes, what it paints and when it reports a change, with a short
 * check of the shadow settings at the end. The mode decides which settings count: the custom mode
 * adds up its two halves and bands, while the standard, edge and Windows modes have widths of
 * their own. PaintBevel draws on a 10 x 10 sheet and returns the rectangle left inside, and the
 * tests then read single pixels to see which part painted them.
 */
#include <gtest/gtest.h>

#include "controlkit/controls/SkinBevel.h"
#include "controlkit/controls/SkinShadow.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Drawing.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;

namespace {

// All different from one another, so a pixel's colour tells which part of the bevel reached it, or
// that none did.
constexpr TColor Paper = platform::clFuchsia, Border = platform::clGreen, Light = platform::clYellow,
                 Shade = platform::clNavy;
// The constant names a system colour, whereas reading a pixel gives a real one, so it is resolved
// before comparing.
const TColor BtnShadow = platform::ColorToRGB(platform::clBtnShadow);

// A sheet of Paper with a bevel ready to paint on it. Painted pixels stay, so a test that needs a
// blank sheet makes a new one.
struct TBevelSheet {
  TBitmap Bmp;
  TSkinBevel Bevel;
  TBevelSheet() {
    Bmp.SetSize(10, 10);
    Bmp.Canvas().Brush()->SetColor(Paper);
    Bmp.Canvas().FillRect({0, 0, 10, 10});
    Bevel.SetBorderColor(Border);
    Bevel.SetLightColor(Light);
    Bevel.SetShadowColor(Shade);
  }
  TRect Paint(bool noFill = false) { return Bevel.PaintBevel(Bmp.Canvas(), {0, 0, 10, 10}, noFill); }
  TColor At(int x, int y) { return Bmp.Canvas().Pixels(x, y); }
};

}  // namespace

TEST(SkinBevel, ExtentByMode) {
  TSkinBevel b;
  EXPECT_EQ(b.Ext(), 0);
  b.SetStyleOuter(bvFrameRaised);
  b.SetWidthOuter(2);
  b.SetStyleInner(bvLowered);
  b.SetBorderWidth(1);
  b.SetBorderInnerWidth(1);
  // The raised frame of width 2 takes 3; the border band, the lowered inner half and the inner
  // band take 1 each, 6 in all.
  EXPECT_EQ(b.Ext(), 3 + 1 + 1 + 1);
  b.SetMode(bmStandard);
  b.SetStandardStyle(lsSingle);
  // The inner band of 1 still counts outside the custom mode: the single line takes 1 + 1 = 2, and
  // the inset frame below 2 + 1 = 3.
  EXPECT_EQ(b.Ext(), 2);
  b.SetStandardStyle(lsFrameInset);
  EXPECT_EQ(b.Ext(), 3);
  b.SetMode(bmEdge);
  EXPECT_EQ(b.Ext(), 3);
  b.SetBorderSides(0);
  // Without sides the edge takes no room and the inner band of 1 is left.
  EXPECT_EQ(b.Ext(), 1);
  b.SetMode(bmWindows);
  EXPECT_EQ(b.Ext(), 3);
  b.SetSystemBorder(true);
  // In the Windows mode a system border takes the whole extent to 0, inner band included.
  EXPECT_EQ(b.Ext(), 0);
}

TEST(SkinBevel, ShadowStyleCouplesBothHalves) {
  TSkinBevel b;
  b.SetStyleOuter(bvShadow);
  // bvShadow uses both halves at once, so setting it on one sets the other, and leaving it puts
  // the other back to bvNone.
  EXPECT_EQ(b.StyleInner(), bvShadow);
  b.SetStyleOuter(bvRaised);
  EXPECT_EQ(b.StyleInner(), bvNone);
  b.SetStyleInner(bvShadow);
  EXPECT_EQ(b.StyleOuter(), bvShadow);
  b.SetWidthInner(1);
  b.SetWidthOuter(3);
  b.SetBorderInnerWidth(1);
  // Left and top take the inner width 1 and the inner band 1. Right and bottom add the outer width
  // 3 for the shadow, which gives 5, so a 10 x 10 rectangle keeps {2, 2, 5, 5}.
  EXPECT_EQ(b.Ext(), 2);
  EXPECT_EQ(b.ExtR(), 5);
  EXPECT_EQ(b.InnerRect({0, 0, 10, 10}), (TRect{2, 2, 5, 5}));
}

TEST(SkinBevel, NotificationsSummaryAndAssign) {
  TSkinBevel b;
  int changes = 0;
  b.OnChange = [&](platform::TObject*) { ++changes; };
  b.SetStandardStyle(lsRaised);  // not shown in the custom mode
  EXPECT_EQ(changes, 0);
  b.SetMode(bmStandard);
  b.SetStandardStyle(lsLowered);
  b.SetColor(2, platform::clRed);
  b.SetColor(2, platform::clRed);
  // Three notices: the mode, the lowered style and the first red. Setting the same red again is
  // silent.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(b.ShadowColor(), platform::clRed);
  EXPECT_EQ(b.GetSummary(), "{Standard style}");
  TSkinBevel copy;
  copy.SetSystemBorder(false);
  b.SetSystemBorder(true);
  copy.Assign(&b);
  EXPECT_EQ(copy.StandardStyle(), lsLowered);
  EXPECT_TRUE(copy.SystemBorder());
  // SystemBorder was copied as true but has no effect in the standard mode, where the lowered
  // style keeps its extent of 2.
  EXPECT_EQ(copy.Ext(), 2);
  // The first entry spells out std::pair to fix the element type; the braces after it follow.
  for (auto [mode, text] : {std::pair{bmCustom, "{Custom style}"}, {bmEdge, "{Edged style}"},
                            {bmWindows, "{Windows style}"}}) {
    copy.SetMode(mode);
    EXPECT_EQ(copy.GetSummary(), text);
  }
}

TEST(SkinBevel, EmptyCustomBevelDrawsNothing) {
  TBevelSheet s;
  EXPECT_EQ(s.Paint(), (TRect{0, 0, 10, 10}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.At(i, i), Paper);
}

TEST(SkinBevel, CustomBevelPaintsOuterBandAndInner) {
  TBevelSheet s;
  s.Bevel.SetStyleOuter(bvRaised);
  s.Bevel.SetBorderWidth(1);
  s.Bevel.SetStyleInner(bvLowered);
  // One pixel each for the outer half, the band and the inner half leaves 3 per side. Along row 5
  // that reads light, border, shade from the left, as the lowered half swaps the two colours.
  EXPECT_EQ(s.Paint(), (TRect{3, 3, 7, 7}));
  EXPECT_EQ(s.At(0, 5), Light);
  EXPECT_EQ(s.At(5, 0), Light);
  EXPECT_EQ(s.At(9, 5), Shade);
  EXPECT_EQ(s.At(5, 9), Shade);
  EXPECT_EQ(s.At(1, 5), Border);
  EXPECT_EQ(s.At(8, 5), Border);
  EXPECT_EQ(s.At(2, 5), Shade);
  EXPECT_EQ(s.At(7, 5), Light);
  EXPECT_EQ(s.At(5, 5), Paper);
}

TEST(SkinBevel, BandsOnlyTakeRoomWithoutFill) {
  TBevelSheet s;
  s.Bevel.SetBorderWidth(2);
  s.Bevel.SetBorderInnerWidth(1);
  // Painted without fill first, because the second call colours the same sheet. The bands take 2 +
  // 1 = 3 in both calls.
  EXPECT_EQ(s.Paint(true), (TRect{3, 3, 7, 7}));
  EXPECT_EQ(s.At(0, 0), Paper);
  EXPECT_EQ(s.Paint(false), (TRect{3, 3, 7, 7}));
  EXPECT_EQ(s.At(0, 5), Border);
  EXPECT_EQ(s.At(2, 5), Border);
  EXPECT_EQ(s.At(3, 5), Paper);
}

TEST(SkinBevel, ShadowOuterDrawsTheShadowFrame) {
  TBevelSheet s;
  s.Bevel.SetStyleOuter(bvShadow);
  s.Bevel.SetWidthOuter(3);
  s.Bevel.SetBorderInnerWidth(1);
  EXPECT_EQ(s.Paint(), (TRect{2, 2, 5, 5}));
  EXPECT_EQ(s.At(0, 0), Light);      // the frame
  EXPECT_EQ(s.At(9, 5), Border);     // the shadow band
  EXPECT_EQ(s.At(9, 0), Shade);      // its corner
  EXPECT_EQ(s.At(1, 1), Border);     // the inner band
}

TEST(SkinBevel, StandardAndWindowsModesUseTheBorderStyles) {
  TBevelSheet s;
  s.Bevel.SetMode(bmStandard);
  s.Bevel.SetBorderInnerWidth(1);
  EXPECT_EQ(s.Paint(), (TRect{2, 2, 8, 8}));
  EXPECT_EQ(s.At(0, 5), BtnShadow);
  EXPECT_EQ(s.At(1, 5), Border);

  TBevelSheet w;
  w.Bevel.SetMode(bmWindows);
  EXPECT_EQ(w.Paint(), (TRect{2, 2, 8, 8}));
  EXPECT_EQ(w.At(0, 5), BtnShadow);
  w.Bevel.SetSystemBorder(true);
  // A new sheet, since the earlier one already carries the border it was painted with.
  TBevelSheet none;
  none.Bevel.SetMode(bmWindows);
  none.Bevel.SetSystemBorder(true);
  EXPECT_EQ(none.Paint(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(none.At(0, 5), Paper);
}

TEST(SkinBevel, EdgeModeDrawsChosenSidesAndFillsTheRest) {
  for (bool noFill : {false, true}) {
    TBevelSheet s;
    s.Bevel.SetMode(bmEdge);
    s.Bevel.SetEdgeStyle(etSunken);
    s.Bevel.SetBorderSides(fsLeft | fsTop);
    // Changed after the sheet was laid out with Paper: the sides without an edge are filled with
    // the canvas brush, so aqua shows where that happened.
    s.Bmp.Canvas().Brush()->SetColor(platform::clAqua);
    // Just left and top take room, yet the strips along right and bottom are still filled, two
    // pixels wide, unless noFill is set.
    EXPECT_EQ(s.Paint(noFill), (TRect{2, 2, 10, 10}));
    EXPECT_EQ(s.At(0, 5), BtnShadow);
    EXPECT_EQ(s.At(5, 0), BtnShadow);
    const TColor strip = noFill ? Paper : platform::clAqua;
    EXPECT_EQ(s.At(9, 5), strip);
    EXPECT_EQ(s.At(8, 5), strip);
    EXPECT_EQ(s.At(5, 9), strip);
    EXPECT_EQ(s.At(7, 5), Paper);
  }
}

TEST(SkinBevel, EveryEdgeStyleDrawsItsSystemEdge) {
  const std::pair<TSkinEdgeStyle, uint32_t> cases[] = {
      {etRaisedInner, platform::BDR_RAISEDINNER}, {etRaisedOuter, platform::BDR_RAISEDOUTER},
      {etSunkenInner, platform::BDR_SUNKENINNER}, {etSunkenOuter, platform::BDR_SUNKENOUTER},
      {etBump, platform::EDGE_BUMP},             {etEtched, platform::EDGE_ETCHED},
      {etRaised, platform::EDGE_RAISED},         {etSunken, platform::EDGE_SUNKEN}};
  for (auto [style, edge] : cases) {
    TBevelSheet s;
    s.Bevel.SetMode(bmEdge);
    s.Bevel.SetEdgeStyle(style);
    // The room is 2 per side for all eight styles, also for the inner and outer ones.
    EXPECT_EQ(s.Paint(), (TRect{2, 2, 8, 8}));
    TBevelSheet expected;
    TRect r{0, 0, 10, 10};
    // The platform draws the same edge on a second sheet, and the two are compared pixel by pixel.
    platform::DrawEdge(expected.Bmp.Canvas().Handle(), &r, edge, platform::BF_RECT);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(s.At(x, y), expected.At(x, y)) << int(style) << " at " << x << "," << y;
  }
}

TEST(SkinShadow, SettersSummaryAndAssign) {
  TSkinShadow sh;
  int changes = 0;
  sh.OnChange = [&](platform::TObject*) { ++changes; };
  sh.SetDepth(6);
  // A new shadow already has depth 6, so setting it is silent. The three notices counted at the
  // end come from tracing, depth 3 and none.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(sh.GetSummary(), "{solid, 6}");
  sh.SetStyle(hssTracing);
  sh.SetDepth(3);
  EXPECT_EQ(sh.GetSummary(), "{tracing, 3}");
  sh.SetStyle(hssNone);
  EXPECT_EQ(sh.GetSummary(), "{Disabled}");
  TSkinShadow copy;
  copy.Assign(&sh);
  EXPECT_EQ(copy.Style(), hssNone);
  EXPECT_EQ(copy.Depth(), 3);
  EXPECT_EQ(changes, 3);
}
