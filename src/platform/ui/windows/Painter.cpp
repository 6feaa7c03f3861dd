/*
 * Records what each window has yet to repaint, hands out device contexts clipped to what can be
 * seen, and moves pixels for scrolling. Invalidate collects regions and flags in the window,
 * UpdateNow turns them into WM_PAINT, BeginPaint takes and clears them, and EndPaint releases the
 * DC, which marks the screen dirty. Child windows draw into their top-level window's Store, so
 * visibility is worked out in that window's coordinates and then shifted. Handlers run by a sent
 * message may destroy windows, so code that continues afterwards looks the handle up again.
 */
#include "platform/ui/windows/Painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/ScopeGuard.h"
#include "platform/ui/windows/Caret.h"
#include "platform/ui/windows/VirtualScreen.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowManager.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {
namespace {

// A window's outline (its rectangle cut by its shape) in its parent's client coordinates.
TRegion OutlineInParent(const TWindow* c) {
  // The shape is relative to the window's own top-left corner, so it is moved before it cuts the
  // rectangle.
  TRegion r(c->Rect);
  if (c->Shape) r = r.Intersect(c->Shape->Offsetted(c->Rect.Left, c->Rect.Top));
  return r;
}

// Takes a window's outline, its parent's client area at offset, out of a region. Most siblings of a
// window lie elsewhere: they cost a rectangle test, not region arithmetic.
void SubtractOutline(TRegion& rgn, const TWindow* c, TPoint offset) {
  if (rgn.Intersects(c->Rect.Offset(offset.X, offset.Y)))
    rgn = rgn.Subtract(OutlineInParent(c).Offsetted(offset.X, offset.Y));
}

// Climbs until the parent is the desktop, the window that has no parent itself. The difference of
// two screen origins does not depend on where the top-level window stands.
TPoint OriginInTopLevel(const TWindow* w) {
  const TWindow* top = w;
  while (top->Parent && top->Parent->Parent) top = top->Parent;
  return w->ScreenOrigin() - top->ScreenOrigin();
}

}  // namespace

TPainter::TPainter(TWindowTree& tree, TVirtualScreen& screen, TCaret& caret, TWindowManager& manager)
    : FTree(tree), FScreen(screen), FCaret(caret), FManager(manager) {}

TPainter::~TPainter() = default;

// The children argument is 0 for this window alone, 1 to go down unless the window has
// WS_CLIPCHILDREN, and 2 to go down regardless.
void TPainter::Invalidate(TWindow* w, const TRegion& clientRegion, bool erase, int children) {
  if (!w) return;
  FTree.NotePaintChange();
  if (w->IsDesktop()) {
    for (TWindow* t : w->Children) {
      // For the desktop the region is in screen coordinates, so each top-level window gets it
      // shifted to its own client area.
      const TPoint o = t->ClientScreenOrigin();
      t->FrameNeeded = t->Visible();
      Invalidate(t, clientRegion.Offsetted(-o.X, -o.Y), erase, 2);
    }
    return;
  }
  if (!w->Visible() || (w->TopLevel()->Style & WS_MINIMIZE)) return;
  // Children are clipped to the client area: what lies outside it shows nowhere, however many
  // children (say, controls parked out of sight) are stacked there.
  const TRegion r = clientRegion.Intersect(w->ClientRect());
  if (r.IsEmpty()) return;
  w->Update = w->Update.Union(r);
  // The flag is only ever raised here: a later request without erasing does not cancel an earlier
  // one with it.
  if (erase) w->EraseNeeded = true;
  const bool down = children == 2 || (children == 1 && !(w->Style & WS_CLIPCHILDREN));
  if (!down) return;
  const TRect bounds = r.Bounds();
  for (TWindow* c : FTree.ShownChildren(w)) {
    if (c->Rect.Intersect(bounds).IsEmpty() || !r.Intersects(c->Rect)) continue;
    const TRegion inChild = r.Intersect(c->Rect).Offsetted(-c->Rect.Left, -c->Rect.Top);
    // If some of the region falls outside the child's client area, it touches the child's border,
    // which needs drawing again as well.
    if (inChild.Subtract(TRegion(c->ClientRect().Offset(c->Insets.Left, c->Insets.Top))).IsEmpty() == false)
      c->FrameNeeded = true;
    Invalidate(c, inChild.Offsetted(-c->Insets.Left, -c->Insets.Top), erase, children);
  }
}

