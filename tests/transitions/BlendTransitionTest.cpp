/*
 * Plays the blend effect on the test fixture and checks which levels are drawn, what each one
 * leaves in the work picture and what ends up on the screen. TWatchedBlend records this around the
 * effect's own Initialize and DrawFrame, while the fixture's helpers work out the expected values.
 * The display depth in the shared TransitionContext decides the work format and the number of
 * levels: 255 frames for 24 and 32 bits, 32 for 16 bits and 64 dither cells for 8 bits. It
 * therefore has to be set before Play. The last step to the new picture is not among the frames
 * drawn.
 */
#include "TransitionFixture.h"
#include "transitions/effects/BlendTransition.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/pixels/DitherPattern.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {
namespace {

// Notes the frame count and, per frame drawn, the frame and the work picture's value in the
// middle of the area; each frame can cost time on the virtual clock.
class TWatchedBlend : public TBlendTransition {
public:
  TWatchedBlend() : TBlendTransition(nullptr) {}
  int FrameCount = 0;
  uint32_t Start = 0;  // the work picture's value before the first frame
  std::vector<int> Frames;
  std::vector<uint32_t> Values;
  // Runs inside DrawFrame, after the frame is in the work picture but before it reaches the
  // screen, so a hook for frame 100 still sees frame 99 displayed.
  std::function<void(TTETransitionData& data, int frame)> OnFrame;
  uint32_t CostMs = 0;

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override {
    // The effect has to set itself up first, since Start is read from the work picture that it
    // leaves behind.
    TBlendTransition::Initialize(data, frameCount);
    FrameCount = frameCount;
    Start = data.Bitmap->Dib()->PixelValue(100, 60);
  }
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TBlendTransition::DrawFrame(data, frame, step, frameCount, prevFrame);
    Frames.push_back(frame);
    Values.push_back(data.Bitmap->Dib()->PixelValue(100, 60));
    if (OnFrame) OnFrame(data, frame);
    // The cast is unchecked: a cost may be set only while AppClock is the virtual clock.
    if (CostMs) static_cast<TVirtualClock&>(AppClock()).Advance(CostMs);
  }
};

class BlendTransitionTest : public TransitionTest {
protected:
  // Pretends the display has another depth.
  static void SetDisplay(int bits, TPixelFormat format) {
    TransitionContext().DeviceBits = bits;
    TransitionContext().DeviceFormat = format;
  }
  static std::vector<int> Range(int first, int last) {
    // Both ends are included; a first above last gives an empty list.
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
  }
  // old + (new - old) x level / scale rounded down, for each field of the given widths.
  static uint32_t Mix(uint32_t old, uint32_t neu, int level, int scale,
                      std::initializer_list<std::pair<int, int>> fields) {
    uint32_t out = 0;
    for (auto [shift, bits] : fields) {
      const int o = static_cast<int>((old >> shift) & ((1u << bits) - 1));
      const int n = static_cast<int>((neu >> shift) & ((1u << bits) - 1));
      const int product = (n - o) * level;
      // A falling field is rounded away from zero, so 31 to 0 at level 1 of 32 gives 30 and not
      // 31.
      const int q = product >= 0 ? product / scale : -((-product + scale - 1) / scale);
      out |= static_cast<uint32_t>(o + q) << shift;
    }
    return out;
  }
  // A one-pixel picture of the wanted depth serves as the converter from a colour to its raw pixel
  // value.
  static uint32_t DeviceValue(int bits, TColor color) { return TDib(1, 1, bits).ColorToValue(color); }
};

TEST_F(BlendTransitionTest, WhatTheEffectAnswers) {
  TBlendTransition e(nullptr);
  EXPECT_EQ(e.GetDisplayName(), "Alpha blend");
  EXPECT_EQ(e.GetEditorClassName(), "TTransitionEffectEditor");
  EXPECT_FALSE(e.CanRenderOldImage());
  EXPECT_TRUE(e.NeedsWorkBitmap());
  EXPECT_FALSE(e.DrawsOnOldImage());
  EXPECT_EQ(e.GetWorkPixelFormat(), pf32bit);
  TransitionContext().HasMMX = 0;
  EXPECT_EQ(e.GetWorkPixelFormat(), pf24bit);
  // HasMMX is still 0 here, and the 16 and 8-bit answers follow the display depth.
  SetDisplay(16, pf16bit);
  EXPECT_EQ(e.GetWorkPixelFormat(), pf16bit);
  SetDisplay(8, pf8bit);
  EXPECT_EQ(e.GetWorkPixelFormat(), pf8bit);
  EXPECT_TRUE(e.DrawsOnOldImage());
}

