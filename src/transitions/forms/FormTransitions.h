#pragma once
// A component dropped on a top-level form that gives the form a show transition (when the form
// becomes visible, it is revealed through an effect from whatever the screen showed there, instead
// of popping up) and a painted background (its client area is painted from background options,
// which form containers and forms inside it inherit from). It hooks the form's window procedure
// and passes every message on to the one it replaced.
#include <memory>

#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/Form.h"
#include "transitions/background/BackgroundOptions.h"

namespace transitions {

class TTransitionEffect;

class TFormTransitions : public platform::TComponent {
public:
  // An owner that already holds one raises Exception.
  explicit TFormTransitions(platform::TComponent* owner);
  ~TFormTransitions() override;
  std::string ClassName() const override { return "TFormTransitions"; }

  TFCBackgroundOptions* BackgroundOptions() const { return FBackgroundOptions.get(); }
  void SetBackgroundOptions(const TFCBackgroundOptions* value) { FBackgroundOptions->Assign(value); }
  // The component frees its show transition when it is replaced or the component goes.
  bool DestroyTransitions() const { return FDestroyTransitions; }
  void SetDestroyTransitions(bool value) { FDestroyTransitions = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // The effect the form is revealed through; null: one flicker-free step. An effect of a transition
  // list stays the list's (DestroyTransitions goes off).
  TTransitionEffect* ShowTransition() const { return FShowTransition; }
  void SetShowTransition(TTransitionEffect* value);
  const char* Version() const;

  platform::TForm* Form() const { return FForm; }

protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

private:
  void HookedWndProc(platform::TMessage& message);
  void PassOn(platform::TMessage& message) { FPreviousWindowProc(message); }
  // Paints the background under the form's own painting.
  void Paint(platform::TMessage& message);
  // Shows the form through the show transition.
  void ShowingChanged(platform::TMessage& message);
  bool Designing() const { return (ComponentState() & platform::csDesigning) != 0; }

  std::unique_ptr<TFCBackgroundOptions> FBackgroundOptions;
  bool FDestroyTransitions = true;
  bool FEnabled = true;
  TTransitionEffect* FShowTransition = nullptr;
  platform::TForm* FForm = nullptr;
  bool FLastVisible = false;
  platform::TWndMethod FPreviousWindowProc;
};

}  // namespace transitions
