#include "platform/ui/windows/WindowSystem.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Exception.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowStyles.h"

namespace platform {
namespace {

class TNullBackend : public TDisplayBackend {
public:
  const char* Name() const override { return "none"; }
};

std::unique_ptr<TWindowSystem>& Instance() {
  static std::unique_ptr<TWindowSystem> instance;
  return instance;
}

}  // namespace

bool TWindow::Visible() const {
  for (const TWindow* w = this; w && w->Parent; w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return true;
}

TPoint TWindow::ScreenOrigin() const {
  return Parent ? Parent->ClientScreenOrigin() + Rect.TopLeft() : Rect.TopLeft();
}

TWindow* TWindow::TopLevel() {
  TWindow* w = this;
  while (w->Parent && w->Parent->Parent) w = w->Parent;
  return w;
}

TWindowSystem& WindowSystem() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TWindowSystem>();
  return *instance;
}

void ResetWindowSystem(std::unique_ptr<TDisplayBackend> backend) {
  auto& instance = Instance();
  std::unique_ptr<TDisplayBackend> kept;
  if (instance && !backend) kept = instance->SetBackend(nullptr);
  instance.reset();
  instance = std::make_unique<TWindowSystem>();
  if (backend) instance->SetBackend(std::move(backend));
  else if (kept) instance->SetBackend(std::move(kept));
}

TWindowSystem::TWindowSystem() : FBackend(std::make_unique<TNullBackend>()) {
  FDesktop = std::make_unique<TWindow>();
  FDesktop->Style = WS_VISIBLE;
  FDesktop->Rect = {0, 0, FScreenSize.cx, FScreenSize.cy};
  FDesktop->ClassName = "#32769";
  FCursor = IDC_ARROW;
  ::platform::SetScreenSize(FScreenSize);
}

TWindowSystem::~TWindowSystem() {
  // Windows go without messages: their owners may already be gone.
  FDCs.clear();
  FWindows.clear();
}

std::unique_ptr<TDisplayBackend> TWindowSystem::SetBackend(std::unique_ptr<TDisplayBackend> backend) {
  auto old = std::move(FBackend);
  FBackend = backend ? std::move(backend) : std::make_unique<TNullBackend>();
  // The new display learns of the windows already up.
  for (TWindow* t : std::vector<TWindow*>(FDesktop->Children))
    if (t->Visible()) FBackend->WindowChanged(t->Handle);
  return old;
}

void TWindowSystem::SetScreenSize(TSize size) {
  FScreenSize = size;
  FWorkArea = {0, 0, size.cx, size.cy};
  FDesktop->Rect = {0, 0, size.cx, size.cy};
  ::platform::SetScreenSize(size);
}

// --- classes and windows ---------------------------------------------------------------------------

bool TWindowSystem::RegisterClass(const WNDCLASS& cls) {
  if (cls.lpszClassName.empty()) return false;
  FClasses[cls.lpszClassName] = cls;
  return true;
}

const WNDCLASS* TWindowSystem::FindClass(const std::string& name) const {
  auto it = FClasses.find(name);
  return it == FClasses.end() ? nullptr : &it->second;
}

TWindow* TWindowSystem::Find(HWND hwnd) const {
  if (hwnd == 0) return nullptr;
  std::lock_guard lock(FTableLock);
  auto it = FWindows.find(hwnd);
  return it == FWindows.end() ? nullptr : it->second.get();
}

std::shared_ptr<TMessageQueue> TWindowSystem::CurrentQueue() {
  std::lock_guard lock(FTableLock);
  auto& q = FQueues[std::this_thread::get_id()];
  if (!q) q = std::make_shared<TMessageQueue>();
  return q;
}

HWND TWindowSystem::CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& name,
                                   DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                                   void* param) {
  const WNDCLASS* cls = FindClass(className);
  if (!cls) return 0;
  TWindow* parentWindow = FDesktop.get();
  HWND owner = 0;
  if (parent) {
    TWindow* p = Find(parent);
    if (!p) return 0;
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
  w->Style = style & ~WS_VISIBLE;
  if (!(style & WS_CHILD)) w->Style |= WS_CLIPSIBLINGS;
  w->ExStyle = exStyle;
  w->Text = name;
  w->Id = (style & WS_CHILD) ? static_cast<intptr_t>(menu) : 0;
  w->Rect = Bounds(x, y, std::max(0, width), std::max(0, height));
  w->NormalRect = w->Rect;
  w->Thread = std::this_thread::get_id();
  w->Queue = CurrentQueue();
  {
    std::lock_guard lock(FTableLock);
    w->Handle = FNextHandle;
    FNextHandle += 2;
    FWindows[w->Handle] = std::move(record);
  }
  const HWND hwnd = w->Handle;
  InsertInZOrder(w, HWND_TOP);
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
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = Find(hwnd))) return 0;
  RecalcInsets(w);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = Find(hwnd))) return 0;
  w->CreateDone = true;
  const TRect client = w->ClientRect();
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  if (!(w = Find(hwnd))) return 0;
  const TPoint origin = w->Rect.TopLeft() + w->ClientOffset();
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.X, origin.Y));
  if ((style & WS_VISIBLE) && Find(hwnd)) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  return Find(hwnd) ? hwnd : 0;
}