// Without a region everything pending in the client area is dropped, including a requested
// internal paint. FrameNeeded is left alone in both cases, so NeedsPaint can still be true
// afterwards.
void TPainter::Validate(TWindow* w, const TRegion* clientRegion) {
  if (!w || w->IsDesktop()) return;
  if (!clientRegion) {
    w->Update = {};
    w->InternalPaint = false;
  } else {
    w->Update = w->Update.Subtract(*clientRegion);
  }
  if (w->Update.IsEmpty()) w->EraseNeeded = false;
}

bool TPainter::NeedsPaint(const TWindow* w) const {
  return !w->Update.IsEmpty() || w->InternalPaint || w->FrameNeeded;
}

void TPainter::UpdateNow(TWindow* w, bool children) {
  if (!w) return;
  if (w->IsDesktop()) {
    // Handles are gathered first because a paint handler may destroy windows or change the list
    // being walked.
    std::vector<HWND> tops;
    for (TWindow* t : w->Children) tops.push_back(t->Handle);
    for (HWND t : tops) UpdateNow(FTree.Find(t), true);
    return;
  }
  const HWND hwnd = w->Handle;
  if (w->Visible() && NeedsPaint(w)) SendMessage(hwnd, WM_PAINT, 0, 0);
  // The WM_PAINT handler may have destroyed this window, so the old pointer cannot be used.
  if (!children || !(w = FTree.Find(hwnd))) return;
  std::vector<HWND> kids;
  for (TWindow* c : w->Children) kids.push_back(c->Handle);
  for (HWND c : kids) UpdateNow(FTree.Find(c), true);
}

// The result is in top-level window coordinates. Other top-level windows are not subtracted, since
// each one draws into its own Store.
TRegion TPainter::VisibleRegion(const TWindow* w, bool clientOnly) const {
  if (!w || w->IsDesktop() || !w->Visible()) return {};
  const TPoint o = OriginInTopLevel(w);
  TRegion rgn(clientOnly ? w->ClientRect().Offset(o.X + w->Insets.Left, o.Y + w->Insets.Top)
                         : Bounds(o.X, o.Y, w->Rect.Width(), w->Rect.Height()));
  if (w->Shape) rgn = rgn.Intersect(w->Shape->Offsetted(o.X, o.Y));
  if (clientOnly && (w->Style & WS_CLIPCHILDREN)) {
    const TPoint co = o + w->ClientOffset();
    for (const TWindow* c : FTree.ShownChildren(w)) SubtractOutline(rgn, c, co);
  }
  // Every level up can hide more: siblings in front, the parent's client area, then the parent's
  // shape.
  for (const TWindow* cur = w; !cur->IsTopLevel(); cur = cur->Parent) {
    const TWindow* p = cur->Parent;
    const TPoint po = OriginInTopLevel(p) + p->ClientOffset();
    if (cur->Style & WS_CLIPSIBLINGS)
      for (const TWindow* s : FTree.ShownChildren(p)) {
        // Siblings listed before this window lie in front of it; the rest are behind and take
        // nothing away.
        if (s == cur) break;
        SubtractOutline(rgn, s, po);
      }
    rgn = rgn.Intersect(p->ClientRect().Offset(po.X, po.Y));
    if (p->Shape) {
      const TPoint pw = OriginInTopLevel(p);
      rgn = rgn.Intersect(p->Shape->Offsetted(pw.X, pw.Y));
    }
  }
  return rgn;
}

