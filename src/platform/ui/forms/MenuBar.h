#pragma once
// A form's menu bar: a strip along the top of the form showing the top items of a main menu. A
// press on one drops its items down below it as a pop-up menu (DropDown does the same from the
// keyboard); the items run as the pop-up menu runs them.
#include <memory>

#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/forms/Menus.h"

namespace platform {

class TPopupMenu;

class TMenuBar : public TCustomControl {
public:
  explicit TMenuBar(TComponent* owner);
  ~TMenuBar() override;
  std::string ClassName() const override { return "TMenuBar"; }
  bool CanFocus() const override { return false; }

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  // Where a visible top item lies on the bar (client coordinates); empty for any other index.
  // Measured on the bar's canvas: the bar needs its window.
  TRect ItemRect(int index);
  // Opens the drop-down of the top item as the keyboard does, its first enabled item lit; false
  // when it has nothing to show. While one is open, Left and Right in it open the drop-down of the
  // top item before or after it instead.
  bool DropDown(int index);
  // The top item whose caption marks the key as its access key (the key's Latin letter, or the
  // Russian letter on that key), opened as DropDown does or clicked when it has no items (Alt
  // with the letter); false when no item has that key.
  bool OpenByAccessKey(WORD key);
  // The pop-up menu the drop-downs open in (its ItemScreenRect finds a shown item).
  TPopupMenu* DropDownMenu() const { return FDropDown.get(); }

protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
  // Opens the drop-down of the top item with nothing lit, as a press on it does.
  bool Open(int index);
  void StepAside(int step);

  TMainMenu* FMenu = nullptr;
  std::unique_ptr<TPopupMenu> FDropDown;
  int FDroppedDown = -1;  // the top item DropDown opened last
};

}  // namespace platform
