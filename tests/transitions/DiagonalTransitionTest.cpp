/*
 * Checks the diagonal effect from its line geometry up to complete runs. Static line functions
 * give the ends of a numbered diagonal, a single mask frame shows which lines are drawn and which
 * rectangles are recorded, and DrawFrame shows the mask being used and cleared again. The tests
 * that draw by hand call Initialize before the first frame and Finalize after the last. The
 * parameterised test hands the effect to TMaskedDriver and bounds what the run leaves unrevealed.
 */
#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/DiagonalTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class DiagonalTransitionTest : public EffectTest {};

TEST_F(DiagonalTransitionTest, NamesSubStylesAndReversals) {
  TDiagonalTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Diagonal");
  EXPECT_EQ(e.GetEditorClassName(), "TMaskedTransitionEditor");
  EXPECT_EQ(e.StyleCount(), 2);
  EXPECT_EQ(e.Style(), 1);
  EXPECT_EQ(e.SubStyle(), 1);
  const int counts[] = {0, 4, 4};
  for (int style = 0; style <= 2; ++style) EXPECT_EQ(e.GetSubStyleCount(style), counts[style]);
  // Indexed by sub-style, with entry 0 as padding. Style 1 swaps neighbours (1 with 2, 3 with 4),
  // while style 2 swaps across the halves (1 with 3, 2 with 4).
  const int style1[] = {0, 2, 1, 4, 3}, style2[] = {0, 3, 4, 1, 2};
  for (int sub = 1; sub <= 4; ++sub) {
    EXPECT_EQ(e.GetReversedSubStyle(1, sub), style1[sub]);
    EXPECT_EQ(e.GetReversedSubStyle(2, sub), style2[sub]);
  }
}

TEST_F(DiagonalTransitionTest, OneFramePerDiagonalLine) {
  // A W x H picture has W + H - 1 diagonals: 780 + 570 - 1 = 1349 and 5 + 3 - 1 = 7.
  const struct {
    int W, H, Frames;
  } rows[] = {{1, 1, 1}, {780, 570, 1349}, {5, 3, 7}};
  for (const auto& row : rows) {
    TDriven<TDiagonalTransition> e;
    TTETransitionData data = Data(row.W, row.H);
    EXPECT_EQ(e.GetFrameCount(data), row.Frames) << row.W << "x" << row.H;
  }
}

TEST_F(DiagonalTransitionTest, LinesRunBetweenTheirEnds) {
  // 5 x 3: falling line 1 is the top-left pixel, line 4 runs from (1, 2) to (3, 0); rising line 1
  // is the bottom-left pixel, line 7 the top-right one.
  using D = TDiagonalTransition;
  EXPECT_EQ(D::FallingLine(1, 5, 3).Start, TPoint(0, 0));
  EXPECT_EQ(D::FallingLine(1, 5, 3).End, TPoint(0, 0));
  EXPECT_EQ(D::FallingLine(4, 5, 3).Start, TPoint(1, 2));
  EXPECT_EQ(D::FallingLine(4, 5, 3).End, TPoint(3, 0));
  EXPECT_EQ(D::FallingLine(7, 5, 3).Start, TPoint(4, 2));
  EXPECT_EQ(D::RisingLine(1, 5, 3).Start, TPoint(0, 2));
  EXPECT_EQ(D::RisingLine(1, 5, 3).End, TPoint(0, 2));
  EXPECT_EQ(D::RisingLine(3, 5, 3).Start, TPoint(0, 0));
  EXPECT_EQ(D::RisingLine(3, 5, 3).End, TPoint(2, 2));
  EXPECT_EQ(D::RisingLine(7, 5, 3).Start, TPoint(4, 0));
  EXPECT_EQ(D::RisingLine(7, 5, 3).End, TPoint(4, 0));
}

