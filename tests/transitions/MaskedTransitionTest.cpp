/*
 * Plays circle and block transitions and checks their settings, frame counts and the pixels they
 * leave on the screen. Playback tests hand an effect to the fixture's Play, while the smoothing
 * test uses the engine-free driver to get a frame count. Small subclasses override one step of an
 * effect, call the base class and record either the style in use or the screen's colours. A random
 * source that counts upwards makes the randomly chosen styles predictable.
 */
#include "MaskedEffectDriver.h"
#include "TransitionFixture.h"
#include "transitions/effects/BlockTransition.h"
#include "transitions/effects/CircleTransition.h"

namespace transitions {
namespace {

using MaskedTransitionTest = TransitionTest;

// Answers 0, 1, 2, ... (each modulo the range asked for).
class TCountingRandom : public TRandomSource {
public:
  // A range of zero or less answers 0 without advancing FNext, so such a call does not shift later
  // answers.
  int32_t Random(int32_t range) override { return range > 0 ? FNext++ % range : 0; }
  double RandomFloat() override { return 0; }
  void SetSeed(uint32_t) override {}

private:
  int32_t FNext = 0;
};

// Notes the style and sub-style every pass draws with.
class TNotingCircle : public TCircleTransition {
public:
  std::vector<std::pair<int, int>> Passes;

protected:
  // Called once in each pass. The style and sub-style must already be settled when the frame count
  // is asked for.
  int GetFrameCount(TTETransitionData& data) override {
    Passes.push_back({CurrentStyle(), CurrentSubStyle()});
    return TCircleTransition::GetFrameCount(data);
  }
};

// Values out of range are ignored, not clamped: style 4 leaves style 1 with its sub-style 2. A
// real change of style resets the sub-style to 1, or to 0 when the style becomes 0.
TEST_F(MaskedTransitionTest, StyleAndSubStyleSettersKeepToTheirRanges) {
  TCircleTransition e;
  EXPECT_EQ(e.Style(), 1);
  EXPECT_EQ(e.SubStyle(), 1);
  e.SetSubStyle(2);
  EXPECT_EQ(e.SubStyle(), 2);
  e.SetSubStyle(3);  // style 1 has two
  EXPECT_EQ(e.SubStyle(), 2);
  e.SetStyle(4);     // above the style count
  EXPECT_EQ(e.Style(), 1);
  EXPECT_EQ(e.SubStyle(), 2);
  e.SetStyle(3);
  EXPECT_EQ(e.SubStyle(), 1);
  e.SetSubStyle(8);
  e.SetStyle(3);     // unchanged: the sub-style stays
  EXPECT_EQ(e.SubStyle(), 8);
  e.SetStyle(0);
  EXPECT_EQ(e.SubStyle(), 0);
  e.SetSmoothingLevel(6);
  e.SetSmoothingLevel(7);
  EXPECT_EQ(e.SmoothingLevel(), 6);

  TCircleTransition copy;
  // The style goes first, since changing it resets the sub-style and would throw away the 5.
  e.SetStyle(2);
  e.SetSubStyle(5);
  copy.Assign(&e);
  EXPECT_EQ(copy.Style(), 2);
  EXPECT_EQ(copy.SubStyle(), 5);
  EXPECT_EQ(copy.SmoothingLevel(), 6);
}

TEST_F(MaskedTransitionTest, SmoothingConstantsRowByRow) {
  struct TRow {
    int Level, Step, Levels, Top, Bottom;
  };
  // The columns depend on each other: Levels is 255 / Step in whole numbers, and Top is Bottom +
  // (Levels - 1) * Step. For level 1 that gives 255 / 31 = 8 and 19 + 7 * 31 = 236.
  const TRow rows[] = {
      {0, 64, 3, 191, 63}, {1, 31, 8, 236, 19}, {2, 16, 15, 239, 15}, {3, 8, 31, 247, 7},
      {4, 4, 63, 251, 3},  {5, 3, 85, 253, 1},  {6, 2, 127, 253, 1},
  };
  for (const TRow& row : rows) {
    const auto c = TMaskedTransition::SmoothingConstants(row.Level);
    EXPECT_EQ(c.GreyStep, row.Step) << row.Level;
    EXPECT_EQ(c.GreyLevels, row.Levels) << row.Level;
    EXPECT_EQ(c.TopGrey, row.Top) << row.Level;
    EXPECT_EQ(c.BottomGrey, row.Bottom) << row.Level;
  }
}

TEST_F(MaskedTransitionTest, SmoothingAddsFramesAndNeedsAHighColourDisplay) {
  TDriven<TCircleTransition> e;
  EXPECT_FALSE(e.UseSmoothing());
  EXPECT_TRUE(e.DrawsOnOldImage());
  EXPECT_EQ(e.AlignWorkWidth(33), 64);
  e.SetSmoothingLevel(1);
  EXPECT_TRUE(e.UseSmoothing());
  EXPECT_FALSE(e.DrawsOnOldImage());
  EXPECT_EQ(e.GetWorkPixelFormat(), pf32bit);
  EXPECT_EQ(e.AlignWorkWidth(33), 40);
  TMaskedDriver driver(40, 30);
  const TDrivenRun run = driver.Run(e, 1);
  EXPECT_EQ(run.FrameCount, 25 + 1 + 7);  // round(sqrt(20^2 + 15^2)) + 1, and 7 more for the greys

  TransitionContext().DeviceFormat = pf8bit;
  EXPECT_FALSE(e.UseSmoothing());
}

TEST_F(MaskedTransitionTest, ARandomStyleHoldsForBothPassesOfARunAndIsDrawnAgainForTheNext) {
  TNotingCircle e;
  e.SetStyle(0);
  // The first run draws 0 and 1, the second 2 and 3. A second pass that drew again would use up
  // answers and end in a different pair.
  e.SetRandomSource(std::make_unique<TCountingRandom>());
  e.SetPassSetting(teTwoPasses);
  e.SetMilliseconds(0);
  Play(e);
  ASSERT_EQ(e.Passes.size(), 2u);
  // Style 1 + 0, sub-style 1 + 1 of style 1's two.
  EXPECT_EQ(e.Passes[0], std::make_pair(1, 2));
  EXPECT_EQ(e.Passes[1], e.Passes[0]);
  // The first run left New on the screen, so the panels trade roles and the second run starts from
  // the visible one.
  std::swap(Old, New);
  Play(e);
  ASSERT_EQ(e.Passes.size(), 4u);
  // Style 1 + 2 % 3, sub-style 1 + 3 % 8.
  EXPECT_EQ(e.Passes[2], std::make_pair(3, 4));
  EXPECT_EQ(e.Passes[3], e.Passes[2]);
}

// Notes after every frame which quarter of the area the screen shows new.
class TWatchedBlocks : public TBlockTransition {
public:
  std::function<void(int frame)> OnFrame;

protected:
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TBlockTransition::DrawFrame(data, frame, step, frameCount, prevFrame);
    if (OnFrame) OnFrame(frame);
  }
};

TEST_F(MaskedTransitionTest, SmallBlockStepsReachTheScreenStraightFromTheNewPicture) {
  TWatchedBlocks e;
  e.SetStyle(2);
  e.SetCols(2);
  e.SetRows(2);
  const TPoint quarters[] = {Area->ClientToScreen({50, 30}), Area->ClientToScreen({150, 30}),
                             Area->ClientToScreen({50, 90}), Area->ClientToScreen({150, 90})};
  std::vector<std::string> shown;
  e.OnFrame = [&](int) {
    std::string s;
    for (const TPoint& p : quarters) s += ScreenColor(p) == kNewColor ? 'N' : 'o';
    shown.push_back(s);
  };
  Play(e);
  // Four blocks give three drawn frames; the last quarter turns new only when the run ends, which
  // the loop below checks.
  EXPECT_EQ(shown, (std::vector<std::string>{"Nooo", "NNoo", "NNNo"}));
  for (const TPoint& p : quarters) EXPECT_EQ(ScreenColor(p), kNewColor);
}

// A circle that notes the screen's colour at the area's centre and corner after some frames.
class TWatchedCircle : public TCircleTransition {
public:
  std::function<void(int frame)> OnFrame;

protected:
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TCircleTransition::DrawFrame(data, frame, step, frameCount, prevFrame);
    if (OnFrame) OnFrame(frame);
  }
};

