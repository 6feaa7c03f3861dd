/*
 * Draws the eight sizing handles of an item, finds the one under the mouse and turns a drag into a
 * new size. BeginDrag notes the handle and where it was gripped, DragTo recomputes the frame on
 * each mouse move, DrawDragFrame shows it, and EndDrag takes its size over unless CancelDrag came
 * first. Frame edges are relative to the item's top left corner; mouse positions become document
 * positions by adding the scroll offsets. The result stays in the resizer's own width and height,
 * and neither the item nor its draw line is changed here.
 */
#include "richedit/editor/ItemResizer.h"

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/support/DrawLineInfo.h"

namespace richedit {

using platform::TCanvas;

namespace {

// Items smaller than this in either direction get their handles outside their border.
constexpr int SmallItemSize = 12;
// Equals half the side of the drawn square, so a handle just touches the border from inside or
// outside.
constexpr int HandleInset = 3;
constexpr int HitRadius = 3;

// Bits, since a corner moves two edges at once: the top left handle has 1 | 2 = 3.
enum : uint8_t { MovedLeft = 1, MovedTop = 2, MovedRight = 4, MovedBottom = 8 };

void DrawHandleAt(TCanvas& canvas, int x, int y) {
  platform::TPen& pen = *canvas.Pen();
  pen.SetWidth(1);
  pen.SetColor(platform::clBlack);
  pen.SetStyle(platform::psSolid);
  canvas.Brush()->SetStyle(platform::bsClear);
  pen.SetMode(platform::pmCopy);
  canvas.Rectangle(x - 3, y - 3, x + 3, y + 3);
  // The inside shows the inverse of what lies beneath.
  pen.SetMode(platform::pmNot);
  canvas.Rectangle(x - 2, y - 2, x + 2, y + 2);
  canvas.Rectangle(x - 1, y - 1, x + 1, y + 1);
  // Put back so that later drawing with this canvas does not invert.
  pen.SetMode(platform::pmCopy);
}

}  // namespace

// The size is copied, but the draw line is read again by drawing, hit tests and drags, so it must
// stay valid as long as those are called.
TDVItemResizer::TDVItemResizer(richdoc::TDVDrawLineInfo* drawLine, int drawLineIndex, richdoc::TCustomDVItemInfo* item)
    : FWidth(drawLine->Width),
      FHeight(drawLine->Height),
      FDrawLine(drawLine),
      FDrawLineIndex(drawLineIndex),
      FItemNo(drawLine->ItemNo),
      FItem(item) {}

// Gives the point on the border itself. Handles 0 to 3 are the corners and 4 to 7 the sides, both
// clockwise from the top left and the top: at 100 by 40, handle 5 is at (100, 20).
void TDVItemResizer::HandlePoint(int handle, int& x, int& y) const {
  const int w = FWidth, h = FHeight;
  static constexpr int xs[HandleCount] = {0, 2, 2, 0, 1, 2, 1, 0};  // 0 left, 1 middle, 2 right
  static constexpr int ys[HandleCount] = {0, 0, 2, 2, 0, 1, 2, 1};
  const int i = handle & 7;
  x = xs[i] == 0 ? 0 : xs[i] == 1 ? w / 2 : w;
  y = ys[i] == 0 ? 0 : ys[i] == 1 ? h / 2 : h;
}

void TDVItemResizer::HandleDrawPoint(int handle, int& x, int& y) const {
  HandlePoint(handle, x, y);
  // A negative distance turns every shift below outwards. Handle 2 lies at (97, 37) in an item of
  // 100 by 40, but at (13, 43) in one of 10 by 40.
  const int d = FWidth < SmallItemSize || FHeight < SmallItemSize ? -HandleInset : HandleInset;
  switch (handle) {
    case 0: x += d; y += d; break;
    case 1: x -= d; y += d; break;
    case 2: x -= d; y -= d; break;
    case 3: x += d; y -= d; break;
    case 4: y += d; break;
    case 5: x -= d; break;
    case 6: y -= d; break;
    case 7: x += d; break;
    default: break;
  }
}

void TDVItemResizer::DrawHandles(TCanvas& canvas, int hScroll, int vScroll) const {
  for (int i = 0; i < HandleCount; ++i) {
    int x = 0, y = 0;
    HandleDrawPoint(i, x, y);
    DrawHandleAt(canvas, FDrawLine->Left + x - hScroll, FDrawLine->Top + y - vScroll);
  }
}

// Takes the vertical scroll before the horizontal one, the reverse of DrawHandles. The handle is
// set only on a hit; where handles overlap the lower number wins, so corners go before sides.
bool TDVItemResizer::HitTest(int x, int y, int& handle, int vScroll, int hScroll) const {
  const int docX = x + hScroll, docY = y + vScroll;
  for (int i = 0; i < HandleCount; ++i) {
    int hx = 0, hy = 0;
    HandleDrawPoint(i, hx, hy);
    hx += FDrawLine->Left;
    hy += FDrawLine->Top;
    if (docX >= hx - HitRadius && docX <= hx + HitRadius && docY >= hy - HitRadius && docY <= hy + HitRadius) {
      handle = i;
      return true;
    }
  }
  return false;
}

// Opposite handles share a cursor.
platform::TCursor TDVItemResizer::GetHandleCursor(int handle) {
  switch (handle) {
    case 0: case 2: return platform::crSizeNWSE;
    case 1: case 3: return platform::crSizeNESW;
    case 4: case 6: return platform::crSizeNS;
    default: return platform::crSizeWE;
  }
}

bool TDVItemResizer::BeginDrag(int x, int y, int vScroll, int hScroll) {
  int handle = 0;
  if (!HitTest(x, y, handle, vScroll, hScroll)) return false;
  FDragging = true;
  FCancelled = false;
  FHandle = static_cast<uint8_t>(handle);
  int hx = 0, hy = 0;
  HandlePoint(handle, hx, hy);
  // Measured from the border point, not from the drawn handle, so that the edge does not jump at
  // the first move. With the right edge at 150 and a press at 148 the grip is -2, and a drag to
  // 148 still gives 150.
  FGrabX = x + hScroll - (FDrawLine->Left + hx);
  FGrabY = y + vScroll - (FDrawLine->Top + hy);
  FFrameLeft = FFrameTop = 0;
  FFrameRight = FDrawLine->Width;
  FFrameBottom = FDrawLine->Height;
  return true;
}

void TDVItemResizer::DragTo(platform::TShiftState shift, int x, int y, int vScroll, int hScroll) {
  const int lineWidth = FDrawLine->Width, lineHeight = FDrawLine->Height;
  // Starts from the item's full size on each call, so pressing or releasing Ctrl or Shift during
  // the drag leaves no trace of earlier moves.
  int left = 0, top = 0, right = lineWidth, bottom = lineHeight;
  const int px = x + hScroll - FGrabX - FDrawLine->Left;
  const int py = y + vScroll - FGrabY - FDrawLine->Top;
  static constexpr uint8_t moves[HandleCount] = {
      MovedLeft | MovedTop, MovedRight | MovedTop, MovedRight | MovedBottom, MovedLeft | MovedBottom,
      MovedTop,             MovedRight,            MovedBottom,             MovedLeft};
  const uint8_t moved = moves[FHandle & 7];
  if (moved & MovedLeft) left = px;
  if (moved & MovedRight) right = px;
  if (moved & MovedTop) top = py;
  if (moved & MovedBottom) bottom = py;
  // Never narrower or lower than 2 pixels: the edge dragged stops there.
  if (left > right - 2) {
    if (moved & MovedLeft) left = right - 2;
    if (moved & MovedRight) right = left + 2;
  }
  if (top > bottom - 2) {
    if (moved & MovedTop) top = bottom - 2;
    if (moved & MovedBottom) bottom = top + 2;
  }
  const bool ctrl = (shift & platform::ssCtrl) != 0;
  if (ctrl) {
    // Ctrl resizes about the centre by mirroring the moved edge: at width 100, a left edge at -10
    // puts the right one at 110.
    if (moved & MovedLeft) right = lineWidth - left;
    if (moved & MovedTop) bottom = lineHeight - top;
    if (moved & MovedRight) left = lineWidth - right;
    if (moved & MovedBottom) top = lineHeight - bottom;
  }
  // Corners keep the proportions in any case, sides only with Shift.
  const bool corner = FHandle < 4;
  const bool proportional = (shift & platform::ssShift) != 0 || corner;
  auto store = [&] {
    FFrameLeft = left;
    FFrameTop = top;
    FFrameRight = right;
    FFrameBottom = bottom;
  };
  if (!proportional) {
    store();
    return;
  }
  int w = lineWidth, h = lineHeight;
  if (const auto* rect = dynamic_cast<const richdoc::TDVRectItemInfo*>(FItem)) {
    w -= 2 * rect->Spacing();
    h -= 2 * rect->Spacing();
  }
  // Nothing is left to divide by once the spacing is taken off, so the frame is stored without
  // proportions.
  if (w < 1 || h < 1) {
    store();
    return;
  }
  const double kx = static_cast<double>(right - left) / w;
  const double ky = static_cast<double>(bottom - top) / h;
  // The larger scale decides and the other direction follows it. With 100 by 50 and no spacing,
  // dragging corner 2 to 150 by 60 gives 1.5 against 1.2, so the height becomes 75.
  if (kx > ky) {
    const int target = static_cast<int>(platform::Round(kx * h));
    int t = target + top - bottom;
    if (ctrl) {
      // The missing height is shared by both edges to keep the centre: 10 pixels too few move the
      // top up 5 and the bottom down 5.
      t /= 2;
      top -= t;
      bottom += t;
    } else if (moved & MovedTop) {
      top -= t;
    } else {
      bottom = top + target;
    }
  } else {
    const int target = static_cast<int>(platform::Round(w * ky));
    int t = target + left - right;
    if (ctrl) {
      t /= 2;
      left -= t;
      right += t;
    } else if (moved & MovedLeft) {
      left -= t;
    } else {
      right = left + target;
    }
  }
  store();
}

void TDVItemResizer::DrawDragFrame(TCanvas& canvas, int hScroll, int vScroll) const {
  platform::TPen& pen = *canvas.Pen();
  // Inverts the pixels, so drawing the same frame again at the same place removes it; that has to
  // happen before DragTo changes the edges.
  pen.SetMode(platform::pmNot);
  pen.SetWidth(1);
  pen.SetStyle(platform::psDot);
  canvas.Brush()->SetStyle(platform::bsClear);
  const int x = FDrawLine->Left - hScroll, y = FDrawLine->Top - vScroll;
  canvas.Rectangle(x + FFrameLeft, y + FFrameTop, x + FFrameRight, y + FFrameBottom);
  pen.SetMode(platform::pmCopy);
}

// Takes over only the size, not the frame's position, and clears both flags for the next drag.
void TDVItemResizer::EndDrag() {
  if (!FCancelled) {
    FWidth = FFrameRight - FFrameLeft;
    FHeight = FFrameBottom - FFrameTop;
  }
  FDragging = false;
  FCancelled = false;
}

void TDVItemResizer::CancelDrag() {
  FDragging = false;
  // Stays set until EndDrag or the next BeginDrag, so an EndDrag that follows keeps the old size.
  FCancelled = true;
}

}  // namespace richedit
