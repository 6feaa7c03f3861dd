#pragma once
// The application clock. Every timer, animation, transition and delay reads it; tests install a
// virtual clock and advance it by hand, so nothing sleeps in a test.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class TClock {
public:
  virtual ~TClock() = default;
  // Monotonic time since an arbitrary start.
  virtual uint64_t NowMicroseconds() const = 0;
  // Waits (real clock) or moves time on (virtual clock).
  virtual void Sleep(uint32_t milliseconds) = 0;
  uint64_t NowMilliseconds() const { return NowMicroseconds() / 1000; }
};

class TRealClock : public TClock {
public:
  uint64_t NowMicroseconds() const override;
  void Sleep(uint32_t milliseconds) override;
};

// Time moves only when told to. Safe to read from any thread.
//
// Background threads (TThread) keep step with it: Advance first lets every such thread run until it
// waits on the clock (TEvent::WaitFor), then moves time from one of their deadlines to the next,
// letting the threads woken there run until they wait again. So a test that advances the clock
// finds the threads' work for that span done, without anyone sleeping. The clock must outlive the
// threads started under it, and the thread that advances it must not hold a lock such a thread
// waits for.
class TVirtualClock : public TClock {
public:
  explicit TVirtualClock(uint64_t startMicroseconds = 1'000'000) : FNow(startMicroseconds) {}
  uint64_t NowMicroseconds() const override { return FNow.load(); }
  void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }
  void Advance(uint64_t milliseconds) { AdvanceMicroseconds(milliseconds * 1000); }
  void AdvanceMicroseconds(uint64_t us);

  // Bookkeeping for TThread and TEvent. A thread announced by ThreadStarting (called by its
  // creator) counts as running until it waits in WaitOn or ends; the thread itself calls
  // ThreadEntered first and ThreadEnded last.
  void ThreadStarting();
  void ThreadEntered();
  void ThreadEnded();
  // Blocks until `ready` (called under the clock's lock) answers true or the clock reaches
  // deadlineUs; answers the last `ready`. Wake(key) re-checks the waits made with that key.
  bool WaitOn(const void* key, uint64_t deadlineUs, const std::function<bool()>& ready);
  void Wake(const void* key);

private:
  struct TWaiter;
  void Unblock(TWaiter& waiter);

  std::atomic<uint64_t> FNow;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TWaiter*> FWaiters;
  int FRunning = 0;  // background threads that are not waiting on the clock
};

TClock& AppClock();
// Installs a clock (nullptr restores the real clock); returns the previous one.
std::unique_ptr<TClock> SetAppClock(std::unique_ptr<TClock> clock);

// Installs a virtual clock for the lifetime of the object and restores the previous clock after.
class TVirtualClockScope {
public:
  TVirtualClockScope();
  ~TVirtualClockScope();
  TVirtualClockScope(const TVirtualClockScope&) = delete;
  TVirtualClockScope& operator=(const TVirtualClockScope&) = delete;
  TVirtualClock& Clock() { return *FClock; }

private:
  TVirtualClock* FClock;
  std::unique_ptr<TClock> FPrevious;
};

// Library-style readings of the application clock.
uint32_t GetTickCount();
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
void Sleep(uint32_t milliseconds);

}  // namespace platform
