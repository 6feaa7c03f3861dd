/*
 * Turns requests to create, move, show, re-parent and destroy windows into changes of the tree's
 * records, with messages to the window around them. Handlers run inside SendMessage and may
 * destroy the very window being worked on, so the methods hold on to its handle and look the
 * record up again before going on. Moving, sizing, showing and hiding mostly meet in SetWindowPos,
 * which updates the record, tells the tree, asks for repainting and reports the result; ShowWindow
 * and DestroyWindow build on it.
 */
#include "platform/ui/windows/WindowManager.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/ui/windows/Caret.h"
#include "platform/ui/windows/InputState.h"
#include "platform/ui/windows/Painter.h"
#include "platform/ui/windows/ThreadQueues.h"
#include "platform/ui/windows/TimerTable.h"
#include "platform/ui/windows/VirtualScreen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {

TWindowManager::TWindowManager(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TTimerTable& timers,
                               TInputState& input, TCaret& caret, TPainter& painter)
    : FTree(tree), FScreen(screen), FQueues(queues), FTimers(timers), FInput(input), FCaret(caret), FPainter(painter) {}

HWND TWindowManager::CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& name,
                                    DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                                    void* param) {
  const WNDCLASS* cls = FTree.FindClass(className);
  if (!cls) return 0;
  TWindow* parentWindow = FTree.Desktop();
  HWND owner = 0;
  if (parent) {
    TWindow* p = FTree.Find(parent);
    if (!p) return 0;
    // With WS_CHILD the given parent holds the window. Otherwise it only names an owner, and the
    // top-level window around it is taken, so passing a control makes its outermost window the
    // owner.
    if (style & WS_CHILD) parentWindow = p;
    else owner = p->TopLevel()->Handle;
  } else if (style & WS_CHILD) {
    return 0;
  }
  auto record = std::make_unique<TWindow>();
  TWindow* w = record.get();
  w->Parent = parentWindow;
  w->Owner = owner;
  w->ClassName = className;
  w->ClassStyle = cls->style;
  w->ClassCursor = cls->hCursor;
  w->Background = cls->Background;
  w->Proc = cls->lpfnWndProc;
  // WS_VISIBLE is held back until ShowWindow at the end, so the creation messages reach a hidden
  // window and ShowWindow still sees a change from hidden to shown.
  w->Style = style & ~WS_VISIBLE;
  if (!(style & WS_CHILD)) w->Style |= WS_CLIPSIBLINGS;
  w->ExStyle = exStyle;
  w->Text = name;
  // For a child the menu argument carries its numeric id, not a menu.
  w->Id = (style & WS_CHILD) ? static_cast<intptr_t>(menu) : 0;
  w->Rect = Bounds(x, y, std::max(0, width), std::max(0, height));
  w->NormalRect = w->Rect;
  w->Thread = std::this_thread::get_id();
  // The tree takes ownership here; the handle is read only afterwards, as a fresh record has
  // Handle 0.
  FTree.Add(std::move(record));
  const HWND hwnd = w->Handle;
  FQueues.Bind(hwnd);
  FTree.Link(w, HWND_TOP);
  // Only top-level windows own pixels. The store is at least 1 by 1, so a window of zero size
  // still has one.
  if (w->IsTopLevel()) w->Store = TDib::Create(std::max(1, w->Rect.Width()), std::max(1, w->Rect.Height()), 32);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = style;
  cs.lpszName = name;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // The two creation messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by
  // returning -1. Either way the half-made window is destroyed and the caller gets 0.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = FTree.Find(hwnd))) return 0;
  // The insets must be known before WM_CREATE, or a handler laying out its controls there would
  // see a client area as large as the whole window.
  RecalcInsets(w);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = FTree.Find(hwnd))) return 0;
  w->CreateDone = true;
  const TRect client = w->ClientRect();
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  if (!(w = FTree.Find(hwnd))) return 0;
  const TPoint origin = w->Rect.TopLeft() + w->ClientOffset();
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.X, origin.Y));
  if ((style & WS_VISIBLE) && FTree.Find(hwnd)) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  // A handler may have destroyed the window while it was being shown, so the handle is checked
  // once more before it is handed out.
  return FTree.Find(hwnd) ? hwnd : 0;
}