HDC TPainter::MakeDC(TWindow* w, bool client) {
  TWindow* top = w->TopLevel();
  auto dc = std::make_unique<TDeviceContext>(top->Store);
  TPoint origin = OriginInTopLevel(w);
  if (client) origin = origin + w->ClientOffset();
  dc->SetDeviceOffset(origin);
  const bool shown = !(top->Style & WS_MINIMIZE);
  // The clip is stored relative to the DC's origin. A minimized window gets an empty region, so
  // nothing is drawn.
  dc->SetSystemClip(shown ? VisibleRegion(w, client).Offsetted(-origin.X, -origin.Y) : TRegion());
  HDC handle = dc.get();
  // The map owns the DC, so the returned handle is valid until ReleaseDC removes the entry.
  FDCs[handle] = TWindowDC{std::move(dc), top->Handle};
  return handle;
}

HDC TPainter::GetDC(HWND hwnd, bool client) {
  if (hwnd == 0) {
    auto dc = std::make_unique<TDeviceContext>(FScreen.ComposeScreen());
    HDC handle = dc.get();
    FDCs[handle] = TWindowDC{std::move(dc), 0};
    return handle;
  }
  TWindow* w = FTree.Find(hwnd);
  return w ? MakeDC(w, client) : nullptr;
}

bool TPainter::ReleaseDC(HDC dc) {
  auto it = FDCs.find(dc);
  if (it == FDCs.end()) return false;
  if (TWindow* top = FTree.Find(it->second.TopLevel); top && dc->SystemClip()) {
    const TPoint o = dc->DeviceOffset();
    // The whole clip is marked, whether or not anything was drawn in it. This has to come before
    // the erase, which destroys the DC.
    FScreen.MarkDirty(top, dc->SystemClip()->Offsetted(o.X, o.Y));
  }
  FDCs.erase(it);
  return true;
}

HDC TPainter::BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return nullptr;
  const bool caretHere = FCaret.Window() == hwnd;
  if (caretHere) FCaret.Hide(hwnd);
  if (w->FrameNeeded) {
    // Cleared before the message goes out, so a frame request made by the handler is kept.
    w->FrameNeeded = false;
    if (w->Insets != TRect()) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = FTree.Find(hwnd))) return nullptr;
  }
  const TRegion update = w->Update.Intersect(w->ClientRect());
  const bool erase = w->EraseNeeded;
  // The pending state is cleared before WM_ERASEBKGND is sent, so whatever a handler invalidates
  // while painting is kept for the next round.
  w->Update = {};
  w->EraseNeeded = false;
  w->InternalPaint = false;
  HDC dc = MakeDC(w, true);
  // Unlike a DC from GetDC, this one is also limited to the update region; drawing elsewhere has
  // no effect.
  dc->SetSystemClip(dc->SystemClip() ? dc->SystemClip()->Intersect(update) : update);
  PAINTSTRUCT local;
  // A null ps is accepted, but EndPaint finds the DC through it, so such a caller must release the
  // DC itself.
  PAINTSTRUCT& out = ps ? *ps : local;
  out.hdc = reinterpret_cast<uintptr_t>(dc);
  out.rcPaint = update.Bounds();
  out.fErase = TRUE;
  if (erase) out.fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  // fErase tells the painter the background still needs erasing; with nothing to erase it is done.
  if (!erase) out.fErase = FALSE;
  return dc;
}

bool TPainter::EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  // The DC goes first, then the caret returns on top of the finished picture.
  if (ps) ReleaseDC(reinterpret_cast<HDC>(ps->hdc));
  if (FCaret.Window() == hwnd) FCaret.Show(hwnd);
  return true;
}

