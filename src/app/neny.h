#pragma once
// The section menu: a small borderless pop-up over an article view with the five entries of the
// top menu. An entry loads its section's home page (or the quiz) into the active view; the menu
// slides sideways along the main window when dragged and closes when it loses activation.
#include "platform/ui/forms/Form.h"

namespace transitions {
class TFormTransitions;
class TTransitionList;
}

namespace app {

class TMenuEntry;

class TMenuForm : public platform::TForm {
public:
  explicit TMenuForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TMenuForm"; }

  transitions::TFormTransitions* FormTransitions1 = nullptr;
  // One roll effect: the menu's show transition when AnimWin is set.
  transitions::TTransitionList* TransitionList1 = nullptr;
  // Entries 1..5 (index 0 unused).
  TMenuEntry* Entries[6] = {};

  void EntryClick(int n);
  // The drag strip: the left edge stays strictly between the main window's left + 20 and + 430.
  static constexpr int DragMin = 20;
  static constexpr int DragMax = 430;

private:
  void FormCreate();
  int FDownX = 0;
};

}  // namespace app
