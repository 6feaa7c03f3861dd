/*
 * Builds a borderless, centred picture window that closes on a mouse press. It borrows blending,
 * form style and show effect from BackForm when that exists, and keeps its own settings otherwise.
 * The constructor ends with FormCreate, which loads the bitmap that both the window region and
 * Paint use.
 */
#include "app/FormStart1.h"

#include "app/BackForm1.h"
#include "app/Options.h"
#include "app/SkinButton.h"
#include "app/funk.h"
#include "platform/ui/forms/ControlCanvas.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;

TFormStart::TFormStart(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetPosition(poDesktopCenter);
  SetBounds(0, 0, 400, 300);
  // Must exist before FormCreate runs, which may hand it a show effect.
  FormTransitions1 = new transitions::TFormTransitions(this);
  OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Close(); };
  FormCreate();
}

TFormStart::~TFormStart() = default;

void TFormStart::FormCreate() {
  if (BackForm) {
    SetAlphaBlend(BackForm->AlphaBlend());
    SetAlphaBlendValue(BackForm->AlphaBlendValue());
    SetFormStyle(BackForm->FormStyle());
    // Shown through the first effect of the main window's list.
    if (BackForm->TransitionList1 && BackForm->TransitionList1->Count() > 0)
      FormTransitions1->SetShowTransition(BackForm->TransitionList1->GetTransition(0));
  }
  FPicture = LoadPdataBitmap("loader.bmp");
  // The outline comes from the same bitmap that Paint draws at (0, 0), so the picture and the cut
  // edge line up.
  RegionFromBitmap(this, FPicture.get());
  Invalidate();
}

void TFormStart::Paint() {
  Canvas()->Draw(0, 0, FPicture.get());
  TForm::Paint();
}

void TFormStart::WndProc(TMessage& message) {
  // Activation is left alone: the box neither takes the focus nor shows itself active.
  if (message.Msg == WM_ACTIVATE) return;
  TForm::WndProc(message);
}

}  // namespace app
