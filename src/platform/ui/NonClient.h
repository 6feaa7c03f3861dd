#pragma once
// The non-client area a window's styles give it: frame widths, caption, client edge and scroll
// bars; what a point in it hits; and how the default frame is drawn.
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Window.h"

namespace platform {

constexpr int kCaptionHeight = 19;
constexpr int kSmallCaptionHeight = 15;
constexpr int kFrameWidth = 4;
constexpr int kDialogFrameWidth = 3;
constexpr int kScrollBarSize = 16;

// Widths of the non-client area on each side (left, top, right, bottom).
TRect NonClientInsets(DWORD style, DWORD exStyle);
// The default WM_NCHITTEST answer for a point in window coordinates.
int NonClientHitTest(const TWindow& w, TPoint windowPoint);
// Draws frame, caption and scroll bars on a DC whose logical origin is the window's top-left.
void PaintNonClient(const TWindow& w, HDC dc, bool active);

}  // namespace platform
