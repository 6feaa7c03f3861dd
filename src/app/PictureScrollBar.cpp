/*
 * Draws the bar from its two pictures and turns left-button drags into values. A drag and a call
 * from outside both end in SetValue, which stores the value, derives the thumb's offset, fires
 * OnChange and repaints. The two free functions at the end convert between a view's scroll
 * position and the bar's 0..100.
 */
#include "app/PictureScrollBar.h"

#include "platform/ui/forms/ControlCanvas.h"
#include <algorithm>

#include "platform/base/Rounding.h"

namespace app {

using namespace platform;

TPictureScrollBar::TPictureScrollBar(TComponent* owner, bool horizontal)
    : TPictureControl(owner),
      FLine(std::make_unique<TBitmap>()),
      FScroll(std::make_unique<TBitmap>()),
      FHorizontal(horizontal) {}

TPictureScrollBar::~TPictureScrollBar() = default;

void TPictureScrollBar::SetLine(const TBitmap* value) {
  CopyPicture(*FLine, value);
  if (FResizeToLine) SetBounds(Left(), Top(), FLine->Width(), FLine->Height());
  Invalidate();
}

void TPictureScrollBar::SetScroll(const TBitmap* value) {
  CopyPicture(*FScroll, value);
  Invalidate();
}

void TPictureScrollBar::SetValue(int value) {
  if (value < 0 || value > 100) return;
  FValue = value;
  // The thumb travels the track less its own length: with a track of 200, a thumb of 20 and value
  // 50 the offset is 180 / 100 * 50 = 90.
  FThumbOffset = static_cast<int>(Round(static_cast<double>(Extent() - ThumbLength()) / 100 * value));
  // OnChange fires before the repaint, with value and offset already updated.
  Change();
  Repaint();
}

void TPictureScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TPictureScrollBar::DrawTrack(TCanvas& canvas) { canvas.Draw(0, 0, FLine.get()); }

void TPictureScrollBar::DrawBar(TCanvas& canvas) {
  DrawTrack(canvas);
  if (!ShowsThumb()) return;
  if (FHorizontal) canvas.Draw(FThumbOffset, 0, FScroll.get());
  else canvas.Draw(0, FThumbOffset, FScroll.get());
}

void TPictureScrollBar::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      WMPaint(message);
      return;
    case WM_MOUSEMOVE:
      TPictureControl::WndProc(message);
      WMMouseMove(message);
      return;
    default:
      TPictureControl::WndProc(message);
  }
}

void TPictureScrollBar::WMPaint(TMessage& message) {
  FScroll->SetTransparentColor(KeyColor);
  FScroll->SetTransparent(true);
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (dc) {
    // The scope ends before the inherited handling, which therefore runs with the message's DC no
    // longer bound to the canvas.
    platform::TPaintCanvasScope bound(ControlCanvas(), dc);
    DrawBar(*Canvas());
  }
  TPictureControl::WndProc(message);
  DoPaintEvent();
  // The default painting erased the window behind the bar: draw it once more over that.
  DrawBar(*Canvas());
}

void TPictureScrollBar::WMMouseMove(const TMessage& message) {
  FHalfThumb = ThumbLength() / 2;
  // The test is for equality, so Shift, Ctrl or a second button held as well stops the drag.
  if (message.WParam != MK_LBUTTON) return;
  // A thumb as long as the track (or longer) has nowhere to go.
  const int travel = Extent() - ThumbLength();
  if (travel <= 0) return;
  const TPoint p = LParamToPoint(message.LParam);
  const int pos = FHorizontal ? p.X : p.Y;
  // With travel 180 and half a thumb of 10, a pointer at 100 gives 90 / 180 * 100 = 50. A pointer
  // at 5 gives -3, which SetValue ignores.
  SetValue(static_cast<int>(Round(static_cast<double>(pos - FHalfThumb) / travel * 100)));
}

int BarValueForPosition(int64_t position, int64_t maximum) {
  // Nothing to scroll also means a zero divisor below.
  if (maximum <= 0) return 0;
  // Position 50 of 200 gives 50 / 2.0 = 25; PositionForBarValue turns that 25 back into 50.
  return static_cast<int>(std::clamp<int64_t>(Round(position / (maximum / 100.0)), 0, 100));
}

int64_t PositionForBarValue(int64_t maximum, int value) {
  if (maximum <= 0) return 0;
  return Round(maximum / 100.0 * std::clamp(value, 0, 100));
}

}  // namespace app