void TWindowSystem::RecalcInsets(TWindow* w) {
  TRect r = w->Rect;
  const TRect before = r;
  SendMessage(w->Handle, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
  if (!(w = Find(w->Handle))) return;
  w->Insets = {std::max(0, r.Left - before.Left), std::max(0, r.Top - before.Top),
               std::max(0, before.Right - r.Right), std::max(0, before.Bottom - r.Bottom)};
}

void TWindowSystem::Unlink(TWindow* w) {
  if (!w->Parent) return;
  auto& siblings = w->Parent->Children;
  std::erase(siblings, w);
}

void TWindowSystem::InsertInZOrder(TWindow* w, HWND insertAfter) {
  Unlink(w);
  auto& siblings = w->Parent->Children;
  const bool topmost = w->IsTopLevel() && (w->ExStyle & WS_EX_TOPMOST);
  // Top-level windows keep the topmost ones in a band above the rest.
  auto bandBegin = siblings.begin();
  auto bandEnd = siblings.end();
  if (w->IsTopLevel()) {
    auto firstNormal = std::find_if(siblings.begin(), siblings.end(),
                                    [](const TWindow* s) { return !(s->ExStyle & WS_EX_TOPMOST); });
    if (topmost) bandEnd = firstNormal;
    else bandBegin = firstNormal;
  }
  auto pos = bandBegin;
  if (insertAfter == HWND_BOTTOM) {
    pos = bandEnd;
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
    auto it = std::find_if(bandBegin, bandEnd, [&](const TWindow* s) { return s->Handle == insertAfter; });
    if (it != bandEnd) pos = it + 1;
  }
  siblings.insert(pos, w);
}

bool TWindowSystem::DestroyWindow(HWND hwnd) {
  TWindow* w = Find(hwnd);
  if (!w || w->Destroying) return false;
  // Owned windows go first, as their owner's lifetime bounds theirs.
  std::vector<HWND> owned;
  for (TWindow* t : FDesktop->Children)
    if (t->Owner == hwnd) owned.push_back(t->Handle);
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = Find(hwnd))) return false;
  if (w->Style & WS_VISIBLE)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = Find(hwnd))) return false;
  DestroyTree(w);
  return true;
}

