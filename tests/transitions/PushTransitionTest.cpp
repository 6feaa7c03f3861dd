/*
 * Plays push transitions between two pictures and compares screenshots taken during the run with a
 * model of where each pixel should come from. The fixture fills both panels with
 * position-dependent pictures, so a shift by the wrong distance shows up as wrong pixels. Probed
 * effects call back on their frames, and the callbacks take the screenshots. The last test skips
 * playback and asks only for frame counts.
 */
#include "EffectProbe.h"
#include "MaskedEffectDriver.h"
#include "TransitionFixture.h"
#include "platform/ui/controls/Image.h"
#include "transitions/effects/PushTransition.h"

namespace transitions {
namespace {

// The area's two screens show pictures that differ in every pixel.
class PushTransitionTest : public TransitionTest {
protected:
  void SetUp() override {
    // The base class has to run first, because ShowPicture needs the form and panels it sets up.
    TransitionTest::SetUp();
    OldPicture = ShowPicture(Old, OldPixel);
    NewPicture = ShowPicture(New, NewPixel);
    FDriver.RunUntilIdle();
  }
  TBitmap* ShowPicture(TPanel* panel, uint32_t (*pixel)(int, int)) {
    auto* image = new TImage(Form);
    image->SetParent(panel);
    image->SetBoundsRect({0, 0, kW, kH});
    // The bitmap belongs to the image's picture, so the returned pointer is good only as long as
    // the image, which Form owns.
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) bitmap->Dib()->SetPixelValue(x, y, pixel(x, y));
    return bitmap;
  }
  // Where screen pixel (x, y) of the area comes from after frame f.
  TColor Expected(TTEEffectDirection d, int f, int x, int y) const {
    // Both pictures move f pixels together. Going right with f = 50, column 10 shows the new
    // picture's column 200 - 50 + 10 = 160, and column 60 shows the old picture's column 10. The
    // default case is down.
    switch (d) {
      case tedRight: return x < f ? NewPicture->Dib()->PixelColor(kW - f + x, y) : OldPicture->Dib()->PixelColor(x - f, y);
      case tedLeft:
        return x >= kW - f ? NewPicture->Dib()->PixelColor(x - (kW - f), y) : OldPicture->Dib()->PixelColor(x + f, y);
      case tedUp:
        return y >= kH - f ? NewPicture->Dib()->PixelColor(x, y - (kH - f)) : OldPicture->Dib()->PixelColor(x, y + f);
      default: return y < f ? NewPicture->Dib()->PixelColor(x, kH - f + y) : OldPicture->Dib()->PixelColor(x, y - f);
    }
  }

