/*
 * Links components to an owner and takes them apart in a fixed order. Free or the destructor marks
 * the whole owned subtree as destroying, runs BeforeDestruction once, tells the linked components,
 * frees the children from last to first and finally leaves the owner. Notification carries each
 * insertion and removal down the tree of owned components, and the loading and designing flags
 * travel the same way.
 */
#include "platform/ui/forms/Component.h"

#include <algorithm>

#include "platform/base/Exception.h"

namespace platform {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // After a plain delete this runs here, and a virtual call from this destructor reaches only
  // TComponent's version, not an override.
  if (!FBeforeDestructionDone) BeforeDestruction();
  // Whoever asked to hear of this component's end hears it now.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // The link is stored on both sides, so the other side's entry goes too before it is called.
    std::erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  while (!FComponents.empty()) {
    TComponent* child = FComponents.back();
    // Detaching first clears the child's FOwner, so its destructor does not come back to this
    // list.
    RemoveComponent(child);
    child->Free();
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free() {
  Destroying();
  if (!FBeforeDestructionDone) {
    // Set before the call, so the destructor does not repeat it even when an override leaves out
    // the inherited method.
    FBeforeDestructionDone = true;
    BeforeDestruction();
  }
  delete this;
}

void TComponent::BeforeDestruction() { FBeforeDestructionDone = true; }

void TComponent::Destroying() {
  if (FComponentState & csDestroying) return;
  FComponentState |= csDestroying;
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetName(const AnsiString& value) {
  if (value == FName) return;
  if (!value.empty() && FOwner) {
    TComponent* other = FOwner->FindComponent(value);
    // The search may find this component itself, for it is in the owner's list; that is no clash.
    if (other && other != this) throw EInvalidOperation(Format("A component named %s already exists", value));
  }
  FName = value;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto it = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
  return static_cast<int>(it - FOwner->FComponents.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  // Handlers hear of the removal while the component is still in the list and still has its owner.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  std::erase(FComponents, component);
  component->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
    component->FFreeNotifies.push_back(this);
  }
  FComponentState |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  std::erase(FFreeNotifies, component);
  std::erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Walks a copy, since a handler may insert or remove components and invalidate the iterators.
  for (TComponent* c : std::vector<TComponent*>(FComponents))
    if (c != component) c->Notification(component, operation);
}

void TComponent::Loaded() { FComponentState &= ~(csLoading | csReading); }

void TComponent::BeginLoading() {
  FComponentState |= csLoading | csReading;
  for (TComponent* c : FComponents) c->BeginLoading();
}

void TComponent::EndLoading() {
  // Owned components finish first, so Loaded can count on them having left the loading state.
  for (TComponent* c : std::vector<TComponent*>(FComponents)) c->EndLoading();
  Loaded();
}

void TComponent::SetDesigning(bool value) {
  if (value) FComponentState |= csDesigning;
  else FComponentState &= ~csDesigning;
  for (TComponent* c : FComponents) c->SetDesigning(value);
}

}  // namespace platform
