#pragma once
// The window manager: creates and destroys windows, moves, sizes, shows, hides, re-parents and
// restacks them, and changes their style, shape and opacity, with the messages each step sends.
// It keeps the other parts told: the tree holds the records, the thread queues learn where a
// window's posts go, the painter what to repaint, the input state what left the screen and the
// virtual screen what its back end must show. Interface thread only.
#include <optional>
#include <string>

#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TCaret;
class TInputState;
class TPainter;
class TThreadQueues;
class TTimerTable;
class TVirtualScreen;
class TWindowTree;

class TWindowManager {
public:
  TWindowManager(TWindowTree& tree, TVirtualScreen& screen, TThreadQueues& queues, TTimerTable& timers,
                 TInputState& input, TCaret& caret, TPainter& painter);
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& name, DWORD style, int x,
                      int y, int width, int height, HWND parent, HMENU menu, void* param);
  // Owned windows go first, then the window with its children, each told WM_DESTROY and
  // WM_NCDESTROY; its timers and queued messages go with it.
  bool DestroyWindow(HWND hwnd);
  bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  bool ShowWindow(HWND hwnd, int command);
  HWND SetParent(HWND hwnd, HWND parent);
  // Stores new style bits; a changed WS_EX_TOPMOST moves a top-level window between the bands.
  void SetStyle(TWindow* w, DWORD style, DWORD exStyle);
  // Asks the window for its non-client widths (WM_NCCALCSIZE).
  void RecalcInsets(TWindow* w);
  bool SetWindowRgn(HWND hwnd, std::optional<TRegion> shape, bool redraw);
  bool SetLayered(HWND hwnd, TColor key, uint8_t alpha, DWORD flags);

private:
  void DestroyTree(TWindow* w);
  void ResizeStore(TWindow* w);

  TWindowTree& FTree;
  TVirtualScreen& FScreen;
  TThreadQueues& FQueues;
  TTimerTable& FTimers;
  TInputState& FInput;
  TCaret& FCaret;
  TPainter& FPainter;
};

}  // namespace platform
