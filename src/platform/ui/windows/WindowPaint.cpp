// Painting bookkeeping of the window system: update regions, WM_PAINT, window DCs over the
// top-level backing stores, scrolling, presenting to the back end and composing the virtual screen.
#include <algorithm>
#include <cstring>

#include "platform/ui/windows/NonClient.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {
namespace {

// A window's outline (its rectangle cut by its shape) in its parent's client coordinates.
TRegion OutlineInParent(const TWindow* c) {
  // The shape is kept in window coordinates, so it is shifted to the window's corner before it
  // cuts the rectangle.
  TRegion r(c->Rect);
  if (c->Shape) r = r.Intersect(c->Shape->Offsetted(c->Rect.Left, c->Rect.Top));
  return r;
}

// Gives the window's corner in the pixels of the top-level backing store it draws into; for a
// top-level window that is 0,0. Callers add ClientOffset to reach the client area.
TPoint OriginInTopLevel(const TWindow* w) {
  const TWindow* top = w;
  while (top->Parent && top->Parent->Parent) top = top->Parent;
  return w->ScreenOrigin() - top->ScreenOrigin();
}

// Mixes the three low bytes of two pixels, s weighted by a and d by 255 - a; the top byte comes
// out 0. Adding 127 rounds to the nearest value: 200 over 100 with a = 128 is (25600 + 12700 +
// 127) / 255 = 150.
uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

// Adds a region, in w's client coordinates, to what must be repainted. The children argument is 0
// to leave them out, 1 to include them unless the window has WS_CLIPCHILDREN, and 2 to include
// them regardless. Nothing is painted here; UpdateNow sends WM_PAINT later.
void TWindowSystem::Invalidate(TWindow* w, const TRegion& clientRegion, bool erase, int children) {
  if (!w) return;
  if (w->IsDesktop()) {
    for (TWindow* t : w->Children) {
      // For the desktop the region is in screen coordinates, so it is shifted into each top-level
      // window's client area.
      const TPoint o = t->ClientScreenOrigin();
      t->FrameNeeded = t->Visible();
      Invalidate(t, clientRegion.Offsetted(-o.X, -o.Y), erase, 2);
    }
    return;
  }
  // Hidden and minimised windows collect no update region, so whoever shows one again has to
  // invalidate it.
  if (!w->Visible() || (w->TopLevel()->Style & WS_MINIMIZE)) return;
  const TRegion r = clientRegion.Intersect(w->ClientRect());
  if (!r.IsEmpty()) {
    w->Update = w->Update.Union(r);
    // The flag is only ever set here: one request with erase makes the whole collected region be
    // erased, even if later requests come without it.
    if (erase) w->EraseNeeded = true;
  }
  const bool down = children == 2 || (children == 1 && !(w->Style & WS_CLIPCHILDREN));
  if (!down) return;
  for (TWindow* c : w->Children) {
    if (!(c->Style & WS_VISIBLE) || !clientRegion.Intersects(c->Rect)) continue;
    // Goes from the parent's client to the child's window coordinates, and the recursive call on
    // to its client. With the child at 10,20 and insets of 2, the parent's point 15,30 becomes
    // 5,10 and then 3,8.
    const TRegion inChild = clientRegion.Intersect(c->Rect).Offsetted(-c->Rect.Left, -c->Rect.Top);
    // If some of the region falls outside the child's client area, it touches the frame, which
    // then needs drawing too.
    if (inChild.Subtract(TRegion(c->ClientRect().Offset(c->Insets.Left, c->Insets.Top))).IsEmpty() == false)
      c->FrameNeeded = true;
    Invalidate(c, inChild.Offsetted(-c->Insets.Left, -c->Insets.Top), erase, children);
  }
}

// A null region validates everything and also cancels a pending internal paint; a given region is
// only subtracted. Once nothing is left to paint, there is nothing to erase either.
void TWindowSystem::Validate(TWindow* w, const TRegion* clientRegion) {
  if (!w || w->IsDesktop()) return;
  if (!clientRegion) {
    w->Update = {};
    w->InternalPaint = false;
  } else {
    w->Update = w->Update.Subtract(*clientRegion);
  }
  if (w->Update.IsEmpty()) w->EraseNeeded = false;
}

void TWindowSystem::UpdateNow(TWindow* w, bool children) {
  if (!w) return;
  if (w->IsDesktop()) {
    // Handles are gathered before sending, as a WM_PAINT handler may destroy or restack windows.
    // One that has gone by its turn is looked up as null and skipped.
    std::vector<HWND> tops;
    for (TWindow* t : w->Children) tops.push_back(t->Handle);
    for (HWND t : tops) UpdateNow(Find(t), true);
    return;
  }
  const HWND hwnd = w->Handle;
  // Sent directly rather than queued, so the window has painted by the time the call returns, and
  // before its children do.
  if (w->Visible() && NeedsPaint(w)) SendMessage(hwnd, WM_PAINT, 0, 0);
  if (!children || !(w = Find(hwnd))) return;
  std::vector<HWND> kids;
  for (TWindow* c : w->Children) kids.push_back(c->Handle);
  for (HWND c : kids) UpdateNow(Find(c), true);
}

// Works out which pixels of the window's top-level store it may draw on. It starts from the client
// or window rectangle, cuts it by shape and children, then climbs to the top-level window, cutting
// by siblings and by what each ancestor shows. The result is in the top-level window's
// coordinates.
TRegion TWindowSystem::VisibleRegion(const TWindow* w, bool clientOnly) const {
  if (!w || w->IsDesktop() || !w->Visible()) return {};
  const TPoint o = OriginInTopLevel(w);
  TRegion rgn(clientOnly ? w->ClientRect().Offset(o.X + w->Insets.Left, o.Y + w->Insets.Top)
                         : Bounds(o.X, o.Y, w->Rect.Width(), w->Rect.Height()));
  if (w->Shape) rgn = rgn.Intersect(w->Shape->Offsetted(o.X, o.Y));
  if (clientOnly && (w->Style & WS_CLIPCHILDREN)) {
    const TPoint co = o + w->ClientOffset();
    for (const TWindow* c : w->Children)
      if (c->Style & WS_VISIBLE) rgn = rgn.Subtract(OutlineInParent(c).Offsetted(co.X, co.Y));
  }
  // The climb ends at the top-level window, so other top-level windows don't cut the region: each
  // has its own store, and overlaps are settled when the screen is composed.
  for (const TWindow* cur = w; !cur->IsTopLevel(); cur = cur->Parent) {
    const TWindow* p = cur->Parent;
    const TPoint po = OriginInTopLevel(p) + p->ClientOffset();
    if (cur->Style & WS_CLIPSIBLINGS)
      for (const TWindow* s : p->Children) {
        // Children are listed from the top of the z-order, so the siblings met before cur lie
        // above it, and those after it can't cover it.
        if (s == cur) break;
        if (s->Style & WS_VISIBLE) rgn = rgn.Subtract(OutlineInParent(s).Offsetted(po.X, po.Y));
      }
    rgn = rgn.Intersect(p->ClientRect().Offset(po.X, po.Y));
    if (p->Shape) {
      const TPoint pw = OriginInTopLevel(p);
      rgn = rgn.Intersect(p->Shape->Offsetted(pw.X, pw.Y));
    }
  }
  return rgn;
}

// Makes a device context that draws into the top-level window's store, with its origin at w's
// client or window corner. The window must not be the desktop.
HDC TWindowSystem::MakeDC(TWindow* w, bool client) {
  TWindow* top = w->TopLevel();
  auto dc = std::make_unique<TDeviceContext>(top->Store);
  TPoint origin = OriginInTopLevel(w);
  if (client) origin = origin + w->ClientOffset();
  dc->SetDeviceOffset(origin);
  // A minimised window still has WS_VISIBLE, so VisibleRegion alone would let it draw; the empty
  // clip prevents that.
  const bool shown = !(top->Style & WS_MINIMIZE);
  dc->SetSystemClip(shown ? VisibleRegion(w, client).Offsetted(-origin.X, -origin.Y) : TRegion());
  HDC handle = dc.get();
  // The table owns the context. The top-level window is noted by handle, so ReleaseDC copes if it
  // has been destroyed meanwhile.
  FDCs[handle] = TWindowDC{std::move(dc), top->Handle};
  return handle;
}

HDC TWindowSystem::GetDC(HWND hwnd, bool client) {
  if (hwnd == 0) {
    // Handle 0 gets a freshly composed picture of the screen. It can be read from, but drawing
    // changes only that copy.
    auto dc = std::make_unique<TDeviceContext>(ComposeScreen());
    HDC handle = dc.get();
    FDCs[handle] = TWindowDC{std::move(dc), 0};
    return handle;
  }
  TWindow* w = Find(hwnd);
  return w ? MakeDC(w, client) : nullptr;
}

bool TWindowSystem::ReleaseDC(HDC dc) {
  auto it = FDCs.find(dc);
  if (it == FDCs.end()) return false;
  // What was drawn isn't recorded, so the whole clip counts as changed. It is moved by the device
  // offset into store coordinates, and has to be read before the context is erased.
  if (TWindow* top = Find(it->second.TopLevel); top && dc->SystemClip()) {
    const TPoint o = dc->DeviceOffset();
    MarkDirty(top, dc->SystemClip()->Offsetted(o.X, o.Y));
  }
  FDCs.erase(it);
  return true;
}

void TWindowSystem::MarkDirty(TWindow* top, const TRegion& region) {
  if (region.IsEmpty()) return;
  TRect& r = FDirty[top->Handle];
  // One bounding rectangle is kept per top-level window: changes at 0,0 to 10,10 and 90,90 to
  // 100,100 are presented as 0,0 to 100,100.
  r = r.Union(region.Bounds());
}

void TWindowSystem::FlushPresents() {
  if (FDirty.empty()) return;
  // The list is moved out first, so anything marked dirty during Present waits for the next flush
  // instead of disturbing this loop.
  auto dirty = std::move(FDirty);
  FDirty.clear();
  for (const auto& [hwnd, rect] : dirty)
    if (TWindow* w = Find(hwnd); w && w->Visible()) FBackend->Present(hwnd, rect);
}

// Starts a WM_PAINT: draws the frame if needed, takes over the update region, erases the
// background and returns a context clipped to that region. EndPaint must follow to release the
// context and bring back the caret.
HDC TWindowSystem::BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  TWindow* w = Find(hwnd);
  if (!w) return nullptr;
  const bool caretHere = FCaret.Window == hwnd;
  if (caretHere) HideCaret(hwnd);
  if (w->FrameNeeded) {
    // Cleared before sending, so a request for the frame made by the handler isn't lost.
    w->FrameNeeded = false;
    if (w->Insets != TRect()) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = Find(hwnd))) return nullptr;
  }
  const TRegion update = w->Update.Intersect(w->ClientRect());
  const bool erase = w->EraseNeeded;
  // The window's record is emptied before any client painting. An invalidation made while painting
  // therefore starts a new update region and isn't wiped at the end.
  w->Update = {};
  w->EraseNeeded = false;
  w->InternalPaint = false;
  HDC dc = MakeDC(w, true);
  // Narrowing the clip also narrows what ReleaseDC later marks dirty to the part being repainted.
  dc->SetSystemClip(dc->SystemClip() ? dc->SystemClip()->Intersect(update) : update);
  PAINTSTRUCT local;
  PAINTSTRUCT& out = ps ? *ps : local;
  out.hdc = reinterpret_cast<uintptr_t>(dc);
  out.rcPaint = update.Bounds();
  out.fErase = TRUE;
  if (erase) out.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  // fErase tells the painter the background still needs erasing; with nothing to erase it is done.
  if (!erase) out.fErase = FALSE;
  return dc;
}

