/*
 * Checks an effect that swaps one picture for another through a repeating 8 x 8 tile: a style
 * splits the tile into numbered cells, and each step turns one more cell to the new picture. The
 * cells are compared first through the static Cell function. Then a run on plain bitmaps goes
 * through Initialize, DrawFrame and Finalize in that order, and a run in a window is compared with
 * screenshots. A tile is eight bytes, one for each row, with bit x standing for column x.
 */
#include "EffectProbe.h"
#include "MaskedEffectDriver.h"
#include "TransitionFixture.h"
#include "EffectTest.h"
#include "transitions/effects/FuseTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

using TTile = TFuseTransition::TTile;

class FuseTransitionTest : public EffectTest {
protected:
  // Pixel(3, 2) sets row 2 to 0x08. Both coordinates must be 0 to 7: a larger y leaves the tile,
  // and a larger x loses its bit in the cast.
  static TTile Pixel(int x, int y) {
    TTile t{};
    t[static_cast<size_t>(y)] = static_cast<uint8_t>(1u << x);
    return t;
  }
  static TTile Pixels(std::initializer_list<std::pair<int, int>> points) {
    TTile t{};
    for (auto [x, y] : points) t[static_cast<size_t>(y)] |= static_cast<uint8_t>(1u << x);
    return t;
  }
};

class TFixedRandom : public TRandomSource {
public:
  explicit TFixedRandom(int32_t value) : FValue(value) {}
  int32_t Random(int32_t range) override { return FValue % range; }
  double RandomFloat() override { return 0; }
  void SetSeed(uint32_t) override {}

private:
  int32_t FValue;
};

TEST_F(FuseTransitionTest, AnswersAndStyle) {
  TFuseTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Fuse");
  EXPECT_EQ(e.GetEditorClassName(), "TFuseTransitionEditor");
  EXPECT_EQ(e.Style(), 1);
  EXPECT_FALSE(e.CanRenderOldImage());
  EXPECT_TRUE(e.NeedsWorkBitmap());
  EXPECT_TRUE(e.DrawsOnOldImage());
  e.SetStyle(14);
  EXPECT_EQ(e.Style(), 1);
  e.SetStyle(13);
  EXPECT_EQ(e.Style(), 13);
  TFuseTransition copy;
  copy.Assign(&e);
  EXPECT_EQ(copy.Style(), 13);
  // Styles 1, 8 and 9 set one pixel of the tile at each step and so need 64; the others set a
  // whole line at each of 8 steps.
  for (int style = 1; style <= 13; ++style)
    EXPECT_EQ(TFuseTransition::FrameCount(style), style == 1 || style == 8 || style == 9 ? 64 : 8) << style;
}

TEST_F(FuseTransitionTest, TheDitherOrder) {
  // The cell number that sets each tile position, rows top to bottom.
  const int grid[8][8] = {
      {2, 34, 10, 42, 3, 35, 11, 43},  {54, 30, 62, 22, 55, 31, 63, 23}, {14, 46, 6, 38, 15, 47, 7, 39},
      {58, 18, 50, 26, 59, 19, 51, 27}, {4, 36, 12, 44, 1, 33, 9, 41},    {56, 32, 64, 24, 53, 29, 61, 21},
      {16, 48, 8, 40, 13, 45, 5, 37},  {60, 20, 52, 28, 57, 17, 49, 25},
  };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(TFuseTransition::Cell(1, grid[y][x]), Pixel(x, y)) << x << "," << y;
}

TEST_F(FuseTransitionTest, TheSpiralRunsFromTheMiddleOutAndBack) {
  const auto& spiral = TFuseTransition::SpiralOrder();
  std::set<std::pair<int, int>> seen;
  for (int c = 1; c <= 64; ++c) {
    const auto [x, y] = spiral[static_cast<size_t>(c - 1)];
    seen.insert({x, y});
    EXPECT_EQ(TFuseTransition::Cell(8, c), Pixel(x, y)) << c;
    // Cells count from 1 and the array from 0. Style 9 runs the same path backwards, so its cell
    // 64 is cell 1 of style 8.
    EXPECT_EQ(TFuseTransition::Cell(9, 65 - c), Pixel(x, y)) << c;
    // Each cell touches the one before it.
    if (c > 1) {
      const auto [px, py] = spiral[static_cast<size_t>(c - 2)];
      EXPECT_EQ(std::abs(px - x) + std::abs(py - y), 1) << c;
    }
  }
  // 64 steps over 64 different positions leave none out and visit none twice.
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(spiral.front(), (std::pair<uint8_t, uint8_t>{4, 3}));
  EXPECT_EQ(spiral[16], (std::pair<uint8_t, uint8_t>{2, 1}));
  EXPECT_EQ(spiral.back(), (std::pair<uint8_t, uint8_t>{0, 0}));
}

