/*
 * Builds the full-screen article view, paints its picture frame and connects its buttons. The
 * constructor creates the controls and handlers; FormCreate, called through OnCreate, then sizes
 * the frame from its pictures, takes over the look of BackForm and shows the first page. After
 * that, page changes go through FNavigation and minimising through FTray, which WndProc supplies
 * with messages. The frame panels lend each other pictures, so a corner may be painted from a
 * neighbour's.
 */
#include "app/UFullScreen.h"

#include "app/DZControl.h"
#include "app/DZScrollBarGor2.h"
#include "app/Favor.h"
#include "app/Options.h"
#include "app/PictureTiling.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/ScreenActions.h"
#include "app/SkinButton.h"
#include "app/Startup.h"
#include "htmlview/viewer/HtmlView.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Screen.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

namespace {

constexpr TColor FrameColor = RGB(217, 205, 190);

// Number 2 loads "TFullscreen.DZControl2.Picture1.bmp" and its Picture2; a missing file gives an
// empty bitmap, not an error. With alNone the panel gets no parent, so it is not shown and merely
// holds its pictures for others to paint.
TDZControl* FramePanel(TFullscreen* form, int number, TAlign align) {
  auto* panel = new TDZControl(form);
  const AnsiString name = "TFullscreen.DZControl" + IntToStr(number);
  panel->SetPicture1(LoadPdataBitmap(name + ".Picture1.bmp").get());
  panel->SetPicture2(LoadPdataBitmap(name + ".Picture2.bmp").get());
  panel->SetColor(FrameColor);
  panel->SetAlign(align);
  if (align != alNone) panel->SetParent(form);
  return panel;
}

}  // namespace

TFullscreen::TFullscreen(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  // Named as the main window it stands in for, so task lists show it.
  SetCaption(ApplicationTitle);
  const TRect work = Screen->WorkAreaRect();
  // The minimum wins over the work area: on one of 800 x 560 the form is still 870 x 600 and runs
  // past the right and bottom edges.
  SetBounds(work.Left, work.Top, std::max(MinWidth, work.Width()), std::max(MinHeight, work.Height()));
  FormTransitions = new transitions::TFormTransitions(this);

  // The frame: the top and bottom panels first, so they run the whole width.
  DZControl1 = FramePanel(this, 1, alTop);
  DZControl4 = FramePanel(this, 4, alBottom);
  DZControl2 = FramePanel(this, 2, alLeft);
  DZControl3 = FramePanel(this, 3, alRight);
  DZControl5 = FramePanel(this, 5, alNone);

  htmlView1 = new htmlview::ThtmlView(this);
  htmlView1->SetParent(this);
  // Takes the space the four frame panels leave, and so follows the sizes FormCreate gives them
  // later.
  htmlView1->SetAlign(alClient);
  SetUpArticleView(htmlView1, static_cast<TColor>(4678522));

  DZScrollBarGor21 = new TDZScrollBarGor2(this);
  DZScrollBarGor21->SetLine(LoadPdataBitmap("TFullscreen.DZScrollBarGor21.Line.bmp").get());
  DZScrollBarGor21->SetLine2(LoadPdataBitmap("TFullscreen.DZScrollBarGor21.Line2.bmp").get());
  DZScrollBarGor21->SetLine3(LoadPdataBitmap("TFullscreen.DZScrollBarGor21.Line3.bmp").get());
  DZScrollBarGor21->SetScroll(LoadPdataBitmap("TFullscreen.DZScrollBarGor21.Scroll.bmp").get());
  DZScrollBarGor21->SetParent(this);

  // The buttons are children of the top panel, so their coordinates count from its corner, not the
  // form's.
  auto button = [this](const TSkinButtonSetup& setup) { return new TSkinButton(DZControl1, setup); };
  BackButt = button({"BackButt", "Back.bml", 67, 17, 85, 23, Ru("Вернутся на прошлую страницу")});
  UpButt = button({"UpButt", "Up.bml", 156, 17, 85, 23, Ru("К содержанию раздела")});
  FullButt = button({"FullButt", "Scr.bml", 245, 17, 169, 23, Ru("Вернуть оконный режим")});
  FavoritButt = button({"FavoritButt", "Fav.bml", 418, 17, 115, 23, Ru("Ваши любимые статьи")});
  MiniButt = button({"MiniButt", "mini.bml", 537, 17, 115, 23, Ru("Свернуть приложение")});
  ExitButt = button({"ExitButt", "clos.bml", 656, 17, 115, 23, Ru("Выйти из программы")});
  // Tied to the right edge: at a width of 1280 it starts at 1228 and ends at 1265, 15 pixels short
  // of the edge. OnActivate repeats the sum with the width of that moment.
  MinuButt = button({"MinuButt", "Min.bml", Width() - 52, 17, 37, 23, Ru("Показать основное меню")});

  // Takes the view, the scroll bar and BackButt as arguments, so it must come after all three are
  // created.
  FNavigation = std::make_unique<TPageNavigator>(nkFullScreen, this, htmlView1, DZScrollBarGor21, BackButt);
  // FormCreate normally shows the newest history page, so a single entry leaves nothing older to
  // go back to.
  BackButt->SetEnabled(Program().HistoryCount > 1);

  BackButt->OnClick = [this](TObject*) { FNavigation->Back(); };
  UpButt->OnClick = [this](TObject*) { UpButtClick(); };
  // Closes this view alone, whereas ExitButt closes the main window and with it the program.
  FullButt->OnClick = [this](TObject*) { Close(); };
  FavoritButt->OnClick = [](TObject*) { ShowFavourites(350, 55); };
  MiniButt->OnClick = [this](TObject*) {
    // MinimizeProgram would not do here: it acts on BackForm, while this view has to hide behind
    // its own icon.
    FTray.MinimizeApp(this);
    MiniButt->SetListIndex(0);
  };
  ExitButt->OnClick = [](TObject*) { CloseProgram(); };
  MinuButt->OnClick = [this](TObject*) { ShowSectionMenu(Width() - 400, 55); };

  DZControl1->OnPaint = [this](TObject*) { PaintTop(); };
  DZControl2->OnPaint = [this](TObject*) { PaintSide(DZControl2); };
  DZControl3->OnPaint = [this](TObject*) { PaintSide(DZControl3); };
  DZControl4->OnPaint = [this](TObject*) { PaintBottom(); };
  // The scroll bar is not aligned but laid over the right panel, so it has to be moved whenever
  // that panel changes size.
  DZControl3->OnResize = [this](TObject*) { PlaceScrollBar(); };
  OnActivate = [this](TObject*) {
    MinuButt->SetBounds(Width() - 52, MinuButt->Top(), MinuButt->Width(), MinuButt->Height());
  };
  OnCreate = [this](TObject*) { FormCreate(); };
}

