/*
 * Shows the five-entry section menu and sends a click on an entry to the active navigator. The
 * constructor builds the transition and background objects and installs the handlers; FormCreate,
 * reached through OnCreate, then relies on those objects for the show effect and the window's
 * shape. Dragging shares FDownX between the mouse-down and mouse-move handlers. Losing activation
 * closes the form, and closing frees it.
 */
#include "app/neny.h"

#include "app/BackForm1.h"
#include "app/Navigation.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/SkinButton.h"
#include "app/funk.h"
#include "app/Options.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

namespace {

constexpr TPoint EntryPlaces[5] = {{21, 45}, {21, 73}, {23, 105}, {21, 132}, {21, 165}};

}  // namespace

TMenuForm::TMenuForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, 329, 218);
  FormTransitions1 = new transitions::TFormTransitions(this);
  std::unique_ptr<TBitmap> background = LoadPdataBitmap("TMenuForm.FormTransitions1.Picture.bmp");
  if (!background->Empty()) FormTransitions1->BackgroundOptions()->Picture()->SetGraphic(std::move(background));
  TransitionList1 = new transitions::TTransitionList(this);
  auto* roll = new transitions::TRollTransition(this);
  roll->SetMilliseconds(1000);
  roll->Pass2Options()->SetSolidColor(static_cast<TColor>(12179902));
  TransitionList1->AddTransition(roll);

  OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) { FDownX = x; };
  OnMouseMove = [this](TObject*, TShiftState shift, int x, int) {
    if (!(shift & ssLeft) || Program().ViewMode != nkWindowed || !BackForm) return;
    // Keeps the pressed point under the pointer: with the menu at 100, pressed at x 30 and now at
    // 45, the new left edge is 115. A move that would leave the drag strip is dropped, not
    // clamped.
    const int left = Left() + x - FDownX;
    if (left > BackForm->Left() + DragMin && left < BackForm->Left() + DragMax)
      SetBounds(left, Top(), Width(), Height());
  };
  OnDeactivate = [this](TObject*) { Close(); };
  OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  OnCreate = [this](TObject*) { FormCreate(); };
}

void TMenuForm::FormCreate() {
  if (Program().Options.AnimWin) FormTransitions1->SetShowTransition(TransitionList1->GetTransition(0));
  for (int n = 1; n <= 5; ++n) {
    // Entries count from 1 and places from 0, so entry 3 stands at EntryPlaces[2], (23, 105).
    Entries[n] = new TMenuEntry(this, n, EntryPlaces[n - 1].X, EntryPlaces[n - 1].Y);
    Entries[n]->OnClick = [this, n](TObject*) { EntryClick(n); };
  }
  if (BackForm) {
    SetAlphaBlend(BackForm->AlphaBlend());
    SetAlphaBlendValue(BackForm->AlphaBlendValue());
    SetFormStyle(BackForm->FormStyle());
  }
  if (TGraphic* background = FormTransitions1->BackgroundOptions()->Picture()->Graphic())
    RegionFromBitmap(this, background);
}

void TMenuForm::EntryClick(int n) {
  TPageNavigator* navigator = ActiveNavigator();
  if (!navigator) return;
  if (n == QuizSectionNo) {
    // The quiz's pictures come from the archive already open.
    Program().SectionNo = QuizSectionNo;
    navigator->ShowQuiz();
    return;
  }
  // The home page is requested only after OpenSection reports success.
  if (OpenSection(n)) navigator->LoadPage("index.htm", "index.htm", true);
}

}  // namespace app
