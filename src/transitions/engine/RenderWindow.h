#pragma once
// The borderless window a transition lays over the area that changes: it keeps showing the old
// picture while the control changes underneath and receives the frames. It never paints or erases
// anything itself. Without a parent it is a popup owned by the application window.
#include "platform/ui/forms/CustomControl.h"

namespace transitions {

class TTERenderWindow : public platform::TCustomControl {
public:
  explicit TTERenderWindow(platform::TComponent* owner);
  std::string ClassName() const override { return "TTERenderWindow"; }

  platform::HPALETTE Palette() const { return FPalette; }
  void SetPalette(platform::HPALETTE value) { FPalette = value; }

  void WndProc(platform::TMessage& message) override;

protected:
  void CreateParams(platform::TCreateParams& params) override;

private:
  platform::HPALETTE FPalette = 0;
};

}  // namespace transitions
