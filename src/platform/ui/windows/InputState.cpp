/*
 * Turns raw pointer, key and text input into window messages and keeps the state behind them:
 * capture, focus, activation, hover, the last click and a running drag. A mouse move or button
 * goes first to a scroll drag, then to a window move, and only then through RouteMouse; keys and
 * text go to the focused window or else the active one. Input messages are posted, but notices
 * such as WM_KILLFOCUS are sent at once, so a handler can run in the middle of a method and change
 * this state or destroy a window. Hence the state is set before such a call and checked again
 * after it.
 */
#include "platform/ui/windows/InputState.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/ui/windows/NonClient.h"
#include "platform/ui/windows/ThreadQueues.h"
#include "platform/ui/windows/VirtualScreen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowManager.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {
namespace {

// The three tables share one index, 0 for left, 1 for right and 2 for middle, and must keep the
// same order.
constexpr UINT kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr int kButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
// The difference is negative and wraps in the unsigned type; adding it wraps back, so 0x201
// (WM_LBUTTONDOWN) gives 0xA1 (WM_NCLBUTTONDOWN).
constexpr UINT kNcOffset = WM_NCMOUSEMOVE - WM_MOUSEMOVE;  // WM_NC* = WM_* - 0x160

}  // namespace

TInputState::TInputState(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TWindowManager& manager)
    : FTree(tree), FScreen(screen), FQueues(queues), FManager(manager) {}

WPARAM TInputState::MouseKeyState() const {
  WPARAM state = 0;
  if (KeyDown(VK_LBUTTON)) state |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) state |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) state |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) state |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) state |= MK_CONTROL;
  return state;
}

void TInputState::UpdateHover(HWND hwnd) {
  if (hwnd == FHover) return;
  const HWND old = FHover;
  FHover = hwnd;
  if (TWindow* w = FTree.Find(old); w && (w->TrackFlags & TME_LEAVE)) {
    // A leave notice is given once for each request: with the flag cleared, the window has to call
    // TrackMouseEvent again to get the next.
    w->TrackFlags &= ~TME_LEAVE;
    FQueues.Post(old, WM_MOUSELEAVE, 0, 0);
  }
}

void TInputState::RouteMouse(UINT clientMsg, UINT ncMsg, int button, bool down, TPoint screen) {
  HWND hwnd = 0;
  int hit = HTCLIENT;
  // Under a capture no hit test is made and hit stays HTCLIENT, so the capturing window gets
  // client messages wherever the pointer is.
  if (FCapture && FTree.Find(FCapture)) {
    hwnd = FCapture;
  } else {
    hwnd = FTree.WindowFromPoint(screen, &hit);
  }
  TWindow* w = FTree.Find(hwnd);
  if (!w) {
    UpdateHover(0);
    return;
  }
  if (!FCapture && (w->TopLevel()->Style & WS_DISABLED)) {
    // A window disabled by a modal one refuses the pointer and says so.
    if (down) MessageBeep(MB_OK);
    return;
  }
  SendMessage(hwnd, WM_SETCURSOR, hwnd, MAKELPARAM(hit, static_cast<int>(clientMsg)));
  // The WM_SETCURSOR handler may have destroyed the window, so w is looked up again before it is
  // used. The same is done after the activation below.
  if (!(w = FTree.Find(hwnd))) return;
  UINT msg = hit == HTCLIENT ? clientMsg : ncMsg;
  if (down && button >= 0) {
    TWindow* top = w->TopLevel();
    if (top->Handle != FActive && !(top->ExStyle & WS_EX_NOACTIVATE)) {
      const LRESULT how = SendMessage(hwnd, WM_MOUSEACTIVATE, top->Handle, MAKELPARAM(hit, static_cast<int>(msg)));
      // The answer settles two things apart from each other: whether the window is activated and
      // whether the click is eaten. An eaten click posts no button message and does not count
      // towards a double click.
      if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) SetActiveWindow(top->Handle, WA_CLICKACTIVE);
      if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
      if (!(w = FTree.Find(hwnd))) return;
    }
    const uint64_t now = AppClock().NowMicroseconds();
    const bool closeInTime = now - FLastClick.TimeUs <= uint64_t{FDoubleClickTime} * 1000;
    // The pointer may stray half the system's measure each way: with SM_CXDOUBLECLK at 4, two
    // pixels to the left or right.
    const bool closeInSpace = std::abs(screen.X - FLastClick.Pos.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                              std::abs(screen.Y - FLastClick.Pos.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A frame takes double clicks in any case, a client area only when its class has CS_DBLCLKS.
    const bool wantsDouble = hit != HTCLIENT || (w->ClassStyle & CS_DBLCLKS);
    if (FLastClick.Window == hwnd && FLastClick.Button == button && closeInTime && closeInSpace && wantsDouble) {
      msg += 2;  // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by two
      // With the click forgotten, a third quick press is a plain one again and not a second double
      // click.
      FLastClick = {};
    } else {
      FLastClick = {hwnd, button, now, screen};
    }
  }
  // Client messages carry the key state and, but for the wheel, client coordinates; frame messages
  // carry the hit code and screen coordinates.
  const TPoint client = screen - w->ClientScreenOrigin();
  if (hit == HTCLIENT) {  // a double click (the message moved on by two) included
    const WPARAM state = MouseKeyState();
    FQueues.Post(hwnd, msg, state, msg == WM_MOUSEWHEEL ? PointToLParam(screen) : PointToLParam(client));
  } else {
    FQueues.Post(hwnd, msg, static_cast<WPARAM>(hit), PointToLParam(screen));
  }
  // A frame counts as hovering over no window, so moving from the client area onto the frame also
  // brings the leave notice.
  if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) UpdateHover(hit == HTCLIENT ? hwnd : 0);
}

