#pragma once
// The handle, parameter and message-record types the window layer speaks in. Handles are numbers
// in a table, so a stale handle is merely unknown, never a dangling pointer.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Geometry.h"

namespace platform {

using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using BOOL = int32_t;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HWND = uintptr_t;
using HCURSOR = uintptr_t;
using HMENU = uintptr_t;
using UINT_PTR = uintptr_t;
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using TIMERPROC = std::function<void(HWND, UINT, UINT_PTR, DWORD)>;

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr uint32_t MAKELONG(WORD lo, WORD hi) { return static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16); }
// Packs two signed 16-bit values the way mouse coordinates travel in a message's lParam.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<int32_t>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)); }
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<int16_t>(HIWORD(w)); }
constexpr LPARAM PointToLParam(TPoint p) { return MAKELPARAM(p.X, p.Y); }
constexpr TPoint LParamToPoint(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// A queued message as PeekMessage and GetMessage hand it out.
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  TPoint pt;
};

// The message record the component classes pass through their handlers.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  WORD WParamLo() const { return LOWORD(WParam); }
  WORD WParamHi() const { return HIWORD(WParam); }
  WORD LParamLo() const { return LOWORD(static_cast<uintptr_t>(LParam)); }
  WORD LParamHi() const { return HIWORD(static_cast<uintptr_t>(LParam)); }
};

// Carried by WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED (lParam points at it).
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  UINT flags = 0;
};

// Carried by WM_GETMINMAXINFO (lParam points at it): a window may raise the smallest size it can be
// given by changing ptMinTrackSize.
struct MINMAXINFO {
  TPoint ptReserved;
  TPoint ptMaxSize;
  TPoint ptMaxPosition;
  TPoint ptMinTrackSize;
  TPoint ptMaxTrackSize;
};

// What BeginPaint fills in; hdc is the paint device context's handle.
struct PAINTSTRUCT {
  uintptr_t hdc = 0;
  BOOL fErase = 0;
  TRect rcPaint;
};

// What WM_NCCREATE and WM_CREATE carry (lParam points at it).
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

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc;
  HCURSOR hCursor = 0;
  // Colour DefWindowProc erases with; clNone (0x1FFFFFFF) leaves the background alone.
  uint32_t Background = 0x1FFFFFFF;
  std::string lpszClassName;
};

struct TRACKMOUSEEVENT {
  DWORD dwFlags = 0;
  HWND hwndTrack = 0;
  DWORD dwHoverTime = 0;
};

}  // namespace platform
