#include "app/DZControl.h"

#include "platform/ui/forms/ControlCanvas.h"

namespace app {

using namespace platform;

TDZControl::TDZControl(TComponent* owner)
    : TPictureControl(owner), FPicture1(std::make_unique<TBitmap>()), FPicture2(std::make_unique<TBitmap>()) {}

TDZControl::~TDZControl() = default;

void TDZControl::SetPicture1(const TBitmap* value) {
  CopyPicture(*FPicture1, value);
  if (FAutoSize) SetBounds(Left(), Top(), FPicture1->Width(), FPicture1->Height());
}

void TDZControl::SetPicture2(const TBitmap* value) { CopyPicture(*FPicture2, value); }

void TDZControl::WndProc(TMessage& message) {
  if (message.Msg == WM_PAINT) WMPaint(message);
  else TPictureControl::WndProc(message);
}

void TDZControl::WMPaint(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // The canvas stays on a handed-in DC for the whole message and lets go of it before returning.
  platform::TPaintCanvasScope bound(ControlCanvas(), dc);
  if (dc && FAutoDraw) DoPaintEvent();
  TPictureControl::WndProc(message);
  DoPaintEvent();
  if (FAutoDraw) DoPaintEvent();
}

}  // namespace app