void TWindowSystem::DestroyTree(TWindow* w) {
  const HWND hwnd = w->Handle;
  w->Destroying = true;
  if (FCapture == hwnd) ReleaseCapture();
  if (FFocus == hwnd) FFocus = 0;
  if (FActive == hwnd) {
    FActive = 0;
    ActivateNext(hwnd);
  }
  if (FHover == hwnd) FHover = 0;
  if (FCaret.Window == hwnd) FCaret = {};
  if (FMove.Window == hwnd) FMove = {};
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!(w = Find(hwnd))) return;
  while (!w->Children.empty()) {
    TWindow* child = w->Children.front();
    if (child->Destroying) {
      Unlink(child);
      continue;
    }
    DestroyTree(child);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = Find(hwnd))) return;
  std::erase_if(FTimers, [hwnd](const TTimer& t) { return t.Window == hwnd; });
  if (w->Queue) w->Queue->RemoveForWindow(hwnd);
  const bool topLevel = w->IsTopLevel();
  Unlink(w);
  FDirty.erase(hwnd);
  std::unique_ptr<TWindow> record;
  {
    std::lock_guard lock(FTableLock);
    auto it = FWindows.find(hwnd);
    record = std::move(it->second);
    FWindows.erase(it);
  }
  if (topLevel) FBackend->WindowDestroyed(hwnd);
}

HWND TWindowSystem::SetParent(HWND hwnd, HWND parent) {
  TWindow* w = Find(hwnd);
  if (!w) return 0;
  TWindow* p = parent ? Find(parent) : FDesktop.get();
  if (!p) return 0;
  for (TWindow* a = p; a; a = a->Parent)
    if (a == w) return 0;
  TWindow* old = w->Parent;
  const HWND oldHandle = old == FDesktop.get() ? 0 : old->Handle;
  const bool wasVisible = w->Visible();
  if (wasVisible && old != FDesktop.get()) Invalidate(old, TRegion(w->Rect), true, 1);
  const bool wasTop = w->IsTopLevel();
  Unlink(w);
  w->Parent = p;
  InsertInZOrder(w, HWND_TOP);
  if (w->IsTopLevel()) {
    if (!w->Store) w->Store = TDib::Create(std::max(1, w->Rect.Width()), std::max(1, w->Rect.Height()), 32);
  } else {
    w->Store.reset();
    if (wasTop) FBackend->WindowDestroyed(hwnd);
  }
  if (w->Visible()) Invalidate(w, TRegion(w->ClientRect()), true, 2), w->FrameNeeded = true;
  return oldHandle;
}

void TWindowSystem::SetStyle(TWindow* w, DWORD style, DWORD exStyle) {
  const bool topmostChanged = ((w->ExStyle ^ exStyle) & WS_EX_TOPMOST) != 0;
  w->Style = style;
  w->ExStyle = exStyle;
  if (topmostChanged && w->IsTopLevel()) InsertInZOrder(w, HWND_TOP);
}

void TWindowSystem::ResizeStore(TWindow* w) {
  if (!w->IsTopLevel()) return;
  const int width = std::max(1, w->Rect.Width());
  const int height = std::max(1, w->Rect.Height());
  if (!w->Store) w->Store = TDib::Create(width, height, 32);
  else if (w->Store->Width() != width || w->Store->Height() != height) w->Store->Resize(width, height, true);
}

