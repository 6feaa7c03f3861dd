#pragma once
// The non-client area a window's styles give it: frame widths, caption, client edge and scroll
// bars; what a point in it hits; and how the default frame is drawn.
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/windows/Window.h"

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

// Where the parts of a window's own scroll bar lie, in window coordinates.
struct TScrollBarLayout {
  TRect Bar;
  TRect Arrow1;   // up or left
  TRect Arrow2;   // down or right
  TRect Thumb;
  int TrackStart = 0;   // along the bar, in window coordinates
  int TrackLength = 0;  // room the thumb moves in
  int ThumbLength = 0;
};
// False when the window has no such bar.
bool ScrollBarLayout(const TWindow& w, bool vertical, TScrollBarLayout* layout);
// The position a thumb whose leading edge is at `offset` along the track stands for.
int ScrollPosAtThumbOffset(const TScrollBarState& s, const TScrollBarLayout& layout, int offset);

}  // namespace platform