bool TWindowSystem::EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  // Releasing the context is what marks the painted area for presenting.
  if (ps) ReleaseDC(reinterpret_cast<HDC>(ps->hdc));
  if (FCaret.Window == hwnd) ShowCaret(hwnd);
  return true;
}

// Scrolls by copying pixels inside the backing store where it can and reports the rest as
// uncovered. In an area 100 rows high with dy = -10, rows 10 to 100 are copied to 0 to 90, and
// rows 90 to 100 are uncovered.
bool TWindowSystem::ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip,
                                   TRegion* update, UINT flags) {
  TWindow* w = Find(hwnd);
  if (!w) return false;
  const TRect client = w->ClientRect();
  const TRect area = scroll ? scroll->Intersect(client) : client;
  const TRect clipRect = clip ? clip->Intersect(client) : client;
  const TPoint co = OriginInTopLevel(w) + w->ClientOffset();
  const TRegion visible = VisibleRegion(w, true).Offsetted(-co.X, -co.Y);
  const TRegion source = visible.Intersect(TRegion(area));
  // A pixel is copied only if it shows both at its old and its new place; where something covered
  // the source, the store holds another window's pixels.
  const TRegion dest = source.Offsetted(dx, dy).Intersect(TRegion(area)).Intersect(TRegion(clipRect)).Intersect(visible);
  TWindow* top = w->TopLevel();
  if (!dest.IsEmpty() && top->Store) {
    TDib& store = *top->Store;
    const TRect sb = dest.Bounds().Offset(-dx, -dy).Offset(co.X, co.Y).Intersect({0, 0, store.Width(), store.Height()});
    // The source is copied aside first. It usually overlaps the target, which may be several
    // rectangles, so copying in place could overwrite rows still to be read.
    std::vector<uint32_t> saved(static_cast<size_t>(sb.Width()) * static_cast<size_t>(std::max(0, sb.Height())));
    for (int y = sb.Top; y < sb.Bottom; ++y)
      std::memcpy(&saved[static_cast<size_t>(y - sb.Top) * sb.Width()], store.ScanLine(y) + sb.Left * 4,
                  static_cast<size_t>(sb.Width()) * 4);
    for (const TRect& r0 : dest.Rects()) {
      const TRect r = r0.Offset(co.X, co.Y).Intersect({0, 0, store.Width(), store.Height()});
      for (int y = r.Top; y < r.Bottom; ++y) {
        const int sy = y - dy, sx = r.Left - dx;
        // A row whose source isn't wholly inside the saved block is skipped, which keeps the read
        // within the buffer.
        if (sy < sb.Top || sy >= sb.Bottom || sx < sb.Left || sx + r.Width() > sb.Right) continue;
        std::memcpy(store.ScanLine(y) + r.Left * 4, &saved[static_cast<size_t>(sy - sb.Top) * sb.Width() + (sx - sb.Left)],
                    static_cast<size_t>(r.Width()) * 4);
      }
    }
    MarkDirty(top, dest.Offsetted(co.X, co.Y));
  }
  // Pending invalid parts travel with the pixels they belong to.
  const TRegion pending = w->Update.Intersect(TRegion(area));
  // With dy = -10, pending rows 50 to 60 become 40 to 50. Whatever leaves the scrolled area is
  // dropped.
  if (!pending.IsEmpty())
    w->Update = w->Update.Subtract(pending).Union(pending.Offsetted(dx, dy).Intersect(TRegion(area)));
  const TRegion uncovered = TRegion(area.Intersect(clipRect)).Subtract(dest);
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    // Without a scroll rectangle all children move; with one, only those that touch it.
    for (TWindow* c : w->Children)
      if (!scroll || c->Rect.Intersect(area) != TRect()) kids.push_back(c->Handle);
    for (HWND k : kids) {
      TWindow* c = Find(k);
      if (!c) continue;
      // SWP_NOREDRAW stops the move from invalidating old and new place; the child is invalidated
      // just below, and the parent's gap through the uncovered region.
      SetWindowPos(k, 0, c->Rect.Left + dx, c->Rect.Top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      if ((c = Find(k))) {
        c->FrameNeeded = true;
        Invalidate(c, TRegion(c->ClientRect()), true, 2);
      }
    }
  }
  if ((flags & SW_INVALIDATE) && (w = Find(hwnd))) Invalidate(w, uncovered, (flags & SW_ERASE) != 0, 1);
  // The uncovered region is reported even without SW_INVALIDATE, so the caller can repaint it
  // itself.
  if (update) *update = uncovered;
  return true;
}