bool TWindowSystem::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWindow* w = Find(hwnd);
  if (!w) return false;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = Find(hwnd))) return false;
  }
  flags = wp.flags;
  const TRect oldRect = w->Rect;
  const bool wasVisible = w->Visible();
  TRect r = oldRect;
  if (!(flags & SWP_NOMOVE)) r = Bounds(wp.x, wp.y, r.Width(), r.Height());
  if (!(flags & SWP_NOSIZE)) r = Bounds(r.Left, r.Top, std::max(0, wp.cx), std::max(0, wp.cy));
  const bool moved = r.TopLeft() != oldRect.TopLeft();
  const bool sized = r.Width() != oldRect.Width() || r.Height() != oldRect.Height();
  w->Rect = r;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    RecalcInsets(w);
    if (!(w = Find(hwnd))) return false;
    ResizeStore(w);
  }
  if (!(flags & SWP_NOZORDER)) {
    if (w->IsTopLevel() && insertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
    if (w->IsTopLevel() && insertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
    InsertInZOrder(w, insertAfter);
  }
  if (flags & SWP_SHOWWINDOW) w->Style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
  const bool visible = w->Visible();
  const bool redraw = !(flags & SWP_NOREDRAW);
  if (redraw && w->Parent != FDesktop.get() && wasVisible &&
      (moved || sized || !visible || !(flags & SWP_NOZORDER)))
    Invalidate(w->Parent, TRegion(oldRect), true, 1);
  if (redraw && visible && (moved || sized || !wasVisible || (flags & SWP_FRAMECHANGED))) {
    if (w->IsTopLevel() && !sized && wasVisible && !(flags & SWP_FRAMECHANGED)) {
      // A moved top-level window keeps its backing store as it is.
    } else {
      w->FrameNeeded = true;
      Invalidate(w, TRegion(w->ClientRect()), true, 2);
    }
  }
  if (wasVisible && !visible) AfterHide(w);
  if (!(w = Find(hwnd))) return false;
  WINDOWPOS done = wp;
  done.x = w->Rect.Left;
  done.y = w->Rect.Top;
  done.cx = w->Rect.Width();
  done.cy = w->Rect.Height();
  done.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  if (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) || !(flags & SWP_NOZORDER))
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if (!(w = Find(hwnd))) return false;
  if (!(flags & SWP_NOACTIVATE) && w->IsTopLevel() && w->Visible() && !(w->ExStyle & WS_EX_NOACTIVATE) &&
      !(w->Style & WS_DISABLED))
    SetActiveWindow(hwnd);
  if ((w = Find(hwnd)) && w->IsTopLevel()) FBackend->WindowChanged(hwnd);
  return true;
}

void TWindowSystem::AfterHide(TWindow* w) {
  // Focus, capture and activation cannot stay inside a hidden window.
  const HWND hwnd = w->Handle;
  for (TWindow* f = Find(FFocus); f; f = f->Parent)
    if (f == w) {
      SetFocus(0);
      break;
    }
  for (TWindow* c = Find(FCapture); c; c = c->Parent)
    if (c == w) {
      ReleaseCapture();
      break;
    }
  if (FActive == hwnd) ActivateNext(hwnd);
  if (FMove.Window == hwnd) FMove = {};
}

void TWindowSystem::ActivateNext(HWND leaving) {
  TWindow* w = Find(leaving);
  HWND next = 0;
  if (w && w->Owner) {
    TWindow* o = Find(w->Owner);
    if (o && o->Visible() && !(o->Style & WS_DISABLED) && !(o->Style & WS_MINIMIZE)) next = o->Handle;
  }
  if (!next)
    for (TWindow* t : FDesktop->Children)
      if (t->Handle != leaving && t->Visible() && !t->Destroying && !(t->Style & (WS_DISABLED | WS_MINIMIZE)) &&
          !(t->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW))) {
        next = t->Handle;
        break;
      }
  if (FActive == leaving || FActive == 0) SetActiveWindow(next);
}

bool TWindowSystem::ShowWindow(HWND hwnd, int command) {
  TWindow* w = Find(hwnd);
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
      if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) w->NormalRect = w->Rect;
      w->Style = (w->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = Find(hwnd))) return wasVisible;
      w->Style |= WS_VISIBLE;
      SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      if (FActive == hwnd) ActivateNext(hwnd);
      if (Find(hwnd) && topLevel) FBackend->WindowChanged(hwnd);
      return wasVisible;
    }
    case SW_MAXIMIZE: {
      if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) w->NormalRect = w->Rect;
      w->Style = (w->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      const TRect area = topLevel ? FWorkArea : w->Parent->ClientRect();
      if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(hwnd, 0, area.Left, area.Top, area.Width(), area.Height(),
                   SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED | (mayActivate ? 0 : SWP_NOACTIVATE));
      if (Find(hwnd)) SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        const TRect n = w->NormalRect;
        if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, 0, n.Left, n.Top, n.Width(), n.Height(),
                     SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED | (mayActivate ? 0 : SWP_NOACTIVATE));
        if (Find(hwnd)) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, 0);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    default:
      if (!mayActivate || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
      if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!Find(hwnd)) return false;
      }
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, (flags | SWP_SHOWWINDOW) & ~(topLevel && !(flags & SWP_NOACTIVATE) ? SWP_NOZORDER : 0));
      return wasVisible;
  }
}