// The WM_NCCALCSIZE handler shrinks r from the window's rectangle to its client area, and each
// inset is how far that edge moved in. A window at 100,100 to 500,400 answered with 104,130 to
// 496,396 gets insets 4, 30, 4, 4. An edge moved outwards counts as 0.
void TWindowManager::RecalcInsets(TWindow* w) {
  TRect r = w->Rect;
  const TRect before = r;
  SendMessage(w->Handle, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
  if (!(w = FTree.Find(w->Handle))) return;
  w->Insets = {std::max(0, r.Left - before.Left), std::max(0, r.Top - before.Top),
               std::max(0, before.Right - r.Right), std::max(0, before.Bottom - r.Bottom)};
}

bool TWindowManager::DestroyWindow(HWND hwnd) {
  TWindow* w = FTree.Find(hwnd);
  // Refusing a window already marked Destroying keeps a WM_DESTROY handler that calls
  // DestroyWindow on itself from starting a second teardown.
  if (!w || w->Destroying) return false;
  // Owned windows go first, as their owner's lifetime bounds theirs.
  std::vector<HWND> owned;
  // The handles are gathered first because destroying a window changes the list being walked.
  for (TWindow* t : FTree.TopLevelWindows())
    if (t->Owner == hwnd) owned.push_back(t->Handle);
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = FTree.Find(hwnd))) return false;
  // Hiding comes before the teardown, while the record is still whole, so that the uncovered part
  // of the parent is repainted and the input state hears of it.
  if (w->Style & WS_VISIBLE)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = FTree.Find(hwnd))) return false;
  DestroyTree(w);
  return true;
}

// Sends WM_DESTROY to the window before its children go and WM_NCDESTROY after them, so a parent
// can still reach its children in the first and has none left in the second.
void TWindowManager::DestroyTree(TWindow* w) {
  const HWND hwnd = w->Handle;
  w->Destroying = true;
  FInput.WindowDestroying(hwnd);
  if (FCaret.Window() == hwnd) FCaret.Forget();
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!(w = FTree.Find(hwnd))) return;
  while (!w->Children.empty()) {
    TWindow* child = w->Children.front();
    // Such a child is already in the middle of its own teardown. Taking it off the list lets the
    // loop end without sending it the messages twice.
    if (child->Destroying) {
      FTree.Unlink(child);
      continue;
    }
    DestroyTree(child);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = FTree.Find(hwnd))) return;
  // Timers and queue binding go after the last message, so that whatever the handlers still set up
  // is removed too.
  FTimers.RemoveForWindow(hwnd);
  FQueues.Unbind(hwnd);
  const bool topLevel = w->IsTopLevel();
  FScreen.ForgetDirty(hwnd);
  // The record leaves the tree here but lives until the method returns, after the back end has
  // been told.
  const std::unique_ptr<TWindow> record = FTree.Remove(hwnd);
  if (topLevel) FScreen.Backend().WindowDestroyed(hwnd);
}

// Returns the former parent's handle. 0 stands for failure and also for a window that was
// top-level.
HWND TWindowManager::SetParent(HWND hwnd, HWND parent) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return 0;
  TWindow* p = parent ? FTree.Find(parent) : FTree.Desktop();
  if (!p) return 0;
  // Refuses the window itself or one of its descendants as the new parent, which would close the
  // Parent chain into a loop.
  for (TWindow* a = p; a; a = a->Parent)
    if (a == w) return 0;
  TWindow* old = w->Parent;
  const HWND oldHandle = old == FTree.Desktop() ? 0 : old->Handle;
  const bool wasVisible = w->Visible();
  // The old parent is told before the move, while the window's Rect still describes the place it
  // leaves there.
  if (wasVisible && old != FTree.Desktop()) FPainter.Invalidate(old, TRegion(w->Rect), true, 1);
  const bool wasTop = w->IsTopLevel();
  FTree.Unlink(w);
  w->Parent = p;
  FTree.Link(w, HWND_TOP);
  // A window that becomes top-level needs its own store. One that becomes a child draws into its
  // new top-level window's store, so its own is dropped and the back end forgets it.
  if (w->IsTopLevel()) {
    if (!w->Store) w->Store = TDib::Create(std::max(1, w->Rect.Width()), std::max(1, w->Rect.Height()), 32);
  } else {
    w->Store.reset();
    if (wasTop) FScreen.Backend().WindowDestroyed(hwnd);
  }
  // The comma puts both steps under the condition: a window that doesn't show is neither
  // invalidated nor marked for a new frame.
  if (w->Visible()) FPainter.Invalidate(w, TRegion(w->ClientRect()), true, 2), w->FrameNeeded = true;
  return oldHandle;
}

