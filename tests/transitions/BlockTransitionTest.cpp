/*
 * Tests the block effect's grid, the order in which its blocks appear and what its frames leave to
 * the final copy. Initialize turns the block or column settings and the picture size into a grid
 * and an order; BlockAt then maps a step, counted from 1, to a row and column. Some tests drive
 * Initialize, DrawFrame and Finalize by hand, while others let TMaskedDriver play a whole run and
 * report pixels not yet revealed and pixels that went back. The parameterised test at the end
 * combines both views, working out from the order which blocks must still be missing.
 */
#include <set>

#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/BlockTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class BlockTransitionTest : public EffectTest {
protected:
  // The frame count of a pass over a width x height picture.
  static int FrameCount(TDriven<TBlockTransition>& e, int width, int height) {
    TBitmap work;
    SetupBitmap(&work, 0, e.AlignWorkWidth(width), pf32bit, height);
    TTETransitionData data;
    // Nothing is drawn between Initialize and Finalize, so one picture can stand in for all three.
    data.Bitmap = data.SrcImage = data.DstImage = &work;
    // The picture keeps its own width here, although the work bitmap may be wider after
    // AlignWorkWidth.
    data.Width = width;
    data.Height = height;
    int frames = 0;
    e.Initialize(data, frames);
    e.Finalize(data);
    return frames;
  }
};

TEST_F(BlockTransitionTest, DefaultsOnTheMainWindowSizeGiveSixteenColumnsElevenRows176Frames) {
  TDriven<TBlockTransition> e;
  EXPECT_EQ(e.BlockWidth(), 50);
  EXPECT_EQ(e.BlockHeight(), 50);
  EXPECT_EQ(e.Style(), 1);
  EXPECT_EQ(e.StyleCount(), 4);
  EXPECT_EQ(e.GetDisplayName(), "Blocks");
  EXPECT_EQ(e.GetEditorClassName(), "TBlockTransitionEditor");
  // The division goes to the nearest whole number: 780 / 50 = 15.6 gives 16 columns and 570 / 50 =
  // 11.4 gives 11 rows, so 176 blocks at one a frame. Dual shows two blocks a frame, which halves
  // the count to 88.
  EXPECT_EQ(FrameCount(e, 780, 570), 176);
  EXPECT_EQ(e.GridCols(), 16);
  EXPECT_EQ(e.GridRows(), 11);
  e.SetStyle(2);
  e.SetDual(true);
  EXPECT_EQ(FrameCount(e, 780, 570), 88);
}

TEST_F(BlockTransitionTest, GridEdgeCases) {
  struct TRow {
    int BlockWidth, Cols;
    bool Puzzle;
    int Width, ExpectedCols;
  };
  const TRow rows[] = {
      {50, 0, false, 30, 1},   // narrower than a block
      {0, 500, false, 200, 200},  // more columns than pixels
      {1, 0, false, 37, 37},   // one pixel a block
      {50, 0, true, 100, 2},
      {1, 0, true, 100, 6},    // pieces at least 15 pixels wide
      // Pieces on an area under 15 pixels wide, or none at all, still get one column.
      {50, 0, true, 10, 1},
      {50, 0, true, 0, 1},
      {0, 3, true, 14, 1},
  };
  for (const TRow& row : rows) {
    TDriven<TBlockTransition> e;
    // A zero in Cols selects the block width instead. Calling both setters would not do, because
    // each one clears the other's value.
    if (row.Cols) e.SetCols(row.Cols);
    else e.SetBlockWidth(row.BlockWidth);
    e.SetPuzzle(row.Puzzle);
    const int frames = FrameCount(e, row.Width, 40);
    EXPECT_EQ(e.GridCols(), row.ExpectedCols) << row.Width;
    EXPECT_EQ(frames, e.GridCols() * e.GridRows()) << row.Width;
  }
}

