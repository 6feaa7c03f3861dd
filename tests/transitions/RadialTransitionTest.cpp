/*
 * Checks how the radial effect turns frame numbers into rays and how its mask grows. With default
 * settings the outer end of the ray walks clockwise along a rectangle one pixel outside the
 * picture while the inner end stays at Middle, and a frame blackens the wedge swept by its step.
 * The first tests pin exact numbers: perimeter positions, frame counts and single wedges drawn
 * straight into a one-bit mask. The parameterised test then plays whole transitions of a small
 * picture through TMaskedDriver for all seven styles, so an ordering mistake shows even where no
 * exact number is pinned.
 */
#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/RadialTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class RadialTransitionTest : public EffectTest {};

TEST_F(RadialTransitionTest, NamesSubStylesAndReversals) {
  TRadialTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Radial");
  EXPECT_EQ(e.GetEditorClassName(), "TMaskedTransitionEditor");
  EXPECT_EQ(e.StyleCount(), 7);
  // Styles count from 1; entry 0 stands for the style number 0, which has no sub-styles.
  const int counts[] = {0, 8, 8, 8, 8, 16, 8, 16};
  for (int style = 0; style <= 7; ++style) {
    EXPECT_EQ(e.GetSubStyleCount(style), counts[style]);
    // An odd sub-style and the even one after it are each other's reverse: 1 and 2, 3 and 4, up to
    // 15 and 16. This works only while the counts stay even.
    for (int sub = 1; sub <= counts[style]; ++sub)
      EXPECT_EQ(e.GetReversedSubStyle(style, sub), sub % 2 ? sub + 1 : sub - 1);
  }
}

TEST_F(RadialTransitionTest, ThePerimeterOfTheMainWindowSize) {
  const auto g = TRadialTransition::Geometry(780, 570);
  EXPECT_EQ(g.Wo, 781);
  EXPECT_EQ(g.Ho, 571);
  EXPECT_EQ(g.Middle, TPoint(390, 285));
  // The corners (-1, -1) and (781, 571) are 782 and 572 steps apart, so the way round is 2 x (782
  // + 572) = 2708.
  EXPECT_EQ(g.Perimeter, 2708);
  // Clockwise from the top-left corner of the rectangle one pixel outside the picture.
  EXPECT_EQ(g.Point(1), TPoint(-1, -1));
  EXPECT_EQ(g.Point(783), TPoint(781, -1));
  EXPECT_EQ(g.Point(1355), TPoint(781, 571));
  EXPECT_EQ(g.Point(2137), TPoint(-1, 571));
  EXPECT_EQ(g.Point(2708), TPoint(-1, 0));
  // Positions wrap: 2709 is position 1 again, and 0 is 2708, one pixel below the starting corner.
  EXPECT_EQ(g.Point(2709), TPoint(-1, -1));
  EXPECT_EQ(g.Point(0), TPoint(-1, 0));
}

TEST_F(RadialTransitionTest, FrameCountsOnTheMainWindowSize) {
  // P = 2708, Wo = 781, Ho = 571.
  struct TRow {
    int Style, SubStyle, Smoothing, Frames;
  };
  // The counts are P or parts of it: P / 2 = 1354, P / 4 = 677, P - Ho = 2137 and P - Wo = 1927.
  // Halving drops an odd frame, so 2137 becomes 1068 and 1927 becomes 963.
  const TRow rows[] = {
      {1, 1, 0, 2708}, {1, 8, 3, 2708}, {2, 1, 0, 2708}, {2, 4, 2, 1354}, {3, 1, 0, 677}, {3, 4, 2, 677},
      {3, 5, 2, 678},  {3, 8, 0, 677},  {4, 1, 0, 2137}, {4, 4, 0, 2137}, {4, 5, 0, 1927}, {4, 8, 0, 1927},
      {5, 1, 0, 2137}, {5, 8, 0, 2137}, {5, 9, 0, 1927}, {5, 3, 1, 1068}, {5, 16, 1, 963}, {6, 1, 0, 1354},
      {6, 8, 3, 1354}, {7, 1, 0, 1354}, {7, 9, 1, 677},
  };
  for (const TRow& row : rows) {
    TDriven<TRadialTransition> e;
    e.SetStyle(row.Style);
    e.SetSubStyle(row.SubStyle);
    e.SetSmoothingLevel(row.Smoothing);
    TTETransitionData data = Data(780, 570);
    EXPECT_EQ(e.GetFrameCount(data), row.Frames) << row.Style << "/" << row.SubStyle << " smoothing " << row.Smoothing;
  }
}

TEST_F(RadialTransitionTest, TheFirstRayStartsRightAboveTheCentreAndIsALine) {
  TDriven<TRadialTransition> e;
  TTETransitionData data = Data(780, 570);
  TBitmap mask;
  SetupBitmap(&mask, 0, 800, pf1bit, 570);
  mask.Dib()->Fill(clWhite);
  e.GetFrameCount(data);
  e.DrawMaskForTest(&mask, 1, 1, data);
  // Right and bottom are exclusive, so this takes in the centre row 285 and row -1, which lies off
  // the picture.
  EXPECT_EQ(e.UpdateRect(), TRect(390, -1, 391, 286));
  // A line straight up from the centre, one pixel wide.
  for (int y = 0; y <= 285; ++y) EXPECT_EQ(mask.Dib()->PixelColor(390, y), clBlack) << y;
  EXPECT_EQ(mask.Dib()->PixelColor(389, 100), clWhite);
  EXPECT_EQ(mask.Dib()->PixelColor(391, 100), clWhite);
}

