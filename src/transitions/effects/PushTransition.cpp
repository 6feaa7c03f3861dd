/*
 * Moves the old and new picture together along the pass direction, with the frame number as the
 * distance travelled in pixels. CapturesOldImage settles how DrawFrame works: with a captured old
 * picture each frame is composed afresh from both pictures, otherwise the canvas contents are
 * scrolled and only the opened strip is filled. The scrolling way builds on what the previous
 * frame left, so its frames must come in order, with step equal to the distance since the last
 * one.
 */
#include "transitions/effects/PushTransition.h"

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"
#include "transitions/render/ScrollArea.h"

namespace transitions {

using namespace platform;

namespace {

// A null source or an empty strip is skipped: when f reaches w, for instance, no old strip is left
// to copy.
void Copy(HDC dc, int x, int y, int w, int h, TBitmap* source, int sx, int sy) {
  if (source && w > 0 && h > 0) BitBlt(dc, x, y, w, h, source->Canvas().Handle(), sx, sy, SRCCOPY);
}

}  // namespace

TPushTransition::TPushTransition(TComponent* owner) : TTimedTransitionEffect(owner) {
  SetAllowedDirections(DirectionBit(tedRight) | DirectionBit(tedLeft) | DirectionBit(tedDown) | DirectionBit(tedUp));
  SetDirection(tedDown);
}

// The answer is kept because DrawFrame picks its branch by it, so it must be settled before the
// first frame.
bool TPushTransition::CapturesOldImage() {
  FOldImageCaptured = NeedsOffscreenOldImage();
  return FOldImageCaptured;
}

void TPushTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  FPassDirection = DirectionToUse();
  // One frame per pixel of travel: 480 for a 640 x 480 picture moving down.
  frameCount = IsHorizontal(FPassDirection) ? data.Width : data.Height;
  // The scrolling branch moves whatever the canvas holds, so a separate work bitmap has to start
  // with the old picture.
  if (data.Bitmap && data.SrcImage && data.Bitmap != data.SrcImage)
    Copy(data.Bitmap->Canvas().Handle(), 0, 0, data.Width, data.Height, data.SrcImage, 0, 0);
}

void TPushTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  const int w = data.Width;
  const int h = data.Height;
  const int f = frame;
  const int s = step;
  HDC dc = data.Canvas()->Handle();
  TBitmap* neu = data.DstImage;
  if (FOldImageCaptured && data.SrcImage) {
    TBitmap* old = data.SrcImage;
    // With w = 100 and f = 30, moving right puts old columns 0-69 at 30-99 and new columns 70-99
    // at 0-29.
    switch (FPassDirection) {
      case tedRight:
        Copy(dc, f, 0, w - f, h, old, 0, 0);
        Copy(dc, 0, 0, f, h, neu, w - f, 0);
        break;
      case tedLeft:
        Copy(dc, 0, 0, w - f, h, old, f, 0);
        Copy(dc, w - f, 0, f, h, neu, 0, 0);
        break;
      case tedUp:
        Copy(dc, 0, 0, w, h - f, old, 0, f);
        Copy(dc, 0, h - f, w, f, neu, 0, 0);
        break;
      default:
        Copy(dc, 0, f, w, h - f, old, 0, 0);
        Copy(dc, 0, 0, w, f, neu, 0, h - f);
        break;
    }
  } else {
    // What the canvas shows moves on by the step; the strip that opens takes the next lines of
    // the new picture.
    const TRect all{0, 0, w, h};
    // With w = 100, f = 30 and s = 10, moving right opens columns 0-9 for new columns 70-79;
    // columns 80-99, drawn by frame 20, have just been scrolled to 10-29.
    switch (FPassDirection) {
      case tedRight:
        ScrollArea(dc, all, s, 0);
        Copy(dc, 0, 0, s, h, neu, w - f, 0);
        break;
      case tedLeft:
        ScrollArea(dc, all, -s, 0);
        Copy(dc, w - s, 0, s, h, neu, f - s, 0);
        break;
      case tedUp:
        ScrollArea(dc, all, 0, -s);
        Copy(dc, 0, h - s, w, s, neu, 0, f - s);
        break;
      default:
        ScrollArea(dc, all, 0, s);
        Copy(dc, 0, 0, w, s, neu, 0, h - f);
        break;
    }
  }
  // The whole picture changed. Drawn straight on the render window, it is shown here.
  SetUpdateRect(TRect());
  if (!data.Bitmap && RenderWindow()) PresentWindowRect(RenderWindow()->Handle(), nullptr);
}

}  // namespace transitions