  static constexpr int kW = 200, kH = 120;
  TBitmap* OldPicture = nullptr;
  TBitmap* NewPicture = nullptr;
};

TEST_F(PushTransitionTest, Defaults) {
  TPushTransition e;
  EXPECT_EQ(e.GetDisplayName(), "Push");
  EXPECT_EQ(e.GetEditorClassName(), "TTransitionEffectEditor");
  EXPECT_EQ(e.Direction(), tedDown);
  EXPECT_FALSE(e.NeedsWorkBitmap());
  // The setter ignores a direction that push does not support and keeps the current one.
  e.SetDirection(tedIn);
  EXPECT_EQ(e.Direction(), tedDown);
}

struct TPushCase {
  TTEEffectDirection Direction;
  bool Reversed;
  bool Obscured;
  // The test only tells 1 from other values: 1 plays without frame cost or duration, and anything
  // else gives frames a cost of 9 ms in a run of 1000 ms.
  int Step;
};

class PushDirectionTest : public PushTransitionTest, public testing::WithParamInterface<TPushCase> {};

TEST_P(PushDirectionTest, EveryFrameShowsThePushedPicturesWhole) {
  const TPushCase& c = GetParam();
  TProbed<TPushTransition> e;
  e.SetDirection(c.Direction);
  e.SetReversed(c.Reversed);
  e.SetAssumeObscured(c.Obscured);
  const TTEEffectDirection d = c.Reversed ? e.GetReversedDirection() : c.Direction;
  const bool horizontal = d == tedRight || d == tedLeft;
  int frames = 0, checked = 0;
  e.OnFrame = [&](TTETransitionData& data, int frame, int) {
    EXPECT_EQ(data.Bitmap, nullptr);
    ++frames;
    // Checks the 1st, 11th, 21st drawn frame and so on. This counts calls, while frame is the
    // position, which can jump ahead when frames are skipped.
    if (frames % 10 != 1) return;
    ++checked;
    const auto shot = FDriver.Screenshot();
    const TPoint origin = Area->ClientToScreen({0, 0});
    int wrong = 0;
    for (int y = 0; y < kH; y += 3)
      for (int x = 0; x < kW; x += 3) wrong += shot->PixelColor(origin.X + x, origin.Y + y) != Expected(d, frame, x, y);
    EXPECT_EQ(wrong, 0) << "frame " << frame;
  };
  e.CostMs = c.Step == 1 ? 0 : 9;
  e.SetMilliseconds(c.Step == 1 ? 0 : 1000);
  Play(e);
  EXPECT_EQ(e.OldImageCaptured(), c.Obscured);
  if (c.Step == 1) {
    // Positions 1 to 199, or 1 to 119 for a vertical push, are drawn; the last position is left to
    // the final picture.
    EXPECT_EQ(frames, (horizontal ? kW : kH) - 1);
  }
  // Without this, a run that never reached a comparison would pass.
  EXPECT_GT(checked, 0);
  EXPECT_EQ(ScreenColor(AreaCentre()), NewPicture->Dib()->PixelColor(100, 60));
}

INSTANTIATE_TEST_SUITE_P(Directions, PushDirectionTest,
                         testing::Values(TPushCase{tedDown, false, true, 1}, TPushCase{tedDown, false, false, 1},
                                         TPushCase{tedUp, false, true, 1}, TPushCase{tedUp, false, false, 9},
                                         TPushCase{tedRight, false, true, 9}, TPushCase{tedRight, false, false, 1},
                                         TPushCase{tedLeft, false, true, 1}, TPushCase{tedLeft, false, false, 9},
                                         TPushCase{tedDown, true, false, 1}));

// A window cut to a shape (as the main window is) shows the desktop where its shape leaves the
// area out: the pictures move from images, never from what the screen shows there, and the part
// of a picture beyond the outline comes in in the area's own colour.
TEST_F(PushTransitionTest, AShapedWindowPushesPicturesNotTheScreen) {
  const HRGN shape = CreateRectRgn(0, 0, 300, 200);
  const HRGN notch = CreateRectRgn(20, 20, 120, 50);
  // Cuts the notch out of shape in place. The notch region is still the test's own afterwards and
  // is deleted, while shape goes to the window.
  CombineRgn(shape, shape, notch, RGN_DIFF);
  DeleteObject(notch);
  SetWindowRgn(Form->Handle(), shape, true);
  FDriver.RunUntilIdle();
  TProbed<TPushTransition> e;
  int checked = 0;
  e.OnFrame = [&](TTETransitionData&, int frame, int) {
    if (frame < 40 || frame % 10 != 0) return;
    ++checked;
    const auto shot = FDriver.Screenshot();
    const TPoint origin = Area->ClientToScreen({0, 0});
    int wrong = 0;
    // Rows start at 30 because the notch shows the desktop in the area's rows 0 to 29.
    for (int y = 30; y < kH; y += 3)
      for (int x = 0; x < kW; x += 3) {
        // Where the pixel comes from in its picture; the notch is the area's (0, 0, 100, 30).
        const int from = y < frame ? kH - frame + y : y - frame;
        // At frame 40, row 45 comes from the old picture's row 5, which the notch hid for x below
        // 100, so the area's colour is expected; row 75 comes from row 35 and shows the picture.
        const TColor expected = x < 100 && from < 30 ? Area->Color() : Expected(tedDown, frame, x, y);
        wrong += shot->PixelColor(origin.X + x, origin.Y + y) != expected;
      }
    EXPECT_EQ(wrong, 0) << "frame " << frame;
  };
  Play(e);
  // The test never sets AssumeObscured, so the window's shape alone led to the capture.
  EXPECT_TRUE(e.OldImageCaptured());
  EXPECT_GT(checked, 0);
}

TEST_F(PushTransitionTest, FrameCountOnTheMainWindowSize) {
  TProbed<TPushTransition> e;
  TTETransitionData data;
  data.Width = 780;
  data.Height = 570;
  int frames = 0;
  e.Initialize(data, frames);
  // The count is the size along the push: the height for the default direction, down, and the
  // width for left.
  EXPECT_EQ(frames, 570);
  e.Finalize(data);
  e.SetDirection(tedLeft);
  e.Initialize(data, frames);
  EXPECT_EQ(frames, 780);
  e.Finalize(data);
}

}  // namespace
}  // namespace transitions
