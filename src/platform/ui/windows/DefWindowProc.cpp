// The default answers to window messages.
#include <algorithm>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/ui/windows/NonClient.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

// Opposite edges and opposite corners share a cursor because they resize along the same line. Any
// other hit code, HTCLIENT and HTCAPTION included, gets the arrow.
HCURSOR CursorForHit(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

// WM_PRINT: draws the window (and on request its children) into the given DC, whose origin is the
// window's top-left.
void PrintWindow(HWND hwnd, HDC dc, LPARAM flags) {
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  if (!w || !dc) return;
  // Only the window's own flag counts: printing a hidden form's tree is what WM_PRINT is for.
  if ((flags & PRF_CHECKVISIBLE) && !(w->Style & WS_VISIBLE)) return;
  // The saved state is put back at the end, so the caller's DC keeps its own origin and clip. The
  // frame is painted first, while the origin is still the window's corner.
  const int saved = dc->Save();
  if (flags & PRF_NONCLIENT) PaintNonClient(*w, dc, WindowSystem().Input().ActiveWindow() == w->TopLevel()->Handle);
  const TPoint offset = w->ClientOffset();
  const TRect client = w->ClientRect();
  // Moving the window origin back by the offset moves the drawing forward: with an origin of (0,
  // 0) and an offset of (4, 23) it becomes (-4, -23), so client point (0, 0) lands at (4, 23).
  dc->SetWindowOrg(dc->WindowOrg() - offset);
  dc->IntersectClipRect(client);
  if (flags & PRF_ERASEBKGND) SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (flags & PRF_CLIENT) SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  // The window is looked up again because a handler of the messages just sent may have destroyed
  // it.
  if ((flags & PRF_CHILDREN) && (w = WindowSystem().Tree().Find(hwnd))) {
    std::vector<HWND> children;
    // Handles are copied first, since printing a child runs its window procedure, which may change
    // the Children list. Going backwards prints the first child last, so it ends up on top where
    // siblings overlap.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) children.push_back((*it)->Handle);
    for (HWND child : children) {
      TWindow* c = WindowSystem().Tree().Find(child);
      if (!c || !(c->Style & WS_VISIBLE)) continue;
      const int childSaved = dc->Save();
      dc->SetWindowOrg(dc->WindowOrg() - c->Rect.TopLeft());
      dc->IntersectClipRect({0, 0, c->Rect.Width(), c->Rect.Height()});
      // The child prints its own children through the same message. The added PRF_CHECKVISIBLE
      // means that only the window first asked for may be printed while hidden.
      SendMessage(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_CHECKVISIBLE);
      dc->Restore(childSaved);
    }
  }
  dc->Restore(saved);
}

// A press on a window's own scroll bar: arrows step a line, the track a page, the thumb is dragged.
void ScrollBarClick(HWND hwnd, bool vertical, TPoint screen) {
  TWindow* w = WindowSystem().Tree().Find(hwnd);
  TScrollBarLayout l;
  if (!w || !ScrollBarLayout(*w, vertical, &l) || w->Scroll[vertical ? 1 : 0].Disabled) return;
  // The layout is in window coordinates, so the screen point is brought there before any part is
  // tested.
  const TPoint p = screen - w->ScreenOrigin();
  const int along = vertical ? p.Y : p.X;
  const int thumbStart = vertical ? l.Thumb.Top : l.Thumb.Left;
  int code;
  // Arrows are tested first, so they still work when there is no thumb. With a thumb from 40 to
  // 60, a press at 30 pages up, one at 70 pages down, and one at 45 starts a drag that keeps the
  // grab offset of 5.
  if (l.Arrow1.Contains(p)) code = SB_LINEUP;
  else if (l.Arrow2.Contains(p)) code = SB_LINEDOWN;
  else if (l.Thumb.IsEmpty()) return;
  else if (l.Thumb.Contains(p)) {
    WindowSystem().Input().BeginScrollTrack(hwnd, vertical, along - thumbStart);
    return;
  } else code = along < thumbStart ? SB_PAGEUP : SB_PAGEDOWN;
  const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(hwnd, msg, static_cast<WPARAM>(code), 0);
  // Each arrow or page step is closed at once by SB_ENDSCROLL. A thumb drag has returned above and
  // sends neither message from here.
  SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

}  // namespace

// Answers a message the window's own procedure has passed on; an unknown handle or message gives
// 0. Many answers send further messages, whose handlers may destroy the window, so w must be
// looked up again before it is used after such a send.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowSystem& ws = WindowSystem();
  TWindow* w = ws.Tree().Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_IME_COMPOSITION:
      // A window that does not take the composition gets its result as typed characters.
      if (lParam & GCS_RESULTSTR)
        for (char16_t c : ws.Input().CompositionResult()) {
          // Characters found in code page 1251 go out as one byte, for example U+0410 as 0xC0. The
          // rest have a negative code and go as WM_UNICHAR with their UTF-16 value.
          const int code = WideCharToCp1251(c);
          if (code >= 0) PostMessage(hwnd, WM_CHAR, static_cast<WPARAM>(code & 0xFF), 1);
          else PostMessage(hwnd, WM_UNICHAR, static_cast<WPARAM>(c), 1);
        }
      return 0;
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<TRect*>(lParam);
      if (!r || (w->Style & WS_MINIMIZE)) return 0;
      // Insets of 4, 23, 4, 4 turn (0, 0, 100, 80) into (4, 23, 96, 76). If the frame is larger
      // than the window, the far edges stop at the near ones, so the client area becomes empty and
      // never inverted.
      const TRect in = NonClientInsets(w->Style, w->ExStyle);
      *r = {r->Left + in.Left, r->Top + in.Top, std::max(r->Left + in.Left, r->Right - in.Right),
            std::max(r->Top + in.Top, r->Bottom - in.Bottom)};
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // A top-level window is never sized below the least size it asks for.
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp || (wp->flags & SWP_NOSIZE) || !w->IsTopLevel()) return 0;
      MINMAXINFO info;
      // The upper limit starts open, so a window that leaves it alone in WM_GETMINMAXINFO can grow
      // freely.
      info.ptMaxTrackSize = {INT32_MAX, INT32_MAX};
      SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
      // std::clamp needs its low bound not above its high one, so the high bound is raised when
      // they conflict and the minimum wins: with minimum 300 and maximum 200, a width of 250
      // becomes 300.
      wp->cx = std::clamp(wp->cx, info.ptMinTrackSize.X, std::max(info.ptMinTrackSize.X, info.ptMaxTrackSize.X));
      wp->cy = std::clamp(wp->cy, info.ptMinTrackSize.Y, std::max(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y));
      return 0;
    }
    case WM_NCHITTEST:
      return NonClientHitTest(*w, LParamToPoint(lParam) - w->ScreenOrigin());
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTCAPTION)) ws.Input().BeginMove(hwnd);
      if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
        ScrollBarClick(hwnd, wParam == static_cast<WPARAM>(HTVSCROLL), LParamToPoint(lParam));
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF012 is handled as SC_MOVE, 0xF010.
      switch (wParam & 0xFFF0) {
        case SC_MOVE: ws.Input().BeginMove(hwnd); break;
        case SC_MINIMIZE: ws.Manager().ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ws.Manager().ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ws.Manager().ShowWindow(hwnd, SW_RESTORE); break;
        // Closing goes through WM_CLOSE so the window's procedure can refuse it; the window is
        // destroyed only if that message comes back here.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        default: break;
      }
      return 0;
    case WM_CLOSE:
      ws.Manager().DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair is still needed: under the Windows paint protocol
      // BeginPaint validates the update region, and without that WM_PAINT would keep coming.
      ws.Painter().BeginPaint(hwnd, &ps);
      ws.Painter().EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(wParam);
      // Zero tells the sender that the background was not erased.
      if (!dc || w->Background == clNone) return 0;
      TRect box;
      dc->ClipBox(&box);
      dc->FillDeviceRect(dc->LPtoDP(box.Intersect(w->ClientRect())), ColorToRGB(w->Background));
      return 1;
    }
    case WM_NCPAINT: {
      HDC dc = ws.Painter().GetDC(hwnd, false);
      if (dc) {
        PaintNonClient(*w, dc, ws.Input().ActiveWindow() == w->TopLevel()->Handle);
        ws.Painter().ReleaseDC(dc);
      }
      return 0;
    }
    case WM_NCACTIVATE:
      // A frameless window looks the same active or not, so only one with insets is redrawn. TRUE
      // lets the activation change go ahead.
      if (NonClientInsets(w->Style, w->ExStyle) != TRect()) RedrawWindow(hwnd, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      return TRUE;
    case WM_PRINT:
      PrintWindow(hwnd, reinterpret_cast<HDC>(wParam), lParam);
      return 0;
    case WM_SETCURSOR: {
      // The parent is asked first, up to the top-level window, and TRUE from any of them settles
      // the cursor.
      if (!w->IsTopLevel() && SendMessage(w->Parent->Handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The hit code is signed: a low word of 0xFFFE must read as -2, not 65534.
      const int hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
      if (hit == HTCLIENT) {
        ws.Cursors().Set(w->ClassCursor ? w->ClassCursor : static_cast<HCURSOR>(IDC_ARROW));
        // FALSE after showing the plain arrow leaves the choice open, so a child that asked this
        // window can still set its own cursor.
        return w->ClassCursor ? TRUE : FALSE;
      }
      ws.Cursors().Set(CursorForHit(hit));
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if (!w->IsTopLevel()) {
        const LRESULT r = SendMessage(w->Parent->Handle, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Unhandled wheel and context menu messages climb from parent to parent and end at the
      // top-level window.
      if (!w->IsTopLevel()) return SendMessage(w->Parent->Handle, msg, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      // Focus already on the window or inside it stays put, so activation does not take it from a
      // child control.
      if (LOWORD(wParam) != WA_INACTIVE && !(w->Style & WS_MINIMIZE) && !IsChild(hwnd, ws.Input().Focus()) &&
          ws.Input().Focus() != hwnd)
        ws.Input().SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE)) {
        // WM_MOVE reports the client area's corner, not the window's: a window at (100, 50) with
        // an offset of (4, 23) reports (104, 73).
        const TPoint origin = w->Rect.TopLeft() + w->ClientOffset();
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.X, origin.Y));
      }
      // The WM_MOVE handler may have destroyed the window, hence the new lookup before WM_SIZE.
      if (!(wp->flags & SWP_NOSIZE) && (w = ws.Tree().Find(hwnd))) {
        const TRect client = w->ClientRect();
        const WPARAM kind = (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(client.Width(), client.Height()));
      }
      return 0;
    }
    case WM_SETTEXT:
      w->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (NonClientInsets(w->Style, w->ExStyle).Top > 0) RedrawWindow(hwnd, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
      // A top-level window's title is the window manager's to show: the display hears of it now,
      // not at the window's next move.
      if (w->IsTopLevel() && w->Visible()) WindowSystem().Screen().Backend().WindowChanged(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // wParam counts the terminator: a buffer of 5 takes "Wind" from "Window" and returns 4. A
      // size of zero is turned away above, as subtracting one would wrap round.
      const size_t n = std::min<size_t>(w->Text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), w->Text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->Text.size());
    case WM_CANCELMODE:
      if (ws.Input().Capture() == hwnd) ws.Input().ReleaseCapture();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

}  // namespace platform
