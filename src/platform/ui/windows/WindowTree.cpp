/*
 * Keeps window records in a handle table that owns them and links them by raw pointer into their
 * parent's Children, the top of the z-order first. Each parent also caches the children that show:
 * one that goes is taken out at once, one that appears marks the cache stale until ShownChildren
 * rebuilds it. Linking, unlinking and placement changes raise the counter behind PaintChanges. The
 * point lookups walk Children from the top down.
 */
#include "platform/ui/windows/WindowTree.h"

#include <algorithm>

#include "platform/ui/windows/WinApi.h"

namespace platform {
namespace {

// A child shows when visible and not wholly outside its parent's client area, which clips it; a
// top-level window paints its store wherever it lies.
bool ShowsInParent(const TWindow* c) {
  if (!(c->Style & WS_VISIBLE)) return false;
  if (c->IsTopLevel()) return true;
  const TRect client = c->Parent->ClientRect();
  const TRect& r = c->Rect;
  // The edges count as inside: in a client area from 0 to 100, a child at Left 100 still shows and
  // one at 101 does not.
  return r.Right >= client.Left && r.Left <= client.Right && r.Bottom >= client.Top && r.Top <= client.Bottom;
}

}  // namespace

TWindowTree::TWindowTree() : FDesktop(std::make_unique<TWindow>()) {
  FDesktop->Style = WS_VISIBLE;
  FDesktop->ClassName = "#32769";
}

bool TWindowTree::RegisterClass(const WNDCLASS& cls) {
  if (cls.lpszClassName.empty()) return false;
  FClasses[cls.lpszClassName] = cls;
  return true;
}

const WNDCLASS* TWindowTree::FindClass(const std::string& name) const {
  auto it = FClasses.find(name);
  return it == FClasses.end() ? nullptr : &it->second;
}

TWindow* TWindowTree::Find(HWND hwnd) const {
  if (hwnd == 0) return nullptr;
  auto it = FWindows.find(hwnd);
  return it == FWindows.end() ? nullptr : it->second.get();
}

TWindow* TWindowTree::Add(std::unique_ptr<TWindow> record) {
  TWindow* w = record.get();
  w->Handle = FNextHandle;
  FNextHandle += 2;
  FWindows[w->Handle] = std::move(record);
  return w;
}

std::unique_ptr<TWindow> TWindowTree::Remove(HWND hwnd) {
  auto it = FWindows.find(hwnd);
  if (it == FWindows.end()) return nullptr;
  std::unique_ptr<TWindow> record = std::move(it->second);
  FWindows.erase(it);
  // Unlink needs the record alive and its Parent still set, so the record is held here and handed
  // to the caller instead of dying with the table entry.
  Unlink(record.get());
  return record;
}

void TWindowTree::Unlink(TWindow* w) {
  if (!w->Parent) return;
  ++FPaintChanges;
  LeaveShown(w);
  auto& siblings = w->Parent->Children;
  // From the top, where the windows made last are: they are the ones that mostly go first.
  if (auto it = std::find(siblings.begin(), siblings.end(), w); it != siblings.end()) siblings.erase(it);
}

void TWindowTree::InsertInZOrder(TWindow* w, HWND insertAfter) {
  // Unlinking first keeps the window from standing twice in Children. Unlink leaves Parent set,
  // which Link relies on.
  Unlink(w);
  Link(w, insertAfter);
}

void TWindowTree::Link(TWindow* w, HWND insertAfter) {
  ++FPaintChanges;
  // A window that shows finds its place among the others when they are next asked for.
  if (ShowsInParent(w)) w->Parent->ShownStale = true;
  auto& siblings = w->Parent->Children;
  const bool topmost = w->IsTopLevel() && (w->ExStyle & WS_EX_TOPMOST);
  auto bandBegin = siblings.begin();
  auto bandEnd = siblings.end();
  if (w->IsTopLevel()) {
    // With siblings T1, T2, N1, where the first two are topmost, a topmost window can go to index
    // 0 to 2 and a normal one to 2 or 3.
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
    // A sibling outside the band is not found, which leaves the window at the top of its own band.
    if (it != bandEnd) pos = it + 1;
  }
  siblings.insert(pos, w);
}

void TWindowTree::LeaveShown(TWindow* w) {
  if (!w->InShown) return;
  w->InShown = false;
  auto& shown = w->Parent->Shown;
  shown.erase(std::find(shown.begin(), shown.end(), w));
}

const std::vector<TWindow*>& TWindowTree::ShownChildren(const TWindow* w) const {
  if (w->ShownStale) {
    // The flags are cleared first, as a child that no longer shows would otherwise keep InShown
    // without being in the list.
    for (TWindow* c : w->Shown) c->InShown = false;
    w->Shown.clear();
    for (TWindow* c : w->Children)
      if (ShowsInParent(c)) {
        w->Shown.push_back(c);
        c->InShown = true;
      }
    w->ShownStale = false;
  }
  return w->Shown;
}

void TWindowTree::PlacementChanged(TWindow* w) {
  ++FPaintChanges;
  if (!w->Parent) return;
  if (!ShowsInParent(w)) LeaveShown(w);
  else if (!w->InShown) w->Parent->ShownStale = true;
}

HWND TWindowTree::ChildWindowFromPoint(HWND parent, TPoint client) const {
  TWindow* p = Find(parent);
  if (!p) return 0;
  if (!p->ClientRect().Contains(client)) return 0;
  for (TWindow* c : p->Children) {
    if (!(c->Style & WS_VISIBLE) || !c->Rect.Contains(client)) continue;
    // Shape is in the child's own coordinates: for a child at (10, 10), client point (15, 12) is
    // tested as (5, 2).
    if (c->Shape && !c->Shape->Contains(client - c->Rect.TopLeft())) continue;
    return c->Handle;
  }
  return parent;
}

HWND TWindowTree::WindowFromPoint(TPoint screen, int* hitTest) {
  // Handles and not pointers, since handling WM_NCHITTEST may destroy windows between attempts.
  std::vector<HWND> skipped;
  // Walks down from the top-level window under the point; a window answering HTTRANSPARENT is
  // passed over and the search starts again below it.
  for (int attempt = 0; attempt < 64; ++attempt) {
    TWindow* found = nullptr;
    const TWindowList* level = &FDesktop->Children;
    TPoint p = screen;
    const TWindow* parent = FDesktop.get();
    for (;;) {
      TWindow* next = nullptr;
      for (TWindow* c : *level) {
        if (!(c->Style & WS_VISIBLE) || (c->Style & WS_MINIMIZE) || !c->Rect.Contains(p)) continue;
        if (c->Shape && !c->Shape->Contains(p - c->Rect.TopLeft())) continue;
        if (std::find(skipped.begin(), skipped.end(), c->Handle) != skipped.end()) continue;
        // A disabled child is passed over, so the hit goes to a sibling beneath it or to the
        // parent; a disabled top-level window can still be found.
        if (parent != FDesktop.get() && (c->Style & WS_DISABLED)) continue;
        next = c;
        break;
      }
      if (!next) break;
      found = next;
      const TPoint local = p - next->Rect.TopLeft();
      // A point on the frame ends the descent at this window. Otherwise a window at (100, 50) with
      // client offset (4, 20) turns (130, 90) into client point (26, 20) for its children.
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

}  // namespace platform
