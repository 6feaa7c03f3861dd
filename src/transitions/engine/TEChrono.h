#pragma once
// A stopwatch in milliseconds on the application clock's high-resolution counter: the transitions
// pace their frames and space their abort checks by it.
#include <cstdint>

namespace transitions {

class TTEChrono {
public:
  TTEChrono();

  // Milliseconds counted so far: while running, the accumulated time plus the running stretch.
  double Elapsed() const;
  // Starts or resumes counting; a running stopwatch is left alone.
  void Start();
  // Keeps the time counted so far and stops counting.
  void Pause();
  // Pauses and sets the count back to 0.
  void Reset();
  bool Stopped() const { return FStopped; }
  bool Paused() const { return FPaused; }
  // Waits, busily and without looking at messages, until Elapsed reaches the given milliseconds;
  // on a virtual application clock the clock is moved on to that point instead.
  void WaitUntil(double milliseconds);

private:
  bool FStopped = true;
  double FAccumulated = 0;
  bool FPaused = false;
  int64_t FFrequency = 1;
  int64_t FStartTicks = 0;
};

}  // namespace transitions
