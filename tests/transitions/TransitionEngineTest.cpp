/*
 * Follows a transition through its whole life on real controls. Prepare puts a render window
 * holding the old picture over the target, the test swaps the panels underneath, and Execute
 * animates to the new look and takes the window away. The shared TransitionContext allows one
 * prepared transition at a time and holds the refresh marks, so many tests check that it is clear
 * again after success, abort or an exception. The tests compare screen colours with the order of
 * notifications, which TRecordingEffect collects in Events together with its own Initialize and
 * Finalize calls.
 */
#include "TransitionFixture.h"
#include "transitions/engine/FlickerFreeTransition.h"
#include "transitions/engine/RenderWindow.h"

namespace transitions {
namespace {

class TransitionEngineTest : public TransitionTest {
protected:
  // Every notification of the effect lands in its Events, in order.
  void Record(TRecordingEffect& e) {
    // The handlers hold a reference to the effect they are stored in, so Events must be read while
    // that effect is alive. Initialize and Finalize are not set here; the effect adds them itself,
    // and so the two kinds interleave in the order they happened.
    e.OnBeforeTransition = [&e](TObject*) { e.Events.push_back("Before"); };
    e.OnStartTransition = [&e](TObject*) { e.Events.push_back("Start"); };
    e.OnEndTransition = [&e](TObject*) { e.Events.push_back("End"); };
    e.OnAfterTransition = [&e](TObject*) { e.Events.push_back("After"); };
  }
};

TEST_F(TransitionEngineTest, RenderWindowCoversTheChangeUntilExecuteShowsTheNewLook) {
  TRecordingEffect e;
  e.FrameCount = 4;
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  ASSERT_NE(e.RenderWindow(), nullptr);
  EXPECT_EQ(GetClassName(e.RenderWindow()->Handle()), "TTERenderWindow");
  EXPECT_EQ(e.ScreenRect(), Bounds(20, 20, 200, 120));
  SwapPanels();
  // Lets the new panel paint while it is still covered. Without this step the old colour could be
  // on the screen merely because nothing had been repainted yet.
  FDriver.RunUntilIdle();  // the new panel paints, under the render window
  EXPECT_EQ(ScreenColor(AreaCentre()), kOldColor);
  e.Execute();
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
  EXPECT_FALSE(e.Prepared());
  EXPECT_EQ(e.RenderWindow(), nullptr);
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  // The two remaining children are the old and the new panel.
  EXPECT_EQ(Area->ControlCount(), 2);  // the render window is gone again
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TransitionEngineTest, PopupRenderWindowOverAFormWithAFrameStartsOutShowingWhatItCovers) {
  Form->SetBorderStyle(bsSingle);
  FDriver.RunUntilIdle();
  TRecordingEffect e;
  e.FrameCount = 4;
  e.SetClientCoordinates(false);
  TRect whole;
  GetWindowRect(Form->Handle(), &whole);
  // With client coordinates off, the rectangle counts from the outer corner of the window, so the
  // screen rectangle is moved to start at (0, 0).
  const TRect r = whole.Offset(-whole.Left, -whole.Top);
  // Taken before Prepare as the reference: while the popup covers the form, the screen must look
  // the same although the panels have been swapped.
  const auto before = FDriver.Screenshot();
  ASSERT_TRUE(e.Prepare(Form, r));
  ASSERT_EQ(e.RenderWindow()->Parent(), nullptr);  // a popup over the form, frame included
  const auto style = static_cast<DWORD>(GetWindowLong(e.RenderWindow()->Handle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  EXPECT_EQ(e.ScreenRect(), whole);
  SwapPanels();
  FDriver.RunUntilIdle();
  const auto covered = FDriver.Screenshot();
  // One point near the outer corner of the frame, one in the area and the very last pixel of the
  // window; right and bottom are exclusive, hence the - 1.
  for (TPoint p : {TPoint{whole.Left + 2, whole.Top + 2}, AreaCentre(), TPoint{whole.Right - 1, whole.Bottom - 1}})
    EXPECT_EQ(covered->PixelValue(p.X, p.Y), before->PixelValue(p.X, p.Y));
  e.Execute();
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
  EXPECT_EQ(e.RenderWindow(), nullptr);
}

TEST_F(TransitionEngineTest, EventsComeInOrderAroundThePass) {
  TRecordingEffect e;
  e.FrameCount = 3;
  Record(e);
  Play(e);
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "Start", "Initialize", "Finalize", "End", "After"}));
  // FrameCount 3 draws positions 1 and 2; the end position is the destination itself and is not
  // drawn as a frame.
  EXPECT_EQ(e.Frames, (std::vector<int>{1, 2}));
}

TEST_F(TransitionEngineTest, ExecuteWithoutPrepareOnlyFiresBeforeAndAfter) {
  TRecordingEffect e;
  Record(e);
  e.Execute();
  // Before and After frame every call of Execute, while Start and End appear only when there is
  // something prepared to play.
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "After"}));
}

