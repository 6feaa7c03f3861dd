/*
 * Builds the article screen and connects its buttons to the page navigator, the program-wide
 * actions and the other windows. TPageNavigator does the page work on the viewer, scroll bar and
 * Back button, so the handlers here mostly decide what to ask it for. Section, page name and view
 * mode are held in the shared program state. A section is opened before a page is loaded from it,
 * and the main window stays hidden while the full-screen view runs.
 */
#include "app/Ulevel2.h"

#include "app/DZScrollBar.h"
#include "app/Favor.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/ScreenActions.h"
#include "app/SkinButton.h"
#include "app/UFullScreen.h"
#include "app/USearchForm.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Application.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

namespace {

// Loads a screen's background picture into its form transitions; a missing picture leaves none.
void LoadBackground(transitions::TFormTransitions* transitions, const AnsiString& file) {
  std::unique_ptr<TBitmap> picture = LoadPdataBitmap(file);
  if (!picture->Empty()) transitions->BackgroundOptions()->Picture()->SetGraphic(std::move(picture));
}

}  // namespace

TLevel2::TLevel2(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, 780, 570);
  FormTransitions1 = new transitions::TFormTransitions(this);
  LoadBackground(FormTransitions1, "lev2.bmp");

  auto button = [this](const TSkinButtonSetup& setup) { return new TSkinButton(this, setup); };
  ExitButt = button({"ExitButt", "clos.bml", 625, 16, 115, 23, Ru("Выйти из программы")});
  MiniButt = button({"MiniButt", "mini.bml", 624, 43, 115, 23, Ru("Свернуть приложение")});
  PrintButt = button({"PrintButt", "Copy.bml", 485, 14, 117, 24, Ru("Копировать в буфер")});
  FavoritButt = button({"FavoritButt", "Fav.bml", 486, 43, 115, 23, Ru("Ваши любимые статьи")});
  BackButt = button({"BackButt", "Back.bml", 56, 108, 85, 23, Ru("Вернутся на прошлую страницу")});
  UpButt = button({"UpButt", "Up.bml", 147, 108, 85, 23, Ru("На уровень вверх")});
  SpeehButt = button({"SpeehButt", "Speeh.bml", 237, 108, 260, 23, Ru("Проговорить текст голосом")});
  FullButt = button({"FullButt", "Full.bml", 501, 108, 205, 23, Ru("Перейти во весь экран")});
  MinuButt = button({"MinuButt", "Min.bml", 723, 109, 37, 23, Ru("Показать основное меню")});
  SearchButt = button({"SearchButt", "ser.bml", 51, 525, 116, 24, Ru("Открыть окно поиск")});
  ConfigButt = button({"ConfigButt", "cnf.bml", 316, 523, 122, 27, Ru("Настройки программы")});
  AboutButt = button({"AboutButt", "ab.bml", 442, 526, 140, 23, Ru("О программе")});
  HelpButt = button({"HelpButt", "hlp.bml", 589, 526, 117, 23, Ru("Открыть файл помощи")});

  htmlView1 = new htmlview::ThtmlView(this);
  htmlView1->SetParent(this);
  htmlView1->SetBounds(37, 166, 681, 321);
  SetUpArticleView(htmlView1, RGB(68, 67, 45));

  DZScrollBar1 = new TDZScrollBar(this);
  DZScrollBar1->SetParent(this);
  DZScrollBar1->SetLine(LoadPdataBitmap("TLevel2.DZScrollBar1.Line.bmp").get());
  DZScrollBar1->SetScroll(LoadPdataBitmap("TLevel2.DZScrollBar1.Scroll.bmp").get());
  DZScrollBar1->SetBounds(726, 160, 17, 324);

  // Built after the viewer, the scroll bar and the Back button, because it is given all three.
  FNavigation = std::make_unique<TPageNavigator>(nkWindowed, this, htmlView1, DZScrollBar1, BackButt);
  BackButt->SetEnabled(false);

  ExitButt->OnClick = [](TObject*) { CloseProgram(); };
  MiniButt->OnClick = [this](TObject*) { MinimizeProgram(MiniButt); };
  PrintButt->OnClick = [this](TObject*) { FNavigation->CopySelection(); };
  FavoritButt->OnClick = [](TObject*) {
    // Offsets count from the main window's corner: with that at 100, 50 the favourites are asked
    // for at 550, 125.
    if (BackForm) ShowFavourites(BackForm->Left() + 450, BackForm->Top() + 75);
  };
  SearchButt->OnClick = [this](TObject*) { SearchButtClick(); };
  BackButt->OnClick = [this](TObject*) { FNavigation->Back(); };
  UpButt->OnClick = [this](TObject*) { UpButtClick(); };
  SpeehButt->OnClick = [this](TObject*) { FNavigation->SpeakSelection(); };
  FullButt->OnClick = [this](TObject*) { FullButtClick(); };
  MinuButt->OnClick = [](TObject*) {
    if (BackForm) ShowSectionMenu(BackForm->Left() + 425, BackForm->Top() + 145);
    Program().ViewMode = nkWindowed;
  };
  ConfigButt->OnClick = [](TObject*) { ShowOptions(); };
  AboutButt->OnClick = [](TObject*) { ShowAbout(); };
  HelpButt->OnClick = [this](TObject*) { ShowHelp(this); };
  // Drags the main window, which holds this screen, rather than the screen itself.
  OnMouseMove = [](TObject*, TShiftState shift, int, int y) { DragByStrip(BackForm, shift, y); };
  OnCreate = [this](TObject*) { FormCreate(); };
}

