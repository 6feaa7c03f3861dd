/*
 * Gives a window control a canvas of its own and reports the mouse entering and leaving.
 */
#include "app/PictureControl.h"

namespace app {

using namespace platform;

TPictureControl::TPictureControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

// The canvas lets go of the control first, because FCanvas is destroyed only after this body has
// run.
TPictureControl::~TPictureControl() { FCanvas->SetControl(nullptr); }

void TPictureControl::WndProc(TMessage& message) {
  TWinControl::WndProc(message);
  if (message.Msg == CM_MOUSEENTER && OnMouseEnter) OnMouseEnter(this);
  if (message.Msg == CM_MOUSELEAVE && OnMouseLeave) OnMouseLeave(this);
}

void CopyPicture(TBitmap& target, const TBitmap* source) {
  if (source) target.Assign(*source);
  else target.SetSize(0, 0);
}

}  // namespace app
