#pragma once
// The virtual screen: its size, work area and desktop colour, the display back end that shows the
// top-level windows, and the compositor that lays their backing stores over one another with their
// shapes and opacity. Painting marks what changed in a backing store; FlushPresents hands those
// parts to the back end in one go. Interface thread only.
#include <map>
#include <memory>

#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/DisplayBackend.h"
#include "platform/ui/windows/Window.h"

namespace platform {

class TWindowTree;

class TVirtualScreen {
public:
  explicit TVirtualScreen(TWindowTree& tree);
  ~TVirtualScreen();
  TVirtualScreen(const TVirtualScreen&) = delete;
  TVirtualScreen& operator=(const TVirtualScreen&) = delete;

  TSize Size() const { return FSize; }
  // Also resets the work area to the whole screen.
  void SetSize(TSize size);
  TRect WorkArea() const { return FWorkArea; }
  void SetWorkArea(const TRect& r) { FWorkArea = r; }
  TColor DesktopColor() const { return FDesktopColor; }
  void SetDesktopColor(TColor c) { FDesktopColor = c; }
  int PixelsPerInch() const { return 96; }

  TDisplayBackend& Backend() { return *FBackend; }
  // Installs a back end (null: the built-in one that shows nothing), takes the screen size and work
  // area it reports and tells it of the windows already up; returns the previous one.
  std::unique_ptr<TDisplayBackend> SetBackend(std::unique_ptr<TDisplayBackend> backend);

  // The top-level windows in z-order with their shapes and opacity over the desktop colour.
  std::shared_ptr<TDib> ComposeScreen() const;
  // The same over a rectangle of the screen only, into a target of the rectangle's size; a window
  // to leave out may be named.
  void ComposeArea(const TRect& area, TDib& target, const TWindow* leaveOut = nullptr) const;
  // One top-level window's backing store as it would show on screen (non-shaped parts: desktop).
  void ComposeWindow(const TWindow* w, TDib& target, TPoint targetOrigin) const;

  // Painting changed a region (window coordinates) of a top-level window's backing store.
  void MarkDirty(const TWindow* top, const TRegion& region);
  void ForgetDirty(HWND hwnd) { FDirty.erase(hwnd); }
  // Hands every changed part of the backing stores to the back end.
  void FlushPresents();

private:
  TWindowTree& FTree;
  TSize FSize{1024, 768};
  TRect FWorkArea{0, 0, 1024, 768};
  TColor FDesktopColor = 0x808000;
  std::map<HWND, TRect> FDirty;  // per top-level window, in window coordinates
  std::unique_ptr<TDisplayBackend> FBackend;
};

}  // namespace platform
