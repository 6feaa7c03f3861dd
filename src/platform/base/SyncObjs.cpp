/*
 * Sets events and waits on them, through the virtual clock when the application runs on one,
 * otherwise through a mutex and condition variable.
 */
#include "platform/base/SyncObjs.h"

#include <chrono>
#include <limits>

#include "platform/base/Clock.h"

namespace platform {

// The exchange tests and clears in one step, so only one waiter takes an auto-reset signal.
bool TEvent::Consume() { return FManualReset ? FSignalled.load() : FSignalled.exchange(false); }

void TEvent::SetEvent() {
  FSignalled = true;
  if (auto* clock = dynamic_cast<TVirtualClock*>(&AppClock())) {
    clock->Wake(this);
    return;
  }
  // The flag changes outside the lock; taking it here keeps the notification from falling between
  // a waiter's test and its sleep.
  std::lock_guard lock(FLock);
  FChanged.notify_all();
}

bool TEvent::WaitFor(uint32_t milliseconds) {
  if (auto* clock = dynamic_cast<TVirtualClock*>(&AppClock())) {
    const uint64_t deadline = milliseconds == INFINITE ? std::numeric_limits<uint64_t>::max()
                                                       : clock->NowMicroseconds() + uint64_t{milliseconds} * 1000;
    return clock->WaitOn(this, deadline, [this] { return Consume(); });
  }
  std::unique_lock lock(FLock);
  if (milliseconds == INFINITE) {
    FChanged.wait(lock, [this] { return Consume(); });
    return true;
  }
  return FChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Consume(); });
}

}  // namespace platform
