#pragma once
// Components: named objects in an ownership tree. An owner frees the components it owns; a
// component that asked for a free notification hears when another goes away.
#include <cstdint>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Persistent.h"

namespace platform {

enum TOperation { opInsert, opRemove };

using TComponentState = uint32_t;
enum : TComponentState {
  csLoading = 0x1,
  csReading = 0x2,
  csWriting = 0x4,
  csDestroying = 0x8,
  csDesigning = 0x10,
  csAncestor = 0x20,
  csUpdating = 0x40,
  csFixups = 0x80,
  csFreeNotification = 0x100,
  csInline = 0x200,
  csDesignInstance = 0x400,
};

class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  std::string ClassName() const override { return "TComponent"; }

  // Frees the component: the last chance for handlers (OnDestroy) while the whole object lives.
  void Free();
  virtual void BeforeDestruction();

  TComponent* Owner() const { return FOwner; }
  const AnsiString& Name() const { return FName; }
  virtual void SetName(const AnsiString& value);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  TComponent* FindComponent(const AnsiString& name) const;
  TComponentState ComponentState() const { return FComponentState; }

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Loading from a stored description: state bits on, then Loaded for every component.
  void BeginLoading();
  void EndLoading();
  void SetDesigning(bool value);

protected:
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void Loaded();
  void Destroying();

private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState = 0;
  bool FBeforeDestructionDone = false;
};

}  // namespace platform