void TWindowManager::SetStyle(TWindow* w, DWORD style, DWORD exStyle) {
  const bool topmostChanged = ((w->ExStyle ^ exStyle) & WS_EX_TOPMOST) != 0;
  // The bits replace the old ones outright, so callers must pass the full set. WS_VISIBLE may be
  // among those changed, which is why the tree is told.
  w->Style = style;
  w->ExStyle = exStyle;
  FTree.PlacementChanged(w);
  if (topmostChanged && w->IsTopLevel()) FTree.InsertInZOrder(w, HWND_TOP);
}

void TWindowManager::ResizeStore(TWindow* w) {
  if (!w->IsTopLevel()) return;
  const int width = std::max(1, w->Rect.Width());
  const int height = std::max(1, w->Rect.Height());
  if (!w->Store) w->Store = TDib::Create(width, height, 32);
  else if (w->Store->Width() != width || w->Store->Height() != height) w->Store->Resize(width, height, true);
}

// Applies position, size, z-order and visibility in one step, the flags saying which arguments
// count. WM_WINDOWPOSCHANGING comes before the change and WM_WINDOWPOSCHANGED after it.
bool TWindowManager::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return false;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = FTree.Find(hwnd))) return false;
  }
  // The handler may have edited the record it was sent, so flags, position and size are read back
  // from it.
  flags = wp.flags;
  const TRect oldRect = w->Rect;
  const bool wasVisible = w->Visible();
  TRect r = oldRect;
  if (!(flags & SWP_NOMOVE)) r = Bounds(wp.x, wp.y, r.Width(), r.Height());
  if (!(flags & SWP_NOSIZE)) r = Bounds(r.Left, r.Top, std::max(0, wp.cx), std::max(0, wp.cy));
  const bool moved = r.TopLeft() != oldRect.TopLeft();
  const bool sized = r.Width() != oldRect.Width() || r.Height() != oldRect.Height();
  // The new Rect must be stored before RecalcInsets, which hands it to the window as the rectangle
  // to shrink.
  w->Rect = r;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    RecalcInsets(w);
    if (!(w = FTree.Find(hwnd))) return false;
    ResizeStore(w);
    FTree.ClientChanged(w);
  }
  if (!(flags & SWP_NOZORDER)) {
    if (w->IsTopLevel() && insertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
    if (w->IsTopLevel() && insertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
    FTree.InsertInZOrder(w, insertAfter);
  }
  if (flags & SWP_SHOWWINDOW) w->Style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
  if (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) FTree.PlacementChanged(w);
  const bool visible = w->Visible();
  const bool redraw = !(flags & SWP_NOREDRAW);
  // A child that moved, changed size, vanished or was restacked may uncover parts of its parent,
  // so its old place is repainted. Top-level windows are left out, as nothing of theirs is drawn
  // in the desktop.
  if (redraw && w->Parent != FTree.Desktop() && wasVisible &&
      (moved || sized || !visible || !(flags & SWP_NOZORDER)))
    FPainter.Invalidate(w->Parent, TRegion(oldRect), true, 1);
  if (redraw && visible && (moved || sized || !wasVisible || (flags & SWP_FRAMECHANGED))) {
    if (w->IsTopLevel() && !sized && wasVisible && !(flags & SWP_FRAMECHANGED)) {
      // A moved top-level window keeps its backing store as it is.
    } else {
      w->FrameNeeded = true;
      FPainter.Invalidate(w, TRegion(w->ClientRect()), true, 2);
    }
  }
  if (wasVisible && !visible) FInput.WindowHidden(w);
  if (!(w = FTree.Find(hwnd))) return false;
  WINDOWPOS done = wp;
  done.x = w->Rect.Left;
  done.y = w->Rect.Top;
  done.cx = w->Rect.Width();
  done.cy = w->Rect.Height();
  // Flags tell what really changed: a call giving the old position but a new width gains
  // SWP_NOMOVE and not SWP_NOSIZE. If nothing changed and the z-order was left alone, no message
  // is sent.
  done.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  if (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) || !(flags & SWP_NOZORDER))
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if (!(w = FTree.Find(hwnd))) return false;
  if (!(flags & SWP_NOACTIVATE) && w->IsTopLevel() && w->Visible() && !(w->ExStyle & WS_EX_NOACTIVATE) &&
      !(w->Style & WS_DISABLED))
    FInput.SetActiveWindow(hwnd);
  // Activation may have run handlers, hence one more lookup before the back end is told.
  if ((w = FTree.Find(hwnd)) && w->IsTopLevel()) FScreen.Backend().WindowChanged(hwnd);
  return true;
}

