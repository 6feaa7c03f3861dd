#pragma once
// The favourites pop-up: the reader's favourite pages as numbered links, a caption that adds the
// page shown, a context menu to rename and delete, and a click on a link that opens the page in
// the active article view (windowed or full screen, by ViewMode). It closes when it loses
// activation.
#include "app/Favourites.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"

namespace platform {
class TMenuItem;
class TPopupMenu;
}  // namespace platform
namespace controlkit {
class TXPMenu;
}
namespace richdoc {
class TDocView;
class TDVStyle;
}  // namespace richdoc
namespace transitions {
class TFormTransitions;
class TTransitionList;
}  // namespace transitions

namespace app {

class TDZScrollBar;

// A label that tells when the pointer enters and leaves it.
class THoverLabel : public platform::TLabel {
public:
  using TLabel::TLabel;
  std::string ClassName() const override { return "THoverLabel"; }
  platform::TNotifyEvent OnMouseEnter;
  platform::TNotifyEvent OnMouseLeave;
  void WndProc(platform::TMessage& message) override;
};

class TFavForm : public platform::TForm {
public:
  explicit TFavForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TFavForm"; }

  THoverLabel* Label1 = nullptr;  // "Добавить  в избранное"
  richdoc::TDVStyle* DVStyle1 = nullptr;
  richdoc::TDocView* DocView1 = nullptr;
  TDZScrollBar* DZScrollBar1 = nullptr;
  // "Открыть", a separator, "Переименовать" (N3), "Удалить" (N2); Tag holds the item under the
  // pointer at the last mouse-up (-1 none).
  platform::TPopupMenu* PopupMenu2 = nullptr;
  platform::TMenuItem *N1 = nullptr, *N2 = nullptr, *N3 = nullptr;
  controlkit::TXPMenu* XPMenu1 = nullptr;
  transitions::TTransitionList* TransitionList1 = nullptr;  // one roll effect
  transitions::TFormTransitions* FormTransitions1 = nullptr;

  static constexpr platform::TColor LabelHover = platform::RGB(0, 128, 0);
  static constexpr platform::TColor LabelDown = platform::RGB(255, 0, 0);

  // Lists Favourites (read from the file first) and formats the view.
  void ReadList();
  // Adds the page shown; a duplicate, a full list or a failed write is told to the reader.
  void Label1Click();
  // Entry of the item stored in PopupMenu2's Tag: deleted / renamed (asking for the new title).
  void N2Click();
  void N3Click();
  void PopupMenu2Popup();
  // Link number (from 0): the favourite opens in the active view.
  void DocView1Jump(int number);

private:
  void FormCreate();
  // The entry (1-based) of the menu's item, 0 when it is no title.
  int MenuEntry() const;
  // A message box of this pop-up; it takes the activation without closing the pop-up.
  // A message box over the list; write failures carry the error icon every such box of the program has.
  void Tell(const platform::AnsiString& message, bool failure = false);
  // Dialogs of this pop-up now open.
  int FDialogs = 0;
};

// Opens the favourites pop-up at (left, top) of the screen; it frees itself once closed.
void ShowFavourites(int left, int top);

}  // namespace app