HWND TWindowSystem::ChildWindowFromPoint(HWND parent, TPoint client) const {
  TWindow* p = Find(parent);
  if (!p) return 0;
  if (!p->ClientRect().Contains(client)) return 0;
  for (TWindow* c : p->Children) {
    if (!(c->Style & WS_VISIBLE) || !c->Rect.Contains(client)) continue;
    if (c->Shape && !c->Shape->Contains(client - c->Rect.TopLeft())) continue;
    return c->Handle;
  }
  return parent;
}

HWND TWindowSystem::WindowFromPoint(TPoint screen, int* hitTest) {
  std::vector<HWND> skipped;
  // Walks down from the top-level window under the point; a window answering HTTRANSPARENT is
  // passed over and the search starts again below it.
  for (int attempt = 0; attempt < 64; ++attempt) {
    TWindow* found = nullptr;
    std::vector<TWindow*>* level = &FDesktop->Children;
    TPoint p = screen;
    TWindow* parent = FDesktop.get();
    for (;;) {
      TWindow* next = nullptr;
      for (TWindow* c : *level) {
        if (!(c->Style & WS_VISIBLE) || (c->Style & WS_MINIMIZE) || !c->Rect.Contains(p)) continue;
        if (c->Shape && !c->Shape->Contains(p - c->Rect.TopLeft())) continue;
        if (std::find(skipped.begin(), skipped.end(), c->Handle) != skipped.end()) continue;
        if (parent != FDesktop.get() && (c->Style & WS_DISABLED)) continue;
        next = c;
        break;
      }
      if (!next) break;
      found = next;
      const TPoint local = p - next->Rect.TopLeft();
      if (!next->ClientRect().Contains(local - next->ClientOffset())) break;
      p = local - next->ClientOffset();
      level = &next->Children;
      parent = next;
    }
    if (!found) return 0;
    const HWND hwnd = found->Handle;
    const int hit = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, PointToLParam(screen)));
    if (hit == HTTRANSPARENT) {
      skipped.push_back(hwnd);
      continue;
    }
    if (hitTest) *hitTest = hit;
    return hwnd;
  }
  return 0;
}

bool TWindowSystem::SetWindowRgn(HWND hwnd, std::optional<TRegion> shape, bool redraw) {
  TWindow* w = Find(hwnd);
  if (!w) return false;
  const TRect oldRect = w->Rect;
  w->Shape = std::move(shape);
  if (redraw && w->Visible()) {
    if (!w->IsTopLevel()) Invalidate(w->Parent, TRegion(oldRect), true, 1);
    w->FrameNeeded = true;
    Invalidate(w, TRegion(w->ClientRect()), true, 2);
  }
  if (w->IsTopLevel()) FBackend->WindowChanged(hwnd);
  return true;
}

bool TWindowSystem::SetLayered(HWND hwnd, TColor key, uint8_t alpha, DWORD flags) {
  TWindow* w = Find(hwnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return false;
  w->ColorKey = (flags & LWA_COLORKEY) ? key : clNone;
  w->Alpha = (flags & LWA_ALPHA) ? alpha : 255;
  w->LayeredFlags = flags;
  if (w->IsTopLevel()) FBackend->WindowChanged(hwnd);
  return true;
}

// --- messages --------------------------------------------------------------------------------------

bool TWindowSystem::PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  std::shared_ptr<TMessageQueue> queue;
  bool ownThread = true;
  {
    std::lock_guard lock(FTableLock);
    if (hwnd == 0) {
      auto& q = FQueues[std::this_thread::get_id()];
      if (!q) q = std::make_shared<TMessageQueue>();
      queue = q;
    } else {
      auto it = FWindows.find(hwnd);
      if (it == FWindows.end()) return false;
      queue = it->second->Queue;
      ownThread = it->second->Thread == std::this_thread::get_id();
    }
  }
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  m.time = GetTickCount();
  // The pointer position belongs to the interface thread; other threads post without it.
  if (ownThread) m.pt = FCursorPos;
  queue->Post(m);
  return true;
}

