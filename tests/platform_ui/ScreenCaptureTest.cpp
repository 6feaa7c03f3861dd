// Copying from the composed screen, an overlay that starts out showing what it covers, and showing
// what a busy loop drew at once.
#include "UiFixture.h"
#include "platform/gfx/bitmaps/Blit.h"

namespace platform {
namespace {

// Two overlapping popups, red below and blue above at alpha 128. They share the rectangle from
// (60, 40) to (110, 90), so a pixel there, such as (80, 60), is a mix of both colours.
class ScreenCaptureTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Back = MakeWindow(BackRec, WS_POPUP | WS_VISIBLE, {10, 10, 110, 90}, 0, 0, RGB(200, 0, 0));
    Front = MakeWindow(FrontRec, WS_POPUP | WS_VISIBLE, {60, 40, 160, 140}, 0, WS_EX_LAYERED, RGB(0, 0, 200));
    SetLayeredWindowAttributes(Front, 0, 128, LWA_ALPHA);
    FDriver.RunUntilIdle();
  }
  TRecorder BackRec, FrontRec;
  HWND Back = 0, Front = 0;
};

TEST_F(ScreenCaptureTest, BitBltFromScreenCopiesTheComposedPixelsOfTheRectangle) {
  const auto screen = FDriver.Screenshot();
  // Takes in both windows, which reach to (160, 140), and a strip of bare screen around them.
  // Shifted by (5, 3) it still fits the 200 x 160 target.
  const TRect area = Bounds(0, 0, 170, 150);
  TDeviceContext target(TDib::Create(200, 160, 32));
  ASSERT_TRUE(BitBltFromScreen(&target, 5, 3, area));
  int differing = 0;
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x)
      differing += target.Surface()->PixelValue(x + 5, y + 3) != screen->PixelValue(x, y);
  EXPECT_EQ(differing, 0);
  // The layered window is blended in, as a capture with CAPTUREBLT shows it.
  EXPECT_NE(screen->PixelColor(80, 60), RGB(0, 0, 200));
  EXPECT_NE(screen->PixelColor(80, 60), RGB(200, 0, 0));
  EXPECT_FALSE(BitBltFromScreen(&target, 0, 0, TRect()));
}

TEST_F(ScreenCaptureTest, OverlayStartsOutShowingWhatItCovers) {
  const auto before = FDriver.Screenshot();
  TRecorder rec;
  // Created without WS_VISIBLE: the screen has to be copied while the overlay is not yet part of
  // it.
  const HWND overlay = MakeWindow(rec, WS_POPUP, {40, 20, 140, 120});
  ASSERT_TRUE(CopyScreenToWindow(overlay));
  ShowWindow(overlay, SW_SHOWNA);
  // Drops the pending paint, which could otherwise draw the window's own content over the copied
  // pixels.
  ValidateRect(overlay, nullptr);
  const auto after = FDriver.Screenshot();
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) differing += after->PixelValue(x, y) != before->PixelValue(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(CopyScreenToWindow(0));
}

TEST_F(ScreenCaptureTest, PresentWindowRectShowsTheVisiblePartOfARectangleAtOnce) {
  // The window system takes ownership; the raw pointer is good for reading until the backend is
  // replaced at the end.
  auto* log = new TPresentLog;
  WindowSystem().SetBackend(std::unique_ptr<TDisplayBackend>(log));
  TRecorder rec;
  const HWND child = MakeWindow(rec, WS_CHILD | WS_VISIBLE, {20, 10, 70, 40}, Back);
  FDriver.RunUntilIdle();
  log->Presents.clear();
  // The child is 50 x 30, so (40, 5)-(70, 15) is cut to (40, 5)-(50, 15). The backend is told of
  // the top-level window, so the child's offset (20, 10) is added, giving (60, 15)-(70, 25).
  const TRect r = Bounds(40, 5, 30, 10);  // partly outside the child
  ASSERT_TRUE(PresentWindowRect(child, &r));
  ASSERT_EQ(log->Presents.size(), 1u);
  EXPECT_EQ(log->Presents[0].first, Back);
  EXPECT_EQ(log->Presents[0].second, Bounds(60, 15, 10, 10));
  ASSERT_TRUE(PresentWindowRect(child, nullptr));
  EXPECT_EQ(log->Presents.back().second, Bounds(20, 10, 50, 30));
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(PresentWindowRect(child, nullptr));
  WindowSystem().SetBackend(nullptr);
}

}  // namespace
}  // namespace platform
