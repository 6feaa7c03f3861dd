/*
 * Helpers for windows and skinned panels, together with the single-instance check. The two
 * instance functions share a guard kept in the program state: CheckSingleInstance stores it there
 * once the name is acquired, and until then AnotherCopyKnocked answers false. The window and panel
 * helpers do nothing when given no window or panel.
 */
#include "app/funk.h"

#include <memory>

#include "app/ProgramState.h"
#include "controlkit/controls/SkinCustomControl.h"
#include "platform/base/InstanceGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"

namespace app {

AnsiString ReplaceAll(std::string_view source, std::string_view oldText, std::string_view newText) {
  return platform::StringReplaceAll(source, oldText, newText);
}

bool CheckSingleInstance() {
  std::unique_ptr<platform::TInstanceGuard>& held = Program().InstanceGuard;
  if (held) return true;
  auto guard = std::make_unique<platform::TInstanceGuard>("ludr_dor");
  if (guard->State() == platform::igsHeldElsewhere) {
    guard->Knock();
    return true;
  }
  // Only an acquired guard is kept. In the remaining state it is destroyed on return, so a later
  // call tries again.
  if (guard->State() == platform::igsAcquired) held = std::move(guard);
  return false;
}

bool AnotherCopyKnocked() {
  const std::unique_ptr<platform::TInstanceGuard>& held = Program().InstanceGuard;
  return held && held->Knocked();
}

void RegionFromBitmap(platform::TWinControl* window, platform::TGraphic* graphic) {
  if (!window) return;
  // A zero handle takes any earlier outline off the window.
  platform::HRGN region = 0;
  if (graphic && !graphic->Empty()) {
    // Any graphic is scanned as the bitmap it draws.
    platform::TBitmap* bitmap = dynamic_cast<platform::TBitmap*>(graphic);
    // Declared outside the block below because bitmap may point into it until the region has been
    // built.
    std::unique_ptr<platform::TBitmap> drawn;
    if (!bitmap) {
      drawn = std::make_unique<platform::TBitmap>();
      drawn->SetPixelFormat(platform::pf24bit);
      drawn->SetSize(graphic->Width(), graphic->Height());
      drawn->Canvas().Draw(0, 0, graphic);
      bitmap = drawn.get();
    }
    const platform::TDib& dib = *bitmap->Dib();
    region = platform::CreateRegionHandle(platform::CreateRegionFromBitmap(dib, dib.PixelColor(0, 0)));
  }
  // As in Win32, the window takes over the region handle, so it must not be deleted here.
  platform::SetWindowRgn(window->Handle(), region, true);
}

bool IsWindows2000OrLater() { return true; }

void AnimateButtonStep(int direction, controlkit::TSkinCustomControl* panel, platform::TTimer* timer) {
  if (!panel || !panel->ImageList() || (direction != 1 && direction != 2)) return;
  const int index = panel->ListIndex();
  // With 5 pictures last is 4: direction 1 goes from 3 to 4, and the timer stops on the following
  // call, not on the one that reaches the end.
  const int last = panel->ImageList()->Count() - 1;
  if (direction == 1 && index < last)
    panel->SetListIndex(index + 1);
  else if (direction == 2 && index > 0)
    panel->SetListIndex(index - 1);
  else if (timer)
    timer->SetEnabled(false);
}

void DragWindow(platform::TWinControl* window) {
  if (!window) return;
  // Must come before the move: while a control holds the capture, it would keep receiving the
  // mouse messages.
  platform::ReleaseCapture();
  // The low bits of the command carry the hit-test code, which makes the move start from the mouse
  // and not wait for the keyboard.
  platform::SendMessage(window->Handle(), platform::WM_SYSCOMMAND, platform::SC_MOVE | platform::HTCAPTION, 0);
}

void FitPanelToImage(controlkit::TSkinCustomControl* panel, int left, int top) {
  if (!panel) return;
  controlkit::TSkinCustomImageList* list = panel->ImageList();
  // Without an image list the panel keeps its size and is only moved.
  const int width = list ? list->GetImageSize(0, 0) : panel->Width();
  const int height = list ? list->GetImageSize(0, 1) : panel->Height();
  panel->SetBounds(left, top, width, height);
}

}  // namespace app