TEST_F(MaskedTransitionTest, CirclesPlayThroughTheEngineHardEdgedAndSmoothed) {
  struct TRow {
    int SubStyle, Smoothing;
  };
  for (const TRow row : {TRow{1, 0}, TRow{2, 0}, TRow{1, 2}, TRow{2, 2}}) {
    TWatchedCircle e;
    e.SetSubStyle(row.SubStyle);
    e.SetSmoothingLevel(row.Smoothing);
    // Sub-style 1 grows from the centre, sub-style 2 shrinks towards it. In the 200 by 120 area
    // the full radius is round(sqrt(100^2 + 60^2)) = 117, so frame 40 has radius 40 or 117 - 40 =
    // 77. The corner pixel lies about 115 from the centre, outside both.
    const bool grows = row.SubStyle == 1;
    std::vector<TColor> centre, corner;
    e.OnFrame = [&](int frame) {
      // The centre is far from the circle's rim at frame 40 (radius 40 or 77).
      if (frame != 40) return;
      centre.push_back(ScreenColor(AreaCentre()));
      corner.push_back(ScreenColor(Area->ClientToScreen({1, 1})));
    };
    Play(e);
    ASSERT_EQ(centre.size(), 1u) << row.SubStyle << "/" << row.Smoothing;
    EXPECT_EQ(centre[0], grows ? kNewColor : kOldColor) << row.SubStyle << "/" << row.Smoothing;
    EXPECT_EQ(corner[0], grows ? kOldColor : kNewColor) << row.SubStyle << "/" << row.Smoothing;
    EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
    EXPECT_EQ(ScreenColor(Area->ClientToScreen({1, 1})), kNewColor);
    // The next run starts from the old panel again.
    Old->Show();
    New->Hide();
    FDriver.RunUntilIdle();
  }
}

}  // namespace
}  // namespace transitions
