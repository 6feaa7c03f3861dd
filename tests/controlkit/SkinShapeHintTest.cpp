/*
 * Tests shaped hint windows from the arithmetic up to the painted screen. The first test calls the
 * placement function alone; the later ones use a form whose control carries a hint, move the
 * simulated mouse or activate the window directly, and read pixels back. Time comes from a virtual
 * clock, so a hint appears only when a test advances it. The component under test must be enabled
 * for the application to use its window class; disabling or freeing it brings back the plain
 * window.
 */
#include "controlkit/hints/SkinShapeHint.h"

#include <gtest/gtest.h>

#include "controlkit/hints/SkinShapeHintWindow.h"
#include "platform/base/Clock.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"

using namespace controlkit;
using namespace platform;

namespace {

// Has to match the size of the simulated screen, because a later test compares real window
// positions with placements computed from it.
const TSize kScreen{1024, 768};

TEST(ShapeHintPlacement, WantedPositionThenTheNextThatFits) {
  const TSize s{100, 40};
  const struct {
    TPoint Anchor;
    TSize Size;
    // The gaps from the anchor differ by side. For (500, 400) and a 100 by 40 window, above left
    // gives 500 - 100 - 1 = 399 and 400 - 40 - 1 = 359, below left starts at 500 - 100 - 3 = 397,
    // and below right at 500 + 6 = 506. In the touching case 923 + 1 + 100 = 1024 equals the
    // screen width and still counts as fitting. When nothing fits, the last position tried is used
    // even though it lies off screen: 500 - 2000 - 1 = -1501.
    TSkinHintPosition Wanted, Got;
    TPoint TopLeft;
  } cases[] = {
      {{500, 400}, s, hpAboveLeft, hpAboveLeft, {399, 359}},
      {{500, 400}, s, hpAboveRight, hpAboveRight, {501, 359}},
      {{500, 400}, s, hpBelowLeft, hpBelowLeft, {397, 401}},
      {{500, 400}, s, hpBelowRight, hpBelowRight, {506, 401}},
      {{0, 0}, s, hpAboveRight, hpBelowRight, {6, 1}},           // top-left corner
      {{1020, 765}, s, hpBelowRight, hpAboveLeft, {919, 724}},   // bottom-right corner
      {{1020, 5}, s, hpAboveRight, hpBelowLeft, {917, 6}},       // top-right corner
      {{5, 760}, s, hpBelowLeft, hpAboveRight, {6, 719}},        // bottom-left corner
      {{923, 728}, s, hpAboveRight, hpAboveRight, {924, 687}},   // touching the edges still fits
      {{500, 400}, {2000, 40}, hpAboveRight, hpAboveLeft, {-1501, 359}},  // none fits: the last tried
  };
  for (const auto& c : cases) {
    const TSkinHintPlacement p = PlaceShapeHint(c.Anchor, c.Size, c.Wanted, kScreen);
    EXPECT_EQ(p.Position, c.Got) << c.Anchor.X << "," << c.Anchor.Y;
    EXPECT_EQ(p.TopLeft, c.TopLeft) << c.Anchor.X << "," << c.Anchor.Y;
  }
}

// Records the measuring rectangle it is given.
class TRecordingHintWindow : public TSkinShapeHintWindow {
public:
  using TSkinShapeHintWindow::TSkinShapeHintWindow;
  // The right edge of rect arrives as the width limit. It is stored before the base call because
  // rect is passed by reference and measuring may change it.
  void MeasureText(const AnsiString& text, TSkin3DCaption* font3D, uint32_t flags, TFont& font, TRect& rect) override {
    Limit = rect.Right;
    TSkinShapeHintWindow::MeasureText(text, font3D, flags, font, rect);
  }
  int Limit = 0;
};

// Builds a form filled by one control whose hint is "Hi", plus an enabled hint component. The form
// belongs to the application, and the control and component belong to the form, so no test deletes
// them by hand except the one about destruction.
class ShapeHintTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUi();
    // HoverAndWait advances the clock by the same 500, so the two values must change together.
    Application->SetHintPause(500);
    Form = TForm::Create<TForm>(&*Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBoundsRect({0, 0, 400, 300});
    Form->SetColor(clWhite);
    Target = new TCustomControl(Form);
    Target->SetParent(Form);
    Target->SetBoundsRect({0, 0, 400, 300});
    Target->SetHint("Hi");
    Target->SetShowHint(true);
    Form->Show();
    Hint = new TSkinShapeHint(Form);
    // The test font has known glyph sizes, 8 by 16 at this height, and the window sizes and pixel
    // positions expected below are computed from them.
    Hint->Font()->SetName(AnsiString(TestFontName));
    Hint->Font()->SetHeight(16);
    Hint->SetEnabled(true);
    FDriver.RunUntilIdle();
  }
  void TearDown() override { ResetUi(); }

