/*
 * Lays out the top menu over its background picture and turns clicks into program actions. Buttons
 * are made in the constructor, while the five entries are made in FormCreate, which runs through
 * OnCreate. Entries and search hits both lead to the article screen the same way: SectionNo and
 * PageName are set in the program state first, then ShowArticleScreen is called.
 */
#include "app/Lever1.h"

#include "app/BackForm1.h"
#include "app/Navigation.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/ScreenActions.h"
#include "app/SkinButton.h"
#include "app/USearchForm.h"
#include "platform/base/CodePage.h"
#include "platform/base/Random.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

namespace {

// Left and top of entries 1 to 5, read with n - 1: entry 3 stands at (427, 223).
constexpr TPoint EntryPlaces[5] = {{425, 165}, {425, 192}, {427, 223}, {425, 250}, {425, 285}};

}  // namespace

TLevel1::TLevel1(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, 780, 570);
  FormTransitions = new transitions::TFormTransitions(this);
  std::unique_ptr<TBitmap> background = LoadPdataBitmap("lev1.bmp");
  if (!background->Empty()) FormTransitions->BackgroundOptions()->Picture()->SetGraphic(std::move(background));

  auto button = [this](const TSkinButtonSetup& setup) { return new TSkinButton(this, setup); };
  ExitButt = button({"ExitButt", "clos.bml", 625, 16, 115, 23, Ru("Выйти из программы")});
  MiniButt = button({"MiniButt", "mini.bml", 624, 43, 115, 23, Ru("Свернуть приложение")});
  SearchButt = button({"SearchButt", "ser.bml", 51, 525, 116, 24, Ru("Открыть окно поиска")});
  AboutButt = button({"AboutButt", "ab.bml", 442, 526, 140, 23, Ru("О программе")});
  ConfigButt = button({"ConfigButt", "cnf.bml", 316, 523, 122, 27, Ru("Настройки программы")});
  HelpButt = button({"HelpButt", "hlp.bml", 589, 526, 117, 23, Ru("Открыть файл помощи")});
  ExitButt->OnClick = [](TObject*) { CloseProgram(); };
  MiniButt->OnClick = [this](TObject*) { MinimizeProgram(MiniButt); };
  SearchButt->OnClick = [](TObject*) {
    // A null hit means nothing was chosen; the section and page then stay as they were and no
    // screen is opened.
    if (const TSearchHit* hit = RunSearchDialog(0)) {
      Program().SectionNo = hit->Section;
      Program().PageName = hit->Page;
      ShowArticleScreen();
    }
  };
  AboutButt->OnClick = [](TObject*) { ShowAbout(); };
  ConfigButt->OnClick = [](TObject*) { ShowOptions(); };
  HelpButt->OnClick = [this](TObject*) { ShowHelp(this); };
  // The drag is given BackForm, not this form, so the main window is what moves.
  OnMouseMove = [](TObject*, TShiftState shift, int, int y) { DragByStrip(BackForm, shift, y); };
  OnCreate = [this](TObject*) { FormCreate(); };
}

void TLevel1::FormCreate() {
  Randomize();
  // The effect is set on BackForm's transitions, not on this form's, and only with AnimWin on.
  if (Program().Options.AnimWin && BackForm && BackForm->FormTransitions)
    BackForm->FormTransitions->SetShowTransition(BackForm->RandomTransition());
  for (int n = 1; n <= 5; ++n) {
    Entries[n] = new TMenuEntry(this, n, EntryPlaces[n - 1].X, EntryPlaces[n - 1].Y);
    // n is captured by value, so each handler keeps its own number after the loop has moved on.
    Entries[n]->OnClick = [this, n](TObject*) { EntryClick(n); };
  }
}

void TLevel1::EntryClick(int n) {
  Program().PageName = "index.htm";
  Program().SectionNo = n;
  ShowArticleScreen();
}

}  // namespace app