// Draws one top-level window's store onto the target, whose top left corner stands for
// targetOrigin.
void TWindowSystem::ComposeWindow(const TWindow* w, TDib& target, TPoint targetOrigin) const {
  if (!w->Store) return;
  const TDib& store = *w->Store;
  const TPoint at = w->Rect.TopLeft() - targetOrigin;
  // Takes the smaller of store and window, as they can differ: an empty window still has a store
  // of 1 by 1.
  TRegion area(Bounds(0, 0, std::min(store.Width(), w->Rect.Width()), std::min(store.Height(), w->Rect.Height())));
  if (w->Shape) area = area.Intersect(*w->Shape);
  area = area.Offsetted(at.X, at.Y).Intersect(TRect{0, 0, target.Width(), target.Height()});
  const bool layered = (w->ExStyle & WS_EX_LAYERED) != 0;
  const uint32_t alpha = layered ? w->Alpha : 255;
  const bool keyed = layered && w->ColorKey != clNone;
  // The key is turned into the store's pixel form and compared without the top byte, which holds
  // no colour.
  const uint32_t key = keyed ? store.ColorToValue(ColorToRGB(w->ColorKey)) & 0xFFFFFF : 0;
  for (const TRect& r : area.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      const uint8_t* src = store.ScanLine(y - at.Y) + (r.Left - at.X) * 4;
      uint8_t* dst = target.ScanLine(y) + r.Left * 4;
      // Opaque windows without a key are copied in whole rows, with no look at single pixels.
      if (alpha == 255 && !keyed) {
        std::memcpy(dst, src, static_cast<size_t>(r.Width()) * 4);
        continue;
      }
      for (int x = 0; x < r.Width(); ++x) {
        uint32_t s, d;
        std::memcpy(&s, src + x * 4, 4);
        // A pixel in the key colour is left out, so whatever was composed beneath shows through.
        if (keyed && (s & 0xFFFFFF) == key) continue;
        std::memcpy(&d, dst + x * 4, 4);
        const uint32_t out = alpha == 255 ? s : Blend(s, d, alpha);
        std::memcpy(dst + x * 4, &out, 4);
      }
    }
  }
}

