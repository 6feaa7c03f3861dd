#pragma once
// The article screen: one page of the current section in a viewer with its picture scroll bar,
// thirteen buttons (exit, minimise, copy, favourites, Back, Up, speak, full screen, section menu,
// search, options, about, help) and the window drag along its top. Created in the main window's
// container; shows PageName of SectionNo, or the quiz in section 5.
#include <memory>

#include "app/Navigation.h"
#include "platform/ui/forms/Form.h"

namespace htmlview {
class ThtmlView;
}
namespace transitions {
class TFormTransitions;
}

namespace app {

class TDZScrollBar;
class TSkinButton;

class TLevel2 : public platform::TForm {
public:
  explicit TLevel2(platform::TComponent* owner);
  ~TLevel2() override;
  std::string ClassName() const override { return "TLevel2"; }

  htmlview::ThtmlView* htmlView1 = nullptr;
  TDZScrollBar* DZScrollBar1 = nullptr;
  transitions::TFormTransitions* FormTransitions1 = nullptr;
  TSkinButton *ExitButt = nullptr, *MiniButt = nullptr, *PrintButt = nullptr, *FavoritButt = nullptr,
              *BackButt = nullptr, *UpButt = nullptr, *SpeehButt = nullptr, *FullButt = nullptr,
              *MinuButt = nullptr, *SearchButt = nullptr, *ConfigButt = nullptr, *AboutButt = nullptr,
              *HelpButt = nullptr;

  TPageNavigator& Navigation() { return *FNavigation; }

  void UpButtClick();
  // The search dialog; the hit chosen opens here, pushed.
  void SearchButtClick();
  // Full screen: this screen waits hidden with the main window until the view closes.
  void FullButtClick();

private:
  void FormCreate();
  std::unique_ptr<TPageNavigator> FNavigation;
};

}  // namespace app