TEST_F(FuseTransitionTest, LineStylesFillTheTileWithDisjointLines) {
  struct TRow {
    int Style, C;
    TTile Cells;
  };
  const TTile row0{0xFF, 0, 0, 0, 0, 0, 0, 0};
  const TTile column7{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  // Styles 2/3, 6/7 and 10/11 have the same line as cell 1 of one and cell 8 of the other.
  // Diagonals wrap round the tile: cell 1 of style 10 holds the pixels where x - y is 1 modulo 8,
  // which includes (0, 7).
  const TRow rows[] = {
      {2, 1, row0},
      {3, 8, row0},
      {4, 1, TTile{1, 1, 1, 1, 1, 1, 1, 1}},
      {5, 1, column7},
      {6, 1, Pixel(0, 0)},
      {6, 3, Pixels({{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}})},
      {7, 8, Pixel(0, 0)},
      {10, 1, Pixels({{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {0, 7}})},
      {11, 8, Pixels({{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {0, 7}})},
      {12, 1, Pixels({{0, 0}, {7, 1}, {6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}})},
      {13, 2, Pixels({{6, 0}, {5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}, {7, 7}})},
  };
  for (const TRow& row : rows) EXPECT_EQ(TFuseTransition::Cell(row.Style, row.C), row.Cells) << row.Style << "/" << row.C;
  for (int style = 2; style <= 13; ++style) {
    if (style == 8 || style == 9) continue;
    TTile all{};
    for (int c = 1; c <= 8; ++c) {
      const TTile cell = TFuseTransition::Cell(style, c);
      for (size_t y = 0; y < 8; ++y) {
        // Tested before the cell is added, since afterwards it would overlap itself. No overlap
        // and a full tile at the end mean that each pixel belongs to exactly one cell.
        EXPECT_EQ(all[y] & cell[y], 0) << style << "/" << c;
        all[y] |= cell[y];
      }
    }
    EXPECT_EQ(all, (TTile{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})) << style;
  }
}

TEST_F(FuseTransitionTest, ReversedRunsTheOppositeOrder) {
  TFuseTransition e;
  e.SetReversed(true);
  // Entry 0 is padding so that the style can be the index. Style 1 is its own opposite; from 2 on,
  // neighbours swap in pairs.
  const int expected[] = {0, 1, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12};
  for (int style = 1; style <= 13; ++style) {
    e.SetStyle(style);
    EXPECT_EQ(e.CurrentStyle(), expected[style]) << style;
  }
}

TEST_F(FuseTransitionTest, StyleZeroDrawsOneStyleForTheRun) {
  TProbed<TFuseTransition> e;
  e.SetStyle(0);
  e.SetRandomSource(std::make_unique<TFixedRandom>(4));
  // The source answers 4 and styles count from 1, which makes 5. Reversed then swaps it for its
  // partner, 4.
  EXPECT_EQ(e.CurrentStyle(), 5);
  e.SetReversed(true);
  EXPECT_EQ(e.CurrentStyle(), 4);
}

TEST_F(FuseTransitionTest, StepsAddSeveralCellsAndTheLastFrameLeavesTheNewPicture) {
  // Neither side is a multiple of 8, so tiles cut off at the right and bottom edges are covered
  // too.
  constexpr int kW = 20, kH = 12;
  TProbed<TFuseTransition> e;
  TBitmap work, neu;
  SetupBitmap(&work, 0, kW, pf32bit, kH);
  SetupBitmap(&neu, 0, kW, pf32bit, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      work.Dib()->SetPixelValue(x, y, OldPixel(x, y));
      neu.Dib()->SetPixelValue(x, y, NewPixel(x, y));
    }
  TTETransitionData data;
  data.Bitmap = &work;
  data.SrcImage = &work;
  data.DstImage = &neu;
  data.Width = kW;
  data.Height = kH;
  int frames = 0;
  e.Initialize(data, frames);
  ASSERT_EQ(frames, 64);
  // Frame 5 is reached in one go of 5 steps from frame 0, so cells 1 to 5 of the dither order are
  // added together. Pixel (12, 4) falls on tile position (4, 4), which is cell 1, and turns new.
  e.DrawFrame(data, 5, 5, frames, 0);
  const TTile five = Pixels({{4, 4}, {0, 0}, {4, 0}, {0, 4}, {6, 6}});
  EXPECT_EQ(e.Tile(), five);
  EXPECT_EQ(e.UpdateRect(), TRect(0, 0, kW, kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(work.Dib()->PixelValue(x, y), (five[static_cast<size_t>(y % 8)] >> (x % 8)) & 1 ? NewPixel(x, y) : OldPixel(x, y))
          << x << "," << y;
  // The 59 steps after frame 5 add cells 6 to 64, which completes the tile.
  e.DrawFrame(data, 64, 59, frames, 5);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(work.Dib()->PixelValue(x, y), NewPixel(x, y)) << x << "," << y;
  e.Finalize(data);
}

class FuseOnScreenTest : public TransitionTest {};

// The window takes each frame's cells straight: what it shows is the work picture, every frame.
TEST_F(FuseOnScreenTest, TheWindowShowsEveryFrameOfTheWorkPicture) {
  for (int style : {1, 10}) {
    TProbed<TFuseTransition> e;
    e.SetStyle(style);
    int checked = 0;
    e.OnFrame = [&](TTETransitionData& data, int frame, int) {
      const auto shot = FDriver.Screenshot();
      const TPoint origin = Area->ClientToScreen({0, 0});
      int wrong = 0, fresh = 0;
      // Taking every third row shortens the comparison and still meets all eight tile rows, in the
      // order 0, 3, 6, 1, 4, 7, 2, 5.
      for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 200; ++x) {
          const TColor work = data.Bitmap->Dib()->PixelColor(x, y);
          wrong += shot->PixelColor(origin.X + x, origin.Y + y) != work;
          fresh += work == New->Color();
        }
      EXPECT_EQ(wrong, 0) << "style " << style << " frame " << frame;
      EXPECT_GT(fresh, 0);
      ++checked;
    };
    Play(e);
    // OnFrame is not called for the last frame, which leaves 63 calls for style 1 and 7 for style
    // 10.
    EXPECT_EQ(checked, TFuseTransition::FrameCount(style) - 1);
    EXPECT_EQ(ScreenColor(AreaCentre()), New->Color());
    // The next run goes back.
    std::swap(Old, New);
  }
}

}  // namespace
}  // namespace transitions
