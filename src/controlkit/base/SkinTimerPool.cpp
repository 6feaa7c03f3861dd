/*
 * Runs many logical timers from one system timer on a hidden window. Adding or enabling an entry
 * goes through Start, which creates the window on first need, sets the timer again and restarts
 * the shared tick counter. Each WM_TIMER message then leads to Tick, which picks the due entries
 * and calls their handlers.
 */
#include "controlkit/base/SkinTimerPool.h"

#include "platform/base/Exception.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/WinApi.h"

namespace controlkit {

namespace {
constexpr platform::UINT_PTR PoolTimerId = 1;
}

TSkinTimerPool::TSkinTimerPool(platform::TComponent* owner) : TSkinCustomComponent(owner) {}

TSkinTimerPool::~TSkinTimerPool() {
  // The window procedure captures this object, so the window must go before the pool does.
  if (!FWindow) return;
  platform::KillTimer(FWindow, PoolTimerId);
  platform::DeallocateHWnd(FWindow);
}

void TSkinTimerPool::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  Start();
}

void TSkinTimerPool::SetMinInterval(uint16_t value) {
  // Outside loading and designing the value is ignored. A value taken here reaches the system
  // timer at the next Start.
  if (!(ComponentState() & (platform::csLoading | platform::csDesigning))) return;
  FMinInterval = value;
}

int TSkinTimerPool::AddTimer(int ident, uint32_t divisor, uint32_t maxCount, TSkinTimerEvent onTimer) {
  TSkinTimerEntry entry;
  entry.Ident = ident;
  // Tick divides by this value, so 0 is turned into 1.
  entry.Divisor = divisor == 0 ? 1 : divisor;
  entry.MaxCount = maxCount;
  entry.OnTimer = std::move(onTimer);
  FEntries.push_back(std::move(entry));
  Start();
  return static_cast<int>(FEntries.size()) - 1;
}

TSkinTimerEntry* TSkinTimerPool::Find(int ident) {
  // With duplicate idents the first entry added wins. The pointer holds only until the list grows
  // or is cleared.
  for (TSkinTimerEntry& e : FEntries)
    if (e.Ident == ident) return &e;
  return nullptr;
}

const TSkinTimerEntry* TSkinTimerPool::FindTimer(int ident) const {
  return const_cast<TSkinTimerPool*>(this)->Find(ident);
}

void TSkinTimerPool::EnableTimer(int ident, bool enabled) {
  TSkinTimerEntry* e = Find(ident);
  if (!e) return;
  e->Enabled = enabled;
  if (enabled) e->Count = 0;
  // This restarts the tick counter for the whole pool, so the other entries begin their wait again
  // too.
  Start();
}

bool TSkinTimerPool::HasEnabledEntries() const {
  for (const TSkinTimerEntry& e : FEntries)
    if (e.Enabled) return true;
  return false;
}

void TSkinTimerPool::Clear() {
  if (FWindow) platform::KillTimer(FWindow, PoolTimerId);
  FEntries.clear();
}

void TSkinTimerPool::Start() {
  if (!FWindow) {
    FWindow = platform::AllocateHWnd([this](platform::HWND hwnd, platform::UINT msg, platform::WPARAM w,
                                            platform::LPARAM l) -> platform::LRESULT {
      if (msg == platform::WM_TIMER && w == PoolTimerId) {
        Tick();
        return 0;
      }
      return platform::DefWindowProc(hwnd, msg, w, l);
    });
  }
  platform::KillTimer(FWindow, PoolTimerId);
  if (FActive && HasEnabledEntries() && platform::SetTimer(FWindow, PoolTimerId, FMinInterval) == 0)
    throw platform::EOutOfResources("Not enough timers available");
  // With a divisor of 3 the counter reads 1, 2, 3 on the first ticks, so the entry runs on the
  // third.
  FTickCounter = 1;
}

void TSkinTimerPool::Tick() {
  // A handler that processes messages can bring in another WM_TIMER; that nested tick is dropped
  // and not counted.
  if (FInTick) return;
  FInTick = true;
  // By index: a handler may add entries.
  for (size_t i = 0; i < FEntries.size(); ++i) {
    TSkinTimerEntry& e = FEntries[i];
    if (!e.Enabled || FTickCounter % e.Divisor != 0) continue;
    ++e.Count;
    // Done before the handler runs, so a handler that enables its own entry again on the last run
    // is not overruled.
    if (e.MaxCount != 0 && e.Count >= e.MaxCount) e.Enabled = false;
    // Handler and ident are copied out because a handler that adds or clears entries can leave e
    // dangling.
    TSkinTimerEvent handler = e.OnTimer ? e.OnTimer : OnTimer;
    const int ident = e.Ident;
    if (!handler) continue;
    try {
      handler(this, ident);
    } catch (const std::exception&) {
      // Caught per entry, so the remaining entries still run and FInTick is released at the end.
      platform::Application->HandleException(this);
    }
  }
  ++FTickCounter;  // unsigned: wraps to 0
  FInTick = false;
}

}  // namespace controlkit
