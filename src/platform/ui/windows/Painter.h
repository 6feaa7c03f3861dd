#pragma once
// The painting bookkeeping: update regions and what needs WM_PAINT, the paint cycle of BeginPaint
// and EndPaint, device contexts over the top-level backing stores clipped to what is visible, and
// scrolling a window's pixels. Windows paint themselves; this decides where and when.
// Interface thread only.
#include <memory>
#include <unordered_map>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TCaret;
class TVirtualScreen;
class TWindowManager;
class TWindowTree;

class TPainter {
public:
  TPainter(TWindowTree& tree, TVirtualScreen& screen, TCaret& caret, TWindowManager& manager);
  ~TPainter();
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  // Adds a region (client coordinates; the desktop: screen) to the update region; children 0
  // stops at the window, 1 goes down unless WS_CLIPCHILDREN, 2 always goes down.
  void Invalidate(TWindow* w, const TRegion& clientRegion, bool erase, int children);
  // Takes a region (null: everything) out of the update region.
  void Validate(TWindow* w, const TRegion* clientRegion);
  bool NeedsPaint(const TWindow* w) const;
  // Sends WM_PAINT to the window (and its children) now if it needs painting.
  void UpdateNow(TWindow* w, bool children);
  HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
  bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
  // A DC over the window's client area (client true) or whole window, clipped to what is visible;
  // hwnd 0 gives a snapshot of the composed screen.
  HDC GetDC(HWND hwnd, bool client);
  // What the DC could draw on is marked for presenting.
  bool ReleaseDC(HDC dc);
  // DCs given out by GetDC and not yet released.
  size_t FetchedDCs() const { return FDCs.size(); }
  // The visible part of a window in its top-level window's coordinates.
  TRegion VisibleRegion(const TWindow* w, bool clientOnly) const;
  bool ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, TRegion* update,
                      UINT flags);

private:
  HDC MakeDC(TWindow* w, bool client);

  TWindowTree& FTree;
  TVirtualScreen& FScreen;
  TCaret& FCaret;
  TWindowManager& FManager;
  struct TWindowDC {
    std::unique_ptr<TDeviceContext> Dc;
    HWND TopLevel = 0;  // 0 for the desktop's snapshot
  };
  std::unordered_map<HDC, TWindowDC> FDCs;
};

}  // namespace platform
