#include "app/funk.h"

#include <memory>

#include "controlkit/controls/SkinCustomControl.h"
#include "platform/base/InstanceGuard.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"

namespace app {

AnsiString ReplaceAll(std::string_view source, std::string_view oldText, std::string_view newText) {
  return platform::StringReplaceAll(source, oldText, newText);
}

bool CheckSingleInstance() {
  // Held until the process ends, never released.
  static std::unique_ptr<platform::TInstanceGuard> held;
  if (held) return true;
  auto guard = std::make_unique<platform::TInstanceGuard>("ludr_dor");
  if (guard->State() == platform::igsHeldElsewhere) return true;
  if (guard->State() == platform::igsAcquired) held = std::move(guard);
  return false;
}

bool IsWindows2000OrLater() { return true; }

void AnimateButtonStep(int direction, controlkit::TSkinCustomControl* panel, platform::TTimer* timer) {
  if (!panel || !panel->ImageList() || (direction != 1 && direction != 2)) return;
  const int index = panel->ListIndex();
  const int last = panel->ImageList()->Count() - 1;
  if (direction == 1 && index < last)
    panel->SetListIndex(index + 1);
  else if (direction == 2 && index > 0)
    panel->SetListIndex(index - 1);
  else if (timer)
    timer->SetEnabled(false);
}

void RegionFromBitmap(platform::TWinControl* window, platform::TGraphic* graphic) {
  if (!window || !graphic || graphic->Empty()) return;
  // Pictures of other kinds are read through a bitmap copy of themselves.
  platform::TBitmap copy;
  auto* bitmap = dynamic_cast<platform::TBitmap*>(graphic);
  if (!bitmap) {
    copy.Assign(*graphic);
    bitmap = &copy;
  }
  const platform::TDib& dib = *bitmap->Dib();
  platform::TRegion outline = platform::CreateRegionFromBitmap(dib, dib.PixelColor(0, 0));
  platform::SetWindowRgn(window->Handle(), platform::CreateRegionHandle(std::move(outline)), true);
}

void DragWindow(platform::TWinControl* window) {
  if (!window) return;
  platform::ReleaseCapture();
  platform::SendMessage(window->Handle(), platform::WM_SYSCOMMAND, platform::SC_MOVE | platform::HTCAPTION, 0);
}

void FitPanelToImage(controlkit::TSkinCustomControl* panel, int left, int top) {
  if (!panel) return;
  controlkit::TSkinCustomImageList* list = panel->ImageList();
  const int width = list ? list->GetImageSize(0, 0) : panel->Width();
  const int height = list ? list->GetImageSize(0, 1) : panel->Height();
  panel->SetBounds(left, top, width, height);
}

}  // namespace app
