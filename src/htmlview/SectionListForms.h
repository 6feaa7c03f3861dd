#pragma once
// What the document needs of its forms and their controls; the form classes derive from these.
#include "platform/base/Object.h"

namespace htmlview {

class TFormControlObj : public platform::TObject {
public:
  // Set when the control was painted at its place; cleared when the document scrolls.
  bool ShowIt = false;
  // Whether the control's window has the keyboard focus.
  virtual bool HasFocus() const { return false; }
  // Shows the control's window at that left edge (off-screen for an unpainted control).
  virtual void ShowAtLeft(int32_t left) { (void)left; }
  virtual void Hide() {}
};

class ThtmlForm : public platform::TObject {
public:
  // Puts every control back to its initial value.
  virtual void ResetControls() {}
};

}  // namespace htmlview