  // Rests the mouse at a point for the hint pause and returns the window that appeared. The result
  // is null if the application's window is of another class, has no handle yet or is hidden, so
  // callers assert on it before use.
  TSkinShapeHintWindow* HoverAndWait(TPoint at) {
    FDriver.MoveTo(at);
    FDriver.Advance(500);
    FDriver.RunUntilIdle();
    auto* w = dynamic_cast<TSkinShapeHintWindow*>(Application->HintWindow());
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle()) ? w : nullptr;
  }
  // A pixel of the composed screen, in the hint window's coordinates.
  TColor At(TSkinShapeHintWindow* w, int x, int y) {
    HDC screen = GetDC(0);
    const TColor c = At(screen, w, x, y);
    ReleaseDC(0, screen);
    return c;
  }
  // Reading many pixels: the screen is composed once, when its DC is taken.
  static TColor At(HDC screen, TSkinShapeHintWindow* w, int x, int y) {
    return GetPixel(screen, w->Left() + x, w->Top() + y);
  }

  // Members are destroyed in reverse order, so the driver goes before the virtual clock.
  TVirtualClockScope FClock;
  TUiDriver FDriver;
  TForm* Form = nullptr;
  TCustomControl* Target = nullptr;
  TSkinShapeHint* Hint = nullptr;
};

