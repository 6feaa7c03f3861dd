#pragma once
// Form classes as the form container and the background options take them: a function that makes
// a form of the class, with its designed settings, owned by the given owner.
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Form.h"

namespace transitions {

using TFormClass = platform::TForm* (*)(platform::TComponent* owner);

// The form class of T. A form whose creation fails is freed.
template <class T>
platform::TForm* MakeForm(platform::TComponent* owner) {
  T* form = new T(owner);
  platform::TScopeGuard freeOnFailure([form] { form->Free(); });
  form->AfterConstruction();
  freeOnFailure.Dismiss();
  return form;
}

}  // namespace transitions