LRESULT TWindowSystem::SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  TWindow* window = Find(hwnd);
  if (!window) return 0;
  if (!window->Proc) return DefWindowProc(hwnd, msg, w, l);
  // A copy, so the procedure may replace itself or destroy its window while it runs.
  WNDPROC proc = window->Proc;
  return proc(hwnd, msg, w, l);
}

bool TWindowSystem::AcceptsFilter(HWND hwnd, HWND filter) const {
  if (filter == 0) return true;
  if (filter == static_cast<HWND>(-1)) return hwnd == 0;
  if (hwnd == filter) return true;
  for (TWindow* w = Find(hwnd); w; w = w->Parent)
    if (w->Handle == filter) return true;
  return false;
}

TWindow* TWindowSystem::FindPaintWindow(TWindow* root, HWND filter, std::thread::id thread) {
  for (TWindow* c : root->Children) {
    if (!(c->Style & WS_VISIBLE) || (c->Style & WS_MINIMIZE)) continue;
    if (c->Thread == thread && NeedsPaint(c) && AcceptsFilter(c->Handle, filter)) return c;
    if (TWindow* inner = FindPaintWindow(c, filter, thread)) return inner;
  }
  return nullptr;
}

bool TWindowSystem::NeedsPaint(const TWindow* w) const {
  return !w->Update.IsEmpty() || w->InternalPaint || w->FrameNeeded;
}

bool TWindowSystem::PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  FBackend->PollEvents();
  auto queue = CurrentQueue();
  const bool all = first == 0 && last == 0;
  auto inRange = [&](UINT m) { return all || (m >= first && m <= last); };
  const bool doRemove = (remove & PM_REMOVE) != 0;
  auto posted = queue->Take([&](const MSG& m) { return inRange(m.message) && AcceptsFilter(m.hwnd, filter); },
                            doRemove);
  if (posted) {
    *msg = *posted;
    return true;
  }
  if (queue->QuitPending() && inRange(WM_QUIT)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(queue->ExitCode());
    msg->time = GetTickCount();
    if (doRemove) queue->ClearQuit();
    return true;
  }
  if (inRange(WM_PAINT))
    if (TWindow* w = FindPaintWindow(FDesktop.get(), filter, std::this_thread::get_id())) {
      *msg = MSG{};
      msg->hwnd = w->Handle;
      msg->message = WM_PAINT;
      msg->time = GetTickCount();
      msg->pt = FCursorPos;
      return true;
    }
  BlinkCaret();
  if (inRange(WM_TIMER) && TakeDueTimer(msg, filter, doRemove)) return true;
  FlushPresents();
  return false;
}

bool TWindowSystem::HasPendingWork() {
  auto queue = CurrentQueue();
  if (!queue->Empty()) return true;
  if (FindPaintWindow(FDesktop.get(), 0, std::this_thread::get_id())) return true;
  auto due = NextTimerDue();
  return due && *due <= AppClock().NowMicroseconds();
}

bool TWindowSystem::GetMessage(MSG* msg, HWND filter, UINT first, UINT last) {
  while (!PeekMessage(msg, filter, first, last, PM_REMOVE)) WaitMessage();
  return msg->message != WM_QUIT;
}

void TWindowSystem::WaitMessage() {
  FlushPresents();
  if (HasPendingWork()) return;
  auto queue = CurrentQueue();
  const auto due = NextTimerDue();
  const uint64_t now = AppClock().NowMicroseconds();
  if (auto* virtualClock = dynamic_cast<TVirtualClock*>(&AppClock())) {
    FBackend->PollEvents();
    if (!queue->Empty()) return;
    if (due) {
      if (*due > now) virtualClock->AdvanceMicroseconds(*due - now);
      return;
    }
    // Another thread may still post; give it a real moment before calling the loop stuck.
    queue->WaitForPost(100);
    if (queue->Empty())
      throw EInvalidOperation("The message loop waits for a message that nothing can send");
    return;
  }
  uint32_t timeoutMs = 50;
  if (due) timeoutMs = static_cast<uint32_t>(std::min<uint64_t>(timeoutMs, (*due > now ? *due - now : 0) / 1000));
  if (!FBackend->WaitEvents(timeoutMs)) queue->WaitForPost(timeoutMs);
}

