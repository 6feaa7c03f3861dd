/*
 * Checks window geometry, hit testing, and where simulated pointer, wheel, key and input method
 * events arrive and with what values. The tests make bare windows whose procedure logs what it
 * receives; a handler that returns true keeps a message from DefWindowProc, one that returns false
 * lets the default handling go on. Visible popups made later lie above earlier ones and take the
 * activation, so the order of the MakeWindow calls matters. Time runs on the fixture's virtual
 * clock, which keeps double clicks and the caret exact.
 */
#include "UiFixture.h"
#include "platform/base/CodePage.h"

namespace platform {
namespace {

class WindowInputTest : public UiTest {};

TEST_F(WindowInputTest, GeometryFollowsStylesAndParents) {
  TRecorder top, child;
  // The 1-pixel border shrinks 200 x 200 to a client area of 198 x 198 that starts at (101, 51) on
  // the screen.
  HWND w = MakeWindow(top, WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 50, 300, 250});
  HWND c = MakeWindow(child, WS_CHILD | WS_VISIBLE, {10, 20, 60, 70}, w, WS_EX_CLIENTEDGE);
  TRect r;
  ASSERT_TRUE(GetClientRect(w, &r));
  EXPECT_EQ(r, TRect(0, 0, 198, 198));
  ASSERT_TRUE(GetWindowRect(c, &r));
  // Child positions count from the parent's client corner: 101 + 10 and 51 + 20.
  EXPECT_EQ(r, TRect(111, 71, 161, 121));
  TPoint p{0, 0};
  ClientToScreen(c, &p);
  // The client edge is 2 pixels wide, so the child's own client area starts at (113, 73).
  EXPECT_EQ(p, TPoint(113, 73));
  TPoint pts[1] = {{5, 5}};
  MapWindowPoints(c, w, pts, 1);
  // Worked through the screen: 5 + 113 - 101 = 17 and 5 + 73 - 51 = 27.
  EXPECT_EQ(pts[0], TPoint(17, 27));
  EXPECT_EQ(GetParent(c), w);
  EXPECT_EQ(GetWindow(w, GW_CHILD), c);
  EXPECT_EQ(top.Count(WM_SIZE), 1);
}

TEST_F(WindowInputTest, WindowFromPointRespectsZOrderShapesTopmostAndTransparency) {
  TRecorder a, b, c;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND wb = MakeWindow(b, WS_POPUP | WS_VISIBLE, {50, 50, 150, 150});
  EXPECT_EQ(WindowFromPoint({60, 60}), wb);
  // Raises wa without moving or sizing it; the flags make the zeros count for nothing.
  SetWindowPos(wa, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({60, 60}), wa);
  // A shape cuts the window for the pointer too.
  SetWindowRgn(wa, CreateEllipticRgn(0, 0, 100, 100), true);
  // (95, 95) is about 64 from the centre (50, 50) of a circle of radius 50, so the point falls
  // through to wb.
  EXPECT_EQ(WindowFromPoint({95, 95}), wb);
  EXPECT_EQ(WindowFromPoint({50, 50}), wa);
  // A topmost window stays above windows activated later.
  HWND wc = MakeWindow(c, WS_POPUP | WS_VISIBLE, {40, 40, 60, 60}, 0, WS_EX_TOPMOST);
  SetWindowPos(wb, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({55, 55}), wc);
  // HTTRANSPARENT passes the hit on to the next window below, which is wb since it was just raised
  // above wa.
  c.Handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_NCHITTEST) return false;
    r = HTTRANSPARENT;
    return true;
  };
  EXPECT_EQ(WindowFromPoint({55, 55}), wb);
}