std::shared_ptr<TDib> TWindowSystem::ComposeScreen() const {
  auto screen = TDib::Create(FScreenSize.cx, FScreenSize.cy, 32);
  screen->Fill(ColorToRGB(FDesktopColor));
  const auto& tops = FDesktop->Children;
  // TWindowList's rbegin starts at the bottom of the z-order, so higher windows are drawn over
  // lower ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if ((*it)->Visible() && !((*it)->Style & WS_MINIMIZE)) ComposeWindow(*it, *screen, {0, 0});
  return screen;
}

// --- the painting functions ---------------------------------------------------------------------------

namespace {

// Handle 0 stands for the desktop, so invalidating it reaches the top-level windows; an unknown
// handle gives null.
TWindow* Target(HWND hwnd) { return hwnd ? WindowSystem().Find(hwnd) : WindowSystem().Desktop(); }

TRegion ClientArea(TWindow* w) {
  return w->IsDesktop() ? TRegion(TRect{0, 0, WindowSystem().ScreenSize().cx, WindowSystem().ScreenSize().cy})
                        : TRegion(w->ClientRect());
}

}  // namespace

bool InvalidateRect(HWND hwnd, const TRect* r, bool erase) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  WindowSystem().Invalidate(w, r ? TRegion(*r) : ClientArea(w), erase, 1);
  return true;
}