TEST_F(RadialTransitionTest, AStepAcrossACornerTakesTheCornerIntoTheWedge) {
  // 9 x 7: P = 36, o12 = 5; positions 9 .. 14 run from (7, -1) round the top-right corner (9, -1)
  // down to (9, 2).
  TDriven<TRadialTransition> e;
  TTETransitionData data = Data(9, 7);
  TBitmap mask;
  SetupBitmap(&mask, 0, 32, pf1bit, 7);
  mask.Dib()->Fill(clWhite);
  e.GetFrameCount(data);
  // Frame 9 with step 6 sweeps positions 9 - 6 + 1 + 5 = 9 to 9 + 5 = 14; the corner is position
  // 11.
  e.DrawMaskForTest(&mask, 9, 6, data);
  EXPECT_EQ(e.UpdateRect(), TRect(4, -1, 10, 4));
  // Right of the chord from (7, -1) to (9, 2): inside only through the corner.
  EXPECT_EQ(mask.Dib()->PixelColor(8, 0), clBlack);
  // The last frame reaches the position just before the first ray.
  EXPECT_EQ(TRadialTransition::Geometry(9, 7).Wrap(36 + 5), 5);
}

TEST_F(RadialTransitionTest, WedgesOfChangingStepsLeaveNoHoles) {
  TDriven<TRadialTransition> e;
  TTETransitionData data = Data(780, 570);
  TBitmap mask;
  SetupBitmap(&mask, 0, 800, pf1bit, 570);
  mask.Dib()->Fill(clWhite);
  e.GetFrameCount(data);
  // Uneven steps put the seams between wedges at irregular places. One cycle adds 32, and the loop
  // ends with f at exactly 300.
  const int steps[] = {1, 1, 3, 2, 5, 1, 4, 7, 2, 2, 1, 3};
  int f = 0;
  for (int i = 0; f < 300; ++i) {
    const int s = steps[i % 12];
    f += s;
    e.DrawMaskForTest(&mask, f, s, data);
  }
  // Positions 392 .. 391 + f: from straight up to the ray ending at (389 + f, -1).
  int holes = 0;
  for (int y = 0; y < 280; ++y) {
    // Where the last ray, from (390, 285) to (689, -1), crosses row y, less two pixels to keep the
    // rounding of its edge out of the count. Row 0 gives 390 + 297 - 2 = 685.
    const int right = 390 + (f - 1) * (285 - y) / 286 - 2;
    for (int x = 391; x <= right; ++x) holes += mask.Dib()->PixelColor(x, y) != clBlack;
  }
  EXPECT_EQ(holes, 0);
}

struct TRadialCase {
  int Style, SubStyle, Smoothing, Step;
};

class RadialOrderTest : public RadialTransitionTest, public testing::WithParamInterface<TRadialCase> {};

TEST_P(RadialOrderTest, RevealsOnlyMoreAndLeavesLittleToTheFinalCopy) {
  const TRadialCase& c = GetParam();
  TDriven<TRadialTransition> e;
  e.SetStyle(c.Style);
  e.SetSubStyle(c.SubStyle);
  e.SetSmoothingLevel(c.Smoothing);
  constexpr int kWidth = 40, kHeight = 30;
  TMaskedDriver driver(kWidth, kHeight);
  const TDrivenRun run = driver.Run(e, c.Step);
  EXPECT_EQ(run.Regressions, 0);
  // Fewer than 200 of the 1200 pixels may be left for the final copy.
  EXPECT_LT(run.Unrevealed.size(), static_cast<size_t>(kWidth * kHeight / 6));
}

std::vector<TRadialCase> RadialCases() {
  std::vector<TRadialCase> cases;
  const int counts[] = {0, 8, 8, 8, 8, 16, 8, 16};
  for (int style = 1; style <= 7; ++style)
    for (int sub = 1; sub <= counts[style]; ++sub) {
      cases.push_back({style, sub, 0, 1});
      cases.push_back({style, sub, 0, 5});
    }
  // One smoothed run per style from 2 on, taking sub-style 10 where there are sixteen.
  for (int style = 2; style <= 7; style += 1) cases.push_back({style, style == 5 || style == 7 ? 10 : 3, 2, 1});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllSubStyles, RadialOrderTest, testing::ValuesIn(RadialCases()),
                         [](const testing::TestParamInfo<TRadialCase>& info) {
                           // Test names must be unique, so all four fields go in, as in
                           // Style5Sub10Smoothing2Step1.
                           const TRadialCase& c = info.param;
                           return "Style" + std::to_string(c.Style) + "Sub" + std::to_string(c.SubStyle) +
                                  "Smoothing" + std::to_string(c.Smoothing) + "Step" + std::to_string(c.Step);
                         });

}  // namespace
}  // namespace transitions