LRESULT TWindowSystem::DispatchMessage(const MSG& msg) {
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    auto it = std::find_if(FTimers.begin(), FTimers.end(),
                           [&](const TTimer& t) { return t.Window == msg.hwnd && t.Id == msg.wParam; });
    if (it == FTimers.end() || !it->Proc) return 0;
    TIMERPROC proc = it->Proc;
    proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
    return 0;
  }
  if (msg.hwnd == 0) return 0;
  return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool TWindowSystem::TranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  int ch = -1;
  switch (static_cast<int>(msg.wParam)) {
    case VK_RETURN: ch = 13; break;
    case VK_ESCAPE: ch = 27; break;
    case VK_BACK: ch = 8; break;
    case VK_TAB: ch = 9; break;
    default:
      if (KeyDown(VK_CONTROL) && msg.wParam >= 'A' && msg.wParam <= 'Z') ch = static_cast<int>(msg.wParam - 'A' + 1);
  }
  if (ch < 0) return false;
  return PostMessage(msg.hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg.lParam & 0xFFFFFF);
}

void TWindowSystem::PostQuitMessage(int exitCode) { CurrentQueue()->PostQuit(exitCode); }

// --- timers ----------------------------------------------------------------------------------------

UINT_PTR TWindowSystem::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !Find(hwnd)) return 0;
  // The documented floor: shorter intervals would swamp the queue.
  const uint64_t interval = std::max<UINT>(elapse, 10) * uint64_t{1000};
  if (hwnd == 0) id = FNextTimerId++;
  auto it = std::find_if(FTimers.begin(), FTimers.end(),
                         [&](const TTimer& t) { return t.Window == hwnd && t.Id == id; });
  if (it == FTimers.end()) it = FTimers.insert(FTimers.end(), TTimer{});
  it->Window = hwnd;
  it->Id = id;
  it->IntervalUs = interval;
  it->DueUs = AppClock().NowMicroseconds() + interval;
  it->Proc = std::move(proc);
  it->Thread = std::this_thread::get_id();
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

bool TWindowSystem::KillTimer(HWND hwnd, UINT_PTR id) {
  const auto before = FTimers.size();
  std::erase_if(FTimers, [&](const TTimer& t) { return t.Window == hwnd && t.Id == id; });
  return FTimers.size() != before;
}

std::optional<uint64_t> TWindowSystem::NextTimerDue() {
  std::optional<uint64_t> due;
  const auto thread = std::this_thread::get_id();
  for (const TTimer& t : FTimers)
    if (t.Thread == thread && (!due || t.DueUs < *due)) due = t.DueUs;
  if (FCaret.Window && FCaret.HideLevel == 0 && (!due || FCaret.NextBlinkUs < *due)) due = FCaret.NextBlinkUs;
  return due;
}

bool TWindowSystem::TakeDueTimer(MSG* msg, HWND filter, bool remove) {
  const uint64_t now = AppClock().NowMicroseconds();
  const auto thread = std::this_thread::get_id();
  TTimer* best = nullptr;
  for (TTimer& t : FTimers)
    if (t.Thread == thread && t.DueUs <= now && AcceptsFilter(t.Window, filter) && (!best || t.DueUs < best->DueUs))
      best = &t;
  if (!best) return false;
  *msg = MSG{};
  msg->hwnd = best->Window;
  msg->message = WM_TIMER;
  msg->wParam = best->Id;
  msg->lParam = best->Proc ? 1 : 0;
  msg->time = static_cast<DWORD>(now / 1000);
  msg->pt = FCursorPos;
  // One message per expiry; a late timer does not fire in a burst to catch up.
  if (remove) best->DueUs = now + best->IntervalUs;
  return true;
}

}  // namespace platform
