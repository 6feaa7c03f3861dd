/*
 * Shows a form over an already painted panel and reads screen pixels to check how the form's
 * transition component reveals it. The fixture leaves the form hidden, so a test sets the options,
 * the effect and the event handlers first and then calls Show. The effect plays inside that call,
 * and its frame callback samples the screen into a vector that the test reads afterwards. An
 * effect that a test owns itself needs DestroyTransitions turned off, because the component
 * otherwise frees it.
 */
#include "TransitionFixture.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace transitions {
namespace {

class ShownError : public Exception {
public:
  using Exception::Exception;
};

// A top-level form in kNewColor over the old panel (screen 20, 20, 200 x 120), with the component.
class FormTransitionsTest : public TransitionTest {
protected:
  void SetUp() override {
    TransitionTest::SetUp();
    Shown = TForm::Create<TForm>(&*Application);
    Shown->SetBorderStyle(bsNone);
    Shown->SetBoundsRect(Bounds(20, 20, 200, 120));
    Shown->SetColor(kNewColor);
    Transitions = new TFormTransitions(Shown);
  }
  // Takes form coordinates and adds the position given in SetUp: At(50, 60) reads screen pixel
  // (70, 80). The two 20s have to follow any change to those bounds.
  TColor At(int x, int y) { return ScreenColor({20 + x, 20 + y}); }
  // A wipe over 1000 ms that notes the screen at (x, y) of the form at the start and half way.
  std::unique_ptr<TWipeEffect> Wipe(std::vector<TPoint> points, std::vector<TColor>& seen) {
    auto e = std::make_unique<TWipeEffect>();
    e->SetMilliseconds(1000);
    // The points are copied into the callback, but seen is held by reference, so the vector must
    // outlive the run. Two points give four entries: both at frame 1, then both at frame 51.
    e->OnFrame = [this, points, &seen](int frame) {
      if (frame == 1) Shown->Update();
      if (frame == 1 || frame == 51)
        for (TPoint p : points) seen.push_back(At(p.X, p.Y));
    };
    return e;
  }

  // Owned by Application and itself the owner of the component below, so freeing the form frees
  // both.
  TForm* Shown = nullptr;
  TFormTransitions* Transitions = nullptr;
};

TEST_F(FormTransitionsTest, StartsWithItsDefaultsAndAnswersItsOptions) {
  EXPECT_TRUE(Transitions->DestroyTransitions());
  EXPECT_TRUE(Transitions->Enabled());
  EXPECT_EQ(Transitions->ShowTransition(), nullptr);
  EXPECT_EQ(Transitions->Form(), Shown);
  EXPECT_EQ(Transitions->Version(), std::string("Version 3.3"));
  // The message travels through the form's window procedure, where the component answers with a
  // pointer in the integer result.
  EXPECT_EQ(reinterpret_cast<TFCBackgroundOptions*>(Shown->Perform(FCM_GETBACKGROUNDOPTIONS, 0, 0)),
            Transitions->BackgroundOptions());
  // A try block, not EXPECT_THROW, so that the message text can be checked too.
  try {
    new TFormTransitions(Shown);
    ADD_FAILURE() << "a second component was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Only one FormTransitions component is allowed per form");
  }
  EXPECT_EQ(Shown->ComponentCount(), 1);
}

TEST_F(FormTransitionsTest, FreedItGivesTheFormItsWindowProcedureBack) {
  Transitions->Free();
  // Nobody answers the message any more, so the result is 0. Showing the form next would run into
  // the freed component if its hook were still in place.
  EXPECT_EQ(Shown->Perform(FCM_GETBACKGROUNDOPTIONS, 0, 0), 0);
  Shown->Show();
  EXPECT_TRUE(Shown->Visible());
}

TEST_F(FormTransitionsTest, TheFormIsRevealedThroughItsShowTransition) {
  std::vector<TColor> seen;
  auto e = Wipe({{50, 60}, {150, 60}}, seen);
  e->SetPassSetting(teTwoPasses);
  // The unique_ptr owns the effect; with this left on, the component would delete it as well.
  Transitions->SetDestroyTransitions(false);
  Transitions->SetShowTransition(e.get());
  Shown->Show();
  // At the start the screen as it was; half way the form over the left half; one pass only.
  EXPECT_EQ(seen, (std::vector<TColor>{kOldColor, kOldColor, kNewColor, kOldColor}));
  EXPECT_EQ(e->PassMilliseconds.size(), 1u);
  // One pass was played although two were set, and the caller's setting must come out of the run
  // unchanged.
  EXPECT_EQ(e->PassSetting(), teTwoPasses);
  EXPECT_TRUE(e->ClientCoordinates());
  EXPECT_FALSE(e->AlwaysCaptureOldImage());
  EXPECT_FALSE(e->Prepared());
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(At(50, 60), kNewColor);
  EXPECT_EQ(At(150, 60), kNewColor);
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(150, 60), kNewColor);
}

