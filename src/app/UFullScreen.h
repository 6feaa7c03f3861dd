#pragma once
// The full-screen view: the current article over the whole work area (at least 870 x 600) in a
// frame tiled from pictures, with seven buttons and a three-piece scroll bar, while the windowed
// article screen waits hidden. Its navigation is the windowed screen's (TPageNavigator).
#include <memory>

#include "app/Navigation.h"
#include "app/TrayIcon.h"
#include "platform/ui/forms/Form.h"

namespace htmlview {
class ThtmlView;
}
namespace transitions {
class TFormTransitions;
}

namespace app {

class TDZControl;
class TDZScrollBarGor2;
class TSkinButton;

class TFullscreen : public platform::TForm {
public:
  explicit TFullscreen(platform::TComponent* owner);
  ~TFullscreen() override;
  std::string ClassName() const override { return "TFullscreen"; }

  static constexpr int MinWidth = 870;
  static constexpr int MinHeight = 600;

  // Top, left, right and bottom of the frame, and the holder of the picture under the row of buttons.
  TDZControl *DZControl1 = nullptr, *DZControl2 = nullptr, *DZControl3 = nullptr, *DZControl4 = nullptr,
             *DZControl5 = nullptr;
  htmlview::ThtmlView* htmlView1 = nullptr;
  TDZScrollBarGor2* DZScrollBarGor21 = nullptr;
  transitions::TFormTransitions* FormTransitions = nullptr;
  TSkinButton *BackButt = nullptr, *UpButt = nullptr, *FullButt = nullptr, *FavoritButt = nullptr,
              *MiniButt = nullptr, *ExitButt = nullptr, *MinuButt = nullptr;

  TPageNavigator& Navigation() { return *FNavigation; }
  // Up: the section's home page unless it is shown already (this view never leaves to the menu).
  void UpButtClick();

  void WndProc(platform::TMessage& message) override;

private:
  void FormCreate();
  void PaintTop();
  void PaintSide(TDZControl* panel);
  void PaintBottom();
  void PlaceScrollBar();

  std::unique_ptr<TPageNavigator> FNavigation;
  // This view hides to the tray on its own, and its icon brings this view back.
  TTrayIcon FTray;
};

}  // namespace app
