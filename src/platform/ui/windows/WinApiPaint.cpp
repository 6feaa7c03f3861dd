// The painting functions of WinApi.h: update regions, the paint cycle, window DCs and scrolling,
// over the window system's painter.
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

TWindowTree& Tree() { return WindowSystem().Tree(); }
TPainter& Painter() { return WindowSystem().Painter(); }

// A zero handle stands for the desktop, so callers can invalidate or validate the whole screen
// with it; a handle the tree can't find gives null, which they turn into a false result.
TWindow* Target(HWND hwnd) { return hwnd ? Tree().Find(hwnd) : Tree().Desktop(); }

// The desktop's area is built from the current screen size, starting at (0, 0); other windows
// supply their own client rectangle.
TRegion ClientArea(TWindow* w) {
  const TSize screen = WindowSystem().Screen().Size();
  return w->IsDesktop() ? TRegion(TRect{0, 0, screen.cx, screen.cy}) : TRegion(w->ClientRect());
}

}  // namespace

bool InvalidateRect(HWND hwnd, const TRect* r, bool erase) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  // A null rectangle means the whole client area. The last argument is the child mode that
  // RedrawWindow works out: 1 is what it uses when neither child flag is given.
  Painter().Invalidate(w, r ? TRegion(*r) : ClientArea(w), erase, 1);
  return true;
}

bool InvalidateRgn(HWND hwnd, HRGN region, bool erase) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  const TRegion* r = GetRegion(region);
  // A region handle that yields no region widens the call to the whole client area instead of
  // failing.
  Painter().Invalidate(w, r ? *r : ClientArea(w), erase, 1);
  return true;
}

bool ValidateRect(HWND hwnd, const TRect* r) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  if (r) {
    const TRegion rgn(*r);
    Painter().Validate(w, &rgn);
  } else {
    Painter().Validate(w, nullptr);
  }
  return true;
}

bool ValidateRgn(HWND hwnd, HRGN region) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  Painter().Validate(w, GetRegion(region));
  return true;
}

bool GetUpdateRect(HWND hwnd, TRect* r, bool erase) {
  TWindow* w = Tree().Find(hwnd);
  if (!w) return false;
  // The bounds are read before any erasing, so they describe the region as the caller found it;
  // the result below reflects the state afterwards.
  if (r) *r = w->Update.Bounds();
  if (erase && w->EraseNeeded && !w->Update.IsEmpty()) {
    HDC dc = Painter().GetDC(hwnd, true);
    // Erasing is confined to the update region, so pixels that are still valid keep their content.
    dc->SetSystemClip(dc->SystemClip() ? dc->SystemClip()->Intersect(w->Update) : w->Update);
    // A nonzero answer means the background was erased and clears the flag; zero leaves the erase
    // pending.
    w->EraseNeeded = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    Painter().ReleaseDC(dc);
  }
  // The erase handler runs arbitrary window code and may destroy the window, so the handle is
  // looked up again before the result is formed.
  w = Tree().Find(hwnd);
  return w && !w->Update.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, bool erase) {
  TWindow* w = Tree().Find(hwnd);
  TRegion* target = GetRegion(region);
  if (!w || !target) return RGN_ERROR;
  // Runs only for its erase step: the null rectangle skips the bounds, and the region is copied
  // afterwards.
  GetUpdateRect(hwnd, nullptr, erase);
  if (!(w = Tree().Find(hwnd))) return RGN_ERROR;
  *target = w->Update;
  return target->Kind();
}

bool UpdateWindow(HWND hwnd) {
  TWindow* w = Tree().Find(hwnd);
  if (!w) return false;
  Painter().UpdateNow(w, false);
  return true;
}

