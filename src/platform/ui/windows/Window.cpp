/*
 * Answers, by following the Parent links upwards, whether a window shows, where it lies on the
 * screen and which window just below the desktop holds it.
 */
#include "platform/ui/windows/Window.h"

#include "platform/ui/windows/WindowStyles.h"

namespace platform {

bool TWindow::Visible() const {
  for (const TWindow* w = this; w && w->Parent; w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return true;
}

TPoint TWindow::ScreenOrigin() const {
  return Parent ? Parent->ClientScreenOrigin() + Rect.TopLeft() : Rect.TopLeft();
}

TWindow* TWindow::TopLevel() {
  TWindow* w = this;
  while (w->Parent && w->Parent->Parent) w = w->Parent;
  return w;
}

}  // namespace platform