TEST_F(FormTransitionsTest, AShapedFormIsRevealedWithItsOutline) {
  // The top half only.
  SetWindowRgn(Shown->Handle(), CreateRectRgn(0, 0, 200, 60), false);
  std::vector<TColor> seen;
  // Both points lie in the left half, which the wipe has passed at half way. The second still
  // shows the old colour then, because y = 90 is below the outline's edge at 60.
  auto e = Wipe({{50, 30}, {50, 90}}, seen);
  Transitions->SetDestroyTransitions(false);
  Transitions->SetShowTransition(e.get());
  Shown->Show();
  EXPECT_EQ(seen, (std::vector<TColor>{kOldColor, kOldColor, kNewColor, kOldColor}));
  EXPECT_FALSE(e->Frames.empty());
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(50, 30), kNewColor);
  EXPECT_EQ(At(50, 90), kOldColor);
  HRGN shape = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 200, 60);
  EXPECT_NE(GetWindowRgn(Shown->Handle(), shape), RGN_ERROR);
  EXPECT_TRUE(EqualRgn(shape, expected));
  // These two regions are the test's own to delete, while the one handed to SetWindowRgn belongs
  // to the system.
  DeleteObject(shape);
  DeleteObject(expected);
}

TEST_F(FormTransitionsTest, WithoutAShowTransitionTheFormAppearsInOneStep) {
  Shown->Show();
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(100, 60), kNewColor);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(Shown->Handle(), shape), RGN_ERROR);  // no shape left behind
  DeleteObject(shape);
}

TEST_F(FormTransitionsTest, TheFormIsPaintedFromItsBackgroundOptionsUnderItsControls) {
  constexpr TColor kPictureColor = RGB(250, 200, 0);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(16, 16);
  bitmap.Dib()->Fill(kPictureColor);
  TPicture picture;
  picture.SetGraphic(&bitmap);
  Transitions->BackgroundOptions()->SetPicture(&picture);
  int painted = 0;
  Shown->OnPaint = [&](TObject*) { ++painted; };
  MakePanel(Shown, Bounds(150, 0, 50, 50), kOldColor);
  Shown->Show();
  FDriver.RunUntilIdle();
  EXPECT_EQ(Transitions->BackgroundOptions()->Control(), Shown);
  EXPECT_EQ(At(3, 3), kPictureColor);
  // The picture is only 16 x 16, so this pixel has its colour only if the background fills the
  // whole form.
  EXPECT_EQ(At(100, 100), kPictureColor);
  EXPECT_EQ(At(170, 20), kOldColor);  // its controls over the background
  EXPECT_GT(painted, 0);              // its own painting too
}

TEST_F(FormTransitionsTest, AFormShownFromTheFirstFormsOnShowPlaysNoTransition) {
  TForm* second = TForm::Create<TForm>(&*Application);
  second->SetBorderStyle(bsNone);
  second->SetBoundsRect(Bounds(230, 20, 50, 50));
  auto* secondTransitions = new TFormTransitions(second);
  TWipeEffect secondEffect;
  secondTransitions->SetDestroyTransitions(false);
  secondTransitions->SetShowTransition(&secondEffect);
  Shown->OnShow = [&](TObject*) { second->Show(); };
  std::vector<TColor> seen;
  auto e = Wipe({}, seen);
  Transitions->SetDestroyTransitions(false);
  Transitions->SetShowTransition(e.get());
  Shown->Show();
  EXPECT_TRUE(second->Visible());
  EXPECT_TRUE(secondEffect.Frames.empty());
  EXPECT_FALSE(e->Frames.empty());
}

TEST_F(FormTransitionsTest, AFailingOnShowLeavesTheFormVisibleAndNothingPrepared) {
  // The handler throws again, so an error handed to it leaves Show and reaches EXPECT_THROW
  // instead of ending here.
  Application->OnException = [](TObject*, const std::exception& e) { throw ShownError(e.what()); };
  Shown->OnShow = [](TObject*) { throw ShownError("no"); };
  TWipeEffect e;
  Transitions->SetDestroyTransitions(false);
  Transitions->SetShowTransition(&e);
  EXPECT_THROW(Shown->Show(), ShownError);
  // Application outlives this test, and a handler left in place would throw in later ones.
  Application->OnException = nullptr;
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(Shown->Handle(), shape), RGN_ERROR);  // not hidden behind an empty shape
  DeleteObject(shape);
  TWipeEffect later;
  later.FrameCount = 2;
  EXPECT_TRUE(later.Prepare(Area, Area->ClientRect()));
  later.UnPrepare();
}

TEST_F(FormTransitionsTest, TheShowTransitionIsFreedUnlessAListHoldsIt) {
  // Owned by the component: freed when replaced (the sanitizer build sees a leak otherwise).
  Transitions->SetShowTransition(new TWipeEffect());
  Transitions->SetShowTransition(nullptr);
  // A list's effect stays the list's, even when the form goes.
  TComponent listOwner(nullptr);
  auto* list = new TTransitionList(&listOwner);
  auto* listed = new TWipeEffect(&listOwner);
  list->AddTransition(listed);
  // Assigning an effect that a list holds turns DestroyTransitions off, though it starts out on,
  // so freeing the form leaves the effect alone.
  Transitions->SetShowTransition(listed);
  EXPECT_FALSE(Transitions->DestroyTransitions());
  Shown->Free();
  EXPECT_EQ(list->GetTransition(0), listed);
  // An effect freed elsewhere is forgotten.
  TForm* other = TForm::Create<TForm>(&*Application);
  auto* otherTransitions = new TFormTransitions(other);
  auto* gone = new TWipeEffect();
  otherTransitions->SetShowTransition(gone);
  // DestroyTransitions is still on for this component. If it kept the pointer, freeing the form
  // would free the effect a second time.
  gone->Free();
  EXPECT_EQ(otherTransitions->ShowTransition(), nullptr);
  other->Free();
}

}  // namespace
}  // namespace transitions
