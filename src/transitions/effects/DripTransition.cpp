/*
 * Uncovers the new picture strip by strip from one edge and smears a single line of the current
 * strip over everything not yet reached. Initialize places an empty strip on the starting edge,
 * and DrawFrame moves it on by the step, so position builds up from frame to frame and frames must
 * come in order. Horizontal passes smear through GDI, vertical ones by copying rows in the work
 * bitmap.
 */
#include "transitions/effects/DripTransition.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"

namespace transitions {

using namespace platform;

TDripTransition::TDripTransition(TComponent* owner) : TTimedTransitionEffect(owner) {
  SetAllowedDirections(DirectionBit(tedRight) | DirectionBit(tedLeft) | DirectionBit(tedDown) | DirectionBit(tedUp));
  SetDirection(tedLeft);
}

// Vertical passes write scan lines directly, which needs a bitmap in memory; horizontal ones need
// only a device context.
bool TDripTransition::NeedsWorkBitmap() { return !IsHorizontal(DirectionToUse()); }

void TDripTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  // Read once, so the strip's starting edge, the frame count and later moves agree throughout the
  // pass.
  FPassDirection = DirectionToUse();
  FSavedStretchMode = SetStretchBltMode(data.Canvas()->Handle(), COLORONCOLOR);
  const int w = data.Width;
  const int h = data.Height;
  // One frame per pixel of travel, so steps adding up to the count carry the strip across the
  // whole picture.
  frameCount = IsHorizontal(FPassDirection) ? w : h;
  switch (FPassDirection) {
    case tedRight: FStrip = {w, 0, w, h}; break;
    case tedLeft: FStrip = {0, 0, 0, h}; break;
    case tedDown: FStrip = {0, h, w, h}; break;
    default: FStrip = {0, 0, w, 0}; break;
  }
  FRemaining = {0, 0, w, h};
}

void TDripTransition::Finalize(TTETransitionData& data) {
  // Zero means that no earlier mode was obtained, so there is nothing to restore; clearing the
  // field prevents a second restore.
  if (FSavedStretchMode) SetStretchBltMode(data.Canvas()->Handle(), FSavedStretchMode);
  FSavedStretchMode = 0;
  TTimedTransitionEffect::Finalize(data);
}

void TDripTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  TBitmap* neu = data.DstImage;
  if (!neu) return;
  const int s = step;
  // The strip moves on by the step, away from its edge, and leaves the rest smaller.
  switch (FPassDirection) {
    case tedRight:
      // The old left edge becomes the new right edge, so strips meet without gap or overlap. At
      // width 400 and step 5, the first strip spans 395 to 400 and the rest ends at 395.
      FStrip = {FStrip.Left - s, FStrip.Top, FStrip.Left, FStrip.Bottom};
      FRemaining.Right = std::min(FRemaining.Right, FStrip.Left);
      break;
    case tedLeft:
      FStrip = {FStrip.Right, FStrip.Top, FStrip.Right + s, FStrip.Bottom};
      FRemaining.Left = std::max(FRemaining.Left, FStrip.Right);
      break;
    case tedDown:
      FStrip = {FStrip.Left, FStrip.Top - s, FStrip.Right, FStrip.Top};
      FRemaining.Bottom = std::min(FRemaining.Bottom, FStrip.Top);
      break;
    default:
      FStrip = {FStrip.Left, FStrip.Bottom, FStrip.Right, FStrip.Bottom + s};
      FRemaining.Top = std::max(FRemaining.Top, FStrip.Bottom);
      break;
  }
  HDC dc = data.Canvas()->Handle();
  HDC from = neu->Canvas().Handle();
  const TRect r = FStrip;
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), from, r.Left, r.Top, SRCCOPY);
  TRect update = r;
  const TRect a = FRemaining;
  if (!a.IsEmpty()) {
    if (IsHorizontal(FPassDirection)) {
      // The strip's first column stretched over the rest.
      StretchBlt(dc, a.Left, a.Top, a.Width(), a.Height(), from, r.Left, a.Top, 1, a.Height(), SRCCOPY);
    } else if (data.Bitmap && r.Top >= 0 && r.Top < neu->Height()) {
      // The strip's first row, byte for byte over whole rows of the work picture.
      TDib& work = *data.Bitmap->Dib();
      const uint8_t* line = neu->Dib()->ScanLine(r.Top);
      // The shorter stride bounds the copy, so neither row is overrun. Copying raw bytes relies on
      // both pictures having the same pixel format.
      const size_t bytes = static_cast<size_t>(std::min(work.Stride(), neu->Dib()->Stride()));
      for (int y = std::max(a.Top, 0); y < std::min(a.Bottom, work.Height()); ++y)
        std::memcpy(work.ScanLine(y), line, bytes);
    }
    // The smear changes with the strip, so the whole remainder is updated along with it; strips
    // already passed are left out.
    update = update.Union(a);
  }
  // A last step can carry the strip beyond the picture, hence the clipping.
  SetUpdateRect(update.Intersect({0, 0, data.Width, data.Height}));
  // Drawn straight on the render window, the frame is shown here.
  if (!data.Bitmap && RenderWindow()) PresentWindowRect(RenderWindow()->Handle(), &UpdateRect());
}

}  // namespace transitions
