#pragma once
// The kit's persistent settings objects: a change event and an update bracket that holds it back.
#include <cstdint>
#include <functional>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Persistent.h"

namespace controlkit {

using TSkinNotifyEvent = std::function<void(platform::TObject* sender)>;

class TSkinObject : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TSkinObject"; }
  void BeginUpdate() { FUpdating = 1; }
  // Leaves the bracket; one change notification when notify is set.
  void EndUpdate(bool notify);
  // Fires OnChange with this object as sender, unless inside the bracket.
  virtual void Change();
  // A short description of the settings; empty here.
  virtual platform::AnsiString GetSummary() const { return {}; }
  bool Updating() const { return FUpdating == 1; }

  TSkinNotifyEvent OnChange;

private:
  uint8_t FUpdating = 0;
};

}  // namespace controlkit