TEST_F(BlockTransitionTest, PuzzlePiecesOnATinyAreaPlayWithoutFault) {
  for (int width : {10, 1}) {
    TDriven<TBlockTransition> e;
    e.SetPuzzle(true);
    e.SetStyle(2);
    e.SetRows(2);
    TMaskedDriver driver(width, 40);
    const TDrivenRun run = driver.Run(e, 1);
    // One column and two rows make two frames, even where the area is a single pixel wide.
    EXPECT_EQ(run.FrameCount, 2) << width;
    EXPECT_EQ(e.GridCols(), 1);
    EXPECT_EQ(run.Regressions, 0);
  }
}

TEST_F(BlockTransitionTest, WidthAndColumnsAreAlternatives) {
  TBlockTransition e;
  e.SetCols(-3);
  EXPECT_EQ(e.Cols(), 1);
  EXPECT_EQ(e.BlockWidth(), 0);
  // Setting a size clears the count, and setting a count clears the size. Negative input becomes
  // 1, not 0, since 0 marks the alternative not in use.
  e.SetBlockWidth(20);
  EXPECT_EQ(e.Cols(), 0);
  EXPECT_EQ(e.BlockWidth(), 20);
  e.SetRows(4);
  EXPECT_EQ(e.BlockHeight(), 0);
  e.SetRows(4);  // the same value changes nothing
  EXPECT_EQ(e.Rows(), 4);
  // Height is 0 while Rows is in use, so setting 0 again counts as no change and must not clear
  // Rows.
  e.SetBlockHeight(0);  // already 0
  EXPECT_EQ(e.Rows(), 4);
  e.SetBlockHeight(-2);
  EXPECT_EQ(e.BlockHeight(), 1);
  EXPECT_EQ(e.Rows(), 0);

  TBlockTransition copy;
  e.SetRows(5);
  e.SetDual(true);
  e.SetStyle(3);
  e.SetSubStyle(4);
  copy.Assign(&e);
  // The copy must carry over which alternative is in use on each axis: a count for the rows, a
  // size for the columns.
  EXPECT_EQ(copy.Rows(), 5);
  EXPECT_EQ(copy.BlockWidth(), 20);
  EXPECT_EQ(copy.Cols(), 0);
  EXPECT_TRUE(copy.Dual());
  EXPECT_EQ(copy.Style(), 3);
  EXPECT_EQ(copy.SubStyle(), 4);
}

TEST_F(BlockTransitionTest, SubStylesAndTheirReversals) {
  TBlockTransition e;
  // Indexed by style; index 0 is no style and has no sub-styles. Reversal swaps the neighbours 1
  // and 2, 3 and 4, and so on, while the single random sub-style is its own reverse.
  const int counts[] = {0, 1, 8, 4, 4};
  for (int style = 0; style <= 4; ++style) EXPECT_EQ(e.GetSubStyleCount(style), counts[style]) << style;
  EXPECT_EQ(e.GetReversedSubStyle(1, 1), 1);
  for (int style : {2, 3, 4}) {
    EXPECT_EQ(e.GetReversedSubStyle(style, 1), 2);
    EXPECT_EQ(e.GetReversedSubStyle(style, 2), 1);
    EXPECT_EQ(e.GetReversedSubStyle(style, 3), 4);
    EXPECT_EQ(e.GetReversedSubStyle(style, 4), 3);
  }
  EXPECT_EQ(e.GetReversedSubStyle(2, 7), 8);
  EXPECT_EQ(e.GetReversedSubStyle(2, 8), 7);
}