void TInputState::BeginScrollTrack(HWND hwnd, bool vertical, int grab) {
  if (!FTree.Find(hwnd) || !KeyDown(VK_LBUTTON)) return;
  FScrollTrack = {hwnd, vertical, grab};
  TWindow* w = FTree.Find(hwnd);
  // Starting from the present position keeps TrackScroll quiet until the thumb reaches another
  // one.
  w->Scroll[vertical ? 1 : 0].TrackPos = w->Scroll[vertical ? 1 : 0].Pos;
}

void TInputState::TrackScroll(TPoint screen, bool release) {
  const TScrollTrack track = FScrollTrack;
  // Cleared before the messages go out, so their handlers find the drag over; the copy in track
  // serves the rest of the method.
  if (release) FScrollTrack = {};
  TWindow* w = FTree.Find(track.Window);
  TScrollBarLayout layout;
  if (!w || !ScrollBarLayout(*w, track.Vertical, &layout)) {
    FScrollTrack = {};
    return;
  }
  TScrollBarState& s = w->Scroll[track.Vertical ? 1 : 0];
  const UINT msg = track.Vertical ? WM_VSCROLL : WM_HSCROLL;
  const TPoint p = screen - w->ScreenOrigin();
  // Where the thumb now starts along its track: the pointer at 50, a grab of 5 and a track
  // starting at 17 give 28.
  const int offset = (track.Vertical ? p.Y : p.X) - track.Grab - layout.TrackStart;
  const int pos = ScrollPosAtThumbOffset(s, layout, offset);
  if (release) {
    SendMessage(track.Window, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
    SendMessage(track.Window, msg, SB_ENDSCROLL, 0);
    return;
  }
  if (pos == s.TrackPos) return;
  // Stored before the message is sent, so the handler can already read the new position from the
  // scroll bar's state.
  s.TrackPos = pos;
  SendMessage(track.Window, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
}

void TInputState::InjectMouseMove(TPoint screen) {
  FCursorPos = screen;
  if (FScrollTrack.Window) {
    TrackScroll(screen, false);
    return;
  }
  if (FMove.Window) {
    if (TWindow* w = FTree.Find(FMove.Window)) {
      // Measured from the start of the move and not from the last step, so no error adds up: a
      // window at (100, 100) taken hold of at (120, 110) goes to (130, 120) when the pointer is at
      // (150, 130).
      const TPoint p = FMove.StartPos + (screen - FMove.StartCursor);
      FManager.SetWindowPos(FMove.Window, 0, p.X, p.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      (void)w;
      return;
    }
    // The window is gone, so the move is dropped and this event is routed like any other.
    FMove = {};
  }
  RouteMouse(WM_MOUSEMOVE, WM_NCMOUSEMOVE, -1, false, screen);
}

void TInputState::InjectMouseButton(int button, bool down, TPoint screen) {
  if (button < 0 || button > 2) return;
  FCursorPos = screen;
  // Recorded before the drags below swallow the event, or a button released during one would stay
  // marked as down.
  FKeys[kButtonKey[button]] = down;
  if (FScrollTrack.Window) {
    if (!down) TrackScroll(screen, true);
    return;
  }
  if (FMove.Window) {
    if (!down) {
      const HWND moved = FMove.Window;
      // Cleared first, so the WM_EXITSIZEMOVE handler finds the move over.
      FMove = {};
      SendMessage(moved, WM_EXITSIZEMOVE, 0, 0);
    }
    return;
  }
  if (down) RouteMouse(kButtonDown[button], kButtonDown[button] + kNcOffset, button, true, screen);
  else RouteMouse(kButtonUp[button], kButtonUp[button] + kNcOffset, button, false, screen);
}

void TInputState::InjectMouseWheel(int delta, TPoint screen) {
  FCursorPos = screen;
  // The wheel turns what lies under the pointer, as the desktop's wheel does: a page scrolls
  // without a click first. Under a capture, over a frame, over a window a modal one keeps waiting
  // or over none of ours, it goes to the focused window, as keys do.
  HWND target = 0;
  if (!FCapture) {
    int hit = HTCLIENT;
    const HWND under = FTree.WindowFromPoint(screen, &hit);
    TWindow* w = FTree.Find(under);
    if (w && hit == HTCLIENT && !(w->TopLevel()->Style & WS_DISABLED)) target = under;
  }
  if (!target) target = FFocus ? FFocus : FActive;
  if (!target) return;
  // The low word holds the keys and the high word the turn; the position is in screen coordinates.
  FQueues.Post(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeyState()), delta), PointToLParam(screen));
}

namespace {

// Sets a key and, for a left or right modifier, the modifier itself.
void SetKey(bool (&keys)[256], int vk, bool down) {
  keys[vk] = down;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) keys[VK_SHIFT] = down;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) keys[VK_CONTROL] = down;
  if (vk == VK_LMENU || vk == VK_RMENU) keys[VK_MENU] = down;
}

}  // namespace

