/*
 * Checks the circle effect at three levels: its answers about styles and frame counts, the
 * rectangles one mask frame records, and whole runs in many settings. The first tests drive the
 * effect by hand with chosen frame and step values. The parameterised test takes its settings from
 * CircleCases, lets TMaskedDriver play a run and judges the result by its regressions and by what
 * is still unrevealed.
 */
#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/CircleTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class CircleTransitionTest : public EffectTest {};

// The style 1 count is the distance from the centre to a corner, rounded up: sqrt(390² + 285²) =
// 483.04 gives 484. Style 2 matches the full diagonal, 966.07, and so 967.
TEST_F(CircleTransitionTest, FrameCountsOnTheMainWindowSize) {
  struct TRow {
    int Style, SubStyle, Frames;
  };
  const TRow rows[] = {
      {1, 1, 484}, {1, 2, 484}, {2, 1, 967}, {2, 6, 967},
      {3, 1, 831}, {3, 2, 831}, {3, 5, 831}, {3, 6, 831},
      {3, 3, 692}, {3, 4, 692}, {3, 7, 692}, {3, 8, 692},
  };
  for (const TRow& row : rows) {
    TDriven<TCircleTransition> e;
    e.SetStyle(row.Style);
    e.SetSubStyle(row.SubStyle);
    TTETransitionData data;
    data.Width = 780;
    data.Height = 570;
    EXPECT_EQ(e.GetFrameCount(data), row.Frames) << row.Style << "/" << row.SubStyle;
  }
}

TEST_F(CircleTransitionTest, NamesSubStylesAndReversals) {
  TCircleTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Circle");
  EXPECT_EQ(e.GetEditorClassName(), "TMaskedTransitionEditor");
  EXPECT_EQ(e.StyleCount(), 3);
  // Indexed by style, so entry 0 stands for style 0, which has no sub-styles.
  const int counts[] = {0, 2, 8, 8};
  for (int style = 0; style <= 3; ++style) EXPECT_EQ(e.GetSubStyleCount(style), counts[style]);
  EXPECT_EQ(e.GetReversedSubStyle(1, 1), 2);
  EXPECT_EQ(e.GetReversedSubStyle(1, 2), 1);
  for (int style : {2, 3})
    for (int sub = 1; sub <= 4; ++sub) {
      EXPECT_EQ(e.GetReversedSubStyle(style, sub), sub + 4);
      EXPECT_EQ(e.GetReversedSubStyle(style, sub + 4), sub);
    }
}

TEST_F(CircleTransitionTest, TheFirstFrameOfTheCentreCircleRevealsTheFirstRadiusAndLeavesNothingOut) {
  TDriven<TCircleTransition> e;
  TTETransitionData data;
  data.Width = 100;
  data.Height = 60;
  TBitmap mask;
  SetupBitmap(&mask, 0, 128, pf1bit, 60);
  e.GetFrameCount(data);
  e.DrawMaskForTest(&mask, 3, 3, data);
  // The centre of 100 x 60 is (50, 30), and radius 3 around it spans 47 to 53 and 27 to 33.
  EXPECT_EQ(e.UpdateRect(), TRect(47, 27, 53, 33));
  EXPECT_EQ(e.UnUpdateRect(), TRect());
  // Frame 10 with step 4 follows frame 6, so the circle grows from radius 6 to radius 10.
  e.DrawMaskForTest(&mask, 10, 4, data);
  EXPECT_EQ(e.UpdateRect(), TRect(40, 20, 60, 40));
  // The previous circle of radius 6 holds the square shrunk by 6 - round(sqrt(18)) + 1 = 3.
  EXPECT_EQ(e.UnUpdateRect(), TRect(47, 27, 53, 33));
}

struct TCircleCase {
  int Style, SubStyle, Smoothing, Step;
};

// GoogleTest wants unique names of letters, digits and underscores, so all four values go into the
// name.
std::string CaseName(const testing::TestParamInfo<TCircleCase>& info) {
  const TCircleCase& c = info.param;
  return "Style" + std::to_string(c.Style) + "Sub" + std::to_string(c.SubStyle) + "Smoothing" +
         std::to_string(c.Smoothing) + "Step" + std::to_string(c.Step);
}

std::vector<TCircleCase> CircleCases() {
  std::vector<TCircleCase> cases;
  const int subStyles[] = {0, 2, 8, 8};
  for (int style = 1; style <= 3; ++style)
    for (int sub = 1; sub <= subStyles[style]; ++sub) cases.push_back({style, sub, 0, 1});
  // The loop above covers 18 sub-styles unsmoothed at step 1. These six add larger steps and
  // smoothing.
  cases.push_back({1, 1, 0, 7});
  cases.push_back({2, 7, 0, 5});
  cases.push_back({1, 1, 1, 1});
  cases.push_back({1, 2, 3, 2});
  cases.push_back({2, 4, 6, 3});
  cases.push_back({3, 8, 2, 1});
  return cases;
}

class CircleOrderTest : public CircleTransitionTest, public testing::WithParamInterface<TCircleCase> {};

TEST_P(CircleOrderTest, RevealsOnlyMoreAndLeavesLittleToTheFinalCopy) {
  const TCircleCase& c = GetParam();
  TDriven<TCircleTransition> e;
  e.SetStyle(c.Style);
  e.SetSubStyle(c.SubStyle);
  e.SetSmoothingLevel(c.Smoothing);
  // The bound below comes to 120 * 80 / 50 = 192 of 9600 pixels.
  constexpr int kWidth = 120, kHeight = 80;
  TMaskedDriver driver(kWidth, kHeight);
  const TDrivenRun run = driver.Run(e, c.Step);
  EXPECT_EQ(run.Regressions, 0);
  // The last frame drawn leaves at most a sliver at the edge (or around the point a circle shrank
  // onto) to the final copy.
  EXPECT_LT(run.Unrevealed.size(), static_cast<size_t>(kWidth * kHeight / 50));
}

INSTANTIATE_TEST_SUITE_P(AllSubStyles, CircleOrderTest, testing::ValuesIn(CircleCases()), CaseName);

}  // namespace
}  // namespace transitions
