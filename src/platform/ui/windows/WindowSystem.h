#pragma once
// The window system: the handle table and window tree, the per-thread message queues, timers,
// input state (focus, capture, activation, hover, keys, cursor, caret), painting bookkeeping and
// the virtual screen. One instance serves the process; ResetWindowSystem() gives tests a fresh one.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/windows/DisplayBackend.h"
#include "platform/ui/windows/MessageQueue.h"
#include "platform/ui/windows/Window.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int32_t cy = 0;
  int32_t cx = 0;
  int32_t y = 0;
  int32_t x = 0;
  DWORD style = 0;
  std::string lpszName;
  std::string lpszClass;
  DWORD dwExStyle = 0;
};

class TWindowSystem {
public:
  TWindowSystem();
  ~TWindowSystem();
  TWindowSystem(const TWindowSystem&) = delete;
  TWindowSystem& operator=(const TWindowSystem&) = delete;

  // --- windows ---------------------------------------------------------------------------------
  bool RegisterClass(const WNDCLASS& cls);
  const WNDCLASS* FindClass(const std::string& name) const;
  HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& name, DWORD style, int x,
                      int y, int width, int height, HWND parent, HMENU menu, void* param);
  bool DestroyWindow(HWND hwnd);
  TWindow* Find(HWND hwnd) const;  // null for a stale handle
  TWindow* Desktop() { return FDesktop.get(); }
  // Top-level windows, top of the z-order first.
  const std::vector<TWindow*>& TopLevelWindows() const { return FDesktop->Children; }
  bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  bool ShowWindow(HWND hwnd, int command);
  HWND SetParent(HWND hwnd, HWND parent);
  void SetStyle(TWindow* w, DWORD style, DWORD exStyle);
  void RecalcInsets(TWindow* w);
  // The deepest visible, enabled window under a screen point that does not answer HTTRANSPARENT.
  HWND WindowFromPoint(TPoint screen, int* hitTest = nullptr);
  HWND ChildWindowFromPoint(HWND parent, TPoint client) const;
  bool SetWindowRgn(HWND hwnd, std::optional<TRegion> shape, bool redraw);
  bool SetLayered(HWND hwnd, TColor key, uint8_t alpha, DWORD flags);

  // --- messages --------------------------------------------------------------------------------
  bool PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
  LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
  bool PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
  bool GetMessage(MSG* msg, HWND filter, UINT first, UINT last);
  LRESULT DispatchMessage(const MSG& msg);
  bool TranslateMessage(const MSG& msg);
  void PostQuitMessage(int exitCode);
  // Waits until a message may be available: platform input, a post from another thread, a due
  // timer. Under a virtual clock it moves the clock on to the next timer instead of waiting, and
  // raises EInvalidOperation when nothing at all could ever arrive.
  void WaitMessage();
  std::shared_ptr<TMessageQueue> CurrentQueue();
  // Something (posted message, quit, paint, due timer) is ready for the calling thread.
  bool HasPendingWork();

  // --- timers ----------------------------------------------------------------------------------
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  // Microseconds on the application clock when the calling thread's next timer is due.
  std::optional<uint64_t> NextTimerDue();

  // --- input -----------------------------------------------------------------------------------
  void InjectMouseMove(TPoint screen);
  void InjectMouseButton(int button, bool down, TPoint screen);  // 0 left, 1 right, 2 middle
  void InjectMouseWheel(int delta, TPoint screen);
  void InjectKey(int vk, bool down);
  void InjectChar(char32_t ch);
  TPoint CursorPos() const { return FCursorPos; }
  bool KeyDown(int vk) const { return vk >= 0 && vk < 256 && FKeys[vk]; }
  WPARAM MouseKeyState() const;
  HWND SetFocus(HWND hwnd);
  HWND Focus() const { return FFocus; }
  HWND SetActiveWindow(HWND hwnd, WPARAM how = 1);
  HWND ActiveWindow() const { return FActive; }
  HWND SetCapture(HWND hwnd);
  bool ReleaseCapture();
  HWND Capture() const { return FCapture; }
  bool EnableWindow(HWND hwnd, bool enable);
  bool TrackMouseEvent(TRACKMOUSEEVENT& request);
  // Starts the move a caption drag or SC_MOVE asks for; the pointer moves the window until a
  // button is released.
  void BeginMove(HWND hwnd);
  bool Moving() const { return FMove.Window != 0; }
  // Starts dragging the thumb of a window's own scroll bar; grab is the pointer's distance from
  // the thumb's leading edge. The pointer then sends SB_THUMBTRACK until a button is released.
  void BeginScrollTrack(HWND hwnd, bool vertical, int grab);
  struct TBitmapCursor {
    std::shared_ptr<TDib> Color;
    std::shared_ptr<TDib> Mask;
    TPoint HotSpot;
  };
  HCURSOR AddCursor(TBitmapCursor cursor);
  const TBitmapCursor* FindCursor(HCURSOR cursor) const;
  bool RemoveCursor(HCURSOR cursor);
  HCURSOR SetCursor(HCURSOR cursor);
  HCURSOR Cursor() const { return FCursor; }
  void MessageBeep(UINT type) { (void)type; ++FBeepCount; }
  int BeepCount() const { return FBeepCount; }

  // --- caret -----------------------------------------------------------------------------------
  bool CreateCaret(HWND hwnd, int width, int height);
  bool DestroyCaret();
  bool SetCaretPos(TPoint p);
  TPoint CaretPos() const { return FCaret.Pos; }
  bool ShowCaret(HWND hwnd);
  bool HideCaret(HWND hwnd);
  // Whether the caret is drawn on screen right now (blinks while shown).
  bool CaretDrawn() const { return FCaret.Drawn; }
  UINT CaretBlinkTime() const { return FCaretBlinkTime; }

  // --- painting --------------------------------------------------------------------------------
  void Invalidate(TWindow* w, const TRegion& clientRegion, bool erase, int children);
  void Validate(TWindow* w, const TRegion* clientRegion);
  bool NeedsPaint(const TWindow* w) const;
  void UpdateNow(TWindow* w, bool children);
  HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
  bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
  // A DC over the window's client area (client true) or whole window, clipped to what is visible.
  HDC GetDC(HWND hwnd, bool client);
  bool ReleaseDC(HDC dc);
  // The visible part of a window in its top-level window's coordinates.
  TRegion VisibleRegion(const TWindow* w, bool clientOnly) const;
  bool ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, TRegion* update,
                      UINT flags);
  // Hands every changed part of the backing stores to the back end.
  void FlushPresents();

  // --- screen ----------------------------------------------------------------------------------
  TSize ScreenSize() const { return FScreenSize; }
  void SetScreenSize(TSize size);
  TRect WorkArea() const { return FWorkArea; }
  void SetWorkArea(const TRect& r) { FWorkArea = r; }
  TColor DesktopColor() const { return FDesktopColor; }
  void SetDesktopColor(TColor c) { FDesktopColor = c; }
  int PixelsPerInch() const { return 96; }
  UINT WheelScrollLines() const { return FWheelLines; }
  void SetWheelScrollLines(UINT lines) { FWheelLines = lines; }
  UINT DoubleClickTime() const { return FDoubleClickTime; }
  // The top-level windows in z-order with their shapes and opacity over the desktop colour.
  std::shared_ptr<TDib> ComposeScreen() const;
  // One top-level window's backing store as it would show on screen (non-shaped parts: desktop).
  void ComposeWindow(const TWindow* w, TDib& target, TPoint targetOrigin) const;

  TDisplayBackend& Backend() { return *FBackend; }
  // Installs a back end (null: the built-in one that shows nothing); returns the previous one.
  std::unique_ptr<TDisplayBackend> SetBackend(std::unique_ptr<TDisplayBackend> backend);