// Answers from the key messages taken so far, while FKeys already counts keys whose messages still
// wait in the queue. KeyMessageTaken follows keyboard messages only, so the mouse buttons are
// answered from the live state.
bool TInputState::KeyDownAtMessage(int vk) const {
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) return KeyDown(vk);
  return vk >= 0 && vk < 256 && FMessageKeys[vk];
}

// Has to be told of each key message as it is taken, in order, or KeyDownAtMessage falls behind.
// Other messages and codes outside 1 to 255 change nothing.
void TInputState::KeyMessageTaken(UINT msg, WPARAM vk) {
  if (vk == 0 || vk > 255) return;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) SetKey(FMessageKeys, static_cast<int>(vk), true);
  if (msg == WM_KEYUP || msg == WM_SYSKEYUP) SetKey(FMessageKeys, static_cast<int>(vk), false);
}

void TInputState::InjectKey(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  // Read before SetKey overwrites it: a press of a key that is already down is a repeat.
  const bool repeat = down && FKeys[vk];
  SetKey(FKeys, vk, down);
  const HWND target = FFocus ? FFocus : FActive;
  if (!target) {
    // No message will tell: the state changes now.
    SetKey(FMessageKeys, vk, down);
    return;
  }
  const bool alt = FKeys[VK_MENU] && vk != VK_MENU;
  const UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  // The low bits are a repeat count of 1. Bit 29 says that Alt is held, bit 30 that the key was
  // down before and bit 31 that it is being released, so a plain release gives 0xC0000001 and one
  // with Alt held 0xE0000001.
  LPARAM l = 1;
  if (alt) l |= LPARAM{1} << 29;
  if (repeat) l |= LPARAM{1} << 30;
  if (!down) l |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  FQueues.Post(target, msg, static_cast<WPARAM>(vk), l);
}

void TInputState::InjectChar(char32_t ch) {
  const HWND target = FFocus ? FFocus : FActive;
  if (!target) return;
  // A character that code page 1251 has goes out as one byte in WM_CHAR; a negative code means it
  // has none, and the whole code point goes out in WM_UNICHAR.
  const int code = WideCharToCp1251(ch);
  if (code >= 0) FQueues.Post(target, WM_CHAR, static_cast<WPARAM>(code & 0xFF), 1);
  else FQueues.Post(target, WM_UNICHAR, static_cast<WPARAM>(ch), 1);
}

