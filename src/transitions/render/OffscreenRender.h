#pragma once
// Off-screen pictures of control trees. A windowed control is painted with all its child windows
// into a memory bitmap by sending each window its own paint messages with the bitmap's DC:
// non-client part, background and client part, then the children from the bottom of the z-order
// up. Render windows of transitions are never painted, and an excluded child window is left out
// together with every sibling above it. Also: whether a screen area is covered (so a screen copy
// would not show the control), and the refresh of what a render touched once a transition ends.
//
// Every window here paints the same way: the non-client part through WM_PRINT (PRF_NONCLIENT),
// the client part through WM_ERASEBKGND and WM_PAINT with the DC in wParam. All controls of this
// program honour a DC handed in, so no per-class painting modes are needed.
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {
class TControl;
}

namespace transitions {

// The class name of the transitions' render windows.
constexpr const char* kRenderWindowClass = "TTERenderWindow";

// Client origin minus window origin on the screen; (0, 0) for a control without a window.
platform::TPoint NonClientOffset(platform::TControl* control);

// The screen rectangle would not show the control as it is: it is not wholly on the screen; or,
// for the control (its parent when it has no window) and each ancestor that has a parent, it is
// not inside that control's client area or another visible child window of the same parent
// overlaps it, or a window on the way (the form included) is cut to a shape that leaves part of it
// out; or a visible, non-minimised top-level window above the control's form overlaps it.
// Render windows never count.
bool IsRectObscured(platform::TControl* control, const platform::TRect& screenRect);

// The part of a screen rectangle that the window's shape (its window region) leaves out, in
// screen coordinates; empty for a window without one.
platform::TRegion LeftOutByShape(platform::HWND window, const platform::TRect& screenRect);

// A new bitmap of the rectangle's size showing the control's window tree there, or null when the
// control has no window. The rectangle is in the control's client coordinates, or in its window
// coordinates when clientCoords is false.
std::unique_ptr<platform::TBitmap> RenderControl(platform::TControl* control, const platform::TRect& rect,
                                                 bool clientCoords, bool useWindowRegion,
                                                 platform::TPixelFormat pixelFormat);
std::unique_ptr<platform::TBitmap> RenderWindowToBitmap(platform::HWND window, platform::HWND excludedWindow,
                                                        platform::TControl* control, const platform::TRect& rect,
                                                        bool clientCoords, bool useWindowRegion,
                                                        platform::TPixelFormat pixelFormat);
// Paints the window tree into a DC whose window origin puts the rectangle's top-left at the
// place it is to appear; nothing for the excluded window or a hidden one.
void RenderWindowTree(platform::HWND window, platform::HWND excludedWindow, platform::TControl* control,
                      platform::HDC dc, const platform::TRect& rect, bool clientCoords, bool useWindowRegion);
// The bitmap the innermost running render fills, or null.
platform::TBitmap* RenderTargetBitmap();

// After a transition: walks the visible windows of the tree, the window first and then its
// children depth first, and refreshes what the render of each asks for: a window of no control of
// this program gets its non-client part painted again. Uses and clears the marks renders left.
void RefreshAfterRender(platform::HWND window);

}  // namespace transitions