TEST_F(DiagonalTransitionTest, AFrameDrawsItsLinesAndRecordsSquaresAlongThem) {
  TDriven<TDiagonalTransition> e;
  TTETransitionData data = Data(40, 30);
  TBitmap mask;
  // The mask is 64 wide for a picture of 40, a multiple of the 32 bits to which DIB scan lines are
  // padded.
  SetupBitmap(&mask, 0, 64, pf1bit, 30);
  // Frames draw black, so the white fill lets the loop below tell drawn pixels from untouched
  // ones.
  mask.Dib()->Fill(clWhite);
  TBitmap work;
  SetupBitmap(&work, 0, 64, pf32bit, 30);
  data.Bitmap = &work;
  int frames = 0;
  e.Initialize(data, frames);
  // Lines 8 .. 10: x + y = 7 .. 9.
  e.DrawMaskForTest(&mask, 10, 3, data);
  // Only the picture's 40 columns are compared, not the mask's spare columns from 40 to 63.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(mask.Dib()->PixelColor(x, y) == clBlack, x + y >= 7 && x + y <= 9) << x << "," << y;
  EXPECT_EQ(e.UpdateRect(), TRect(0, 0, 10, 10));
  // The first square's lower-left corner sits on (0, 9), widened by 2 to the left; the next one
  // lies above the first line's end (7, 0).
  ASSERT_EQ(e.DirtyRects()->Count(), 1);
  EXPECT_EQ(e.DirtyRects()->GetRect(0), TRect(0, 0, 16, 10));
  e.Finalize(data);
}

TEST_F(DiagonalTransitionTest, WithoutSmoothingTheMaskIsWhiteAgainAfterEveryFrame) {
  TDriven<TDiagonalTransition> e;
  TTETransitionData data = Data(40, 30);
  TBitmap work, neu;
  SetupBitmap(&work, 0, 64, pf32bit, 30);
  SetupBitmap(&neu, 0, 64, pf32bit, 30);
  // Blue marks what was copied from the new picture, since the work bitmap is not filled with it.
  neu.Dib()->Fill(clBlue);
  data.Bitmap = &work;
  data.DstImage = &neu;
  int frames = 0;
  e.Initialize(data, frames);
  e.DrawFrame(data, 10, 3, frames, 7);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(e.Mask()->Dib()->PixelColor(x, y), clWhite) << x << "," << y;
  // The copy took the frame's lines only.
  EXPECT_EQ(work.Dib()->PixelColor(0, 7), clBlue);
  EXPECT_NE(work.Dib()->PixelColor(0, 6), clBlue);
  e.Finalize(data);
}

struct TDiagonalCase {
  int Style, SubStyle, Smoothing, Step;
};

class DiagonalOrderTest : public DiagonalTransitionTest, public testing::WithParamInterface<TDiagonalCase> {};

TEST_P(DiagonalOrderTest, RevealsOnlyMoreAndLeavesTheLastLineToTheFinalCopy) {
  const TDiagonalCase& c = GetParam();
  TDriven<TDiagonalTransition> e;
  e.SetStyle(c.Style);
  e.SetSubStyle(c.SubStyle);
  e.SetSmoothingLevel(c.Smoothing);
  constexpr int kWidth = 50, kHeight = 30;
  TMaskedDriver driver(kWidth, kHeight);
  const TDrivenRun run = driver.Run(e, c.Step);
  EXPECT_EQ(run.Regressions, 0);
  // The last lines: a corner pixel or two (style 1) or a stretch of the middle diagonal (style 2).
  const int left = c.Smoothing ? kWidth * kHeight / 10 : c.Style == 1 ? 2 * c.Step + 2 : c.Step * kHeight;
  // The bound is 150 pixels with smoothing. Without it, step 3 allows 2 * 3 + 2 = 8 pixels in
  // style 1 and 3 * 30 = 90 in style 2.
  EXPECT_LE(run.Unrevealed.size(), static_cast<size_t>(left));
}

// Yields 2 * 4 * 2 = 16 unsmoothed cases and two smoothed ones, 18 in all.
std::vector<TDiagonalCase> DiagonalCases() {
  std::vector<TDiagonalCase> cases;
  for (int style = 1; style <= 2; ++style)
    for (int sub = 1; sub <= 4; ++sub)
      for (int step : {1, 3}) cases.push_back({style, sub, 0, step});
  cases.push_back({1, 1, 2, 1});
  cases.push_back({1, 4, 4, 2});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllSubStyles, DiagonalOrderTest, testing::ValuesIn(DiagonalCases()),
                         [](const testing::TestParamInfo<TDiagonalCase>& info) {
                           const TDiagonalCase& c = info.param;
                           return "Style" + std::to_string(c.Style) + "Sub" + std::to_string(c.SubStyle) +
                                  "Smoothing" + std::to_string(c.Smoothing) + "Step" + std::to_string(c.Step);
                         });

}  // namespace
}  // namespace transitions
