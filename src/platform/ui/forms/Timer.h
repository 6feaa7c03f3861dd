#pragma once
// A component that fires OnTimer every Interval milliseconds of the application clock while it is
// enabled and has a handler.
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"

namespace platform {

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  std::string ClassName() const override { return "TTimer"; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t value);
  // The timer runs while enabled with a non-zero interval; the event fires when assigned.
  TNotifyEvent OnTimer;

protected:
  virtual void Timer();

private:
  void UpdateTimer();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  HWND FWindow = 0;
};

}  // namespace platform