TEST_F(TransitionEngineTest, OnlyOneTransitionIsPreparedAtATime) {
  TRecordingEffect first, second;
  ASSERT_TRUE(first.Prepare(Area, Area->ClientRect()));
  // The refusal must leave the second effect untouched, without a window, and must not disturb the
  // first. Once the first gives up its claim, the same call succeeds.
  EXPECT_FALSE(second.Prepare(Old, Old->ClientRect()));
  EXPECT_EQ(second.RenderWindow(), nullptr);
  EXPECT_FALSE(second.Prepared());
  first.UnPrepare();
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_TRUE(second.Prepare(Old, Old->ClientRect()));
}

TEST_F(TransitionEngineTest, PrepareRefusesWhatCannotPlay) {
  TRecordingEffect e;
  e.SetEnabled(false);
  EXPECT_FALSE(e.Prepare(Area, Area->ClientRect()));
  e.SetEnabled(true);
  // The area itself stays visible, but its form does not, so there is nothing on the screen to
  // cover.
  Form->Hide();
  FDriver.RunUntilIdle();
  EXPECT_FALSE(e.Prepare(Area, Area->ClientRect()));  // no window on the way up shows
  EXPECT_EQ(e.RenderWindow(), nullptr);
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
}

TEST_F(TransitionEngineTest, SwitchingOffUnprepares) {
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  // Switching off between Prepare and Execute must remove the render window, or it would go on
  // hiding the target.
  e.SetEnabled(false);
  EXPECT_FALSE(e.Prepared());
  EXPECT_EQ(e.RenderWindow(), nullptr);
}

TEST_F(TransitionEngineTest, DisabledButFlickerFreeCoversAndCutsWithoutAnimation) {
  TRecordingEffect e;
  Record(e);
  e.SetEnabled(false);
  // This lets Prepare go ahead on a disabled effect: the target is covered as usual, and Execute
  // then goes straight to the new picture. Start and End stay out because no pass is played.
  e.SetFlickerFreeWhenDisabled(true);
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  FDriver.RunUntilIdle();
  EXPECT_EQ(ScreenColor(AreaCentre()), kOldColor);
  e.Execute();
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
  EXPECT_TRUE(e.Frames.empty());
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "After"}));
}

TEST_F(TransitionEngineTest, FlickerFreeCutShowsTheNewPictureInOneCopy) {
  TFlickerFreeTransition& cut = FlickerFreeTransition();
  EXPECT_TRUE(cut.FlickerFreeWhenDisabled());
  EXPECT_EQ(cut.GetDisplayName(), "Flicker free cut");
  EXPECT_EQ(cut.Version(), std::string("Version 3.3"));
  ASSERT_TRUE(cut.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  cut.Execute();
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TransitionEngineTest, EscapeBeforeTheFirstFrameAbortsAndOtherKeyDownsOnTheWayAreDropped) {
  std::vector<WORD> delivered;
  Form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { delivered.push_back(key); };
  TRecordingEffect e;
  Record(e);
  e.SetAbortOnEscape(true);
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  // The keys are queued before Execute, so the first abort check finds all three. It takes
  // messages up to and including Escape, which is why A is lost while B stays in the queue and
  // reaches the form later.
  WindowSystem().InjectKey('A', true);
  WindowSystem().InjectKey(VK_ESCAPE, true);
  WindowSystem().InjectKey('B', true);
  e.Execute();
  EXPECT_TRUE(e.Aborted());
  EXPECT_TRUE(e.Frames.empty());
  // The abort comes before the effect is initialised, so Initialize and Finalize are both missing,
  // but End and After still come.
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "Start", "End", "After"}));
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
  FDriver.RunUntilIdle();
  EXPECT_EQ(delivered, std::vector<WORD>{'B'});
}