TEST_F(WindowInputTest, ClickActivatesFocusesAndReportsClientCoordinates) {
  TRecorder a, b;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND wb = MakeWindow(b, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  EXPECT_EQ(GetActiveWindow(), wb);
  FDriver.Click({30, 40});
  EXPECT_EQ(GetActiveWindow(), wa);
  EXPECT_EQ(GetFocus(), wa);
  EXPECT_EQ(a.Count(WM_MOUSEACTIVATE), 1);
  EXPECT_GE(b.Count(WM_KILLFOCUS), 1);
  ASSERT_EQ(a.Count(WM_LBUTTONDOWN), 1);
  for (const MSG& m : a.Log) {
    if (m.message == WM_LBUTTONDOWN) {
      EXPECT_EQ(LParamToPoint(m.lParam), TPoint(30, 40));
    }
  }
}

TEST_F(WindowInputTest, DoubleClickNeedsTheClassStyleAndTheTimeWindow) {
  TRecorder a;
  MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  FDriver.DoubleClick({10, 10});
  EXPECT_EQ(a.Count(WM_LBUTTONDBLCLK), 1);
  // The double click has used up both its presses, so this third one starts a new pair and counts
  // as a plain press.
  FDriver.Click({10, 10});
  // Just past the limit, so the next press at the same point does not pair with the last.
  FDriver.Advance(GetDoubleClickTime() + 1);
  FDriver.Click({10, 10});
  EXPECT_EQ(a.Count(WM_LBUTTONDBLCLK), 1);
  // One plain press from the double click and one from each of the two single clicks.
  EXPECT_EQ(a.Count(WM_LBUTTONDOWN), 3);
}

TEST_F(WindowInputTest, DoubleClickCarriesClientPointAndButtonState) {
  TRecorder a;
  MakeWindow(a, WS_POPUP | WS_VISIBLE, {20, 30, 120, 130});
  FDriver.DoubleClick({25, 37});
  for (const MSG& m : a.Log) {
    if (m.message != WM_LBUTTONDBLCLK) continue;
    EXPECT_EQ(LParamToPoint(m.lParam), TPoint(5, 7));
    EXPECT_TRUE(m.wParam & MK_LBUTTON);
  }
  // The loop above checks nothing when no such message came; the count makes that a failure.
  EXPECT_EQ(a.Count(WM_LBUTTONDBLCLK), 1);
}

TEST_F(WindowInputTest, CaptureGetsThePointerOutsideTheWindow) {
  TRecorder a, b;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  MakeWindow(b, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  SetCapture(wa);
  FDriver.MoveTo({250, 50});
  EXPECT_EQ(b.Count(WM_MOUSEMOVE), 0);
  ASSERT_EQ(a.Count(WM_MOUSEMOVE), 1);
  for (const MSG& m : a.Log) {
    if (m.message == WM_MOUSEMOVE) {
      EXPECT_EQ(LParamToPoint(m.lParam), TPoint(250, 50)) << "client coordinates, outside the window";
    }
  }
  ReleaseCapture();
  EXPECT_EQ(a.Count(WM_CAPTURECHANGED), 1);
  FDriver.MoveTo({251, 50});
  EXPECT_EQ(b.Count(WM_MOUSEMOVE), 1);
}

TEST_F(WindowInputTest, DraggingTheCaptionAreaMovesTheWindow) {
  TRecorder a;
  // Claiming the whole window as caption makes the default handling of the press start a window
  // move. The drag of (50, -20) then takes the corner from (100, 100) to (150, 80).
  a.Handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_NCHITTEST) return false;
    r = HTCAPTION;
    return true;
  };
  HWND w = MakeWindow(a, WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  FDriver.Drag({110, 110}, {160, 90});
  TRect r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.TopLeft(), TPoint(150, 80));
  EXPECT_EQ(a.Count(WM_EXITSIZEMOVE), 1);
}

