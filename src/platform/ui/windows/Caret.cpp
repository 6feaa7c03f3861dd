/*
 * Draws a caret by inverting its rectangle, so a second inversion restores the pixels; FDrawn
 * records which state it is in. Create starts it hidden, Show draws it and schedules the blink,
 * and Blink toggles it when due. Moving, hiding or destroying it first inverts a drawn caret away.
 */
#include "platform/ui/windows/Caret.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/ui/windows/Painter.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {

bool TCaret::Create(HWND hwnd, int width, int height) {
  if (!FTree.Find(hwnd)) return false;
  Destroy();
  FWindow = hwnd;
  FSize = {std::max(1, width), std::max(1, height)};
  FHideLevel = 1;
  FDrawn = false;
  return true;
}

bool TCaret::Destroy() {
  if (!FWindow) return false;
  if (FDrawn) Invert();
  Forget();
  return true;
}

void TCaret::Forget() {
  FWindow = 0;
  FSize = {};
  FPos = {};
  FHideLevel = 1;
  FDrawn = false;
  FNextBlinkUs = 0;
}

bool TCaret::SetPos(TPoint p) {
  if (!FWindow) return false;
  const bool drawn = FDrawn;
  // Erased before FPos changes, because Invert works from the current position, then drawn again
  // at the new one.
  if (drawn) Invert();
  FPos = p;
  if (drawn) Invert();
  SetNextBlink();
  return true;
}

bool TCaret::Show(HWND hwnd) {
  if (!FWindow || (hwnd && hwnd != FWindow) || FHideLevel == 0) return false;
  // After two Hides the level is 2, so the first Show lowers it to 1 and the second draws.
  if (--FHideLevel == 0) {
    Invert();
    SetNextBlink();
  }
  return true;
}

bool TCaret::Hide(HWND hwnd) {
  if (!FWindow || (hwnd && hwnd != FWindow)) return false;
  if (FHideLevel++ == 0 && FDrawn) Invert();
  return true;
}

void TCaret::Blink() {
  if (!FWindow || FHideLevel != 0) return;
  const uint64_t now = AppClock().NowMicroseconds();
  if (now < FNextBlinkUs) return;
  Invert();
  // Counts from now, so late calls cause no burst of catch-up blinks.
  FNextBlinkUs = now + uint64_t{FBlinkTime} * 1000;
}

std::optional<uint64_t> TCaret::NextBlinkDue() const {
  if (!FWindow || FHideLevel != 0) return std::nullopt;
  return FNextBlinkUs;
}

void TCaret::SetNextBlink() { FNextBlinkUs = AppClock().NowMicroseconds() + uint64_t{FBlinkTime} * 1000; }

void TCaret::Invert() {
  FDrawn = !FDrawn;
  HDC dc = FPainter.GetDC(FWindow, true);
  if (!dc) return;
  const TRect r = Bounds(FPos.X, FPos.Y, FSize.cx, FSize.cy);
  InvertRect(dc, &r);
  FPainter.ReleaseDC(dc);
}

}  // namespace platform