void TInputState::InjectComposition(const std::u16string& text, bool commit) {
  const HWND target = FFocus ? FFocus : FActive;
  if (!target) return;
  // Text committed with no composition open gets a start first, so the window sees start,
  // composition and end in that order. Empty text with nothing open is ignored.
  if (!FComposing) {
    if (text.empty()) return;
    FComposing = true;
    FQueues.Post(target, WM_IME_STARTCOMPOSITION, 0, 0);
  }
  if (commit) {
    FComposition.clear();
    // Results are queued because several commits can be posted before the window handles the
    // first; the unfinished text is simply replaced by the latest.
    FResults.push_back(text);
    FQueues.Post(target, WM_IME_COMPOSITION, text.empty() ? 0 : text[0], GCS_RESULTSTR);
  } else {
    FComposition = text;
    FQueues.Post(target, WM_IME_COMPOSITION, text.empty() ? 0 : text[0], GCS_COMPSTR);
  }
  // Empty text without a commit cancels the composition, which closes it as well.
  if (commit || text.empty()) {
    FComposing = false;
    FQueues.Post(target, WM_IME_ENDCOMPOSITION, 0, 0);
  }
}

HWND TInputState::SetFocus(HWND hwnd) {
  const HWND old = FFocus;
  if (hwnd) {
    TWindow* w = FTree.Find(hwnd);
    if (!w || (w->Style & WS_DISABLED)) return 0;
    const HWND top = w->TopLevel()->Handle;
    if (top != FActive) {
      // Activation comes first, and its handlers may set the focus themselves or destroy the
      // window, hence the lookup after it and the comparison with FFocus below. The value returned
      // is still the focus from before the call.
      SetActiveWindow(top);
      if (!FTree.Find(hwnd)) return 0;
    }
  }
  if (FFocus == hwnd) return old;
  const HWND previous = FFocus;
  FFocus = hwnd;
  if (previous) SendMessage(previous, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus on; this window is then not told that it has
  // it.
  if (hwnd && FFocus == hwnd) SendMessage(hwnd, WM_SETFOCUS, previous, 0);
  return old;
}

HWND TInputState::SetActiveWindow(HWND hwnd, WPARAM how) {
  if (hwnd) {
    TWindow* w = FTree.Find(hwnd);
    if (!w) return 0;
    hwnd = w->TopLevel()->Handle;
  }
  const HWND old = FActive;
  if (hwnd == old) return old;
  FActive = hwnd;
  if (old && FTree.Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(static_cast<int>(WA_INACTIVE), IsIconic(old) ? 1 : 0), hwnd);
  }
  // A handler of the old window has activated another one meanwhile, and going on would announce a
  // window that is no longer the active one.
  if (FActive != hwnd) return old;
  if (!old && hwnd)
    for (TWindow* t : TWindowList(FTree.TopLevelWindows())) SendMessage(t->Handle, WM_ACTIVATEAPP, TRUE, 0);
  if (hwnd) {
    // This only raises the window; SWP_NOACTIVATE is given because the activation is already under
    // way here.
    FManager.SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<int>(how), IsIconic(hwnd) ? 1 : 0), old);
  } else {
    // With no active window left, none may keep the focus.
    if (FFocus) SetFocus(0);
    for (TWindow* t : TWindowList(FTree.TopLevelWindows())) SendMessage(t->Handle, WM_ACTIVATEAPP, FALSE, 0);
  }
  return old;
}

HWND TInputState::SetCapture(HWND hwnd) {
  const HWND old = FCapture;
  // An unknown handle leaves the present capture as it is.
  if (hwnd && !FTree.Find(hwnd)) return old;
  FCapture = hwnd;
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
  // FCapture is passed on and not hwnd, since the WM_CAPTURECHANGED handler may have changed the
  // capture again.
  FScreen.Backend().CaptureChanged(FCapture);
  return old;
}

bool TInputState::ReleaseCapture() {
  const HWND old = FCapture;
  FCapture = 0;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  FScreen.Backend().CaptureChanged(0);
  return true;
}

