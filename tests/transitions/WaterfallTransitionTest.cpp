/*
 * Tests the waterfall effect, in which each line of the picture advances by its own random draw in
 * every frame until it reaches the far edge. A scripted random source makes the draws predictable,
 * so that single mask frames can be checked against exact progress values, the update rectangle
 * and the blackened pixels. The parameterised test instead runs the whole effect in each of the
 * four directions and checks only overall properties.
 */
#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/WaterfallTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class WaterfallTransitionTest : public EffectTest {};

// Draws 1, 2, 3, 0, 1, 2, 3, 0 ...
class TCycle : public TRandomSource {
public:
  // The remainder by 4 is taken first, then the one by range, so a range of 4 or more sees the
  // cycle unchanged. A range of 0 or less returns 0 without using up a draw, which also avoids a
  // division by zero.
  int32_t Random(int32_t range) override { return range > 0 ? FNext++ % 4 % range : 0; }
  double RandomFloat() override { return 0; }
  // Ignoring the seed keeps the cycle the same even if the effect seeds its source.
  void SetSeed(uint32_t) override {}

private:
  int32_t FNext = 1;
};

TEST_F(WaterfallTransitionTest, DefaultsAndDirections) {
  TWaterfallTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Waterfall");
  EXPECT_EQ(e.GetEditorClassName(), "TTransitionEffectEditor");
  EXPECT_EQ(e.Direction(), tedDown);
  // A diagonal is not among the allowed directions, so the setting is ignored and tedDown remains.
  e.SetDirection(tedDownRight);
  EXPECT_EQ(e.Direction(), tedDown);
  e.SetDirection(tedLeft);
  EXPECT_EQ(e.Direction(), tedLeft);
  e.SetSmoothingLevel(3);
  EXPECT_FALSE(e.UseSmoothing());
}

TEST_F(WaterfallTransitionTest, FrameCountIsFourFifthsOfTheLength) {
  const struct {
    TTEEffectDirection Direction;
    bool Reversed;
    // The length is the height for vertical directions and the width for horizontal ones: 570 * 4
    // / 5 = 456 and 780 * 4 / 5 = 624. Reversing does not change it.
    int Frames;
  } rows[] = {{tedDown, false, 456}, {tedUp, false, 456}, {tedRight, false, 624}, {tedLeft, true, 624}};
  for (const auto& row : rows) {
    TDriven<TWaterfallTransition> e;
    e.SetDirection(row.Direction);
    e.SetReversed(row.Reversed);
    TTETransitionData data;
    data.Width = 780;
    data.Height = 570;
    EXPECT_EQ(e.GetFrameCount(data), row.Frames) << row.Direction;
  }
}

TEST_F(WaterfallTransitionTest, EveryLineMovesByItsDrawTimesTheStepAndStopsAtTheFarEdge) {
  TDriven<TWaterfallTransition> e;
  e.SetRandomSource(std::make_unique<TCycle>());
  TTETransitionData data;
  data.Width = 8;
  data.Height = 10;
  TBitmap work, mask;
  SetupBitmap(&work, 0, 32, pf32bit, 10);
  data.Bitmap = &work;
  int frames = 0;
  e.Initialize(data, frames);
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(e.Progress().size(), 8u);
  SetupBitmap(&mask, 0, 32, pf1bit, 10);
  // The mask starts white, so black pixels are the ones the lines have passed.
  mask.Dib()->Fill(clWhite);
  e.DrawMaskForTest(&mask, 2, 2, data);
  // Draws 1, 2, 3, 0, 1, 2, 3, 0: the fourth and eighth columns stand still.
  const std::vector<int> first{2, 4, 6, 0, 2, 4, 6, 0};
  EXPECT_EQ(e.Progress(), first);
  // The furthest columns stand at 6 and that row counts as covered, so the exclusive bottom is 7.
  // Column 1 stands at 4 and is black from row 0 through row 4.
  EXPECT_EQ(e.UpdateRect(), TRect(0, 0, 8, 7));
  for (int y = 0; y < 10; ++y) EXPECT_EQ(mask.Dib()->PixelColor(1, y) == clBlack, y <= 4) << y;
  // Column 3 drew 0, so not even its first row turns black.
  EXPECT_EQ(mask.Dib()->PixelColor(3, 0), clWhite);
  // Columns that reached the length stop; one may overshoot it by up to three steps.
  for (int i = 0; i < 3; ++i) e.DrawMaskForTest(&mask, 4 + 2 * i, 2, data);
  for (int p : e.Progress()) EXPECT_LE(p, 10 + 3 * 2);
  EXPECT_EQ(e.Progress()[2], 12);  // 6 + 6, then stopped
  e.Finalize(data);
}

TEST_F(WaterfallTransitionTest, ReversedPoursUpwardsFromTheBottomEdge) {
  TDriven<TWaterfallTransition> e;
  e.SetRandomSource(std::make_unique<TCycle>());
  e.SetReversed(true);
  TTETransitionData data;
  data.Width = 8;
  data.Height = 10;
  TBitmap work, mask;
  SetupBitmap(&work, 0, 32, pf32bit, 10);
  data.Bitmap = &work;
  int frames = 0;
  e.Initialize(data, frames);
  SetupBitmap(&mask, 0, 32, pf1bit, 10);
  mask.Dib()->Fill(clWhite);
  e.DrawMaskForTest(&mask, 1, 1, data);
  // Column 1 drew 2: from h - 0 (outside) up to h - 2.
  EXPECT_EQ(e.UpdateRect(), TRect(0, 7, 8, 10));
  // The largest draw, 3 at step 1, puts the top of the update rectangle at 10 - 3 = 7. Column 1
  // reaches 8, which blackens rows 8 and 9.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(mask.Dib()->PixelColor(1, y) == clBlack, y >= 8) << y;
  e.Finalize(data);
}

class WaterfallOrderTest : public WaterfallTransitionTest,
                           public testing::WithParamInterface<std::pair<TTEEffectDirection, int>> {};

TEST_P(WaterfallOrderTest, PoursOnlyForwardAndMostLinesArriveBeforeTheEnd) {
  TDriven<TWaterfallTransition> e;
  e.SetDirection(GetParam().first);
  TMaskedDriver driver(60, 40);
  const TDrivenRun run = driver.Run(e, GetParam().second);
  EXPECT_EQ(run.Regressions, 0);
  // Lines move by random draws, so a few may still be short of the edge at the end: fewer than 240
  // of the 2400 pixels may stay unrevealed.
  EXPECT_LT(run.Unrevealed.size(), static_cast<size_t>(60 * 40 / 10));
}

INSTANTIATE_TEST_SUITE_P(Directions, WaterfallOrderTest,
                         testing::Values(std::pair{tedDown, 1}, std::pair{tedUp, 2}, std::pair{tedRight, 1},
                                         std::pair{tedLeft, 3}));

}  // namespace
}  // namespace transitions