TEST_F(BlendTransitionTest, WithoutTimeEveryLevelIsDrawnFromTheOldPictureToTheNew) {
  TWatchedBlend e;
  Play(e);
  EXPECT_EQ(e.FrameCount, 255);
  EXPECT_EQ(e.Start, DeviceValue(32, kOldColor));
  ASSERT_EQ(e.Frames, Range(1, 254));
  // Frame numbers are also the levels, and they start at 1, so level 1 is found at index 0.
  for (int level = 1; level <= 254; ++level)
    ASSERT_EQ(e.Values[static_cast<size_t>(level - 1)], Mix(DeviceValue(32, kOldColor), DeviceValue(32, kNewColor),
                                                            level, 256, {{0, 8}, {8, 8}, {16, 8}, {24, 8}}))
        << level;
  EXPECT_EQ(e.EqualPercent(), 0);
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(BlendTransitionTest, EveryFrameShowsTheWholeMixedPicture) {
  TWatchedBlend e;
  e.OnFrame = [&](TTETransitionData& data, int frame) {
    if (frame != 100) return;
    // Frame 99 is on the screen, everywhere in the area.
    const TColor shown = data.Bitmap->Dib()->ValueToColor(e.Values[98]);
    // Two opposite corners of the 200 x 120 area must show the same mix as the recorded middle
    // pixel.
    EXPECT_EQ(ScreenColor(Area->ClientToScreen({0, 0})), shown);
    EXPECT_EQ(ScreenColor(Area->ClientToScreen({199, 119})), shown);
  };
  Play(e);
  EXPECT_EQ(e.Frames.size(), 254u);
}

TEST_F(BlendTransitionTest, WithTimeTheLoopSkipsLevelsAndEndsOnTheNewPicture) {
  TWatchedBlend e;
  e.SetMilliseconds(1000);
  e.CostMs = 10;
  Play(e);
  // Ten milliseconds a frame leave room for about a hundred of the 254 levels.
  EXPECT_GE(e.Frames.size(), 90u);
  EXPECT_LE(e.Frames.size(), 101u);
  for (size_t i = 1; i < e.Frames.size(); ++i) EXPECT_GT(e.Frames[i], e.Frames[i - 1]);
  EXPECT_LT(e.Frames.back(), 255);
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(BlendTransitionTest, SixteenBitPicturesTakeThirtyTwoLevelsAndCountTheirEqualWords) {
  SetDisplay(16, pf16bit);
  TWatchedBlend e;
  Play(e);
  EXPECT_EQ(e.FrameCount, 32);
  ASSERT_EQ(e.Frames, Range(1, 31));
  const uint32_t old = DeviceValue(16, kOldColor), neu = DeviceValue(16, kNewColor);
  for (int level = 1; level <= 31; ++level)
    EXPECT_EQ(e.Values[static_cast<size_t>(level - 1)], Mix(old, neu, level, 32, {{0, 5}, {5, 6}, {11, 5}})) << level;
  EXPECT_EQ(e.EqualPercent(), 0);
  // A change that changes nothing: every word is equal.
  New->SetColor(kOldColor);
  FDriver.RunUntilIdle();
  // The first run ended on New, which therefore takes the part of the old picture in the second.
  // Both now have the same colour, so the mix must not move at any level.
  std::swap(Old, New);
  TWatchedBlend same;
  Play(same);
  EXPECT_EQ(same.EqualPercent(), 100);
  EXPECT_EQ(same.Values.back(), old);
}

TEST_F(BlendTransitionTest, WithoutTheVectorUnitA32BitDisplayBlendsIn24Bits) {
  TransitionContext().HasMMX = 0;
  TWatchedBlend e;
  Play(e);
  EXPECT_EQ(e.FrameCount, 255);
  ASSERT_EQ(e.Frames.size(), 254u);
  // Index 127 is level 128, halfway through the 256 steps.
  EXPECT_EQ(e.Values[127],
            Mix(DeviceValue(24, kOldColor), DeviceValue(24, kNewColor), 128, 256, {{0, 8}, {8, 8}, {16, 8}}));
  EXPECT_EQ(e.EqualPercent(), 0);
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(BlendTransitionTest, OnAPaletteDisplayTheNewPictureComesInCellByCell) {
  SetDisplay(8, pf8bit);
  TWatchedBlend e;
  const uint32_t old = DeviceValue(8, kOldColor), neu = DeviceValue(8, kNewColor);
  // If both colours fell on the same palette entry, the cell checks below would prove nothing.
  ASSERT_NE(old, neu);
  e.OnFrame = [&](TTETransitionData& data, int frame) {
    // The work picture is the old one itself; every 8 x 8 block shows the first frame cells new.
    EXPECT_EQ(data.Bitmap, data.SrcImage);
    for (int n = 0; n < 64; ++n) {
      const TDitherCell cell = DitherOrder[static_cast<size_t>(n)];
      // The offsets 16 and 40 are multiples of 8, so the block starts where the pattern starts and
      // cell positions apply directly.
      ASSERT_EQ(data.Bitmap->Dib()->PixelValue(16 + cell.X, 40 + cell.Y), n < frame ? neu : old) << frame << " " << n;
    }
  };
  Play(e);
  EXPECT_EQ(e.FrameCount, 64);
  EXPECT_EQ(e.Frames, Range(1, 63));
  // The expected colour is taken back from the palette value, as the palette need not hold
  // kNewColor exactly.
  EXPECT_EQ(ScreenColor(AreaCentre()), TDib(1, 1, 8).ValueToColor(neu));
}

}  // namespace
}  // namespace transitions