TEST_F(TransitionEngineTest, EscapeDuringTheFramesIsSeenAtTheNextThrottledCheck) {
  TRecordingEffect e;
  e.SetAbortOnEscape(true);
  e.SetMilliseconds(1000);
  // Frames 10 ms apart; the abort check looks at the queue only once more than 300 ms have passed.
  e.OnFrame = [](int frame) {
    if (frame == 5) WindowSystem().InjectKey(VK_ESCAPE, true);
  };
  Play(e);
  EXPECT_TRUE(e.Aborted());
  ASSERT_FALSE(e.Frames.empty());
  // Frame n is drawn at 10 x (n - 1) ms. Frame 31 falls on 300 ms, which is not yet more than 300;
  // frame 32 at 310 ms is the first past it, and the Escape pressed at frame 5 is found then.
  EXPECT_EQ(e.Frames.back(), 32);
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TransitionEngineTest, ClickOnTheRenderWindowAbortsAndAClickElsewhereDoesNot) {
  TRecordingEffect e;
  e.FrameCount = 5;
  e.SetAbortOnClick(true);
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  // The area covers (20, 20) to (220, 140) on the screen, so this point misses the render window
  // and all four frames are drawn.
  WindowSystem().InjectMouseButton(0, true, {250, 180});  // on the form, outside the area
  e.Execute();
  EXPECT_FALSE(e.Aborted());
  EXPECT_EQ(e.Frames.size(), 4u);

  TRecordingEffect clicked;
  clicked.SetAbortOnClick(true);
  ASSERT_TRUE(clicked.Prepare(Area, Area->ClientRect()));
  WindowSystem().InjectMouseButton(0, true, AreaCentre());
  clicked.Execute();
  EXPECT_TRUE(clicked.Aborted());
  EXPECT_TRUE(clicked.Frames.empty());
}

TEST_F(TransitionEngineTest, AbortQueryIsAskedWhenSet) {
  TRecordingEffect e;
  int asked = 0;
  e.OnAbortQuery = [&](TObject*, TTransitionEffect* t, bool& abort) {
    EXPECT_EQ(t, &e);
    // Answers no the first time and yes the second. The count stays at 2 because nobody is asked
    // again once the pass is aborted.
    abort = ++asked == 2;
  };
  Play(e);
  EXPECT_TRUE(e.Aborted());
  EXPECT_EQ(asked, 2);  // before Initialize, after it
  EXPECT_TRUE(e.Frames.empty());
}

