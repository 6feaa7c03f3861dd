/*
 * Shows the favourites as a list of links in a small borderless window that closes itself on
 * losing activation. The data lives in Program().Favourites, counted from 1; ReadFavourites fills
 * it and ReadList rebuilds the view from it. Adding, renaming and deleting go through the shared
 * favourites functions first, and the view is changed only when they succeed. The popup menu
 * learns its entry from the item number left in its tag by the last mouse release. Dialogs opened
 * from here must raise FDialogs, or the window would close beneath them.
 */
#include "app/Favor.h"

#include "app/BackForm1.h"
#include "app/DZScrollBar.h"
#include "app/DocViewList.h"
#include "app/Navigation.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/SkinButton.h"
#include "app/Startup.h"
#include "controlkit/menus/XPMenu.h"
#include "platform/base/CodePage.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/PopupMenu.h"
#include "richdoc/view/CustomDocView.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

// The base class handles the message first; the events then come on top of its own enter and leave
// handling.
void THoverLabel::WndProc(TMessage& message) {
  TLabel::WndProc(message);
  if (message.Msg == CM_MOUSEENTER && OnMouseEnter) OnMouseEnter(this);
  if (message.Msg == CM_MOUSELEAVE && OnMouseLeave) OnMouseLeave(this);
}

TFavForm::TFavForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, 282, 358);
  SetColor(ListBackColor);
  FormTransitions1 = new transitions::TFormTransitions(this);
  std::unique_ptr<TBitmap> background = LoadPdataBitmap("TFavForm.FormTransitions1.Picture.bmp");
  // An empty bitmap is not handed over, which leaves the background options' picture as it is.
  if (!background->Empty()) FormTransitions1->BackgroundOptions()->Picture()->SetGraphic(std::move(background));
  TransitionList1 = new transitions::TTransitionList(this);
  auto* roll = new transitions::TRollTransition(this);
  roll->SetMilliseconds(1000);
  TransitionList1->AddTransition(roll);

  Label1 = new THoverLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetCaption(Ru("Добавить  в избранное"));
  Label1->SetBounds(14, 9, 160, 16);
  Label1->SetColor(ListBackColor);
  Label1->SetCursor(crHandPoint);
  Label1->Font()->SetName("Arial");
  Label1->Font()->SetStyle(fsBold);
  Label1->OnMouseEnter = [this](TObject*) { Label1->Font()->SetColor(LabelHover); };
  Label1->OnMouseLeave = [this](TObject*) { Label1->Font()->SetColor(clBlack); };
  Label1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Label1->Font()->SetColor(LabelDown); };
  Label1->OnClick = [this](TObject*) { Label1Click(); };

  PopupMenu2 = new TPopupMenu(this);
  // -1 stands for no item, so MenuEntry gives 0 until a mouse release in the view has set the tag.
  PopupMenu2->SetTag(-1);
  auto item = [this](const char* caption) {
    auto* menuItem = new TMenuItem(PopupMenu2);
    menuItem->SetCaption(caption[0] == '-' ? AnsiString("-") : Ru(caption));
    PopupMenu2->Items()->Add(menuItem);
    return menuItem;
  };
  N1 = item("Открыть");
  item("-");
  N3 = item("Переименовать");
  N2 = item("Удалить");
  N2->OnClick = [this](TObject*) { N2Click(); };
  N3->OnClick = [this](TObject*) { N3Click(); };
  PopupMenu2->OnPopup = [this](TObject*) { PopupMenu2Popup(); };
  PopupMenu2->SetOwnerDraw(true);
  XPMenu1 = new controlkit::TXPMenu(this);
  XPMenu1->SetActive(true);

  DVStyle1 = MakeListStyle(this);
  DocView1 = MakeListView(this, DVStyle1, Bounds(12, 32, 229, 313));
  DocView1->SetPopupMenu(PopupMenu2);
  DocView1->OnJump = [this](TObject*, int id) { DocView1Jump(id); };
  // Remembers the item under the pointer for the menu. It may be a number or no item at all;
  // MenuEntry sorts that out.
  DocView1->OnDVMouseUp = [this](TObject*, TMouseButton, TShiftState, int itemNo, int, int) {
    PopupMenu2->SetTag(itemNo);
  };
  DZScrollBar1 = MakeListScrollBar(this, "TFavForm.DZScrollBar1", Bounds(251, 35, 15, 310));
  LinkScrollBar(DocView1, DZScrollBar1);

  // Its own dialogs take the activation for a while; anything else closes it.
  OnDeactivate = [this](TObject*) {
    // FDialogs is above 0 while a message or input box of this form is open.
    if (FDialogs == 0) Close();
  };
  // The form frees itself on closing, so no pointer to it may be used after that.
  OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  // Needs the view, the bar and the transition list made above.
  FormCreate();
}

void TFavForm::FormCreate() {
  if (Program().Options.AnimWin) FormTransitions1->SetShowTransition(TransitionList1->GetTransition(0));
  if (BackForm) {
    SetAlphaBlend(BackForm->AlphaBlend());
    SetAlphaBlendValue(BackForm->AlphaBlendValue());
    SetFormStyle(BackForm->FormStyle());
  }
  ReadFavourites();
  ReadList();
}

