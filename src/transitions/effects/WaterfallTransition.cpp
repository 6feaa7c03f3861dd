/*
 * Moves every line of the picture forward by a random distance and blackens the newly passed
 * pixels in the mask, through which the base class copies the new picture. FProgress holds each
 * line's distance for one pass: Initialize zeroes it, DrawMask advances it and DrawRun writes the
 * runs. The mask is not cleared between frames, so just the new runs are drawn.
 */
#include "transitions/effects/WaterfallTransition.h"

#include <algorithm>

namespace transitions {

using namespace platform;

TWaterfallTransition::TWaterfallTransition(TComponent* owner) : TMaskedTransition(owner) {
  SetAllowedDirections(DirectionBit(tedRight) | DirectionBit(tedLeft) | DirectionBit(tedDown) | DirectionBit(tedUp));
  SetDirection(tedDown);
}

int TWaterfallTransition::GetFrameCount(TTETransitionData& data) {
  const int length = IsHorizontal(DirectionToUse()) ? data.Width : data.Height;
  // A line moves 0 to 3 pixels per step, about 1.5 on average, so 600 lines given 480 frames have
  // some to spare. The product is taken in 64 bits so that it can't overflow.
  return static_cast<int>(int64_t{length} * 80 / 100);
}

void TWaterfallTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TMaskedTransition::Initialize(data, frameCount);
  FProgress.assign(static_cast<size_t>(std::max(IsHorizontal(DirectionToUse()) ? data.Height : data.Width, 0)), 0);
}

void TWaterfallTransition::Finalize(TTETransitionData& data) {
  FProgress = {};
  TMaskedTransition::Finalize(data);
}

void TWaterfallTransition::DrawRun(TBitmap* mask, TTEEffectDirection direction, int i, int from, int to, int width,
                                   int height) {
  // The run in mask coordinates, cut to the picture.
  TRect r;
  switch (direction) {
    // For up and left distance d is row height - d or column width - d, so distance 0 lies just
    // outside: with height 100, a run from 0 to 4 covers rows 96 to 99 after the cut.
    case tedUp: r = {i, height - to, i + 1, height - from + 1}; break;
    case tedRight: r = {from, i, to + 1, i + 1}; break;
    case tedLeft: r = {width - to, i, width - from + 1, i + 1}; break;
    default: r = {i, from, i + 1, to + 1}; break;
  }
  r = r.Intersect({0, 0, width, height});
  if (r.IsEmpty()) return;
  TDib& dib = *mask->Dib();
  if (dib.BitsPerPixel() != 1) {
    mask->Canvas().FillRect(r);
    return;
  }
  // Straight into the bits: a frame touches every line of the picture.
  if (r.Width() == 1) {
    // The leftmost pixel of a byte is its highest bit: column 10 is bit 0x20 of byte 1.
    const auto bit = static_cast<uint8_t>(0x80 >> (r.Left & 7));
    const size_t at = static_cast<size_t>(r.Left >> 3);
    for (int y = r.Top; y < r.Bottom; ++y) dib.ScanLine(y)[at] &= static_cast<uint8_t>(~bit);
    return;
  }
  uint8_t* row = dib.ScanLine(r.Top);
  for (int x = r.Left; x < r.Right; ++x) row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
}

void TWaterfallTransition::DrawMask(TBitmap* mask, int, int step, int, int, TTETransitionData& data, bool draw,
                                    bool) {
  // Each call advances FProgress, so the mask must be drawn once per frame; UseSmoothing answering
  // false keeps the base class from asking for it repeatedly.
  const TTEEffectDirection direction = DirectionToUse();
  const int w = data.Width;
  const int h = data.Height;
  const int length = IsHorizontal(direction) ? w : h;
  int lo = length;
  int hi = 0;
  for (size_t i = 0; i < FProgress.size(); ++i) {
    const int r = RandomSource().Random(4);
    if (r == 0) continue;  // this line stands still
    const int f = FProgress[i];
    lo = std::min(lo, f);
    if (f >= length) continue;
    // The cap leaves room for the + 1 and the subtractions in DrawRun and the update rectangle.
    const int e = static_cast<int>(std::min<int64_t>(int64_t{f} + int64_t{step} * r, INT32_MAX / 2));
    FProgress[i] = e;
    hi = std::max(hi, e);
    if (draw) DrawRun(mask, direction, static_cast<int>(i), f, e, w, h);
  }
  lo = std::max(lo, 0);
  switch (direction) {
    // The pixel at lo was drawn in an earlier frame, or lies outside when lo is 0, so the
    // rectangle may stop short of it.
    case tedUp: SetUpdateRect({0, h - hi, w, h - lo}); break;
    case tedRight: SetUpdateRect({lo, 0, hi + 1, h}); break;
    case tedLeft: SetUpdateRect({w - hi, 0, w - lo, h}); break;
    default: SetUpdateRect({0, lo, w, hi + 1}); break;
  }
}

}  // namespace transitions
