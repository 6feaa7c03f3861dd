#pragma once
// The base of the kit's components: an owner, an update bracket and a change event. Owners hold
// their components themselves (containers their items); this class only remembers who it is.
#include <cstdint>

#include "controlkit/SkinObject.h"

namespace controlkit {

class TSkinCustomComponent : public platform::TObject {
public:
  explicit TSkinCustomComponent(TSkinCustomComponent* owner = nullptr) : FOwner(owner) {}
  TSkinCustomComponent(const TSkinCustomComponent&) = delete;
  TSkinCustomComponent& operator=(const TSkinCustomComponent&) = delete;

  TSkinCustomComponent* Owner() const { return FOwner; }
  void SetOwner(TSkinCustomComponent* owner) { FOwner = owner; }
  virtual const char* ClassName() const { return "TSkinCustomComponent"; }

  void BeginUpdate() { FUpdating = 1; }
  void EndUpdate(bool notify);
  bool Updating() const { return FUpdating == 1; }
  // Set while the component's stored state is being read; change notifications wait for the end.
  bool Loading() const { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }

  // Fires OnChange unless inside the bracket.
  virtual void Changed();
  void Change() { Changed(); }

  TSkinNotifyEvent OnChange;

private:
  TSkinCustomComponent* FOwner = nullptr;
  uint8_t FUpdating = 0;
  bool FLoading = false;
};

}  // namespace controlkit