// The wheel turns the window under the pointer, focused or not; over a window that waits for a
// modal one, or with the pointer captured, it goes to the focus.
TEST_F(WindowInputTest, TheWheelTurnsWhatIsUnderThePointer) {
  TRecorder a, b, c;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND focused = MakeWindow(b, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, wa);
  HWND other = MakeWindow(c, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  SetFocus(focused);
  FDriver.Wheel(-WHEEL_DELTA, {250, 50});
  EXPECT_EQ(c.Count(WM_MOUSEWHEEL), 1);
  EXPECT_EQ(b.Count(WM_MOUSEWHEEL), 0);
  FDriver.Wheel(-WHEEL_DELTA, {70, 70});  // the focused child's parent, beside it
  EXPECT_EQ(a.Count(WM_MOUSEWHEEL), 1);
  // Disabled as it would be behind a modal window: the count of c stays at 1 and the focused child
  // gets the turn.
  EnableWindow(other, false);
  FDriver.Wheel(-WHEEL_DELTA, {250, 50});
  EXPECT_EQ(c.Count(WM_MOUSEWHEEL), 1);
  EXPECT_EQ(b.Count(WM_MOUSEWHEEL), 1);
  EnableWindow(other, true);
  SetCapture(focused);
  FDriver.Wheel(-WHEEL_DELTA, {250, 50});
  EXPECT_EQ(b.Count(WM_MOUSEWHEEL), 2);
  ReleaseCapture();
}

TEST_F(WindowInputTest, DisabledWindowRefusesThePointerWithABeep) {
  TRecorder a;
  HWND w = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  EnableWindow(w, false);
  // Taken first so that the check is on the difference; press and release together beep once.
  const int beeps = WindowSystem().BeepCount();
  FDriver.Click({10, 10});
  EXPECT_EQ(a.Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(WindowSystem().BeepCount(), beeps + 1);
}

TEST_F(WindowInputTest, LeaveIsReportedOnceToATrackingWindow) {
  TRecorder a;
  HWND w = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Tracking is asked for while the pointer is inside; asked for outside, the leave would be due
  // at once.
  FDriver.MoveTo({10, 10});
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = w;
  ASSERT_TRUE(TrackMouseEvent(&t));
  FDriver.MoveTo({20, 20});
  EXPECT_EQ(a.Count(WM_MOUSELEAVE), 0);
  FDriver.MoveTo({300, 300});
  // A request holds for one leave, so a further move outside adds none.
  FDriver.MoveTo({301, 300});
  EXPECT_EQ(a.Count(WM_MOUSELEAVE), 1);
}

// A window minimised or hidden under the pointer is left: the control the pointer was over hears
// it at once, not when the pointer next moves over the window shown again.
TEST_F(WindowInputTest, MinimisingOrHidingTellsTheControlUnderThePointerItWasLeft) {
  for (const int command : {SW_MINIMIZE, SW_HIDE}) {
    TRecorder top, child;
    HWND w = MakeWindow(top, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND c = MakeWindow(child, WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, w);
    FDriver.MoveTo({20, 20});
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = c;
    ASSERT_TRUE(TrackMouseEvent(&t));
    ShowWindow(w, command);
    FDriver.RunUntilIdle();
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 1) << command;
    // The window procedures refer to the recorders of this round, so the windows go first; the
    // child is destroyed with its parent.
    DestroyWindow(w);
  }
}

TEST_F(WindowInputTest, KeysGoToTheFocusAndTextArrivesInCodePage1251) {
  TRecorder a, b;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = MakeWindow(b, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, wa);
  SetFocus(child);
  // Key sends a down, an up and the character \r, while TypeText sends characters without key
  // messages, so the key counts stay at 1.
  FDriver.Key(VK_RETURN);
  FDriver.TypeText("Жё€");
  EXPECT_EQ(b.Count(WM_KEYDOWN), 1);
  EXPECT_EQ(b.Count(WM_KEYUP), 1);
  std::string chars;
  for (const MSG& m : b.Log)
    if (m.message == WM_CHAR) chars += static_cast<char>(m.wParam);
  EXPECT_EQ(chars, "\r" + Ru("Жё€"));
  // With no byte to carry it, the character comes as WM_UNICHAR instead of WM_CHAR.
  FDriver.TypeText("\xE2\x98\x83");  // a snowman has no code in 1251
  EXPECT_EQ(b.Count(WM_UNICHAR), 1);
  EXPECT_EQ(a.Count(WM_CHAR), 0);
}

// Input that arrives in one burst (Ctrl+Z pressed and released before the loop runs): the handler of
// Z's key-down still sees Ctrl held, as it was when Z went down.
TEST_F(WindowInputTest, AKeyHandlerSeesTheModifiersOfItsOwnKey) {
  TRecorder a;
  MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  std::vector<bool> ctrlAtZ;
  // A negative GetKeyState means held. It goes with the messages taken from the queue so far,
  // whereas GetAsyncKeyState gives the keyboard as it is now.
  a.Handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
    if (m == WM_KEYDOWN && w == 'Z') ctrlAtZ.push_back(GetKeyState(VK_CONTROL) < 0);
    return false;
  };
  // Events are injected straight into the input state so that all four are waiting before the loop
  // runs.
  TInputState& input = WindowSystem().Input();
  input.InjectKey(VK_LCONTROL, true);
  input.InjectKey('Z', true);
  input.InjectKey('Z', false);
  input.InjectKey(VK_LCONTROL, false);
  EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "released by now";
  FDriver.RunUntilIdle();
  input.InjectKey('Z', true);
  input.InjectKey('Z', false);
  FDriver.RunUntilIdle();
  EXPECT_EQ(ctrlAtZ, (std::vector<bool>{true, false}));
  EXPECT_EQ(a.Count(WM_CHAR), 1) << "Ctrl+Z's control character, none for the plain Z key";
}

TEST_F(WindowInputTest, CtrlTabTypesNothingAndAltKeysTypeSystemCharacters) {
  TRecorder a;
  MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  FDriver.Key(VK_TAB);
  FDriver.KeyDown(VK_LCONTROL);
  FDriver.Key(VK_TAB);
  FDriver.KeyUp(VK_LCONTROL);
  // From the plain Tab; Ctrl+Tab adds none.
  EXPECT_EQ(a.Count(WM_CHAR), 1);
  FDriver.KeyDown(VK_LMENU);
  FDriver.Key(VK_BACK);
  FDriver.KeyUp(VK_LMENU);
  // One for Alt itself, one for Backspace.
  EXPECT_EQ(a.Count(WM_SYSKEYDOWN), 2);
  ASSERT_EQ(a.Count(WM_SYSCHAR), 1);
  for (const MSG& m : a.Log) {
    if (m.message == WM_SYSCHAR) {
      EXPECT_EQ(m.wParam, WPARAM{8});
    }
  }
}

// The input method's result reaches a window that takes it between a start and an end of
// composition; a window that leaves it to the default handling gets its characters typed.
TEST_F(WindowInputTest, InputMethodResultsAreReadOrTyped) {
  TRecorder a;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  std::u16string read;
  // Unfinished text is looked at and left to the default handling; the result is taken, and
  // returning true keeps it from being typed as WM_CHAR.
  a.Handler = [&](HWND hwnd, UINT m, WPARAM, LPARAM l, LRESULT& r) {
    if (m != WM_IME_COMPOSITION) return false;
    if (l & GCS_COMPSTR) {
      EXPECT_EQ(ImmGetCompositionString(hwnd, GCS_COMPSTR), u"\u043f\u0440");
    }
    if (!(l & GCS_RESULTSTR)) return false;
    read = ImmGetCompositionString(hwnd, GCS_RESULTSTR);
    r = 0;
    return true;
  };
  // Both calls belong to one composition: the first leaves it open and the second ends it, hence
  // one start and one end.
  FDriver.ComposeText("пр", false);
  FDriver.ComposeText("привет", true);
  EXPECT_EQ(read, u"\u043f\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(a.Count(WM_IME_STARTCOMPOSITION), 1);
  EXPECT_EQ(a.Count(WM_IME_ENDCOMPOSITION), 1);
  EXPECT_EQ(a.Count(WM_CHAR), 0);
  EXPECT_TRUE(ImmGetCompositionString(wa, GCS_RESULTSTR).empty()) << "the result is gone once handled";
  a.Handler = nullptr;
  FDriver.ComposeText("да", true);
  std::string chars;
  for (const MSG& m : a.Log)
    if (m.message == WM_CHAR) chars += static_cast<char>(m.wParam);
  EXPECT_EQ(chars, Ru("да"));
  COMPOSITIONFORM form;
  form.ptCurrentPos = {20, 30};
  form.rcArea = {5, 5, 90, 90};
  ASSERT_TRUE(ImmSetCompositionWindow(wa, form));
  // Top-left from the current position, bottom-right from the area; client and screen coordinates
  // agree because the window sits at (0, 0).
  EXPECT_EQ(WindowSystem().Input().CompositionArea(), TRect(20, 30, 90, 90));
}

TEST_F(WindowInputTest, HidingOrDisablingTakesFocusAndActivationAway) {
  TRecorder a, b;
  HWND wa = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND wb = MakeWindow(b, WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  ASSERT_EQ(GetActiveWindow(), wb);
  ShowWindow(wb, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(wb));
  EXPECT_EQ(GetActiveWindow(), wa);
  EXPECT_EQ(GetFocus(), wa);
  EnableWindow(wa, false);
  EXPECT_EQ(GetFocus(), 0u);
  // wb is still hidden here; minimising makes it iconic all the same, and restoring brings it back
  // as the active window.
  ShowWindow(wb, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(wb));
  ShowWindow(wb, SW_RESTORE);
  EXPECT_FALSE(IsIconic(wb));
  EXPECT_EQ(GetActiveWindow(), wb);
}

TEST_F(WindowInputTest, CaretBlinksOnTheApplicationClock) {
  TRecorder a;
  HWND w = MakeWindow(a, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
  ShowCaret(w);
  EXPECT_TRUE(WindowSystem().CaretDrawn());
  // Each blink time flips the caret: off after one, on again after two.
  FDriver.Advance(GetCaretBlinkTime());
  EXPECT_FALSE(WindowSystem().CaretDrawn());
  FDriver.Advance(GetCaretBlinkTime());
  EXPECT_TRUE(WindowSystem().CaretDrawn());
  HideCaret(w);
  FDriver.Advance(5 * GetCaretBlinkTime());
  EXPECT_FALSE(WindowSystem().CaretDrawn());
  DestroyCaret();
}

}  // namespace
}  // namespace platform
