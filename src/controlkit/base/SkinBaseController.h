#pragma once
// Components that tell linked clients about their changes. A link knows its controller and the
// controller lists its links (without owning them); whichever goes first detaches the other.
#include <vector>

#include "controlkit/base/SkinCustomComponent.h"

namespace controlkit {

class TSkinBaseController;

class TSkinChangeLink : public platform::TObject {
public:
  TSkinChangeLink() = default;
  ~TSkinChangeLink() override;
  TSkinChangeLink(const TSkinChangeLink&) = delete;
  TSkinChangeLink& operator=(const TSkinChangeLink&) = delete;

  TSkinBaseController* Sender() const { return FSender; }
  void SetSender(TSkinBaseController* sender) { FSender = sender; }
  // Fires OnChange with the controller as sender.
  virtual void Change();

  TSkinNotifyEvent OnChange;

private:
  TSkinBaseController* FSender = nullptr;
};

class TSkinBaseController : public TSkinCustomComponent {
public:
  using TSkinCustomComponent::TSkinCustomComponent;
  ~TSkinBaseController() override;
  std::string ClassName() const override { return "TSkinBaseController"; }

  void RegisterChanges(TSkinChangeLink* link);
  void UnRegisterChanges(TSkinChangeLink* link);
  int LinkCount() const { return static_cast<int>(FClients.size()); }

  // Nothing inside the bracket or while loading; else OnChange, then every linked client.
  void Changed() override;
  // Tells OnChange and the clients that `sender` (this or one of its parts) changed.
  void NotifyChange(platform::TObject* sender);

private:
  std::vector<TSkinChangeLink*> FClients;
};

}  // namespace controlkit
