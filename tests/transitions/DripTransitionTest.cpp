/*
 * Checks the drip effect, which lays down a strip of the new picture at one edge and stretches a
 * line of that strip over the rest. Small generated pictures give each position a computable
 * expected pixel, so the tests can tell which source line was smeared. The frame test runs
 * Initialize, two frames and Finalize by hand, once per direction and once reversed.
 */
#include "EffectProbe.h"
#include "EffectTest.h"
#include "MaskedEffectDriver.h"
#include "transitions/effects/DripTransition.h"
#include "transitions/engine/TransitionContext.h"

namespace transitions {
namespace {

class DripTransitionTest : public EffectTest {
protected:
  // The pixel function gets x and y. The tests call the same function again to work out the
  // expected value.
  static std::unique_ptr<TBitmap> Picture(int w, int h, uint32_t (*pixel)(int, int)) {
    auto bitmap = std::make_unique<TBitmap>();
    SetupBitmap(bitmap.get(), 0, w, pf32bit, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmap->Dib()->SetPixelValue(x, y, pixel(x, y));
    return bitmap;
  }
};

TEST_F(DripTransitionTest, Answers) {
  TDripTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Drip");
  EXPECT_EQ(e.Direction(), tedLeft);
  EXPECT_FALSE(e.CapturesOldImage());
  EXPECT_FALSE(e.AllowsReversedPass());
  EXPECT_FALSE(e.NeedsWorkBitmap());
  e.SetDirection(tedUp);
  EXPECT_TRUE(e.NeedsWorkBitmap());
  // A diagonal direction is not taken over: the effect keeps tedUp from the call before.
  e.SetDirection(tedDownLeft);
  EXPECT_EQ(e.Direction(), tedUp);
}

struct TDripCase {
  TTEEffectDirection Direction;
  bool Reversed;
};

class DripFirstFrameTest : public DripTransitionTest, public testing::WithParamInterface<TDripCase> {};

// After a first frame of step 4 the strip at the entering edge is the new picture and the rest
// repeats the strip's first line.
TEST_P(DripFirstFrameTest, TheStripIsNewAndItsFirstLineRunsOverTheRest) {
  constexpr int kW = 30, kH = 20, kStep = 4;
  TProbed<TDripTransition> e;
  e.SetDirection(GetParam().Direction);
  e.SetReversed(GetParam().Reversed);
  // The expectations follow the direction in effect, which SetReversed can make differ from the
  // one set.
  const TTEEffectDirection d = e.DirectionToUse();
  auto neu = Picture(kW, kH, NewPixel);
  auto screen = Picture(kW, kH, OldPixel);
  TBitmap work;
  SetupBitmap(&work, 0, kW, pf32bit, kH);
  TTETransitionData data;
  // An effect that asks for no work bitmap gets null and draws straight onto the screen picture,
  // so the result is read from there below.
  data.Bitmap = e.NeedsWorkBitmap() ? &work : nullptr;
  data.DstImage = neu.get();
  data.RenderCanvas = &screen->Canvas();
  data.Width = kW;
  data.Height = kH;
  int frames = 0;
  e.Initialize(data, frames);
  // There is one frame per column for a horizontal direction, 30, and one per row for a vertical
  // one, 20.
  EXPECT_EQ(frames, d == tedRight || d == tedLeft ? kW : kH);
  // COLORONCOLOR stretches without blending pixels, which the exact comparison below relies on.
  EXPECT_EQ(GetStretchBltMode(data.Canvas()->Handle()), COLORONCOLOR);
  e.DrawFrame(data, kStep, kStep, frames, 0);
  TBitmap& drawn = data.Bitmap ? work : *screen;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Works out the source pixel. With tedRight, columns 26 to 29 show themselves and columns 0
      // to 25 repeat column 26. With tedLeft, columns 0 to 3 show themselves and the rest repeat
      // column 0.
      int sx = x, sy = y;
      switch (d) {
        case tedRight: sx = x >= kW - kStep ? x : kW - kStep; break;
        case tedLeft: sx = x < kStep ? x : 0; break;
        case tedDown: sy = y >= kH - kStep ? y : kH - kStep; break;
        default: sy = y < kStep ? y : 0; break;
      }
      ASSERT_EQ(drawn.Dib()->PixelValue(x, y), NewPixel(sx, sy)) << x << "," << y;
    }
  EXPECT_EQ(e.UpdateRect(), TRect(0, 0, kW, kH));
  // The next frame lays the next strip down and smears from its first line.
  e.DrawFrame(data, kStep + 2, 2, frames, kStep);
  // Frame 6 with step 2 lays down columns 4 and 5, so column 20 now repeats column 4 instead of
  // column 0.
  if (d == tedLeft) {
    EXPECT_EQ(e.Strip(), TRect(4, 0, 6, kH));
    EXPECT_EQ(e.Remaining(), TRect(6, 0, kW, kH));
    EXPECT_EQ(drawn.Dib()->PixelValue(20, 3), NewPixel(4, 3));
  }
  e.Finalize(data);
  // The stretch mode set by Initialize must not outlast the effect on this canvas.
  EXPECT_NE(GetStretchBltMode(data.Canvas()->Handle()), COLORONCOLOR);
}

INSTANTIATE_TEST_SUITE_P(Directions, DripFirstFrameTest,
                         testing::Values(TDripCase{tedLeft, false}, TDripCase{tedRight, false},
                                         TDripCase{tedDown, false}, TDripCase{tedUp, false},
                                         TDripCase{tedLeft, true}));

}  // namespace
}  // namespace transitions
