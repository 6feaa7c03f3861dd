/*
 * Lends the control's canvas the DC given to PaintWindow, through a scope object that lives while
 * Paint runs.
 */
#include "platform/ui/forms/CustomControl.h"

namespace platform {

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() { FCanvas->SetControl(nullptr); }

void TCustomControl::PaintWindow(HDC dc) {
  TPaintCanvasScope bound(*FCanvas, dc);
  Paint();
}

}  // namespace platform