// Rebuilds the whole list from memory, without reading the file. The view is formatted once after
// the last entry, and the bar goes back to the top.
void TFavForm::ReadList() {
  DocView1->ClearDocument();
  for (int i = 1; i <= Program().FavouriteCount; ++i)
    AddListEntry(DocView1, i, Program().Favourites[static_cast<size_t>(i)].Title);
  DocView1->FormatDocument();
  DZScrollBar1->SetValue(0);
}

void TFavForm::Label1Click() {
  TProgramState& state = Program();
  // During the quiz the page shown belongs to the archive open, not to section 5.
  const int section = state.SectionNo == QuizSectionNo && ArchiveSection() != 0 ? ArchiveSection() : state.SectionNo;
  switch (AddFavourite(section, state.CurrentPage, state.CurrentTitle)) {
    case farAdded:
      // The count is read after AddFavourite has returned, so it names the new last entry;
      // appending that one saves a rebuild and keeps the scroll bar where it is.
      AddListEntry(DocView1, state.FavouriteCount, state.Favourites[static_cast<size_t>(state.FavouriteCount)].Title);
      DocView1->FormatDocument();
      break;
    case farDuplicate: Tell(DuplicateFavouriteMessage()); break;
    case farFull: Tell(FullFavouritesMessage()); break;
    case farFailed: Tell(FavouritesWriteFailedMessage(), true); break;
    case farHomePage: break;
  }
}

// Counts the open box in FDialogs so that the loss of activation does not close the form. The
// guard lowers the count even if the box raises, since a count left above 0 would keep the form
// from closing on deactivation.
void TFavForm::Tell(const AnsiString& message, bool failure) {
  ++FDialogs;
  TScopeGuard done([this] { --FDialogs; });
  if (failure) Application->MessageBox(message, ApplicationTitle, MB_OK | MB_ICONERROR);
  else ShowMessage(message);
}

// Turns the item in the menu's tag into an entry number from 1, or 0 when it is no title. Item 5
// has style 1 and gives 5 / 2 + 1 = 3; item 4 is that entry's number, in style 0, and gives 0.
int TFavForm::MenuEntry() const {
  const int item = static_cast<int>(PopupMenu2->Tag());
  if (item < 0 || item >= DocView1->GetItemCount() || DocView1->GetItemStyle(item) != 1) return 0;
  const int entry = item / 2 + 1;
  return entry <= Program().FavouriteCount ? entry : 0;
}

void TFavForm::PopupMenu2Popup() {
  const bool title = MenuEntry() != 0;
  N1->SetEnabled(title);
  N2->SetEnabled(title);
  N3->SetEnabled(title);
}

// Deleting shifts the numbers of the entries after it, so the favourites are read again and the
// whole list is rebuilt.
void TFavForm::N2Click() {
  const int entry = MenuEntry();
  if (entry == 0) return;
  if (!DeleteFavourite(entry)) {
    Tell(FavouritesWriteFailedMessage(), true);
    return;
  }
  ReadFavourites();
  ReadList();
}

void TFavForm::N3Click() {
  const int entry = MenuEntry();
  if (entry == 0) return;
  const AnsiString old = Program().Favourites[static_cast<size_t>(entry)].Title;
  ++FDialogs;
  // Holds to the end of the method: a failure message from Tell raises the count to 2 and brings
  // it back to 1 while this handler still runs.
  TScopeGuard done([this] { --FDialogs; });
  const AnsiString title = InputBox(Ru("Перейменовать"), Ru("Введите новое имя"), old);
  if (title.empty() || title == old) return;
  if (!RenameFavourite(entry, title)) {
    Tell(FavouritesWriteFailedMessage(), true);
    return;
  }
  // The inverse of MenuEntry: entry 3 has its title at item 5. The text comes from the stored
  // favourite, not from the input, so the list shows what was kept.
  DocView1->SetItemText(2 * entry - 1, Program().Favourites[static_cast<size_t>(entry)].Title);
  DocView1->FormatDocument();
}

// Links are counted from 0 and favourites from 1, so link 0 opens Favourites[1].
void TFavForm::DocView1Jump(int number) {
  if (number < 0 || number >= Program().FavouriteCount) return;
  const TFavourite& favourite = Program().Favourites[static_cast<size_t>(number + 1)];
  int section = static_cast<int>(StrToIntDef(favourite.Section, 0));
  // Favourites recorded during the quiz name section 5 for a page of the first archive.
  if (section == QuizSectionNo) section = 1;
  TPageNavigator* navigator = ActiveNavigator();
  // The navigator is tested first, so no section is opened when there is nothing to show the page
  // in.
  if (!navigator || !OpenSection(section)) return;
  const AnsiString page = favourite.Page;
  navigator->LoadPage(page, page, true);
}

// Shows the window without waiting for it. The application owns it until it closes and frees
// itself, so the caller gets no pointer.
void ShowFavourites(int left, int top) {
  auto* favourites = TForm::Create<TFavForm>(&*Application);
  favourites->SetBounds(left, top, favourites->Width(), favourites->Height());
  favourites->Show();
}

}  // namespace app