// Returns whether the window had WS_VISIBLE before the call, not whether the call succeeded. Its
// own bit counts here, whatever its ancestors' state.
bool TWindowManager::ShowWindow(HWND hwnd, int command) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return false;
  const bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  const bool topLevel = w->IsTopLevel();
  const bool mayActivate = topLevel && !(w->ExStyle & WS_EX_NOACTIVATE);
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return false;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      return true;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      // The bounds are saved only when leaving the normal state. Minimising a maximised window
      // thus keeps the earlier normal bounds and not the maximised ones.
      if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) w->NormalRect = w->Rect;
      w->Style = (w->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = FTree.Find(hwnd))) return wasVisible;
      // A minimised window keeps WS_VISIBLE; code that paints or composes has to test WS_MINIMIZE
      // as well.
      w->Style |= WS_VISIBLE;
      FTree.PlacementChanged(w);
      SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      if (TWindow* still = FTree.Find(hwnd)) FInput.PointerLeaves(still);
      if (FInput.ActiveWindow() == hwnd) FInput.ActivateNext(hwnd);
      if (FTree.Find(hwnd) && topLevel) FScreen.Backend().WindowChanged(hwnd);
      return wasVisible;
    }
    case SW_MAXIMIZE: {
      if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) w->NormalRect = w->Rect;
      w->Style = (w->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      const TRect area = topLevel ? FScreen.WorkArea() : w->Parent->ClientRect();
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(hwnd, 0, area.Left, area.Top, area.Width(), area.Height(),
                   SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED | (mayActivate ? 0 : SWP_NOACTIVATE));
      if (FTree.Find(hwnd)) SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        // Copied out because the WM_SHOWWINDOW handler may destroy the record before the bounds
        // are used.
        const TRect n = w->NormalRect;
        if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, 0, n.Left, n.Top, n.Width(), n.Height(),
                     SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED | (mayActivate ? 0 : SWP_NOACTIVATE));
        if (FTree.Find(hwnd)) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, 0);
        return wasVisible;
      }
      // Restoring a window that is neither minimised nor maximised is a plain show.
      [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    default:
      if (!mayActivate || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
      if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!FTree.Find(hwnd)) return false;
      }
      // Only a top-level window that is to be activated is raised, by dropping SWP_NOZORDER.
      // Children and the non-activating commands keep their place in the z-order.
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, (flags | SWP_SHOWWINDOW) & ~(topLevel && !(flags & SWP_NOACTIVATE) ? SWP_NOZORDER : 0));
      return wasVisible;
  }
}

bool TWindowManager::SetWindowRgn(HWND hwnd, std::optional<TRegion> shape, bool redraw) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return false;
  const TRect oldRect = w->Rect;
  w->Shape = std::move(shape);
  if (redraw && w->Visible()) {
    // A smaller shape may uncover the parent within the old rectangle, so all of that is
    // repainted.
    if (!w->IsTopLevel()) FPainter.Invalidate(w->Parent, TRegion(oldRect), true, 1);
    w->FrameNeeded = true;
    FPainter.Invalidate(w, TRegion(w->ClientRect()), true, 2);
  }
  if (w->IsTopLevel()) FScreen.Backend().WindowChanged(hwnd);
  return true;
}

// Works only on windows with WS_EX_LAYERED. An attribute whose flag is missing is reset, so
// setting just the alpha also clears an earlier colour key.
bool TWindowManager::SetLayered(HWND hwnd, TColor key, uint8_t alpha, DWORD flags) {
  TWindow* w = FTree.Find(hwnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return false;
  w->ColorKey = (flags & LWA_COLORKEY) ? key : clNone;
  w->Alpha = (flags & LWA_ALPHA) ? alpha : 255;
  w->LayeredFlags = flags;
  if (w->IsTopLevel()) FScreen.Backend().WindowChanged(hwnd);
  return true;
}

}  // namespace platform
