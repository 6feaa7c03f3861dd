/*
 * Counts milliseconds as a stored sum plus the stretch since the last start. Start notes the tick
 * count, Pause folds the running stretch into the sum, and Reset pauses and then clears it.
 */
#include "transitions/engine/TEChrono.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"

namespace transitions {

using namespace platform;

namespace {

int64_t Ticks() {
  int64_t ticks = 0;
  QueryPerformanceCounter(&ticks);
  return ticks;
}

}  // namespace

TTEChrono::TTEChrono() { QueryPerformanceFrequency(&FFrequency); }

double TTEChrono::Elapsed() const {
  if (FStopped || FPaused) return FAccumulated;
  // With 10,000,000 ticks a second, 25,000 ticks since the start add 2.5 ms.
  return FAccumulated + static_cast<double>(Ticks() - FStartTicks) * 1000.0 / static_cast<double>(FFrequency);
}

void TTEChrono::Start() {
  if (!FStopped && !FPaused) return;
  FStartTicks = Ticks();
  FStopped = false;
  FPaused = false;
}

void TTEChrono::Pause() {
  if (FStopped || FPaused) return;
  // Elapsed is read before FPaused is set; afterwards it would return the old sum and lose the
  // running stretch.
  FAccumulated = Elapsed();
  FPaused = true;
}

void TTEChrono::Reset() {
  Pause();
  FAccumulated = 0;
  FStopped = true;
}

// The stopwatch must be running: a stopped or paused one stands still, and the loop would not end.
void TTEChrono::WaitUntil(double milliseconds) {
  auto* virtualClock = dynamic_cast<TVirtualClock*>(&AppClock());
  while (Elapsed() < milliseconds) {
    if (!virtualClock) continue;
    const double missingMicroseconds = std::ceil((milliseconds - Elapsed()) * 1000.0);
    // At least one whole microsecond is added each time round, so a tiny remainder such as 0.0004
    // ms still ends the loop.
    virtualClock->AdvanceMicroseconds(static_cast<uint64_t>(std::max(1.0, missingMicroseconds)));
  }
}

}  // namespace transitions
