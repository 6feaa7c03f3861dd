/*
 * Paints a control that has no window: a WM_PAINT with a DC in WParam runs Paint on the canvas
 * bound to it, and other messages go to TControl.
 */
#include "platform/ui/forms/GraphicControl.h"

namespace platform {

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->SetControl(nullptr); }

void TGraphicControl::WndProc(TMessage& message) {
  if (message.Msg == WM_PAINT && message.WParam) {
    TPaintCanvasScope bound(*FCanvas, reinterpret_cast<HDC>(message.WParam));
    Paint();
    return;
  }
  TControl::WndProc(message);
}

}  // namespace platform
