/*
 * Construction copies the form's designed position and border icons before attaching it, since the
 * position is then overwritten.
 */
#include "transitions/forms/FormData.h"

#include <utility>

namespace transitions {

using namespace platform;

TFCFormData::TFCFormData(TFormClass formClass, TForm* form)
    : FormClass(formClass), SavedPosition(form->Position()), SavedBorderIcons(form->BorderIcons()) {
  Attach(form);
  form->SetPosition(poDesigned);
}

void TFCFormData::Attach(TForm* form) {
  Active = false;
  Form = form;
  // An empty handler leaves the saved one standing, so attaching the same form twice keeps its
  // handlers.
  if (form->OnHide) SavedOnHide = std::exchange(form->OnHide, nullptr);
  if (form->OnShow) SavedOnShow = std::exchange(form->OnShow, nullptr);
  form->OnEnter = form->OnActivate;
  form->OnExit = form->OnDeactivate;
}

}  // namespace transitions