bool InvalidateRgn(HWND hwnd, HRGN region, bool erase) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  const TRegion* r = GetRegion(region);
  // If the handle yields no region, the whole client area is invalidated.
  WindowSystem().Invalidate(w, r ? *r : ClientArea(w), erase, 1);
  return true;
}

bool ValidateRect(HWND hwnd, const TRect* r) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  if (r) {
    const TRegion rgn(*r);
    WindowSystem().Validate(w, &rgn);
  } else {
    WindowSystem().Validate(w, nullptr);
  }
  return true;
}

bool ValidateRgn(HWND hwnd, HRGN region) {
  TWindow* w = Target(hwnd);
  if (!w) return false;
  WindowSystem().Validate(w, GetRegion(region));
  return true;
}

bool GetUpdateRect(HWND hwnd, TRect* r, bool erase) {
  TWindow* w = WindowSystem().Find(hwnd);
  if (!w) return false;
  // The bounds are taken before erasing, whose handler may change the update region.
  if (r) *r = w->Update.Bounds();
  if (erase && w->EraseNeeded && !w->Update.IsEmpty()) {
    HDC dc = WindowSystem().GetDC(hwnd, true);
    dc->SetSystemClip(dc->SystemClip() ? dc->SystemClip()->Intersect(w->Update) : w->Update);
    w->EraseNeeded = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    WindowSystem().ReleaseDC(dc);
  }
  w = WindowSystem().Find(hwnd);
  return w && !w->Update.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, bool erase) {
  TWindow* w = WindowSystem().Find(hwnd);
  TRegion* target = GetRegion(region);
  if (!w || !target) return RGN_ERROR;
  // Called only for its erasing; the region is read afterwards from a fresh lookup.
  GetUpdateRect(hwnd, nullptr, erase);
  if (!(w = WindowSystem().Find(hwnd))) return RGN_ERROR;
  *target = w->Update;
  return target->Kind();
}

