/*
 * Raises a component's event from WM_TIMER messages that arrive at a private window, made in the
 * constructor and freed in the destructor. A change of state or interval goes through UpdateTimer,
 * which stops the running timer and starts it afresh.
 */
#include "platform/ui/forms/Timer.h"

#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WinApi.h"

namespace platform {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  FWindow = AllocateHWnd([this](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg == WM_TIMER) {
      RunGuarded(this, [this] { Timer(); });
      return 0;
    }
    return DefWindowProc(hwnd, msg, w, l);
  });
  UpdateTimer();
}

TTimer::~TTimer() {
  FEnabled = false;
  if (FWindow) {
    KillTimer(FWindow, 1);
    DeallocateHWnd(FWindow);
  }
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (!FWindow) return;
  // When disabled or given an interval of 0, the timer stays stopped, as nothing below sets it
  // again.
  KillTimer(FWindow, 1);
  if (FEnabled && FInterval != 0) SetTimer(FWindow, 1, FInterval);
}

void TTimer::Timer() {
  if (FEnabled && OnTimer) OnTimer(this);
}

}  // namespace platform