// FNavigation is a member, so it is destroyed before the TForm base and the controls that the form
// owns.
TLevel2::~TLevel2() = default;

void TLevel2::FormCreate() {
  TProgramState& state = Program();
  if (state.SectionNo == QuizSectionNo) {
    FNavigation->ShowQuiz();
    // The quiz's pictures come from the first section.
    OpenArchive(1);
    // The quiz takes the place of a page, so PageName is not loaded.
    return;
  }
  // If the section does not open, no page is asked for.
  if (OpenSection(state.SectionNo)) FNavigation->LoadPage(state.PageName, state.PageName, true);
}

void TLevel2::SearchButtClick() {
  const TSearchHit* hit = RunSearchDialog(Program().SectionNo);
  // A null hit means the dialog closed without a choice. The hit may lie in another section, so
  // that section is opened before its page is loaded.
  if (hit && OpenSection(hit->Section)) FNavigation->LoadPage(hit->Page, hit->Page, true);
}

void TLevel2::UpButtClick() {
  // Up goes in two steps: from an inner page to the section's index, and from the home page to the
  // top menu.
  if (FNavigation->OnHomePage()) ShowTopMenu(true);
  else FNavigation->LoadSectionIndex();
}

void TLevel2::FullButtClick() {
  TProgramState& state = Program();
  state.ViewMode = nkFullScreen;
  if (BackForm) BackForm->Hide();
  // However the view ends, the main window comes back.
  TScopeGuard back([] {
    // On a normal return this runs last, after the windowed page has been refreshed below, so the
    // main window reappears with that done. An exception from the view brings it back too.
    if (BackForm) BackForm->Show();
    Program().ViewMode = nkWindowed;
    // The page shown again takes the keys, whatever had them before the view opened.
    if (TPageNavigator* windowed = Navigator(nkWindowed)) windowed->TakeKeys();
  });
  auto* view = TForm::Create<TFullscreen>(&*Application);
  {
    // The inner block frees the view before the windowed page is refreshed, and also when
    // ShowModal throws.
    TScopeGuard freeView([view] { view->Free(); });
    view->ShowModal();
  }
  // SectionNo is read after the view has closed, so a change of section made meanwhile counts
  // here.
  if (state.SectionNo == QuizSectionNo) FNavigation->ShowQuiz();
  else FNavigation->ShowNewestHistoryPage();
}

}  // namespace app
