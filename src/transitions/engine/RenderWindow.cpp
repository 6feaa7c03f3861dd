/*
 * Sets up the bare window that frames are copied to: it is created with its stored visibility off,
 * takes the popup style only when it has no parent, and leaves background erasing undone.
 */
#include "transitions/engine/RenderWindow.h"

#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WindowStyles.h"

namespace transitions {

using namespace platform;

TTERenderWindow::TTERenderWindow(TComponent* owner) : TCustomControl(owner) {
  SetCaption("teRenderWindow");
  StoreVisible(false);
  SetColor(0x800080);
}

void TTERenderWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (Parent()) return;
  params.Style = WS_POPUP;
  params.WndParent = (Application && !FMeasuringOnly) ? Application->Handle() : 0;
}

void TTERenderWindow::WndProc(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // A nonzero result tells Windows the background is taken care of, so the old picture stays up
    // until a frame replaces it.
    message.Result = 1;
    return;
  }
  TCustomControl::WndProc(message);
}

}  // namespace transitions