TEST_F(TransitionEngineTest, RenderWindowNeverErasesAndIsNeverPartOfAPicture) {
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  // Kept aside because RenderWindow() is null after UnPrepare, and the last check needs the
  // handle.
  const HWND rw = e.RenderWindow()->Handle();
  HDC dc = GetDC(rw);
  // A result of 1 tells the system that the background has been dealt with. The colour check below
  // shows that nothing was painted, so the old picture does not flicker.
  EXPECT_EQ(SendMessage(rw, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(rw, dc);
  EXPECT_EQ(ScreenColor(AreaCentre()), kOldColor);
  e.UnPrepare();
  EXPECT_FALSE(IsWindow(rw));
}

TEST_F(TransitionEngineTest, PassCountFollowsThePassSetting) {
  TRecordingEffect e;
  const std::pair<TTEPassSettingType, int> rows[] = {{teOnePass, 1}, {teTwoPasses, 2}, {tePaletteDependent, 1}};
  // The palette-dependent setting comes out as a single pass here.
  for (auto [setting, passes] : rows) {
    e.SetPassSetting(setting);
    EXPECT_EQ(e.PassCount(), passes) << setting;
  }
}

TEST_F(TransitionEngineTest, TwoPassesGoThroughTheSolidColourWithHalfTheTimeEach) {
  TRecordingEffect e;
  e.FrameCount = 3;
  Record(e);
  e.SetPassSetting(teTwoPasses);
  e.Pass2Options()->SetDistributedTime(true);
  e.Pass2Options()->SetReversed(true);
  e.Pass2Options()->SetSolidColor(RGB(9, 9, 9));
  e.SetDirection(tedRight);
  e.SetMilliseconds(1001);
  std::vector<TColor> starts;
  e.OnFrame = [&](int frame) {
    // Frame 1 comes once per pass and sees the screen before that frame is shown, so it catches
    // the picture each pass starts from: first the old one, then the solid colour.
    if (frame == 1) starts.push_back(ScreenColor(AreaCentre()));
  };
  Play(e);
  // 1001 / 2 drops the odd millisecond, so each pass gets 500. Milliseconds itself must read 1001
  // again afterwards.
  EXPECT_EQ(e.PassMilliseconds, (std::vector<int>{500, 500}));
  EXPECT_EQ(e.Milliseconds(), 1001);
  // The first pass runs against the set direction and the second along it.
  EXPECT_EQ(e.PassDirections, (std::vector<TTEEffectDirection>{tedLeft, tedRight}));
  EXPECT_EQ(starts, (std::vector<TColor>{kOldColor, RGB(9, 9, 9)}));
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "Start", "Initialize", "Finalize", "Initialize",
                                                "Finalize", "End", "After"}));
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
}

TEST_F(TransitionEngineTest, IntermediatePictureCanBeTheEmptyTarget) {
  TRecordingEffect e;
  // Two frame positions mean one drawn frame per pass, so the handler needs no test of the frame
  // number.
  e.FrameCount = 2;
  e.SetPassSetting(teTwoPasses);
  e.Pass2Options()->SetUseSolidColor(false);
  std::vector<TColor> starts;
  e.OnFrame = [&](int) { starts.push_back(ScreenColor(AreaCentre())); };
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  Old->Hide();
  // Has to come between hiding the old panel and showing the new one; at that moment the area is
  // empty and shows its own colour, which becomes the picture between the passes.
  e.CapturePass2Image();
  New->Show();
  e.Execute();
  EXPECT_EQ(starts, (std::vector<TColor>{kOldColor, RGB(200, 0, 0)}));  // the area's own colour
}

TEST_F(TransitionEngineTest, DirectionsOutsideTheAllowedSetAreIgnored) {
  TRecordingEffect e;
  e.SetDirection(tedLeft);
  // tedUp is a real direction but not one this effect allows, while 20 below is no direction at
  // all. Both leave the earlier value in place without an error.
  e.SetDirection(tedUp);
  EXPECT_EQ(e.Direction(), tedLeft);
  e.SetDirection(static_cast<TTEEffectDirection>(20));
  EXPECT_EQ(e.Direction(), tedLeft);
  const std::pair<TTEEffectDirection, TTEEffectDirection> opposites[] = {
      {tedNone, tedNone},         {tedRight, tedLeft},       {tedLeft, tedRight},  {tedDown, tedUp},
      {tedUp, tedDown},           {tedDownRight, tedUpLeft}, {tedDownLeft, tedUpRight},
      {tedUpRight, tedDownLeft},  {tedUpLeft, tedDownRight}, {tedIn, tedOut},      {tedOut, tedIn}};
  class TAnyDirection : public TRecordingEffect {
  public:
    // 0x7FF sets eleven bits, one for each direction in the table, so that SetDirection refuses
    // none of them.
    TAnyDirection() { SetAllowedDirections(0x7FF); }
  } any;
  for (auto [d, reversed] : opposites) {
    any.SetDirection(d);
    EXPECT_EQ(any.GetReversedDirection(), reversed) << d;
  }
}

