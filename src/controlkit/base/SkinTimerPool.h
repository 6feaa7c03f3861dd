#pragma once
// One system timer shared by many users: every tick of MinInterval milliseconds runs each enabled
// entry whose divisor divides the tick counter. An entry can stop itself after a number of runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "controlkit/base/SkinCustomComponent.h"
#include "platform/ui/windows/WinTypes.h"

namespace controlkit {

using TSkinTimerEvent = std::function<void(platform::TObject* sender, int ident)>;

struct TSkinTimerEntry {
  bool Enabled = true;
  uint32_t Divisor = 1;
  uint32_t Count = 0;
  // 0: no limit; otherwise the entry disables itself when Count reaches it.
  uint32_t MaxCount = 0;
  int Ident = 0;
  // Empty: the pool's OnTimer runs instead.
  TSkinTimerEvent OnTimer;
};

class TSkinTimerPool : public TSkinCustomComponent {
public:
  explicit TSkinTimerPool(platform::TComponent* owner = nullptr);
  ~TSkinTimerPool() override;
  std::string ClassName() const override { return "TSkinTimerPool"; }

  bool Active() const { return FActive; }
  void SetActive(bool value);
  uint16_t MinInterval() const { return FMinInterval; }
  // Taken only while loading or designing.
  void SetMinInterval(uint16_t value);

  // Adds an entry and restarts the pool; returns its index.
  int AddTimer(int ident, uint32_t divisor, uint32_t maxCount = 0, TSkinTimerEvent onTimer = {});
  // Enabling starts the entry's count afresh.
  void EnableTimer(int ident, bool enabled);
  const TSkinTimerEntry* FindTimer(int ident) const;
  int TimerCount() const { return static_cast<int>(FEntries.size()); }
  // Stops the system timer and frees every entry.
  void Clear();
  // Sets the system timer when the pool is on and has enabled entries; the counter restarts at 1.
  // EOutOfResources "Not enough timers available" when no timer can be had.
  void Start();
  uint32_t TickCounter() const { return FTickCounter; }

  TSkinTimerEvent OnTimer;

private:
  void Tick();
  bool HasEnabledEntries() const;
  TSkinTimerEntry* Find(int ident);

  bool FActive = true;
  uint16_t FMinInterval = 1000;
  std::vector<TSkinTimerEntry> FEntries;
  bool FInTick = false;
  uint32_t FTickCounter = 0;
  platform::HWND FWindow = 0;
};

}  // namespace controlkit
