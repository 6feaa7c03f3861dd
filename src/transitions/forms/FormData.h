#pragma once
// What a form container keeps of each form placed in it: the form's class, how to place it, and
// the show and hide handlers it takes over from the form, so that the container decides when the
// form hears of being shown or hidden.
#include <cstdint>

#include "platform/ui/forms/Form.h"
#include "transitions/forms/FormClass.h"

namespace transitions {

struct TFCFormData {
  // Takes over the form's show and hide handlers and places it as designed from now on; the
  // position it was designed with stays here.
  TFCFormData(TFormClass formClass, platform::TForm* form);

  // Holds the form's OnHide and OnShow (cleared on the form), and lets focus entering and leaving
  // the form reach it as activation.
  void Attach(platform::TForm* form);

  TFormClass FormClass = nullptr;
  platform::TForm* Form = nullptr;  // null once the form was destroyed and the record kept
  platform::TNotifyEvent SavedOnHide;
  platform::TNotifyEvent SavedOnShow;
  bool Active = false;  // SavedOnShow fired and SavedOnHide not yet
  uint8_t PlacementMode = 0;  // 0: derived from the form
  platform::TPosition SavedPosition = platform::poDesigned;
  platform::TBorderIcons SavedBorderIcons = 0;
};

}  // namespace transitions