TEST_F(TransitionEngineTest, AssignCopiesTheSettingsButNotTheEvents) {
  TRecordingEffect source, copy;
  source.SetMilliseconds(700);
  source.SetPassSetting(teTwoPasses);
  source.Pass2Options()->SetSolidColor(12179902);
  source.SetDirection(tedRight);
  source.SetReversed(true);
  source.SetAbortOnClick(true);
  source.SetAbortOnEscape(true);
  source.SetClientCoordinates(false);
  source.SetFlickerFreeWhenDisabled(true);
  // Set on the source so that the check below can tell whether handlers are copied; they must not
  // be, since a handler is tied to the object it was written for.
  source.OnBeforeTransition = [](TObject*) {};
  copy.Assign(&source);
  EXPECT_EQ(copy.Milliseconds(), 700);
  EXPECT_EQ(copy.PassSetting(), teTwoPasses);
  EXPECT_EQ(copy.Pass2Options()->SolidColor(), TColor{12179902});
  EXPECT_EQ(copy.Direction(), tedRight);
  EXPECT_TRUE(copy.Reversed() && copy.AbortOnClick() && copy.AbortOnEscape() && copy.FlickerFreeWhenDisabled());
  EXPECT_FALSE(copy.ClientCoordinates());
  EXPECT_FALSE(copy.OnBeforeTransition);
  TTEPass2OptionsType options;
  // Assigning from an object of an unrelated class throws instead of copying nothing in silence.
  EXPECT_THROW(options.Assign(&copy), EConvertError);
}

TEST_F(TransitionEngineTest, ShapedRenderWindowTakesTheRegionGivenAfterPrepare) {
  TRecordingEffect e;
  e.FrameCount = 2;
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  e.SetRenderWindowRegion(CreateRectRgn(0, 0, 50, 50));
  const HWND rw = e.RenderWindow()->Handle();
  bool shaped = false;
  e.OnFrame = [&](int) {
    // GetWindowRgn copies into a region that already exists, so an empty one is made first, and
    // the copy is ours to delete. The look has to happen inside a frame, since the window is gone
    // after Execute.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    shaped = GetWindowRgn(rw, rgn) != RGN_ERROR && GetRegion(rgn)->Bounds() == Bounds(0, 0, 50, 50);
    DeleteObject(rgn);
  };
  SwapPanels();
  e.Execute();
  EXPECT_TRUE(shaped);
  // The region lasts for one transition, and the effect starts the next one without a shape.
  EXPECT_EQ(e.RenderWindowRegion(), HRGN{0});
}

// --- faults mended ---------------------------------------------------------------------------------

TEST_F(TransitionEngineTest, TagsThatLookLikeRefreshMarksSurviveATransition) {
  // The marks for controls to be refreshed live in the context's RefreshMarks and not in Tag, so
  // whatever number a program keeps in Tag must come through unchanged, negative ones included.
  for (intptr_t tag : {-241, -65, -49, -33, -17}) {
    Old->SetTag(tag);
    New->SetTag(tag);
    Area->SetTag(0);
    TRecordingEffect e;
    e.FrameCount = 2;
    e.SetAlwaysRenderOldImage(true);
    Play(e);
    EXPECT_EQ(Old->Tag(), tag);
    EXPECT_EQ(New->Tag(), tag);
    EXPECT_EQ(Area->Tag(), 0);
    EXPECT_TRUE(TransitionContext().RefreshMarks.empty());
    // The new panel is now the visible one and must be the old one in the next round.
    std::swap(Old, New);
  }
}

