#pragma once
// The top menu: the five entries of the encyclopedia (sections 1 to 4 and the quiz) lighting up
// under the pointer, six buttons and the window drag along its top. The first screen in the main
// window's container and the one the article screens go up to.
#include "platform/ui/forms/Form.h"

namespace transitions {
class TFormTransitions;
}

namespace app {

class TMenuEntry;
class TSkinButton;

class TLevel1 : public platform::TForm {
public:
  explicit TLevel1(platform::TComponent* owner);
  std::string ClassName() const override { return "TLevel1"; }

  transitions::TFormTransitions* FormTransitions = nullptr;
  TSkinButton *ExitButt = nullptr, *MiniButt = nullptr, *SearchButt = nullptr, *AboutButt = nullptr,
              *ConfigButt = nullptr, *HelpButt = nullptr;
  // Entries 1..5 (index 0 unused).
  TMenuEntry* Entries[6] = {};

  // Opens the article screen of entry n's section (5: the quiz).
  void EntryClick(int n);

private:
  void FormCreate();
};

}  // namespace app
