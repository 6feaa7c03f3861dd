/*
 * Routes time readings and sleeps through one replaceable application clock, real or virtual. The
 * virtual clock steps in lockstep with its background threads: WaitOn takes a thread out of
 * FRunning, and AdvanceMicroseconds moves time only once that count has dropped to zero. FLock
 * guards FRunning and the waiter list, and FChanged signals changes to either side.
 */
#include "platform/base/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::unique_ptr<TClock>& Current() {
  static std::unique_ptr<TClock> clock = std::make_unique<TRealClock>();
  return clock;
}

// The virtual clock whose background thread the calling thread is, if any.
thread_local TVirtualClock* tSteppedBy = nullptr;
}  // namespace

uint64_t TRealClock::NowMicroseconds() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void TRealClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Lives on the stack of WaitOn; FWaiters holds its address only until that call removes it.
struct TVirtualClock::TWaiter {
  const void* Key = nullptr;
  uint64_t Deadline = 0;
  bool Counted = false;  // a background thread of this clock: it stops counting as running here
  bool Blocked = false;
};

// Call with FLock held. The Blocked flag makes a second release of the same wait harmless, so
// FRunning is raised once per wait.
void TVirtualClock::Unblock(TWaiter& waiter) {
  if (!waiter.Blocked) return;
  waiter.Blocked = false;
  if (waiter.Counted) ++FRunning;
}

void TVirtualClock::ThreadStarting() {
  std::lock_guard lock(FLock);
  ++FRunning;
}

void TVirtualClock::ThreadEntered() { tSteppedBy = this; }

void TVirtualClock::ThreadEnded() {
  std::lock_guard lock(FLock);
  --FRunning;
  FChanged.notify_all();
}

bool TVirtualClock::WaitOn(const void* key, uint64_t deadlineUs, const std::function<bool()>& ready) {
  std::unique_lock lock(FLock);
  TWaiter waiter;
  waiter.Key = key;
  waiter.Deadline = deadlineUs;
  waiter.Counted = tSteppedBy == this;
  FWaiters.push_back(&waiter);
  bool result = false;
  for (;;) {
    result = ready();
    // ready is asked before the deadline is checked, so a condition met exactly at the deadline
    // still answers true.
    if (result || FNow.load() >= deadlineUs) break;
    // Whoever wakes this wait (Wake, or Advance reaching the deadline) counts the thread as
    // running again before it gets to run, so Advance cannot slip past its work.
    if (!waiter.Blocked) {
      waiter.Blocked = true;
      if (waiter.Counted) {
        --FRunning;
        FChanged.notify_all();
      }
    }
    FChanged.wait(lock);
  }
  // The loop can also end after a notification meant for another waiter; this thread is then still
  // marked blocked and must be counted as running again.
  Unblock(waiter);
  std::erase(FWaiters, &waiter);
  return result;
}

void TVirtualClock::Wake(const void* key) {
  std::lock_guard lock(FLock);
  for (TWaiter* waiter : FWaiters)
    if (waiter->Key == key) Unblock(*waiter);
  FChanged.notify_all();
}

void TVirtualClock::AdvanceMicroseconds(uint64_t us) {
  // Such a thread is itself counted in FRunning, so in the loop below it would wait for itself
  // forever.
  if (tSteppedBy == this) {
    // A background thread that sleeps waits for the others to move time on.
    WaitOn(nullptr, FNow.load() + us, [] { return false; });
    return;
  }
  std::unique_lock lock(FLock);
  const uint64_t target = FNow.load() + us;
  for (;;) {
    // From 1000000, advancing 5000 with waits due at 1002000 and 1010000 stops at 1002000, lets
    // the woken thread run until it waits again, then goes to 1005000.
    FChanged.wait(lock, [&] { return FRunning <= 0; });
    uint64_t next = target;
    for (const TWaiter* waiter : FWaiters)
      if (waiter->Blocked && waiter->Deadline < next) next = waiter->Deadline;
    // The wait above releases the lock, so another caller may have moved time past this target;
    // the maximum keeps it from going back.
    FNow = std::max(next, FNow.load());
    for (TWaiter* waiter : FWaiters)
      if (waiter->Deadline <= next) Unblock(*waiter);
    FChanged.notify_all();
    if (next >= target) break;
  }
  // Threads woken at the target itself finish their work before the caller goes on.
  FChanged.wait(lock, [&] { return FRunning <= 0; });
}

TClock& AppClock() { return *Current(); }

std::unique_ptr<TClock> SetAppClock(std::unique_ptr<TClock> clock) {
  auto previous = std::move(Current());
  Current() = clock ? std::move(clock) : std::make_unique<TRealClock>();
  return previous;
}

TVirtualClockScope::TVirtualClockScope() {
  auto clock = std::make_unique<TVirtualClock>();
  FClock = clock.get();
  FPrevious = SetAppClock(std::move(clock));
}

// The virtual clock handed back by SetAppClock is destroyed here, so threads started under it must
// have ended.
TVirtualClockScope::~TVirtualClockScope() { SetAppClock(std::move(FPrevious)); }

uint32_t GetTickCount() { return static_cast<uint32_t>(AppClock().NowMilliseconds()); }

bool QueryPerformanceCounter(int64_t* count) {
  *count = static_cast<int64_t>(AppClock().NowMicroseconds());
  return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
  *frequency = 1'000'000;
  return true;
}

void Sleep(uint32_t milliseconds) { AppClock().Sleep(milliseconds); }

}  // namespace platform
