/*
 * Copies the whole new picture in one step, with no frames between, and does nothing without one.
 */
#include "transitions/engine/FlickerFreeTransition.h"

#include "platform/gfx/bitmaps/Blit.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"

namespace transitions {

using namespace platform;

void TFlickerFreeTransition::ExecuteEffect(TTETransitionData& data) {
  if (!data.DstImage) return;
  TCanvas* canvas = data.Canvas();
  BitBlt(canvas->Handle(), 0, 0, data.Width, data.Height, data.DstImage->Canvas().Handle(), 0, 0, SRCCOPY);
  // Presenting is needed just when the copy went straight to the render window's canvas.
  if (canvas == data.RenderCanvas && RenderWindow()) PresentWindowRect(RenderWindow()->Handle(), nullptr);
}

}  // namespace transitions
