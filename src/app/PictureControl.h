#pragma once
// What the application's picture panels and picture scroll bars share: a window of their own, a
// canvas of their own, a paint event, and enter and leave events fired after the default handling.
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/ControlCanvas.h"
#include "platform/ui/forms/WinControl.h"

namespace app {

class TPictureControl : public platform::TWinControl {
public:
  explicit TPictureControl(platform::TComponent* owner);
  ~TPictureControl() override;
  std::string ClassName() const override { return "TPictureControl"; }

  platform::TCanvas* Canvas() { return FCanvas.get(); }

  platform::TNotifyEvent OnPaint;
  platform::TNotifyEvent OnMouseEnter;
  platform::TNotifyEvent OnMouseLeave;

  void WndProc(platform::TMessage& message) override;

protected:
  platform::TControlCanvas& ControlCanvas() { return *FCanvas; }
  void DoPaintEvent() {
    if (OnPaint) OnPaint(this);
  }

private:
  std::unique_ptr<platform::TControlCanvas> FCanvas;
};

// Pictures set on these controls are copied, never taken over; null empties the target.
void CopyPicture(platform::TBitmap& target, const platform::TBitmap* source);

}  // namespace app
