#include "transitions/render/OffscreenRender.h"

#include <vector>

#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/DisplayBitmaps.h"
#include "transitions/render/SavedDC.h"

namespace transitions {

using namespace platform;

namespace {

// The control of this program behind a window, or null.
TControl* ControlOf(HWND window) { return TWinControl::FindControl(window); }

// Whether a window's frame is to be painted again once the transition is over: every control of
// this program paints its frame from its own state and needs nothing; a window of no control is
// sent its non-client paint again.
bool NeedsNonClientRefresh(TControl* control) { return control == nullptr; }

bool IsRenderWindow(HWND window) { return GetClassName(window) == kRenderWindowClass; }

TRect WindowRect(HWND window) {
  TRect r;
  GetWindowRect(window, &r);
  return r;
}

TRect ClientRectOf(HWND window) {
  TRect r;
  GetClientRect(window, &r);
  return r;
}

// Client origin minus window origin of a window.
TPoint ClientOffset(HWND window) {
  TPoint origin;
  ClientToScreen(window, &origin);
  return origin - WindowRect(window).TopLeft();
}

// The window's children from the bottom of the z-order up.
std::vector<HWND> ChildrenBottomUp(HWND window) {
  std::vector<HWND> children;
  const HWND top = GetWindow(window, GW_CHILD);
  for (HWND c = top ? GetWindow(top, GW_HWNDLAST) : 0; c; c = GetWindow(c, GW_HWNDPREV)) children.push_back(c);
  return children;
}

void RenderWindow(HWND window, HWND excludedWindow, bool checkVisible, bool useWindowRegion, HDC dc,
                  TControl* control);

// The children from the bottom up; reaching the excluded window ends the walk. The DC's origin is
// the parent window's top-left; clipRect is what the parent painted, in the same coordinates.
void PaintChildWindows(HDC dc, HWND window, HWND excludedWindow, const TRect& clipRect, TPoint clientOffset) {
  for (HWND child : ChildrenBottomUp(window)) {
    if (child == excludedWindow) break;
    if (!IsWindow(child) || !(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE)) continue;
    const TRect screen = WindowRect(child);
    TPoint at = screen.TopLeft();
    ScreenToClient(window, &at);
    at = at + clientOffset;
    if (Bounds(at.X, at.Y, screen.Width(), screen.Height()).Intersect(clipRect).IsEmpty()) continue;
    TPoint origin;
    OffsetWindowOrgEx(dc, -at.X, -at.Y, &origin);
    RenderWindow(child, excludedWindow, true, true, dc, nullptr);
    SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
  }
}

// Background and client part, with the DC handed in; double buffering would only paint into a
// buffer of its own, so it is off meanwhile.
void PaintClient(HWND window, TControl* control, HDC dc) {
  TSavedDC saved(dc);
  auto* windowed = control && control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr;
  const bool buffered = windowed && windowed->DoubleBuffered();
  if (buffered) windowed->SetDoubleBuffered(false);
  {
    TSavedDC erase(dc);
    SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  }
  SendMessage(window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  if (buffered && IsWindow(window)) windowed->SetDoubleBuffered(true);
}

void PaintNonClient(HWND window, HDC dc) {
  TSavedDC saved(dc);
  SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
}

// Client part, children, then the frame around them. The DC's origin is the window's top-left.
void PaintWindowParts(HWND window, HWND excludedWindow, TControl* control, HDC dc, const TRect& paintRect) {
  const TPoint offset = ClientOffset(window);
  const TRect client = ClientRectOf(window);
  const TRect whole = WindowRect(window);
  {
    TSavedDC saved(dc);
    TPoint origin;
    OffsetWindowOrgEx(dc, -offset.X, -offset.Y, &origin);
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
    PaintClient(window, control, dc);
    SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
    PaintChildWindows(dc, window, excludedWindow, paintRect, offset);
  }
  if (!IsWindow(window) || (whole.Width() <= client.Width() && whole.Height() <= client.Height())) return;
  TSavedDC saved(dc);
  ExcludeClipRect(dc, offset.X, offset.Y, offset.X + client.Width(), offset.Y + client.Height());
  PaintNonClient(window, dc);
}

void RenderWindow(HWND window, HWND excludedWindow, bool checkVisible, bool useWindowRegion, HDC dc,
                  TControl* control) {
  if (!control) control = ControlOf(window);
  if (IsRenderWindow(window)) return;
  TransitionContext().RefreshMarks[window] = NeedsNonClientRefresh(control);
  if (checkVisible && !(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) return;
  TSavedDC saved(dc);
  const TRect whole = WindowRect(window);
  TRegion clip(Bounds(0, 0, whole.Width(), whole.Height()));
  if (useWindowRegion) {
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, shape) != RGN_ERROR) clip = *GetRegion(shape);
    DeleteObject(shape);
  }
  const TPoint device = dc->LPtoDP(TPoint{0, 0});
  clip.Offset(device.X, device.Y);
  dc->ExtSelectClip(&clip, RGN_AND);
  TRect paintRect;
  if (GetClipBox(dc, &paintRect) == NULLREGION || paintRect.IsEmpty()) return;
  PaintWindowParts(window, excludedWindow, control, dc, paintRect);
}

// What the screen shows where a window's shape leaves the rectangle out is not the window's, so
// the rectangle cannot be taken from the screen.
bool ShapeLeavesOut(HWND window, const TRect& screenRect) { return !LeftOutByShape(window, screenRect).IsEmpty(); }

}  // namespace

TRegion LeftOutByShape(HWND window, const TRect& screenRect) {
  const HRGN shape = CreateRectRgn(0, 0, 0, 0);
  TRegion leftOut;
  if (GetWindowRgn(window, shape) != RGN_ERROR) {
    const TPoint corner = WindowRect(window).TopLeft();
    leftOut = TRegion(screenRect).Subtract(GetRegion(shape)->Offsetted(corner.X, corner.Y));
  }
  DeleteObject(shape);
  return leftOut;
}

TPoint NonClientOffset(TControl* control) {
  auto* windowed = control && control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr;
  if (!windowed || !windowed->HandleAllocated()) return {};
  return ClientOffset(windowed->Handle());
}

bool IsRectObscured(TControl* control, const TRect& screenRect) {
  const TSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (screenRect.Intersect({0, 0, screen.cx, screen.cy}) != screenRect) return true;
  TWinControl* c = control->IsWindowed() ? static_cast<TWinControl*>(control) : control->Parent();
  if (!c) return true;
  const HWND form = GetAncestorTopLevel(c->Handle());
  if (ShapeLeavesOut(form, screenRect)) return true;
  for (; c && c->Parent(); c = c->Parent()) {
    const HWND hwnd = c->Handle();
    if (ShapeLeavesOut(hwnd, screenRect)) return true;
    TRect client = ClientRectOf(hwnd);
    TPoint origin;
    ClientToScreen(hwnd, &origin);
    client = client.Offset(origin.X, origin.Y);
    if (screenRect.Intersect(client) != screenRect) return true;
    for (HWND sibling = GetWindow(c->Parent()->Handle(), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      if (sibling == hwnd || !IsWindowVisible(sibling) || IsRenderWindow(sibling)) continue;
      if (!WindowRect(sibling).Intersect(screenRect).IsEmpty()) return true;
    }
  }
  for (HWND top = GetTopWindow(0); top && top != form; top = GetWindow(top, GW_HWNDNEXT)) {
    if (!IsWindowVisible(top) || IsIconic(top) || IsRenderWindow(top)) continue;
    if (!WindowRect(top).Intersect(screenRect).IsEmpty()) return true;
  }
  return false;
}

std::unique_ptr<TBitmap> RenderControl(TControl* control, const TRect& rect, bool clientCoords, bool useWindowRegion,
                                       TPixelFormat pixelFormat) {
  if (!control || !control->IsWindowed()) return nullptr;
  return RenderWindowToBitmap(static_cast<TWinControl*>(control)->Handle(), 0, control, rect, clientCoords,
                              useWindowRegion, pixelFormat);
}

std::unique_ptr<TBitmap> RenderWindowToBitmap(HWND window, HWND excludedWindow, TControl* control, const TRect& rect,
                                              bool clientCoords, bool useWindowRegion, TPixelFormat pixelFormat) {
  auto bitmap = std::make_unique<TBitmap>();
  SetupBitmap(bitmap.get(), 0, rect.Width(), pixelFormat, rect.Height());
  // While it is filled the bitmap is the render target and its canvas is locked; an outer render
  // gets its target back afterwards, also when painting fails (the bitmap then goes with it).
  struct TTargetScope {
    TCanvas& Canvas;
    TBitmap* Outer;
    ~TTargetScope() {
      Canvas.Unlock();
      TransitionContext().RenderTargetBitmap = Outer;
    }
  } scope{bitmap->Canvas(), TransitionContext().RenderTargetBitmap};
  scope.Canvas.Lock();
  TransitionContext().RenderTargetBitmap = bitmap.get();
  HDC dc = scope.Canvas.Handle();
  TSavedDC saved(dc);
  SetWindowOrgEx(dc, rect.Left, rect.Top, nullptr);
  const TRegion extent(Bounds(0, 0, rect.Width(), rect.Height()));
  dc->ExtSelectClip(&extent, RGN_COPY);
  RenderWindowTree(window, excludedWindow, control, dc, rect, clientCoords, useWindowRegion);
  return bitmap;
}

void RenderWindowTree(HWND window, HWND excludedWindow, TControl* control, HDC dc, const TRect&, bool clientCoords,
                      bool useWindowRegion) {
  if (window == excludedWindow || !IsWindowVisible(window)) return;
  TSavedDC saved(dc);
  // A rectangle in client coordinates is painted from the window's corner moved by its frame.
  if (clientCoords) {
    const TPoint offset = ClientOffset(window);
    OffsetWindowOrgEx(dc, offset.X, offset.Y, nullptr);
  }
  RenderWindow(window, excludedWindow, false, useWindowRegion, dc, control);
}

TBitmap* RenderTargetBitmap() { return TransitionContext().RenderTargetBitmap; }

void RefreshAfterRender(HWND window) {
  if (!IsWindowVisible(window)) return;
  auto& marks = TransitionContext().RefreshMarks;
  bool nonClient;
  if (auto it = marks.find(window); it != marks.end()) {
    nonClient = it->second;
    marks.erase(it);
  } else {
    nonClient = NeedsNonClientRefresh(ControlOf(window));
  }
  if (nonClient) SendMessage(window, WM_NCPAINT, 0, 0);
  std::vector<HWND> children;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  for (HWND c : children)
    if (IsWindow(c)) RefreshAfterRender(c);
}

}  // namespace transitions
