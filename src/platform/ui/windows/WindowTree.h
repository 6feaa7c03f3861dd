#pragma once
// The handle table and the window tree: the registered classes, the record behind every handle,
// parents and children in z-order, and which window lies under a point. It only keeps the records;
// creating, moving and destroying windows with their messages is the window manager's job.
// Interface thread only.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TWindowTree {
public:
  TWindowTree();
  TWindowTree(const TWindowTree&) = delete;
  TWindowTree& operator=(const TWindowTree&) = delete;

  bool RegisterClass(const WNDCLASS& cls);
  const WNDCLASS* FindClass(const std::string& name) const;

  TWindow* Find(HWND hwnd) const;  // null for a stale handle
  TWindow* Desktop() const { return FDesktop.get(); }
  // Top-level windows, top of the z-order first.
  const TWindowList& TopLevelWindows() const { return FDesktop->Children; }
  // Gives the record its handle (never one used before) and keeps it; it is not linked yet.
  TWindow* Add(std::unique_ptr<TWindow> record);
  // Takes the record out of the table and out of its parent's children.
  std::unique_ptr<TWindow> Remove(HWND hwnd);

  // Z-order among the window's siblings. Top-level windows keep the topmost ones in a band above
  // the rest; insertAfter is a sibling, HWND_TOP or HWND_BOTTOM.
  void InsertInZOrder(TWindow* w, HWND insertAfter);
  // As InsertInZOrder, for a window not among its parent's children (new, or just unlinked).
  void Link(TWindow* w, HWND insertAfter);
  void Unlink(TWindow* w);
  // The window's children that show (see TWindow::Shown), the top first.
  const std::vector<TWindow*>& ShownChildren(const TWindow* w) const;
  // Told after a window was shown, hidden, moved or sized.
  void PlacementChanged(TWindow* w);
  // Told after a window's client area changed its size: its children may come into sight or go.
  void ClientChanged(TWindow* w) {
    w->ShownStale = true;
    ++FPaintChanges;
  }
  // Counts what may change which windows need painting or show: invalidations (the painter tells
  // them), windows linked, unlinked, shown, hidden, moved or sized. While it stays the same, a
  // window painted has cleaned itself alone.
  uint64_t PaintChanges() const { return FPaintChanges; }
  void NotePaintChange() { ++FPaintChanges; }

  // The deepest visible, enabled window under a screen point that does not answer HTTRANSPARENT.
  HWND WindowFromPoint(TPoint screen, int* hitTest = nullptr);
  HWND ChildWindowFromPoint(HWND parent, TPoint client) const;

private:
  // Takes a window out of its parent's visible children.
  void LeaveShown(TWindow* w);

  std::unique_ptr<TWindow> FDesktop;
  std::unordered_map<HWND, std::unique_ptr<TWindow>> FWindows;
  HWND FNextHandle = 0x10010;
  uint64_t FPaintChanges = 0;
  std::map<std::string, WNDCLASS> FClasses;
};

}  // namespace platform
