/*
 * Plays single frames of the roll effect on small in-memory pictures and compares the work bitmap
 * pixel by pixel with a prediction. Start builds the old, new and work pictures and calls
 * Initialize; a test then calls DrawFrame with a frame, a step and the previous frame, reads Band
 * and Strip, and ends with Finalize. The pictures are computed from x and y, so a wrong source
 * line shows up as a wrong value. The context's HasMMX flag decides between a shaded and a flat
 * band, and is shared state that must be set before Start.
 */
#include <algorithm>

#include <functional>

#include "EffectTest.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {
namespace {

using namespace platform;

// Re-exports the frame calls as public, so that a test can draw one chosen frame without a window
// or a clock.
class TDrivenRoll : public TRollTransition {
public:
  using TRollTransition::DrawFrame;
  using TRollTransition::Finalize;
  using TRollTransition::Initialize;
  using TRollTransition::UpdateRect;
};

class RollTransitionTest : public EffectTest {
protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Set anew for each test because some switch it off. Without it Mode3D is false, the band is
    // copied unshaded and the work width is not aligned.
    TransitionContext().HasMMX = 1;
  }

  // Pictures whose bytes run over the whole range, so shading saturates at both ends.
  static uint32_t OldValue(int x, int y) { return static_cast<uint32_t>((x * 17 + y * 3) & 0xFF) * 0x00010101u; }
  // The low byte follows x and the second follows y, so within 16 x 12 a pixel tells exactly which
  // column and row it came from. The upper two bytes are fixed at 0x7F and 0x40.
  static uint32_t NewValue(int x, int y) {
    return static_cast<uint32_t>((x * 16 + 5) & 0xFF) | static_cast<uint32_t>((y * 23) & 0xFF) << 8 | 0x7F0000u |
           0x40000000u;
  }

