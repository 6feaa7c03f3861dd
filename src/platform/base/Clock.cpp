#include "platform/base/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
std::unique_ptr<TClock>& Current() {
  static std::unique_ptr<TClock> clock = std::make_unique<TRealClock>();
  return clock;
}
}  // namespace

uint64_t TRealClock::NowMicroseconds() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void TRealClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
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
