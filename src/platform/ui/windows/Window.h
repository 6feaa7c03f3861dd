#pragma once
// The window record the window system keeps behind every handle. Only the window layer and the
// display back ends look inside; everybody else goes through handles.
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

struct TScrollBarState {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  bool Disabled = false;
};

struct TWindow;

// A window's children in z-order, the top first. They are stored bottom first, so that a new
// window going on top and the last made going first (a page of thousands of controls cleared)
// move none of their siblings.
class TWindowList {
public:
  using iterator = std::vector<TWindow*>::reverse_iterator;
  using const_iterator = std::vector<TWindow*>::const_reverse_iterator;
  iterator begin() { return FItems.rbegin(); }
  iterator end() { return FItems.rend(); }
  const_iterator begin() const { return FItems.rbegin(); }
  const_iterator end() const { return FItems.rend(); }
  // Bottom first.
  std::vector<TWindow*>::const_iterator rbegin() const { return FItems.begin(); }
  std::vector<TWindow*>::const_iterator rend() const { return FItems.end(); }
  bool empty() const { return FItems.empty(); }
  size_t size() const { return FItems.size(); }
  TWindow* front() const { return FItems.back(); }
  TWindow* back() const { return FItems.front(); }
  // Puts w just above the window at pos (end(): at the bottom).
  void insert(iterator pos, TWindow* w) { FItems.insert(pos.base(), w); }
  void erase(iterator pos) { FItems.erase(std::next(pos).base()); }

private:
  std::vector<TWindow*> FItems;
};

struct TWindow {
  HWND Handle = 0;
  TWindow* Parent = nullptr;        // the desktop for top-level windows
  HWND Owner = 0;
  TWindowList Children;             // the top of the z-order first
  // The children that show, the top first: visible, and not wholly outside this window's client
  // area, which clips them (a top-level window: visible). Painting, invalidating and clipping walk
  // only these: a panel may hold thousands of controls hidden or parked out of sight. The window
  // tree keeps it and rebuilds it from Children when stale.
  mutable std::vector<TWindow*> Shown;
  mutable bool ShownStale = false;
  mutable bool InShown = false;     // listed in Parent->Shown
  std::string ClassName;
  UINT ClassStyle = 0;
  HCURSOR ClassCursor = 0;
  TColor Background = clNone;
  WNDPROC Proc;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  std::string Text;
  intptr_t Id = 0;
  intptr_t UserData = 0;
  void* Control = nullptr;          // the control object behind the window, if any
  TRect Rect;                       // in the parent's client coordinates (top level: screen)
  TRect Insets;                     // non-client widths: left, top, right, bottom
  TRect NormalRect;                 // bounds to restore after minimising or maximising
  std::optional<TRegion> Shape;     // window region in window coordinates
  uint8_t Alpha = 255;
  TColor ColorKey = clNone;
  DWORD LayeredFlags = 0;
  TRegion Update;                   // client coordinates
  bool EraseNeeded = false;
  bool FrameNeeded = false;
  bool InternalPaint = false;
  bool Destroying = false;
  bool CreateDone = false;
  DWORD TrackFlags = 0;             // TrackMouseEvent requests still armed
  TScrollBarState Scroll[2];
  std::shared_ptr<TDib> Store;      // top-level windows: the backing store, window-sized
  std::thread::id Thread;           // the thread whose loop paints it and gets its posts

  bool IsDesktop() const { return Parent == nullptr; }
  bool IsTopLevel() const { return Parent != nullptr && Parent->Parent == nullptr; }
  bool Visible() const;             // this window and every ancestor have WS_VISIBLE
  TRect ClientRect() const { return {0, 0, Rect.Width() - Insets.Left - Insets.Right, Rect.Height() - Insets.Top - Insets.Bottom}; }
  // Where the client area lies in window coordinates.
  TPoint ClientOffset() const { return {Insets.Left, Insets.Top}; }
  // The window's origin and its client's origin in screen coordinates.
  TPoint ScreenOrigin() const;
  TPoint ClientScreenOrigin() const { return ScreenOrigin() + ClientOffset(); }
  TWindow* TopLevel();
};

}  // namespace platform