private:
  struct TTimer {
    HWND Window = 0;
    UINT_PTR Id = 0;
    uint64_t IntervalUs = 0;
    uint64_t DueUs = 0;
    TIMERPROC Proc;
    std::thread::id Thread;
  };
  struct TCaret {
    HWND Window = 0;
    TSize Size;
    TPoint Pos;
    int HideLevel = 1;
    bool Drawn = false;
    uint64_t NextBlinkUs = 0;
  };
  struct TMoveState {
    HWND Window = 0;
    TPoint StartCursor;
    TPoint StartPos;
  };
  struct TScrollTrack {
    HWND Window = 0;
    bool Vertical = true;
    int Grab = 0;
  };
  struct TClick {
    HWND Window = 0;
    int Button = -1;
    uint64_t TimeUs = 0;
    TPoint Pos;
  };

  void Unlink(TWindow* w);
  void InsertInZOrder(TWindow* w, HWND insertAfter);
  void DestroyTree(TWindow* w);
  void AfterHide(TWindow* w);
  void ActivateNext(HWND leaving);
  bool AcceptsFilter(HWND hwnd, HWND filter) const;
  TWindow* FindPaintWindow(TWindow* root, HWND filter, std::thread::id thread);
  bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
  void BlinkCaret();
  void InvertCaret();
  void PostInput(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
  void RouteMouse(UINT clientMsg, UINT ncMsg, int button, bool down, TPoint screen);
  void UpdateHover(HWND hwnd);
  void MarkDirty(TWindow* w, const TRegion& topLevelRegion);
  HDC MakeDC(TWindow* w, bool client);
  void ResizeStore(TWindow* w);

  std::unique_ptr<TWindow> FDesktop;
  std::unordered_map<HWND, std::unique_ptr<TWindow>> FWindows;
  mutable std::mutex FTableLock;  // guards FWindows and FQueues for posting threads
  HWND FNextHandle = 0x10010;
  std::map<std::string, WNDCLASS> FClasses;
  std::map<std::thread::id, std::shared_ptr<TMessageQueue>> FQueues;
  std::vector<TTimer> FTimers;
  UINT_PTR FNextTimerId = 1;
  struct TWindowDC {
    std::unique_ptr<TDeviceContext> Dc;
    HWND TopLevel = 0;  // 0 for the desktop's snapshot
  };
  std::unordered_map<HDC, TWindowDC> FDCs;
  std::map<HWND, TRect> FDirty;  // per top-level window, in window coordinates

  HWND FFocus = 0;
  HWND FActive = 0;
  HWND FCapture = 0;
  HWND FHover = 0;
  TPoint FCursorPos;
  bool FKeys[256] = {};
  TMoveState FMove;
  TScrollTrack FScrollTrack;
  void TrackScroll(TPoint screen, bool release);
  TClick FLastClick;
  HCURSOR FCursor = 0;
  std::map<HCURSOR, TBitmapCursor> FCursors;
  HCURSOR FNextCursor = 0x20000;
  int FBeepCount = 0;
  TCaret FCaret;
  UINT FCaretBlinkTime = 530;

  TSize FScreenSize{1024, 768};
  TRect FWorkArea{0, 0, 1024, 768};
  TColor FDesktopColor = 0x808000;
  UINT FWheelLines = 3;
  UINT FDoubleClickTime = 500;
  std::unique_ptr<TDisplayBackend> FBackend;
};

TWindowSystem& WindowSystem();
// Destroys every window, queue, timer and DC and starts a fresh window system (the back end is
// kept unless another is given).
void ResetWindowSystem(std::unique_ptr<TDisplayBackend> backend = nullptr);

}  // namespace platform