TFullscreen::~TFullscreen() = default;

void TFullscreen::FormCreate() {
  // Index 2 is used, hence the test for more than two. The effect is a fixed one, unlike the
  // random choice for the container's screens.
  if (Program().Options.AnimWin && BackForm && BackForm->TransitionList1 && BackForm->TransitionList1->Count() > 2)
    FormTransitions->SetShowTransition(BackForm->TransitionList1->GetTransition(2));
  DZControl2->SetWidth(DZControl2->Picture1()->Width());
  // The left panel's second picture is the bottom left corner, so its height decides that of the
  // bottom panel.
  DZControl4->SetHeight(DZControl2->Picture2()->Height());
  DZControl3->SetWidth(DZControl3->Picture1()->Width());
  DZControl1->SetHeight(DZControl1->Picture1()->Height());
  for (TDZControl* panel : {DZControl1, DZControl2, DZControl3, DZControl4}) panel->SetAutoDraw(true);
  // Must follow the sizes set above, since the bar's place and height are read from the right
  // panel.
  PlaceScrollBar();
  if (BackForm) {
    SetAlphaBlend(BackForm->AlphaBlend());
    SetAlphaBlendValue(BackForm->AlphaBlendValue());
    SetFormStyle(BackForm->FormStyle());
  }
  if (Program().SectionNo == QuizSectionNo) FNavigation->ShowQuiz();
  else FNavigation->ShowNewestHistoryPage();
}

// The order of drawing matters: the tiled strip covers the full width first, then the corners go
// over it. A right corner 40 pixels wide on a panel of 1280 is drawn at 1240. The picture under
// the buttons comes last, starting where the left corner ends, and covers whatever it overlaps.
void TFullscreen::PaintTop() {
  TCanvas& canvas = *DZControl1->Canvas();
  const int width = DZControl1->Width();
  TileAcross(canvas, DZControl1->Picture2(), 0, 0, width);
  canvas.Draw(0, 0, DZControl1->Picture1());
  canvas.Draw(width - DZControl3->Picture2()->Width(), 0, DZControl3->Picture2());
  canvas.Draw(DZControl1->Picture1()->Width(), 0, DZControl5->Picture1());
}

// Draws no corners: the top and bottom panels run the whole width and carry them.
void TFullscreen::PaintSide(TDZControl* panel) {
  TileDown(*panel->Canvas(), panel->Picture1(), 0, 0, panel->Height());
}

// The roles are swapped compared with the top panel: here Picture1 is the tile and Picture2 the
// right corner.
void TFullscreen::PaintBottom() {
  TCanvas& canvas = *DZControl4->Canvas();
  const int width = DZControl4->Width();
  TileAcross(canvas, DZControl4->Picture1(), 0, 0, width);
  canvas.Draw(0, 0, DZControl2->Picture2());
  canvas.Draw(width - DZControl4->Picture2()->Width(), 0, DZControl4->Picture2());
}

void TFullscreen::PlaceScrollBar() {
  if (!DZScrollBarGor21) return;
  // Bar and panel are both children of the form, so the panel's Left and Top can be used directly;
  // the bar sits 10 pixels inside it, as wide as its Line picture.
  DZScrollBarGor21->SetBounds(DZControl3->Left() + 10, DZControl3->Top(), DZScrollBarGor21->Line()->Width(),
                              DZControl3->Height());
}

void TFullscreen::UpButtClick() {
  if (!FNavigation->OnHomePage()) FNavigation->LoadSectionIndex();
}

void TFullscreen::WndProc(TMessage& message) {
  if (message.Msg == WM_GETMINMAXINFO) {
    // The base class goes first, so that it cannot overwrite the minimum size set below.
    TForm::WndProc(message);
    auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
    info->ptMinTrackSize = {MinWidth, MinHeight};
    return;
  }
  // The tray sees the message before the form does and consumes only its own callback; the rest
  // goes on to the base class.
  if (!FTray.Handle(this, message)) TForm::WndProc(message);
}

}  // namespace app