bool TPainter::ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, TRegion* update,
                              UINT flags) {
  TWindow* w = FTree.Find(hwnd);
  if (!w) return false;
  // The caret is drawn into the pixels: it stays out of them while they move.
  const bool caretHere = FCaret.Window() == hwnd;
  if (caretHere) FCaret.Hide(hwnd);
  TScopeGuard caretBack([this, hwnd, caretHere] {
    if (caretHere) FCaret.Show(hwnd);
  });
  // Missing rectangles stand for the whole client area, and given ones are cut to it.
  const TRect client = w->ClientRect();
  const TRect area = scroll ? scroll->Intersect(client) : client;
  const TRect clipRect = clip ? clip->Intersect(client) : client;
  const TPoint co = OriginInTopLevel(w) + w->ClientOffset();
  const TRegion visible = VisibleRegion(w, true).Offsetted(-co.X, -co.Y);
  const TRegion source = visible.Intersect(TRegion(area));
  // Holds the places whose new pixels come from a visible source and land in view. Moving a fully
  // visible 100 by 50 client area by dy -10 gives rows 0 to 39 and leaves rows 40 to 49 uncovered.
  const TRegion dest = source.Offsetted(dx, dy).Intersect(TRegion(area)).Intersect(TRegion(clipRect)).Intersect(visible);
  TWindow* top = w->TopLevel();
  if (!dest.IsEmpty() && top->Store) {
    TDib& store = *top->Store;
    const TRect sb = dest.Bounds().Offset(-dx, -dy).Offset(co.X, co.Y).Intersect({0, 0, store.Width(), store.Height()});
    // The source is copied aside first because source and destination can overlap; copying
    // downwards in place would read rows already overwritten.
    std::vector<uint32_t> saved(static_cast<size_t>(sb.Width()) * static_cast<size_t>(std::max(0, sb.Height())));
    for (int y = sb.Top; y < sb.Bottom; ++y)
      std::memcpy(&saved[static_cast<size_t>(y - sb.Top) * sb.Width()], store.ScanLine(y) + sb.Left * 4,
                  static_cast<size_t>(sb.Width()) * 4);
    for (const TRect& r0 : dest.Rects()) {
      const TRect r = r0.Offset(co.X, co.Y).Intersect({0, 0, store.Width(), store.Height()});
      for (int y = r.Top; y < r.Bottom; ++y) {
        const int sy = y - dy, sx = r.Left - dx;
        // A row whose source is not entirely within the saved block is skipped.
        if (sy < sb.Top || sy >= sb.Bottom || sx < sb.Left || sx + r.Width() > sb.Right) continue;
        std::memcpy(store.ScanLine(y) + r.Left * 4, &saved[static_cast<size_t>(sy - sb.Top) * sb.Width() + (sx - sb.Left)],
                    static_cast<size_t>(r.Width()) * 4);
      }
    }
    FScreen.MarkDirty(top, dest.Offsetted(co.X, co.Y));
  }
  // Pending invalid parts travel with the pixels they belong to.
  const TRegion pending = w->Update.Intersect(TRegion(area));
  if (!pending.IsEmpty())
    w->Update = w->Update.Subtract(pending).Union(pending.Offsetted(dx, dy).Intersect(TRegion(area)));
  const TRegion uncovered = TRegion(area.Intersect(clipRect)).Subtract(dest);
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    // With no scroll rectangle all children move, otherwise those that touch the area.
    for (TWindow* c : w->Children)
      if (!scroll || c->Rect.Intersect(area) != TRect()) kids.push_back(c->Handle);
    for (HWND k : kids) {
      TWindow* c = FTree.Find(k);
      if (!c) continue;
      // Moved without a redraw, because the child is marked for full repainting right after.
      FManager.SetWindowPos(k, 0, c->Rect.Left + dx, c->Rect.Top + dy, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      if ((c = FTree.Find(k))) {
        c->FrameNeeded = true;
        Invalidate(c, TRegion(c->ClientRect()), true, 2);
      }
    }
  }
  // Moving children may have run handlers, so the window is looked up again. The uncovered region
  // is still reported through update when SW_INVALIDATE is not given.
  if ((flags & SW_INVALIDATE) && (w = FTree.Find(hwnd))) Invalidate(w, uncovered, (flags & SW_ERASE) != 0, 1);
  if (update) *update = uncovered;
  return true;
}

}  // namespace platform