// The order of a 3 x 4 grid (rows x columns) as "row.col" for the first and last four steps.
std::string OrderOf(TDriven<TBlockTransition>& e, int style, int subStyle, bool dual = false) {
  e.SetStyle(style);
  e.SetSubStyle(subStyle);
  e.SetDual(dual);
  e.SetRows(3);
  e.SetCols(4);
  TBitmap work;
  // With 3 rows and 4 columns, 32 x 12 pixels make blocks of 8 x 4 without a remainder.
  SetupBitmap(&work, 0, 32, pf32bit, 12);
  TTETransitionData data;
  data.Bitmap = data.SrcImage = data.DstImage = &work;
  data.Width = 32;
  data.Height = 12;
  int frames = 0;
  e.Initialize(data, frames);
  std::string order;
  for (int i = 1; i <= 12; ++i) {
    // The order is read between Initialize and Finalize, and all twelve steps are listed.
    const auto [row, col] = e.BlockAt(i);
    order += std::to_string(row) + "." + std::to_string(col) + (i < 12 ? " " : "");
  }
  e.Finalize(data);
  return order;
}

TEST_F(BlockTransitionTest, OrdersRowByRow) {
  struct TRow {
    int Style, SubStyle;
    const char* Order;
  };
  // Style 2 sweeps in one direction, style 3 turns round at the end of each line and style 4
  // spirals inwards or outwards. Each even sub-style is the line above it read backwards, which is
  // the pairing GetReversedSubStyle gives.
  const TRow rows[] = {
      {2, 1, "1.1 1.2 1.3 1.4 2.1 2.2 2.3 2.4 3.1 3.2 3.3 3.4"},
      {2, 2, "3.4 3.3 3.2 3.1 2.4 2.3 2.2 2.1 1.4 1.3 1.2 1.1"},
      {2, 3, "3.1 3.2 3.3 3.4 2.1 2.2 2.3 2.4 1.1 1.2 1.3 1.4"},
      {2, 4, "1.4 1.3 1.2 1.1 2.4 2.3 2.2 2.1 3.4 3.3 3.2 3.1"},
      {2, 5, "1.1 2.1 3.1 1.2 2.2 3.2 1.3 2.3 3.3 1.4 2.4 3.4"},
      {2, 6, "3.4 2.4 1.4 3.3 2.3 1.3 3.2 2.2 1.2 3.1 2.1 1.1"},
      {2, 7, "1.4 2.4 3.4 1.3 2.3 3.3 1.2 2.2 3.2 1.1 2.1 3.1"},
      {2, 8, "3.1 2.1 1.1 3.2 2.2 1.2 3.3 2.3 1.3 3.4 2.4 1.4"},
      {3, 1, "1.1 1.2 1.3 1.4 2.4 2.3 2.2 2.1 3.1 3.2 3.3 3.4"},
      {3, 2, "3.4 3.3 3.2 3.1 2.1 2.2 2.3 2.4 1.4 1.3 1.2 1.1"},
      {3, 3, "1.1 2.1 3.1 3.2 2.2 1.2 1.3 2.3 3.3 3.4 2.4 1.4"},
      {3, 4, "1.4 2.4 3.4 3.3 2.3 1.3 1.2 2.2 3.2 3.1 2.1 1.1"},
      {4, 1, "1.1 1.2 1.3 1.4 2.4 3.4 3.3 3.2 3.1 2.1 2.2 2.3"},
      {4, 2, "2.3 2.2 2.1 3.1 3.2 3.3 3.4 2.4 1.4 1.3 1.2 1.1"},
      {4, 3, "1.4 1.3 1.2 1.1 2.1 3.1 3.2 3.3 3.4 2.4 2.3 2.2"},
      {4, 4, "2.2 2.3 2.4 3.4 3.3 3.2 3.1 2.1 1.1 1.2 1.3 1.4"},
  };
  for (const TRow& row : rows) {
    TDriven<TBlockTransition> e;
    EXPECT_EQ(OrderOf(e, row.Style, row.SubStyle), row.Order) << row.Style << "/" << row.SubStyle;
  }
  // With Dual the even sub-styles of sweeps and serpentines take their odd one's own order.
  TDriven<TBlockTransition> e;
  EXPECT_EQ(OrderOf(e, 2, 2, true), "1.1 1.2 1.3 1.4 2.1 2.2 2.3 2.4 3.1 3.2 3.3 3.4");
}

