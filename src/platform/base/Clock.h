#pragma once
// The application clock. Every timer, animation, transition and delay reads it; tests install a
// virtual clock and advance it by hand, so nothing sleeps in a test.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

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
class TVirtualClock : public TClock {
public:
  explicit TVirtualClock(uint64_t startMicroseconds = 1'000'000) : FNow(startMicroseconds) {}
  uint64_t NowMicroseconds() const override { return FNow.load(); }
  void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }
  void Advance(uint64_t milliseconds) { AdvanceMicroseconds(milliseconds * 1000); }
  void AdvanceMicroseconds(uint64_t us) { FNow += us; }

private:
  std::atomic<uint64_t> FNow;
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
