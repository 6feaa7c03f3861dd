/*
 * Checks how timed effects choose the frame positions to draw, how long they wait between them and
 * what part of the screen a frame refreshes. TRecordingEffect notes the positions and times it is
 * called with and can be given a cost per frame, so the tests can compare both with the set
 * duration. A pass draws positions below FrameCount and then shows the destination whole. After a
 * frame, the step to the next one comes from NextFrameStep, which weighs the positions left
 * against the time left. The last tests check the dirty rectangle list and the stopwatch on their
 * own.
 */
#include "TransitionFixture.h"
#include "transitions/engine/RenderWindow.h"

namespace transitions {
namespace {

using TimedTransitionTest = TransitionTest;

TEST_F(TimedTransitionTest, FastFramesAreDrawnEveryStepTenMillisecondsApart) {
  TRecordingEffect e;
  e.SetMilliseconds(1000);
  Play(e);
  ASSERT_EQ(e.Frames.size(), 99u);
  for (size_t i = 0; i < e.Frames.size(); ++i) {
    EXPECT_EQ(e.Frames[i], static_cast<int>(i) + 1);
    // The first frame comes at once, so position n is due at 10 x (n - 1) ms.
    EXPECT_NEAR(e.FrameTimes[i], 10.0 * static_cast<double>(i), 0.01) << i;
  }
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TimedTransitionTest, SlowFramesSkipPositionsAndStillEndOnTime) {
  TRecordingEffect e;
  e.SetMilliseconds(1000);
  e.CostMs = 25;
  Play(e);
  // 25 ms a frame leaves room for about 40 frames; every later step is about 2.5 positions.
  EXPECT_GE(e.Frames.size(), 38u);
  EXPECT_LE(e.Frames.size(), 41u);
  EXPECT_EQ(e.Frames[0], 1);
  // After frame 1 about 99 positions and 975 ms are left, so a 25 ms frame is worth about 2.5
  // positions; 1 + 2.5 lands on 4.
  EXPECT_EQ(e.Frames[1], 4);
  for (size_t i = 1; i < e.Frames.size(); ++i) EXPECT_GT(e.Frames[i], e.Frames[i - 1]);
  // The last frame must finish within one frame's cost of the set time.
  EXPECT_NEAR(e.FrameTimes.back() + 25.0, 1000.0, 25.0);
}

TEST_F(TimedTransitionTest, AFrameCostingMoreThanTheRemainingTimeEndsThePass) {
  TRecordingEffect e;
  e.SetMilliseconds(1000);
  e.CostMs = 1500;
  Play(e);
  EXPECT_EQ(e.Frames, std::vector<int>{1});
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TimedTransitionTest, WithoutTimeEveryMinimumStepIsDrawn) {
  TRecordingEffect e;
  e.FrameCount = 10;
  e.FrameStep = 3;
  Play(e);
  // With no duration set the step stays at its minimum; the next position, 12, would lie beyond
  // the 10 frames.
  EXPECT_EQ(e.Frames, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TimedTransitionTest, OneFramePositionDrawsNothingAndShowsTheDestination) {
  for (int milliseconds : {0, 1000}) {
    TRecordingEffect e;
    e.FrameCount = 1;
    e.SetMilliseconds(milliseconds);
    Play(e);
    EXPECT_TRUE(e.Frames.empty()) << milliseconds;
    EXPECT_EQ(ScreenColor(AreaCentre()), New->Color());
    // The panel just revealed is the one to cover in the next round, so the roles swap. That is
    // why the expected colour is read from New and is not a constant.
    std::swap(Old, New);
  }
}

TEST_F(TimedTransitionTest, BlockEffectsStepInWholeBlocks) {
  TRecordingEffect e;
  e.SetMilliseconds(1000);
  e.FrameStep = 4;
  e.CostMs = 30;
  Play(e);
  ASSERT_GT(e.Frames.size(), 2u);
  EXPECT_EQ(e.Frames[0], 4);
  // The last frame is left out, because a step that runs out of time goes straight to the end,
  // whole block or not.
  for (size_t i = 1; i + 1 < e.Frames.size(); ++i) EXPECT_EQ(e.Frames[i] % 4, 0) << e.Frames[i];
}

// Cheap frames of a block effect: the waits stretch over the larger steps, so the pass still lasts
// its time rather than a quarter of it.
TEST_F(TimedTransitionTest, CheapFramesInWholeBlocksStillLastTheSetTime) {
  TRecordingEffect e;
  e.SetMilliseconds(1000);
  e.FrameStep = 4;
  const uint64_t start = AppClock().NowMicroseconds();
  Play(e);
  const double elapsed = static_cast<double>(AppClock().NowMicroseconds() - start) / 1000.0;
  // Positions 4, 8 .. 96 make 24 frames, so one frame's share is about 42 ms.
  ASSERT_EQ(e.Frames.size(), 24u);
  for (size_t i = 0; i < e.Frames.size(); ++i) EXPECT_EQ(e.Frames[i], 4 * static_cast<int>(i + 1));
  // Within one frame's share of the time.
  EXPECT_NEAR(elapsed, 1000.0, 1000.0 / 24);
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TimedTransitionTest, NextStepFollowsTheTimeLeft) {
  struct TRow {
    float Left, Remaining, Cost;
    int MinStep;
    float Step;
  };
  // The step is Left x Cost / Remaining, raised to whole multiples of MinStep and cut at Left. In
  // the first row 96 x 54.17 / 1000 = 5.2 becomes 8; with a MinStep of 1 the fraction stays, as in
  // 50 x 25 / 500 = 2.5. In the last row 27 is cut to 3.
  const TRow rows[] = {
      {96, 1000, 54.166668f, 4, 8},  // 5.2 positions a frame: up to the next whole block
      {96, 1000, 20.833334f, 4, 4},  // 2: at least one block
      {96, 1000, 31.25f, 4, 4},      // 3: one block
      {99, 990, 10, 1, 1},
      {50, 500, 25, 1, 2.5f},
      {10, 0, 5, 1, 10},      // out of time: straight to the end
      {10, -40, 5, 3, 10},
      {99, 990, 0, 1, 1},     // a frame that cost nothing measurable: the minimum step
      {99, 990, -0.5f, 2, 2},
      {3, 100, 900, 1, 3},    // never beyond the end
  };
  for (const TRow& r : rows) {
    EXPECT_FLOAT_EQ(TTimedTransitionEffect::NextFrameStep(r.Left, r.Remaining, r.Cost, r.MinStep), r.Step)
        << r.Left << " " << r.Remaining << " " << r.Cost << " " << r.MinStep;
  }
}

TEST_F(TimedTransitionTest, EffectsWithoutAWorkBitmapDrawOnTheRenderWindow) {
  TRecordingEffect e;
  e.FrameCount = 3;
  e.WantsWorkBitmap = false;
  Play(e);
  EXPECT_EQ(e.Frames, (std::vector<int>{1, 2}));
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

// Paints a yellow band at row 10 x frame and reports it through SetUpdateRect, except in frame 2,
// which reports two squares through DirtyRects and returns before the band is drawn. This puts
// both ways of reporting a change into one pass.
class TBandEffect : public TRecordingEffect {
protected:
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TRecordingEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    data.Canvas()->Brush()->SetColor(clYellow);
    if (frame == 2) {
      // Two separate pieces: each is copied, and what reaches the display covers both.
      DirtyRects()->Add(Bounds(0, 0, 10, 10));
      DirtyRects()->Add(Bounds(50, 50, 10, 10));
      data.Canvas()->FillRect(Bounds(0, 0, 10, 10));
      data.Canvas()->FillRect(Bounds(50, 50, 10, 10));
      return;
    }
    const TRect band = Bounds(0, frame * 10, data.Width, 10);
    data.Canvas()->FillRect(band);
    SetUpdateRect(band);
  }
};

TEST_F(TimedTransitionTest, EveryFrameShowsJustWhatItChanged) {
  // The window system takes ownership of the log, so this plain pointer is valid only until
  // SetBackend is called again at the end.
  auto* log = new TPresentLog;
  WindowSystem().SetBackend(std::unique_ptr<TDisplayBackend>(log));
  TBandEffect e;
  e.FrameCount = 4;
  e.OnFrame = [&](int frame) {
    if (frame == 3) {
      // What frame 2 copied shows on the screen already.
      EXPECT_EQ(ScreenColor(Area->ClientToScreen({5, 5})), clYellow);
      EXPECT_EQ(ScreenColor(Area->ClientToScreen({55, 55})), clYellow);
      // (30, 30) lies between the two squares. Frame 3's own band covers it as well, so this has
      // to run before that band reaches the screen.
      EXPECT_NE(ScreenColor(Area->ClientToScreen({30, 30})), clYellow);
    }
  };
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  // Drops what preparing and swapping presented, leaving just the presents of Execute.
  log->Presents.clear();
  e.Execute();
  const TPoint area = Area->ClientToScreen({0, 0});
  std::vector<TRect> shown;
  for (auto& [hwnd, r] : log->Presents)
    if (hwnd == Form->Handle()) shown.push_back(r.Offset(-area.X, -area.Y));
  // Frames 1 to 3 give one present each, and the closing copy of the destination gives the fourth.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], Bounds(0, 10, 200, 10));
  EXPECT_EQ(shown[1], Bounds(0, 0, 60, 60));
  EXPECT_EQ(shown[2], Bounds(0, 30, 200, 10));
  EXPECT_EQ(shown[3], Bounds(0, 0, 200, 120));  // the destination, whole
  WindowSystem().SetBackend(nullptr);
}

TEST_F(TimedTransitionTest, DirtyRectsCanBeClippedToTheirBounds) {
  TFCDirtyRects rects;
  rects.SetBounds({0, 0, 100, 50});
  // Add returns the index of the stored rectangle. Without clipping, one that sticks out of the
  // bounds is kept as given.
  EXPECT_EQ(rects.Add({90, 40, 120, 70}), 0);
  rects.SetClipToBounds(true);
  EXPECT_EQ(rects.Add({90, 40, 120, 70}), 1);
  // Entirely outside the bounds: nothing is stored and -1 comes back, so Count stays at 2.
  EXPECT_EQ(rects.Add({200, 0, 210, 10}), -1);
  EXPECT_EQ(rects.Count(), 2);
  EXPECT_EQ(rects.GetRect(0), TRect(90, 40, 120, 70));
  EXPECT_EQ(rects.GetRect(1), TRect(90, 40, 100, 50));
  EXPECT_THROW(rects.GetRect(2), EListError);
  rects.Clear();
  EXPECT_EQ(rects.Count(), 0);
}

TEST_F(TimedTransitionTest, StopwatchCountsOnTheApplicationClock) {
  TTEChrono chrono;
  EXPECT_TRUE(chrono.Stopped());
  FClock.Clock().Advance(50);
  EXPECT_EQ(chrono.Elapsed(), 0.0);
  chrono.Start();
  FClock.Clock().AdvanceMicroseconds(12'500);
  EXPECT_DOUBLE_EQ(chrono.Elapsed(), 12.5);
  chrono.Pause();
  FClock.Clock().Advance(100);
  // Time passing while paused does not count, and the next Start goes on from 12.5 instead of from
  // zero.
  EXPECT_DOUBLE_EQ(chrono.Elapsed(), 12.5);
  chrono.Start();
  FClock.Clock().Advance(10);
  chrono.Start();  // running: left alone
  EXPECT_DOUBLE_EQ(chrono.Elapsed(), 22.5);
  // Waits for a reading of the stopwatch, not for a length of time: from 22.5 the clock moves on
  // by 17.75 ms.
  chrono.WaitUntil(40.25);
  EXPECT_DOUBLE_EQ(chrono.Elapsed(), 40.25);
  chrono.Reset();
  EXPECT_TRUE(chrono.Stopped());
  EXPECT_EQ(chrono.Elapsed(), 0.0);
}

}  // namespace
}  // namespace transitions
