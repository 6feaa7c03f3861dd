#pragma once
// The window functions the components call, as free functions over handles. They forward to the
// process's window system (WindowSystem.h); a stale handle makes them fail quietly.
#include <optional>
#include <string>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/SystemMetrics.h"
#include "platform/ui/windows/WinTypes.h"
#include "platform/ui/windows/WindowStyles.h"

namespace platform {

// Windows and classes.
bool RegisterClass(const WNDCLASS& cls);
bool GetClassInfo(const std::string& className, WNDCLASS* cls);
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu, void* param);
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
HWND GetDesktopWindow();
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Subclassing: installs a new procedure and returns the one it replaces.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
WNDPROC GetWindowProc(HWND hwnd);
// A hidden window for a utility object (timers, notifications) that only needs messages.
HWND AllocateHWnd(WNDPROC proc);
void DeallocateHWnd(HWND hwnd);
std::string GetClassName(HWND hwnd);
bool SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
intptr_t GetWindowLong(HWND hwnd, int index);
intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value);

// Tree and z-order.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
HWND GetAncestorTopLevel(HWND hwnd);
bool BringWindowToTop(HWND hwnd);

// Position, size and visibility.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
bool GetWindowRect(HWND hwnd, TRect* r);
bool GetClientRect(HWND hwnd, TRect* r);
bool ClientToScreen(HWND hwnd, TPoint* p);
bool ScreenToClient(HWND hwnd, TPoint* p);
// Maps points from one window's client coordinates to another's (0 = the screen).
int MapWindowPoints(HWND from, HWND to, TPoint* points, int count);
HWND WindowFromPoint(TPoint screen);
HWND ChildWindowFromPoint(HWND parent, TPoint client);
// The region is taken over by the window (the handle is deleted); 0 removes the shape.
int SetWindowRgn(HWND hwnd, HRGN region, bool redraw);
// Copies the window's shape into region; ERROR (0) when it has none.
int GetWindowRgn(HWND hwnd, HRGN region);
bool SetLayeredWindowAttributes(HWND hwnd, TColor key, uint8_t alpha, DWORD flags);
bool GetLayeredWindowAttributes(HWND hwnd, TColor* key, uint8_t* alpha, DWORD* flags);

// Messages.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam);  // to the calling thread's queue
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
bool GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
bool WaitMessage();

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
bool KillTimer(HWND hwnd, UINT_PTR id);

// Input state.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
bool ReleaseCapture();
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
bool TrackMouseEvent(TRACKMOUSEEVENT* request);
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);
bool GetCursorPos(TPoint* p);
bool SetCursorPos(int x, int y);
HCURSOR LoadCursor(uintptr_t instance, int id);
// A cursor made from a colour bitmap and a mask (either may be 0); the hot spot is in pixels.
HCURSOR CreateBitmapCursor(HBITMAP color, HBITMAP mask, TPoint hotSpot);
bool DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
bool MessageBeep(UINT type);

// The input method's composition of a window: the text being composed (GCS_COMPSTR) or the
// result handed over with the WM_IME_COMPOSITION being handled (GCS_RESULTSTR).
std::u16string ImmGetCompositionString(HWND hwnd, LPARAM index);
// Where the composition shows: CFS_RECT, its current position and area in client coordinates.
constexpr DWORD CFS_RECT = 0x0001;
struct COMPOSITIONFORM {
  DWORD dwStyle = CFS_RECT;
  TPoint ptCurrentPos;
  TRect rcArea;
};
bool ImmSetCompositionWindow(HWND hwnd, const COMPOSITIONFORM& form);
UINT GetDoubleClickTime();

// Caret.
bool CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
bool GetCaretPos(TPoint* p);
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();

// Painting.
bool InvalidateRect(HWND hwnd, const TRect* r, bool erase);
bool InvalidateRgn(HWND hwnd, HRGN region, bool erase);
bool ValidateRect(HWND hwnd, const TRect* r);
bool ValidateRgn(HWND hwnd, HRGN region);
bool GetUpdateRect(HWND hwnd, TRect* r, bool erase);
int GetUpdateRgn(HWND hwnd, HRGN region, bool erase);
bool UpdateWindow(HWND hwnd);
bool RedrawWindow(HWND hwnd, const TRect* r, HRGN region, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// GetDC(0) reads the composed virtual screen.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_NORESETATTRS = 0x00000004;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
constexpr DWORD DCX_VALIDATE = 0x00200000;
// A window or client DC whose visible area is further cut by a region (in the DC's coordinates)
// or by the update region, as the flags ask.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND hwnd, HDC dc);
bool ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update,
                   TRect* updateRect, UINT flags);
// Whether the message loop would paint a window: used by tests and by "paint now" helpers.
bool GetWindowNeedsPaint(HWND hwnd);

// What a block transfer from the screen DC with CAPTUREBLT copies (layered windows included), but
// composed over the rectangle asked for only: the screen's pixels in screenRect land in dest at
// (x, y), logical coordinates of dest.
bool BitBltFromScreen(HDC dest, int x, int y, const TRect& screenRect);
// Fills a top-level window's backing store with what the screen shows where the window stands (the
// window itself left out), so that showing it without painting leaves the picture as it was: an
// overlay that starts out showing what it covers.
bool CopyScreenToWindow(HWND hwnd);
// Drawing through a window DC lands in the backing store, which the display shows when the message
// loop next waits. A loop that animates a window without going back to the message loop shows a
// rectangle it drew (client coordinates; null: the whole client area) at once with this.
bool PresentWindowRect(HWND hwnd, const TRect* r);

// Scroll bars of a window's own non-client area.
struct SCROLLINFO {
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw);
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
bool SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, bool redraw);
bool GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
bool ShowScrollBar(HWND hwnd, int bar, bool show);
constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_BOTH = 3;
// Whole bars only: either arrow disabled disables the bar.
bool EnableScrollBar(HWND hwnd, UINT bars, UINT arrows);

// System settings.
int GetSystemMetrics(int index);
bool SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);

}  // namespace platform