TEST_F(BlockTransitionTest, TheRandomOrderVisitsEveryBlockOnceFromItsOwnSource) {
  TDriven<TBlockTransition> e;
  const std::string order = OrderOf(e, 1, 1);
  std::set<std::string> blocks;
  size_t start = 0;
  // The loop runs one place past the last character so that the final block, which no space
  // follows, is stored too.
  for (size_t end = 0; end <= order.size(); ++end)
    if (end == order.size() || order[end] == ' ') {
      blocks.insert(order.substr(start, end - start));
      start = end + 1;
    }
  // Twelve steps with twelve different names mean that no block is repeated or missed.
  EXPECT_EQ(blocks.size(), 12u);
  EXPECT_NE(order, "1.1 1.2 1.3 1.4 2.1 2.2 2.3 2.4 3.1 3.2 3.3 3.4");
}

TEST_F(BlockTransitionTest, DualTakesBlocksFromBothEndsAndLeavesTheMiddleOneToTheFinalCopy) {
  TDriven<TBlockTransition> e;
  e.SetStyle(2);
  e.SetRows(1);
  e.SetCols(15);
  TMaskedDriver driver(150, 10);
  e.SetDual(true);
  const TDrivenRun run = driver.Run(e, 1);
  // Fifteen blocks taken in pairs need 8 frames. Frames 1 to 7 show 14 of them, seven from each
  // end, and leave block 8 with its 10 x 10 = 100 pixels.
  EXPECT_EQ(run.FrameCount, 8);
  // Block 8 (pixels 70..79) is all that is left.
  ASSERT_EQ(run.Unrevealed.size(), 100u);
  for (const TPoint& p : run.Unrevealed) EXPECT_TRUE(p.X >= 70 && p.X < 80) << p.X;
}

TEST_F(BlockTransitionTest, OnePixelBlocksMakeThePixelGridWithOnePixelDirtyRectangles) {
  TDriven<TBlockTransition> e;
  e.SetBlockWidth(1);
  e.SetBlockHeight(1);
  e.SetStyle(2);
  TBitmap old, neu, work;
  for (TBitmap* b : {&old, &neu, &work}) SetupBitmap(b, 0, 64, pf32bit, 30);
  TTETransitionData data;
  data.Bitmap = &work;
  data.SrcImage = &old;
  data.DstImage = &neu;
  data.Width = 40;
  data.Height = 30;
  int frames = 0;
  e.Initialize(data, frames);
  EXPECT_EQ(frames, 1200);
  // One large step from frame 0 to 120 must reveal 120 blocks at once. They follow the rows of 40,
  // so i = 85 is column 5 in row 2 and gives the rectangle 5, 2, 6, 3, with right and bottom
  // exclusive.
  e.DrawFrame(data, 120, 120, frames, 0);
  ASSERT_EQ(e.DirtyRects()->Count(), 120);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(e.DirtyRects()->GetRect(i), TRect(i % 40, i / 40, i % 40 + 1, i / 40 + 1));
  e.Finalize(data);
}

// --- every order and sub-style: frames only ever reveal more, and the picture ends on the new one

struct TBlockCase {
  // Parameters of one run: BlockSize is used for both width and height, and Step is the number of
  // frames advanced per drawing.
  int Style, SubStyle;
  bool Dual, Puzzle;
  int BlockSize, Step;
};

std::string CaseName(const testing::TestParamInfo<TBlockCase>& info) {
  const TBlockCase& c = info.param;
  // GoogleTest needs a unique name of letters, digits and underscores for each case, so every
  // field that varies goes into it.
  return "Style" + std::to_string(c.Style) + "Sub" + std::to_string(c.SubStyle) + (c.Dual ? "Dual" : "") +
         (c.Puzzle ? "Puzzle" : "") + "Block" + std::to_string(c.BlockSize) + "Step" + std::to_string(c.Step);
}