bool TInputState::EnableWindow(HWND hwnd, bool enable) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return false;
  const bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  // Nothing is sent when nothing changes. The result is the state before the call, true for a
  // window that was disabled.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    w->Style &= ~WS_DISABLED;
  } else {
    w->Style |= WS_DISABLED;
    // The focus may sit in a child, so the search climbs from the focused window to see whether it
    // lies within the disabled one.
    for (TWindow* f = FTree.Find(FFocus); f; f = f->Parent)
      if (f == w) {
        SetFocus(0);
        break;
      }
    if (FCapture == hwnd) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

bool TInputState::TrackMouseEvent(TRACKMOUSEEVENT& request) {
  TWindow* w = FTree.Find(request.hwndTrack);
  // A query is answered for the window under the pointer, whichever one the request names.
  if (request.dwFlags & TME_QUERY) {
    TWindow* hovered = FTree.Find(FHover);
    request.dwFlags = hovered ? hovered->TrackFlags : 0;
    request.hwndTrack = hovered ? hovered->Handle : 0;
    return true;
  }
  if (!w) return false;
  if (request.dwFlags & TME_CANCEL) {
    w->TrackFlags &= ~request.dwFlags;
    return true;
  }
  if (request.hwndTrack != FHover) {
    // The pointer is elsewhere already: the leave notice comes at once.
    if (request.dwFlags & TME_LEAVE) FQueues.Post(request.hwndTrack, WM_MOUSELEAVE, 0, 0);
    return true;
  }
  w->TrackFlags |= request.dwFlags & (TME_LEAVE | TME_HOVER);
  return true;
}

void TInputState::BeginMove(HWND hwnd) {
  TWindow* w = FTree.Find(hwnd);
  if (!w || (w->Style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  if (FCapture) ReleaseCapture();
  // InjectMouseMove measures from this cursor position and window corner. They are set before
  // WM_ENTERSIZEMOVE, whose handler already finds the move begun.
  FMove = {hwnd, FCursorPos, w->Rect.TopLeft()};
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  // A move asked for without the button down (a keyboard or program request) has nothing to follow.
  if (!KeyDown(VK_LBUTTON)) {
    FMove = {};
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
  }
}

void TInputState::WindowHidden(TWindow* w) {
  const HWND hwnd = w->Handle;
  // Hiding a window takes its children along, so focus and capture are both searched for upwards
  // from the window that holds them.
  for (TWindow* f = FTree.Find(FFocus); f; f = f->Parent)
    if (f == w) {
      SetFocus(0);
      break;
    }
  for (TWindow* c = FTree.Find(FCapture); c; c = c->Parent)
    if (c == w) {
      ReleaseCapture();
      break;
    }
  if (FActive == hwnd) ActivateNext(hwnd);
  if (FMove.Window == hwnd) FMove = {};
  PointerLeaves(w);
}

void TInputState::PointerLeaves(TWindow* w) {
  for (TWindow* h = FTree.Find(FHover); h; h = h->Parent)
    if (h == w) {
      UpdateHover(0);
      return;
    }
}

// Focus and activation are cleared here without a message to the dying window, unlike in
// WindowHidden. A scroll drag is not touched, as TrackScroll drops it when its window is not
// found.
void TInputState::WindowDestroying(HWND hwnd) {
  if (FCapture == hwnd) ReleaseCapture();
  if (FFocus == hwnd) FFocus = 0;
  if (FActive == hwnd) {
    FActive = 0;
    ActivateNext(hwnd);
  }
  if (FHover == hwnd) FHover = 0;
  if (FMove.Window == hwnd) FMove = {};
}

// The owner comes first, so closing a dialog leads back to the window it belongs to; otherwise the
// first fitting window in the tree's order is taken. When none fits, next stays 0 and no window is
// active.
void TInputState::ActivateNext(HWND leaving) {
  TWindow* w = FTree.Find(leaving);
  HWND next = 0;
  if (w && w->Owner) {
    TWindow* o = FTree.Find(w->Owner);
    if (o && o->Visible() && !(o->Style & WS_DISABLED) && !(o->Style & WS_MINIMIZE)) next = o->Handle;
  }
  if (!next)
    for (TWindow* t : FTree.TopLevelWindows())
      if (t->Handle != leaving && t->Visible() && !t->Destroying && !(t->Style & (WS_DISABLED | WS_MINIMIZE)) &&
          !(t->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW))) {
        next = t->Handle;
        break;
      }
  // FActive is the leaving window when it is hidden and 0 when it is destroyed. With any other
  // value a different window is active already and is left so.
  if (FActive == leaving || FActive == 0) SetActiveWindow(next);
}

}  // namespace platform
