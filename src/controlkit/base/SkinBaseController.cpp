#include "controlkit/base/SkinBaseController.h"

#include <algorithm>

namespace controlkit {

TSkinChangeLink::~TSkinChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TSkinChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

TSkinBaseController::~TSkinBaseController() {
  // No link may keep pointing at a controller that is gone.
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
}

void TSkinBaseController::RegisterChanges(TSkinChangeLink* link) {
  if (!link) return;
  link->SetSender(this);
  FClients.push_back(link);
}

void TSkinBaseController::UnRegisterChanges(TSkinChangeLink* link) {
  auto it = std::find(FClients.begin(), FClients.end(), link);
  if (it == FClients.end()) return;
  FClients.erase(it);
  link->SetSender(nullptr);
}

void TSkinBaseController::Changed() { NotifyChange(this); }

void TSkinBaseController::NotifyChange(platform::TObject* sender) {
  if (Updating() || Loading()) return;
  if (OnChange) OnChange(sender);
  // A client may unregister itself from its handler: walk a copy.
  std::vector<TSkinChangeLink*> clients = FClients;
  for (TSkinChangeLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

}  // namespace controlkit