bool UpdateWindow(HWND hwnd) {
  TWindow* w = WindowSystem().Find(hwnd);
  if (!w) return false;
  // Paints this window alone; its children wait for their own WM_PAINT.
  WindowSystem().UpdateNow(w, false);
  return true;
}

bool RedrawWindow(HWND hwnd, const TRect* r, HRGN region, UINT flags) {
  TWindowSystem& ws = WindowSystem();
  TWindow* w = Target(hwnd);
  if (!w) return false;
  const TRegion* given = GetRegion(region);
  // A region takes precedence over a rectangle, and with neither the whole client area is meant.
  const TRegion area = given ? *given : r ? TRegion(*r) : ClientArea(w);
  const int children = (flags & RDW_ALLCHILDREN) ? 2 : (flags & RDW_NOCHILDREN) ? 0 : 1;
  if (flags & RDW_INVALIDATE) {
    if ((flags & RDW_FRAME) && !w->IsDesktop() && w->Visible()) w->FrameNeeded = true;
    ws.Invalidate(w, area, (flags & RDW_ERASE) != 0, children);
    if ((flags & RDW_INTERNALPAINT) && !w->IsDesktop()) w->InternalPaint = true;
  }
  if (flags & RDW_VALIDATE) {
    // Null is passed when no area was given, since that also cancels a pending internal paint,
    // which the full client area as a region would not.
    ws.Validate(w, (given || r) ? &area : nullptr);
    if (flags & RDW_NOFRAME) w->FrameNeeded = false;
    if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  }
  // RDW_ERASENOW is handled like RDW_UPDATENOW: the window gets a full WM_PAINT, not just an
  // erase.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) ws.UpdateNow(w, children != 0);
  return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) { return WindowSystem().BeginPaint(hwnd, ps); }
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) { return WindowSystem().EndPaint(hwnd, ps); }
HDC GetDC(HWND hwnd) { return WindowSystem().GetDC(hwnd, true); }
HDC GetWindowDC(HWND hwnd) { return WindowSystem().GetDC(hwnd, false); }
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  TWindowSystem& ws = WindowSystem();
  HDC dc = ws.GetDC(hwnd, !(flags & DCX_WINDOW));
  // A context without a system clip, such as the one for the whole screen, is returned as it is,
  // since there is nothing to narrow.
  if (!dc || !dc->SystemClip()) return dc;
  TRegion area = *dc->SystemClip();
  if (const TRegion* r = GetRegion(clip)) {
    if (flags & DCX_INTERSECTRGN) area = area.Intersect(*r);
    if (flags & DCX_EXCLUDERGN) area = area.Subtract(*r);
  }
  if (TWindow* w = ws.Find(hwnd); w && (flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE))) {
    // The update region is in client coordinates; a window DC's origin is the window's corner.
    const TRegion update = (flags & DCX_WINDOW) ? w->Update.Offsetted(w->Insets.Left, w->Insets.Top) : w->Update;
    area = (flags & DCX_INTERSECTUPDATE) ? area.Intersect(update) : area.Subtract(update);
    // Validation comes after the update region has gone into the clip; the other way round the
    // clip would be empty.
    if ((flags & DCX_INTERSECTUPDATE) && (flags & DCX_VALIDATE)) ws.Validate(w, nullptr);
  }
  dc->SetSystemClip(area);
  return dc;
}

// The window handle is ignored, because the context table already knows which top-level window to
// mark.
int ReleaseDC(HWND, HDC dc) { return WindowSystem().ReleaseDC(dc) ? 1 : 0; }

// Children move along only when no scroll rectangle is given; with one, just the pixels are
// scrolled.
bool ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip) {
  return WindowSystem().ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr,
                                       SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN));
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update,
                   TRect* updateRect, UINT flags) {
  TRegion uncovered;
  if (!WindowSystem().ScrollWindowEx(hwnd, dx, dy, scroll, clip, &uncovered, flags)) return RGN_ERROR;
  if (TRegion* target = GetRegion(update)) *target = uncovered;
  if (updateRect) *updateRect = uncovered.Bounds();
  return uncovered.Kind();
}

bool GetWindowNeedsPaint(HWND hwnd) {
  TWindow* w = WindowSystem().Find(hwnd);
  return w && WindowSystem().NeedsPaint(w);
}

}  // namespace platform