std::vector<TBlockCase> BlockCases() {
  std::vector<TBlockCase> cases;
  // These are the counts GetSubStyleCount gives; the loops make 17 orders, each with and without
  // Dual.
  const int subStyles[] = {0, 1, 8, 4, 4};
  for (int style = 1; style <= 4; ++style)
    for (int sub = 1; sub <= subStyles[style]; ++sub)
      for (bool dual : {false, true}) cases.push_back({style, sub, dual, false, 25, 1});
  cases.push_back({1, 1, false, true, 25, 1});
  cases.push_back({2, 5, true, true, 25, 1});
  cases.push_back({4, 2, false, true, 40, 2});
  cases.push_back({3, 3, false, false, 8, 160});   // large steps go through the masked copy
  cases.push_back({1, 1, false, false, 2, 700});   // 2-pixel blocks, beyond the dirty-rectangle limit
  cases.push_back({4, 1, true, false, 2, 300});
  cases.push_back({1, 1, false, false, 1, 5000});  // the pixel grid
  cases.push_back({2, 3, false, false, 1, 120});
  return cases;
}

class BlockOrderTest : public BlockTransitionTest, public testing::WithParamInterface<TBlockCase> {};

TEST_P(BlockOrderTest, RevealsOnlyMoreAndLeavesOnlyTheLastStepsToTheFinalCopy) {
  const TBlockCase& c = GetParam();
  TDriven<TBlockTransition> e;
  e.SetStyle(c.Style);
  e.SetSubStyle(c.SubStyle);
  e.SetDual(c.Dual);
  e.SetPuzzle(c.Puzzle);
  e.SetBlockWidth(c.BlockSize);
  e.SetBlockHeight(c.BlockSize);
  constexpr int kWidth = 200, kHeight = 120;
  TMaskedDriver driver(kWidth, kHeight);
  driver.Run(e, c.Step, [&](const TDrivenRun& run) {
  EXPECT_EQ(run.Regressions, 0);
  // What the frames drawn left out: the steps of the order after the last one drawn.
  const int n = e.GridCols() * e.GridRows();
  // The last frame drawn is the largest multiple of Step below FrameCount. Blocks of 8 pixels on
  // 200 x 120 give 25 x 15 = 375 frames; at step 160 that is 320, leaving steps 321 to 375.
  const int drawn = (run.FrameCount - 1) / c.Step * c.Step;
  // Dual has no effect on the random order, which still shows one block a frame.
  const bool dual = c.Dual && c.Style != 1;
  std::vector<TRect> left;
  for (int i = (dual ? 2 * drawn : drawn) + 1; i <= n; ++i) {
    // In dual runs odd steps count from the front and even ones from the back. With 40 blocks, 19
    // drawn frames cover 38 steps; step 39 is then block 20 and step 40 is block 21, the two in
    // the middle.
    const int k = dual ? (i % 2 ? i / 2 + 1 : n - i / 2 + 1) : i;
    const auto [row, col] = e.BlockAt(k);
    left.push_back(e.PieceRect(row, col, kWidth, kHeight));
  }
  ASSERT_FALSE(left.empty());
  for (const TPoint& p : run.Unrevealed) {
    bool inLeft = false;
    for (const TRect& r : left) inLeft = inLeft || (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom);
    ASSERT_TRUE(inLeft) << p.X << "," << p.Y;
  }
  // For plain blocks the counts must match too, so the unrevealed pixels fill the remaining
  // rectangles completely. For puzzle pieces the rectangle serves only as an outer bound.
  if (!c.Puzzle) {
    size_t area = 0;
    for (const TRect& r : left) area += static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height());
    EXPECT_EQ(run.Unrevealed.size(), area);
  }
  });
}

INSTANTIATE_TEST_SUITE_P(AllOrders, BlockOrderTest, testing::ValuesIn(BlockCases()), CaseName);

}  // namespace
}  // namespace transitions
