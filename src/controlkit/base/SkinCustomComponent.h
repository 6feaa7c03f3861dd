#pragma once
// The base of the kit's components: an update bracket and a change event on an owned component.
#include <cstdint>

#include "controlkit/base/SkinObject.h"
#include "platform/ui/forms/Component.h"

namespace controlkit {

class TSkinCustomComponent : public platform::TComponent {
public:
  explicit TSkinCustomComponent(platform::TComponent* owner = nullptr) : platform::TComponent(owner) {}
  std::string ClassName() const override { return "TSkinCustomComponent"; }

  void BeginUpdate() { FUpdating = 1; }
  void EndUpdate(bool notify);
  bool Updating() const { return FUpdating == 1; }
  // While the component's stored state is read, change notifications wait for the end.
  bool Loading() const { return (ComponentState() & platform::csLoading) != 0; }

  // Fires OnChange unless inside the bracket.
  virtual void Changed();
  void Change() { Changed(); }

  TSkinNotifyEvent OnChange;

private:
  uint8_t FUpdating = 0;
};

}  // namespace controlkit