bool RedrawWindow(HWND hwnd, const TRect* r, HRGN region, UINT flags) {
  TPainter& painter = Painter();
  TWindow* w = Target(hwnd);
  if (!w) return false;
  const TRegion* given = GetRegion(region);
  // A region takes precedence over a rectangle, and with neither the whole client area is used.
  const TRegion area = given ? *given : r ? TRegion(*r) : ClientArea(w);
  // RDW_ALLCHILDREN wins if both child flags are set: 2 for all children, 0 for none, 1 for the
  // default.
  const int children = (flags & RDW_ALLCHILDREN) ? 2 : (flags & RDW_NOCHILDREN) ? 0 : 1;
  if (flags & RDW_INVALIDATE) {
    if ((flags & RDW_FRAME) && !w->IsDesktop() && w->Visible()) w->FrameNeeded = true;
    painter.Invalidate(w, area, (flags & RDW_ERASE) != 0, children);
    if ((flags & RDW_INTERNALPAINT) && !w->IsDesktop()) w->InternalPaint = true;
  }
  if (flags & RDW_VALIDATE) {
    // Null, not the client area, is passed when the caller named no area, the same form
    // ValidateRect uses for a null rectangle.
    painter.Validate(w, (given || r) ? &area : nullptr);
    if (flags & RDW_NOFRAME) w->FrameNeeded = false;
    if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  }
  // Comes last so that the update works on the regions and flags just changed above. Either flag
  // triggers the same update, which takes in children unless the mode is 0.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) painter.UpdateNow(w, children != 0);
  return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) { return Painter().BeginPaint(hwnd, ps); }
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) { return Painter().EndPaint(hwnd, ps); }
HDC GetDC(HWND hwnd) { return Painter().GetDC(hwnd, true); }
HDC GetWindowDC(HWND hwnd) { return Painter().GetDC(hwnd, false); }
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  HDC dc = Painter().GetDC(hwnd, !(flags & DCX_WINDOW));
  if (!dc || !dc->SystemClip()) return dc;
  TRegion area = *dc->SystemClip();
  // The region counts only with one of its two flags; without them it is ignored.
  if (const TRegion* r = GetRegion(clip)) {
    if (flags & DCX_INTERSECTRGN) area = area.Intersect(*r);
    if (flags & DCX_EXCLUDERGN) area = area.Subtract(*r);
  }
  if (TWindow* w = Tree().Find(hwnd); w && (flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE))) {
    // The update region is in client coordinates; a window DC's origin is the window's corner.
    const TRegion update = (flags & DCX_WINDOW) ? w->Update.Offsetted(w->Insets.Left, w->Insets.Top) : w->Update;
    // Intersecting wins if both update flags are set. The area is computed before validation,
    // which would otherwise empty the region it is cut by.
    area = (flags & DCX_INTERSECTUPDATE) ? area.Intersect(update) : area.Subtract(update);
    if ((flags & DCX_INTERSECTUPDATE) && (flags & DCX_VALIDATE)) Painter().Validate(w, nullptr);
  }
  dc->SetSystemClip(area);
  return dc;
}

int ReleaseDC(HWND, HDC dc) { return Painter().ReleaseDC(dc) ? 1 : 0; }

bool ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip) {
  // With no scroll rectangle the whole client area moves, so child windows move along; a partial
  // scroll leaves them in place.
  return Painter().ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr,
                                   SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN));
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update,
                   TRect* updateRect, UINT flags) {
  TRegion uncovered;
  if (!Painter().ScrollWindowEx(hwnd, dx, dy, scroll, clip, &uncovered, flags)) return RGN_ERROR;
  // Both outputs are optional and describe the uncovered area; the return value gives that
  // region's kind.
  if (TRegion* target = GetRegion(update)) *target = uncovered;
  if (updateRect) *updateRect = uncovered.Bounds();
  return uncovered.Kind();
}

bool GetWindowNeedsPaint(HWND hwnd) {
  TWindow* w = Tree().Find(hwnd);
  return w && Painter().NeedsPaint(w);
}

bool BitBltFromScreen(HDC dest, int x, int y, const TRect& screenRect) {
  if (!dest || screenRect.IsEmpty()) return false;
  // The temporary bitmap is exactly as large as the requested rectangle, so its (0, 0) corresponds
  // to the rectangle's top left corner and the copy below starts there.
  auto area = TDib::Create(screenRect.Width(), screenRect.Height(), 32);
  WindowSystem().Screen().ComposeArea(screenRect, *area);
  TDeviceContext source(area);
  return BitBlt(dest, x, y, screenRect.Width(), screenRect.Height(), &source, 0, 0, SRCCOPY);
}

bool CopyScreenToWindow(HWND hwnd) {
  TWindow* w = Tree().Find(hwnd);
  if (!w || !w->IsTopLevel() || !w->Store) return false;
  // The size comes from the backing store, the position from the window. A 300 by 200 store at
  // (100, 50) takes the screen from (100, 50) to (400, 250), then marks (0, 0) to (300, 200) dirty
  // in its own coordinates.
  const TRect r = Bounds(w->Rect.Left, w->Rect.Top, w->Store->Width(), w->Store->Height());
  WindowSystem().Screen().ComposeArea(r, *w->Store, w);
  WindowSystem().Screen().MarkDirty(w, TRegion(Bounds(0, 0, r.Width(), r.Height())));
  return true;
}

bool PresentWindowRect(HWND hwnd, const TRect* r) {
  TWindow* w = Tree().Find(hwnd);
  if (!w || w->IsDesktop() || !w->Visible()) return false;
  TWindow* top = w->TopLevel();
  TRegion area = Painter().VisibleRegion(w, true);
  if (r) {
    // Dirty areas are relative to the top-level window's corner, so the client rectangle is
    // shifted first. With that corner at (100, 100) and the client origin at (120, 150), the shift
    // is (20, 50), and (0, 0)-(10, 10) becomes (20, 50)-(30, 60).
    const TPoint client = w->ClientScreenOrigin() - top->ScreenOrigin();
    area = area.Intersect(TRegion(r->Offset(client.X, client.Y)));
  }
  WindowSystem().Screen().MarkDirty(top, area);
  // Marking alone would wait for the message loop; flushing shows the area before this call
  // returns.
  WindowSystem().Screen().FlushPresents();
  return true;
}

}  // namespace platform