  static std::unique_ptr<TBitmap> Make(int w, int h, const std::function<uint32_t(int, int)>& value) {
    auto bitmap = std::make_unique<TBitmap>();
    SetupBitmap(bitmap.get(), 0, w, pf32bit, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmap->Dib()->SetPixelValue(x, y, value(x, y));
    return bitmap;
  }

  // Data holds raw pointers to the three bitmaps owned here, so the run must outlive the frames
  // drawn from it. Returning it by value moves the unique_ptrs but leaves the bitmaps at their
  // addresses.
  struct TRun {
    std::unique_ptr<TBitmap> Old, New, Work;
    TTETransitionData Data;
    int Frames = 0;
  };
  // Direction, Size, Use3D and HasMMX have to be set before this call, since the bitmap width and
  // the frame count are worked out here. The count is one more than the lines to cross: 13 for 12
  // rows, 17 for 16 columns. The work picture starts as zeros, so a pixel left undrawn cannot pass
  // for one of the new picture.
  static TRun Start(TDrivenRoll& e, int w, int h) {
    TRun run;
    run.Old = Make(e.AlignWorkWidth(w), h, OldValue);
    run.New = Make(e.AlignWorkWidth(w), h, NewValue);
    run.Work = Make(e.AlignWorkWidth(w), h, [](int, int) { return 0u; });
    run.Data.Bitmap = run.Work.get();
    run.Data.SrcImage = run.Old.get();
    run.Data.DstImage = run.New.get();
    run.Data.Width = w;
    run.Data.Height = h;
    run.Data.PixelFormat = pf32bit;
    e.Initialize(run.Data, run.Frames);
    return run;
  }
  // Every byte of the pixel with the amount added, held within 0 .. 255.
  static uint32_t Shaded(uint32_t pixel, int amount) {
    // The top byte is shaded like the colours: 0x40 is 64, so +110 gives 174 and -110 stops at 0.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= static_cast<uint32_t>(std::clamp(static_cast<int>((pixel >> shift) & 0xFF) + amount, 0, 255)) << shift;
    return out;
  }
};

TEST_F(RollTransitionTest, DefaultsNamesAndAssign) {
  TRollTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Roll");
  EXPECT_EQ(e.GetEditorClassName(), "TRollTransitionEditor");
  EXPECT_EQ(e.Direction(), tedDown);
  EXPECT_EQ(e.Size(), 60);
  EXPECT_TRUE(e.Use3D());
  EXPECT_TRUE(e.Unroll());
  EXPECT_TRUE(e.NeedsWorkBitmap());
  EXPECT_TRUE(e.Mode3D());
  EXPECT_EQ(e.GetWorkPixelFormat(), pf32bit);
  EXPECT_EQ(e.AlignWorkWidth(781), 784);
  TRollTransition other;
  // All four values differ from the defaults checked above, so a setting that Assign left out
  // would show.
  other.SetSize(7);
  other.SetUse3D(false);
  other.SetUnroll(false);
  other.SetDirection(tedLeft);
  e.Assign(&other);
  EXPECT_EQ(e.Size(), 7);
  EXPECT_FALSE(e.Use3D());
  EXPECT_FALSE(e.Unroll());
  EXPECT_EQ(e.Direction(), tedLeft);
  // Without 3D the work picture is the screen's and keeps its width.
  EXPECT_EQ(e.AlignWorkWidth(781), 781);
}

TEST_F(RollTransitionTest, WithoutTheVectorUnitTheBandIsFlat) {
  TransitionContext().HasMMX = 0;
  TRollTransition e;
  EXPECT_FALSE(e.Mode3D());
  EXPECT_EQ(e.AlignWorkWidth(781), 781);
}

TEST_F(RollTransitionTest, ShadingProfiles) {
  using P = std::vector<int>;
  // A profile has one entry per band line plus a zero at either end, so size n gives n + 2 entries
  // and band lines count from 1. It reads the same from both rims; an even size has its middle
  // value twice.
  EXPECT_EQ(TRollTransition::ShadingProfile(1), (P{0, 110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(2), (P{0, -110, 110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(3), (P{0, -110, 110, -110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(4), (P{0, -110, 110, 110, -110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(5), (P{0, -110, 0, 110, 0, -110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(7), (P{0, -110, -37, 37, 110, 37, -37, -110, 0}));
  EXPECT_EQ(TRollTransition::ShadingProfile(8), (P{0, -110, -37, 37, 110, 110, 37, -37, -110, 0}));
  // x = 27.5: halves round to even.
  const P p17 = TRollTransition::ShadingProfile(17);
  EXPECT_EQ(p17[2], -82);
  EXPECT_EQ(p17[4], -28);
  EXPECT_EQ(p17[16], -82);
  EXPECT_EQ(p17[8], 82);
  const P p60 = TRollTransition::ShadingProfile(60);
  ASSERT_EQ(p60.size(), 62u);
  // Dark rims ramping up to a bright middle: -110, -g(1) .. -g(14) from each rim, then +g(14) ..
  // +g(1) and +110 twice in the middle, g(e) = round(110 - e x 220 / 29).
  const P g{0, 102, 95, 87, 80, 72, 64, 57, 49, 42, 34, 27, 19, 11, 4};
  EXPECT_EQ(p60[1], -110);
  EXPECT_EQ(p60[60], -110);
  // Four ramps of 14 entries, which with the six single entries checked around the loop make up
  // all 62. For e = 1, 110 - 220 / 29 = 102.4 gives 102.
  for (size_t e = 1; e <= 14; ++e) {
    EXPECT_EQ(p60[e + 1], -g[e]) << e;
    EXPECT_EQ(p60[60 - e], -g[e]) << e;
    EXPECT_EQ(p60[30 - e], g[e]) << e;
    EXPECT_EQ(p60[31 + e], g[e]) << e;
  }
  EXPECT_EQ(p60[30], 110);
  EXPECT_EQ(p60[31], 110);
  EXPECT_EQ(p60[0], 0);
  EXPECT_EQ(p60[61], 0);
}

TEST_F(RollTransitionTest, TheBandOnTheMainWindowSizeThinsOutAtTheEnd) {
  TDrivenRoll e;
  TRun run = Start(e, 780, 570);
  EXPECT_EQ(run.Frames, 571);
  e.DrawFrame(run.Data, 500, 500, run.Frames, 0);
  EXPECT_EQ(e.Band(), TRect(0, 440, 780, 500));
  // Only 570 - 540 = 30 rows are still to be unrolled, so the band thins from 60 to 30. The strip
  // begins at 440, the top of the previous band, because the rows that band covered must be
  // replaced by the new picture.
  e.DrawFrame(run.Data, 540, 40, run.Frames, 500);
  EXPECT_EQ(e.Band(), TRect(0, 510, 780, 540));
  // The strip behind the band is the new picture in place.
  EXPECT_EQ(e.Strip(), TRect(0, 440, 780, 510));
  EXPECT_EQ(run.Work->Dib()->PixelValue(3, 509), NewValue(3, 509));
  e.Finalize(run.Data);
}

TEST_F(RollTransitionTest, ReversedRollsUpFromTheBottom) {
  TDrivenRoll e;
  // Reversing the default, unrolling downwards, gives rolling up towards the top. After 10 of 30
  // rows the edge is at row 20, and the band is 10 thick despite Size 60, as no more has been
  // rolled up yet.
  e.SetReversed(true);
  EXPECT_FALSE(e.Unrolling());
  TRun run = Start(e, 40, 30);
  e.DrawFrame(run.Data, 10, 10, run.Frames, 0);
  EXPECT_EQ(e.Band(), TRect(0, 10, 40, 20));
  EXPECT_EQ(e.Strip(), TRect(0, 20, 40, 30));
  e.Finalize(run.Data);
}

TEST_F(RollTransitionTest, TheUnrollingBandShowsTheNewPictureShadedLineByLine) {
  TDrivenRoll e;
  e.SetSize(5);
  TRun run = Start(e, 16, 12);
  ASSERT_EQ(run.Frames, 13);
  e.DrawFrame(run.Data, 4, 4, run.Frames, 0);
  // Rows -1 .. 3 hold the band; row y shows new row 2 x 4 - 1 - y, the bottom row gets entry 1.
  EXPECT_EQ(e.Band(), TRect(0, -1, 16, 4));
  // The band keeps its full five rows although one lies above the picture; the update rectangle is
  // cut to the picture.
  EXPECT_EQ(e.UpdateRect(), TRect(0, 0, 16, 4));
  // Row 3 takes entry 1 and row 0 takes entry 4; entry 5 belongs to row -1 and is not seen.
  const std::vector<int> profile = TRollTransition::ShadingProfile(5);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(run.Work->Dib()->PixelValue(x, y), Shaded(NewValue(x, 7 - y), profile[static_cast<size_t>(4 - y)]))
          << x << "," << y;
  e.Finalize(run.Data);
}

TEST_F(RollTransitionTest, TheRollingBandShowsTheOldPictureShadedColumnByColumn) {
  TDrivenRoll e;
  e.SetUnroll(false);
  e.SetDirection(tedRight);
  e.SetSize(5);
  TRun run = Start(e, 16, 12);
  ASSERT_EQ(run.Frames, 17);
  e.DrawFrame(run.Data, 3, 3, run.Frames, 0);
  // Columns 3 .. 5: the band three lines thick, column x showing old column 2 x 3 - x; columns
  // 0 .. 2 behind it are the new picture.
  EXPECT_EQ(e.Band(), TRect(3, 0, 6, 12));
  // The profile follows the present thickness of 3, not Size 5. Column 3 shows old column 3 with
  // entry 1, column 5 shows old column 1 with entry 3.
  const std::vector<int> profile = TRollTransition::ShadingProfile(3);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(run.Work->Dib()->PixelValue(x, y), NewValue(x, y));
    for (int x = 3; x < 6; ++x)
      EXPECT_EQ(run.Work->Dib()->PixelValue(x, y), Shaded(OldValue(6 - x, y), profile[static_cast<size_t>(x - 2)]))
          << x << "," << y;
  }
  e.Finalize(run.Data);
}

// Each band line shows the sheet folded over at one side of the band: the underside, mirrored.
TEST_F(RollTransitionTest, TheBandShowsTheSheetMirroredInEveryDirection) {
  // With shading off, band pixels can be compared with the pictures directly.
  TransitionContext().HasMMX = 0;
  struct TCase {
    TTEEffectDirection Direction;
    bool Unroll;
    TRect Band;                          // after frame 6 of a 16 x 12 picture, Size 4
    std::function<int(int)> SourceLine;  // the sheet's column or row shown by band line i
  };
  // Frame 6 puts the moving edge at 6 for right and down, 16 - 6 = 10 for left and 12 - 6 = 6 for
  // up. An unrolling band lies behind that edge and a rolling band ahead of it. In the first row,
  // column 5 shows sheet column 6 and column 2 shows column 9.
  const std::vector<TCase> cases = {
      {tedRight, true, TRect(2, 0, 6, 12), [](int x) { return 2 * 6 - 1 - x; }},
      {tedLeft, true, TRect(10, 0, 14, 12), [](int x) { return 2 * 10 - x; }},
      {tedDown, true, TRect(0, 2, 16, 6), [](int y) { return 2 * 6 - 1 - y; }},
      {tedUp, true, TRect(0, 6, 16, 10), [](int y) { return 2 * 6 - y; }},
      {tedRight, false, TRect(6, 0, 10, 12), [](int x) { return 2 * 6 - x; }},
      {tedLeft, false, TRect(6, 0, 10, 12), [](int x) { return 2 * 10 - 1 - x; }},
      {tedDown, false, TRect(0, 6, 16, 10), [](int y) { return 2 * 6 - y; }},
      {tedUp, false, TRect(0, 2, 16, 6), [](int y) { return 2 * 6 - 1 - y; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Direction) + (c.Unroll ? " unrolling" : " rolling"));
    TDrivenRoll e;
    e.SetDirection(c.Direction);
    e.SetUnroll(c.Unroll);
    e.SetSize(4);
    TRun run = Start(e, 16, 12);
    e.DrawFrame(run.Data, 6, 6, run.Frames, 0);
    ASSERT_EQ(e.Band(), c.Band);
    // Unrolling lays the new picture down, rolling takes the old one away, so the underside
    // belongs to a different picture in each case.
    const auto sheet = c.Unroll ? NewValue : OldValue;
    for (int y = c.Band.Top; y < c.Band.Bottom; ++y)
      for (int x = c.Band.Left; x < c.Band.Right; ++x) {
        const bool horizontal = c.Direction == tedRight || c.Direction == tedLeft;
        const uint32_t expected = horizontal ? sheet(c.SourceLine(x), y) : sheet(x, c.SourceLine(y));
        ASSERT_EQ(run.Work->Dib()->PixelValue(x, y), expected) << x << "," << y;
      }
    e.Finalize(run.Data);
  }
}

TEST_F(RollTransitionTest, WithoutTheVectorUnitTheBandIsCopiedUnshaded) {
  // Same frame as in the shaded test: the mirroring 7 - y stays, and just the profile is gone.
  TransitionContext().HasMMX = 0;
  TDrivenRoll e;
  e.SetSize(5);
  TRun run = Start(e, 16, 12);
  e.DrawFrame(run.Data, 4, 4, run.Frames, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(run.Work->Dib()->PixelValue(x, y), NewValue(x, 7 - y));
  e.Finalize(run.Data);
}

}  // namespace
}  // namespace transitions
