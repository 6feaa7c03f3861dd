/*
 * Paints a control through its own canvas when WM_PAINT brings a DC in WParam; that DC is attached
 * only while Paint runs.
 */
#include "platform/ui/GraphicControl.h"

namespace platform {

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->SetControl(nullptr); }

void TGraphicControl::WndProc(TMessage& message) {
  // With no DC the message goes to the base class, like every other message.
  if (message.Msg == WM_PAINT && message.WParam) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    FCanvas->FreeHandle();
    FCanvas->Lock();
    FCanvas->SetHandle(dc);
    try {
      Paint();
    } catch (...) {
      // Leaves the canvas detached and unlocked before the exception goes on.
      FCanvas->SetHandle(nullptr);
      FCanvas->Unlock();
      throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    return;
  }
  TControl::WndProc(message);
}

}  // namespace platform