TEST_F(TransitionEngineTest, EmptyFrameRangeAbortsSilentlyButStillEndsTheTransition) {
  // A window of no control of this program has its frame painted again after every transition.
  TRecorder rec;
  // WS_BORDER gives the window a frame outside its client area, so repainting it sends WM_NCPAINT,
  // which the recorder can count.
  const HWND plain = MakeWindow(rec, WS_CHILD | WS_VISIBLE | WS_BORDER, {150, 80, 190, 110}, Area->Handle());
  FDriver.RunUntilIdle();
  TRecordingEffect e;
  Record(e);
  e.FrameCount = 0;
  e.SetAlwaysRenderOldImage(true);
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  EXPECT_FALSE(TransitionContext().RefreshMarks.empty());
  SwapPanels();
  // Read right before Execute so that frame paints caused by creating the window and swapping the
  // panels do not count.
  const int ncPaints = rec.Count(WM_NCPAINT);
  EXPECT_THROW(e.Execute(), EAbort);
  EXPECT_EQ(rec.Count(WM_NCPAINT), ncPaints + 1);
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_TRUE(TransitionContext().RefreshMarks.empty());
  EXPECT_EQ(e.RenderWindow(), nullptr);
  // End is missing because the abort leaves the pass early, but Finalize still answers Initialize
  // and After still closes the transition.
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Before", "Start", "Initialize", "Finalize", "After"}));
  EXPECT_EQ(ScreenColor(AreaCentre()), kNewColor);
  // A second effect can be prepared only if the failed one has really given up its claim on the
  // context.
  TRecordingEffect next;
  EXPECT_TRUE(next.Prepare(Area, Area->ClientRect()));
  next.UnPrepare();
  DestroyWindow(plain);  // before its recorder goes
}

TEST_F(TransitionEngineTest, AFailingPassStillRestoresTheTimeAndTheState) {
  TRecordingEffect e;
  e.SetPassSetting(teTwoPasses);
  e.Pass2Options()->SetDistributedTime(true);
  e.SetMilliseconds(800);
  e.OnFrame = [](int frame) {
    // Thrown in the first pass, while Milliseconds is cut to half, 400, for that pass. The
    // exception must reach the caller with its type, and the full 800 must be back.
    if (frame == 3) throw EInvalidOperation("drawing failed");
  };
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  SwapPanels();
  EXPECT_THROW(e.Execute(), EInvalidOperation);
  EXPECT_EQ(e.Milliseconds(), 800);
  EXPECT_FALSE(e.Executing());
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(e.RenderWindow(), nullptr);
  EXPECT_EQ(Area->ControlCount(), 2);
}

TEST_F(TransitionEngineTest, HostGivesUpOnlyTheChildClippingItWasLent) {
  const HWND host = Old->Handle();
  const auto lent = [&] { return static_cast<DWORD>(GetWindowLong(host, GWL_STYLE)); };
  // Takes the style off first, so that Prepare has to lend it. The lambda reads the style afresh
  // on every call and therefore shows the current state.
  SetWindowLong(host, GWL_STYLE, lent() & ~WS_CLIPCHILDREN);
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Old, Old->ClientRect()));
  EXPECT_TRUE(lent() & WS_CLIPCHILDREN);
  // A change made while the style is lent. Writing back a style saved at Prepare would lose
  // WS_TABSTOP, so UnPrepare may clear only the one bit.
  SetWindowLong(host, GWL_STYLE, lent() | WS_TABSTOP);  // changed meanwhile
  e.UnPrepare();
  EXPECT_FALSE(lent() & WS_CLIPCHILDREN);
  EXPECT_TRUE(lent() & WS_TABSTOP);
  EXPECT_TRUE(lent() & WS_VISIBLE);
}

TEST_F(TransitionEngineTest, DestroyingThePreparedTargetUnprepares) {
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Old, Old->ClientRect()));
  Old->Free();
  // The control no longer exists, so the fixture's pointer is cleared to keep later code from
  // using it.
  Old = nullptr;
  // The effect must notice the destruction by itself; nobody calls UnPrepare here, and a target
  // pointer left behind would dangle.
  EXPECT_FALSE(e.Prepared());
  EXPECT_EQ(e.TargetControl(), nullptr);
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
}

}  // namespace
}  // namespace transitions
