/*
 * Cross-fades two pictures by remixing the whole work bitmap at every frame. Initialize sets the
 * number of levels for the display, readies what the mixing needs and starts the work bitmap from
 * the old picture; DrawFrame relies on all of this until Finalize drops the dither pattern.
 */
#include "transitions/effects/BlendTransition.h"

#include "platform/gfx/bitmaps/Blit.h"
#include "transitions/pixels/BlendBitmaps.h"
#include "transitions/pixels/DitherPattern.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

TBlendTransition::TBlendTransition(TComponent* owner) : TTimedTransitionEffect(owner) {}

TBlendTransition::~TBlendTransition() = default;

TPixelFormat TBlendTransition::GetWorkPixelFormat() {
  const TPixelFormat format = DevicePixelFormat();
  return format == pf32bit && !HasMMX() ? pf24bit : format;
}

bool TBlendTransition::DrawsOnOldImage() { return !IsTrueColorDevice(); }

void TBlendTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TTimedTransitionEffect::Initialize(data, frameCount);
  // Reset so that a share measured for an earlier pass cannot survive when the measurement below
  // is skipped.
  FEqualPercent = 0;
  if (data.HighColorDisplay) {
    const bool packed = data.PixelFormat == pf15bit || data.PixelFormat == pf16bit;
    frameCount = packed ? 32 : 255;
    if (packed || !HasMMX()) FEqualPercent = EqualWordsPercent(data.SrcImage, data.DstImage);
  } else {
    FPattern = CreateDitherPattern();
    frameCount = 64;
  }
  // The work bitmap may be the old picture itself, which then needs no copy.
  if (data.Bitmap && data.SrcImage && data.Bitmap != data.SrcImage)
    BitBlt(data.Bitmap->Canvas().Handle(), 0, 0, data.SrcImage->Width(), data.SrcImage->Height(),
           data.SrcImage->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TBlendTransition::Finalize(TTETransitionData& data) {
  FPattern.reset();
  TTimedTransitionEffect::Finalize(data);
}

void TBlendTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  TTimedTransitionEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
  // The frame number is itself the mixing level, so the frame counts set in Initialize must match
  // the scale used here.
  BlendBitmaps(data.Bitmap, data.DstImage, data.SrcImage, FEqualPercent, frame, data.PixelFormat, FPattern.get());
  SetUpdateRect({0, 0, data.Width, data.Height});
}

}  // namespace transitions
