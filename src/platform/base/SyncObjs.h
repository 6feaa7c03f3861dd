#pragma once
// Synchronisation objects whose waits are measured on the application clock, so background threads
// keep step with a test's virtual clock (see TVirtualClock).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

constexpr uint32_t INFINITE = 0xFFFFFFFF;

class TEvent {
public:
  // An auto-reset event lets one wait through per SetEvent; a manual-reset one stays set until
  // ResetEvent.
  explicit TEvent(bool manualReset = false, bool initialState = false)
      : FManualReset(manualReset), FSignalled(initialState) {}
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent() { FSignalled = false; }
  // Waits at most `milliseconds` of the application clock (INFINITE: no limit); true when the
  // event was set.
  bool WaitFor(uint32_t milliseconds);

private:
  bool Consume();

  const bool FManualReset;
  std::atomic<bool> FSignalled;
  std::mutex FLock;
  std::condition_variable FChanged;
};

}  // namespace platform