TEST_F(ShapeHintTest, DefaultsAndTheInstalledWindowClass) {
  TSkinShapeHint fresh;
  EXPECT_EQ(fresh.Color(), clInfoBk);
  EXPECT_EQ(fresh.Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(fresh.Font()->Size(), 8);
  EXPECT_EQ(fresh.Font()->Color(), clInfoText);
  EXPECT_EQ(fresh.MaxWidth(), -4);
  EXPECT_EQ(fresh.BorderColor(), clBlack);
  EXPECT_EQ(fresh.Position(), hpAboveRight);
  EXPECT_EQ(fresh.Style(), hsNoseRoundRect);
  EXPECT_EQ(fresh.Shadow()->Style(), hssSolid);
  EXPECT_EQ(fresh.Shadow()->Depth(), 6);
  // The second component is created but not enabled, so it must not displace the active one from
  // the setup.
  EXPECT_EQ(ActiveSkinShapeHint(), Hint);
  EXPECT_NE(dynamic_cast<TSkinShapeHintWindow*>(Application->HintWindow()), nullptr);
}

TEST_F(ShapeHintTest, PaddingPerStyle) {
  TSkinShapeHintWindow window(nullptr);
  window.SetHintComponent(Hint);
  const struct {
    // Input is 100 by 30 unless the row says otherwise. A plain rectangle only gains the shadow
    // depth, 6 each way. In the narrow row the width 20 is first raised to 46, and 46 + 29 = 75;
    // the same 29 takes 100 to 129 for hsNoseRect.
    TSkinHintStyle Style;
    int Right, W, H;
  } cases[] = {{hsRect, 100, 106, 36},        {hsRoundRect, 100, 114, 40}, {hsEllipse, 100, 139, 46},
               {hsNoseRect, 100, 129, 54},    {hsNoseRoundRect, 20, 75, 54},  // narrow text: at least 46
               {hsNoseEllipse, 100, 171, 66}};
  for (const auto& c : cases) {
    Hint->SetStyle(c.Style);
    TRect r{0, 0, c.Right, 30};
    window.AddPadding(r);
    EXPECT_EQ(r, (TRect{0, 0, c.W, c.H})) << int(c.Style);
  }
}

TEST_F(ShapeHintTest, MaxWidthLimitsTheMeasuringWidth) {
  TRecordingHintWindow window(nullptr);
  // A negative value is a fraction of the screen width: -4 gives 1024 / 4 = 256. With -2000 the
  // division yields 0, which is raised to 1, as is a plain 0. A positive value is used as it
  // stands.
  for (const auto& [maxWidth, limit] : {std::pair{-4, 256}, {0, 1}, {-2000, 1}, {300, 300}}) {
    Hint->SetMaxWidth(maxWidth);
    window.ActivateHint({500, 400, -1, -1}, "Hello");
    EXPECT_EQ(window.Limit, limit) << maxWidth;
  }
  // Text wider than the limit wraps: 50 characters of 8 pixels in 256.
  Hint->SetMaxWidth(-4);
  Hint->SetStyle(hsRect);
  // The words are 192 and 200 pixels wide, so each fits the 256 limit but both together do not,
  // and the text breaks at the space into two lines of 16.
  window.ActivateHint({500, 400, -1, -1}, AnsiString(std::string(24, 'x') + " " + std::string(25, 'y')));
  EXPECT_LE(window.Width(), 256 + 2 + 6);
  EXPECT_GE(window.Height(), 32 + 2 + 6);
}

TEST_F(ShapeHintTest, HoverShowsARectangleWithShadowOverTheScreenBeneath) {
  Hint->SetStyle(hsRect);
  TSkinShapeHintWindow* w = HoverAndWait({200, 150});
  ASSERT_NE(w, nullptr);
  // "Hi" is 16 x 16, measured with 2 more each way; padding adds the shadow depth 6.
  EXPECT_EQ(w->Width(), 24);
  EXPECT_EQ(w->Height(), 24);
  EXPECT_EQ(w->Left(), 201);  // above right of the cursor
  EXPECT_EQ(w->Top(), 150 - 24 - 1);
  EXPECT_EQ(w->PaintedPosition(), hpAboveRight);
  EXPECT_EQ(At(w, 0, 0), ColorToRGB(clBlack));           // border
  // The body is 24 - 6 = 18 pixels square, so (17, 17) is its far corner. The shadow is the same
  // square moved by 6, which leaves (23, 0) and (0, 23) outside both.
  EXPECT_EQ(At(w, 17, 17), ColorToRGB(clBlack));
  EXPECT_EQ(At(w, 1, 1), ColorToRGB(clInfoBk));          // body
  EXPECT_EQ(At(w, 23, 0), ColorToRGB(clWhite));          // the form beneath, copied
  EXPECT_EQ(At(w, 0, 23), ColorToRGB(clWhite));
  // The shadow, filled without a pen, ends a pixel short of the window's far edges.
  EXPECT_EQ(At(w, 22, 22), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(w, 20, 8), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(w, 23, 23), ColorToRGB(clWhite));
  int text = 0;
  HDC screen = GetDC(0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) text += At(screen, w, x, y) == ColorToRGB(clInfoText);
  ReleaseDC(0, screen);
  // The border of an 18 by 18 body has 68 pixels, so even if it shared the text colour, a total
  // above 100 could not be reached without glyphs.
  EXPECT_GT(text, 100);
}

TEST_F(ShapeHintTest, WithoutShadowOnlyTheBodyIsPaintedButThePaddingStays) {
  Hint->SetStyle(hsRect);
  Hint->Shadow()->SetStyle(hssNone);
  TSkinShapeHintWindow* w = HoverAndWait({200, 150});
  ASSERT_NE(w, nullptr);
  // Padding reserves the shadow depth whatever the shadow style, so the window stays 24 wide and
  // the strip shows the form.
  EXPECT_EQ(w->Width(), 24);
  EXPECT_EQ(At(w, 22, 22), ColorToRGB(clWhite));
  EXPECT_EQ(At(w, 20, 8), ColorToRGB(clWhite));
  EXPECT_EQ(At(w, 17, 17), ColorToRGB(clBlack));
}

TEST_F(ShapeHintTest, TopLeftCornerFallsBackToBelowRightWithTheNoseAtTheCursor) {
  Hint->SetStyle(hsNoseRect);
  TSkinShapeHintWindow* w = HoverAndWait({2, 2});
  ASSERT_NE(w, nullptr);
  // Above the cursor the window would start at a negative y, so it goes below right at 2 + 6 = 8
  // and 2 + 1 = 3. The nose then points to the window's top-left corner, nearest the cursor.
  EXPECT_EQ(w->PaintedPosition(), hpBelowRight);
  EXPECT_EQ(w->Left(), 8);
  EXPECT_EQ(w->Top(), 3);
  EXPECT_EQ(At(w, 0, 0), ColorToRGB(clBlack));    // nose tip
  EXPECT_EQ(At(w, 30, 12), ColorToRGB(clInfoBk));  // inside the nose
  EXPECT_EQ(At(w, 0, 12), ColorToRGB(clWhite));    // beside it, the screen beneath
  EXPECT_EQ(At(w, 15, 30), ColorToRGB(clBlack));   // the body's left border
  EXPECT_EQ(At(w, 60, 30), ColorToRGB(clInfoBk));
}

TEST_F(ShapeHintTest, EveryStyleAndPositionPaintsItsBodyWhereWanted) {
  const TPoint anchor{500, 400};
  // Both loops count through the enums as integers and so depend on their values being
  // consecutive.
  for (int style = hsRect; style <= hsNoseEllipse; ++style)
    for (int pos = hpAboveLeft; pos <= hpBelowRight; ++pos) {
      Hint->SetStyle(static_cast<TSkinHintStyle>(style));
      Hint->SetPosition(static_cast<TSkinHintPosition>(pos));
      auto* w = dynamic_cast<TSkinShapeHintWindow*>(Application->HintWindow());
      ASSERT_NE(w, nullptr);
      w->ActivateHint({anchor.X, anchor.Y, -1, -1}, "");  // blank: the body shows
      FDriver.RunUntilIdle();
      // The anchor is far enough from the screen edges for any of the four positions to fit, so
      // the wanted one must be kept.
      EXPECT_EQ(w->PaintedPosition(), pos);
      const TSkinHintPlacement p = PlaceShapeHint(anchor, {w->Width(), w->Height()}, w->PaintedPosition(), kScreen);
      EXPECT_EQ((TPoint{w->Left(), w->Top()}), p.TopLeft);
      int body = 0;
      HDC screen = GetDC(0);
      for (int y = 0; y < w->Height(); ++y)
        for (int x = 0; x < w->Width(); ++x) body += At(screen, w, x, y) == ColorToRGB(clInfoBk);
      ReleaseDC(0, screen);
      // At least a sixth of the window must have the body colour. The bound is loose because nose,
      // outline and shadow take different shares in each style.
      EXPECT_GT(body * 6, w->Width() * w->Height()) << style << " " << pos;
    }
}

TEST_F(ShapeHintTest, HidingFiresCloseAndDisablingRestoresThePlainWindow) {
  int closed = 0;
  Hint->OnCloseHintWindow = [&](TObject* sender, int) {
    EXPECT_EQ(sender, Hint);
    ++closed;
  };
  ASSERT_NE(HoverAndWait({200, 150}), nullptr);
  // The hint expires by itself once this pause has passed, and that must raise the close event
  // once.
  FDriver.Advance(Application->HintHidePause());
  FDriver.RunUntilIdle();
  EXPECT_EQ(closed, 1);

  Hint->SetEnabled(false);
  EXPECT_EQ(ActiveSkinShapeHint(), nullptr);
  EXPECT_EQ(dynamic_cast<TSkinShapeHintWindow*>(Application->HintWindow()), nullptr);
  // The mouse has to move again to start a new hint, which then comes up in the plain window
  // class.
  FDriver.MoveTo({300, 250});
  FDriver.Advance(500);
  FDriver.RunUntilIdle();
  THintWindow* plain = Application->HintWindow();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ClassName(), "THintWindow");
  EXPECT_TRUE(IsWindowVisible(plain->Handle()));
}

TEST_F(ShapeHintTest, DestroyingTheComponentLeavesNoDanglingWindow) {
  ASSERT_NE(HoverAndWait({200, 150}), nullptr);
  // Freed while its window is on screen, so the window has to lose its link to the component. The
  // fixture's pointer is cleared too, since it would otherwise dangle.
  Hint->Free();
  Hint = nullptr;
  EXPECT_EQ(ActiveSkinShapeHint(), nullptr);
  Application->CancelHint();
  FDriver.MoveTo({300, 250});
  FDriver.Advance(500);
  FDriver.RunUntilIdle();  // falls back to the plain painting
  // Getting here without a crash is the result; hovering again above made the application show a
  // hint without the component.
  SUCCEED();
}

}  // namespace
