/*
 * Runs one pass of an animation. ExecuteEffect brackets the pass with Initialize and Finalize and
 * then either steps evenly through the positions or, when a duration is set, hands over to
 * ExecuteFrames. Both loops draw a position into the frame bitmap, stop on an abort and otherwise
 * copy the frame to the render window. Once a loop has begun, the pass closes with the destination
 * picture, also after an abort.
 */
#include "transitions/engine/TimedTransitionEffect.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/base/Rounding.h"

namespace transitions {

using namespace platform;

TTimedTransitionEffect::TTimedTransitionEffect(TComponent* owner) : TTransitionEffect(owner) {}

void TTimedTransitionEffect::Initialize(TTETransitionData& data, int&) {
  auto dirty = std::make_unique<TFCDirtyRects>();
  dirty->SetBounds({0, 0, data.Width, data.Height});
  SetDirtyRects(std::move(dirty));
}

void TTimedTransitionEffect::Finalize(TTETransitionData&) { SetDirtyRects(nullptr); }

void TTimedTransitionEffect::DrawFrame(TTETransitionData&, int, int, int, int) { CheckAbort(true); }

void TTimedTransitionEffect::ShowDestination(TTETransitionData& data) {
  if (data.DstImage) ShowOnRenderWindow(data.DstImage);
}

void TTimedTransitionEffect::ExecuteEffect(TTETransitionData& data) {
  CheckAbort(false);
  if (Aborted()) return;
  int frameCount = 0;
  Initialize(data, frameCount);
  struct TPassEnd {
    TTimedTransitionEffect& Effect;
    TTETransitionData& Data;
    // Runs on each way out once Initialize has returned, including an abort or an exception, so
    // the dirty rectangles and the frame bitmap pointer do not outlive the pass.
    ~TPassEnd() {
      Effect.Finalize(Data);
      Effect.SetFrameBitmap(nullptr);
    }
  } passEnd{*this, data};
  CheckAbort(false);
  if (Aborted()) return;
  // A step below 1 would never reach the end.
  const int minStep = std::max(1, GetFrameStep());
  // An effect that left the count at 0 has no positions to play; ExecuteFrames would also divide
  // by it.
  if (frameCount <= 0) throw EAbort("Operation aborted");
  SetFrameBitmap(data.Bitmap);
  if (Milliseconds() > 0) {
    ExecuteFrames(minStep, frameCount, data);
    return;
  }
  // Position frameCount itself is not drawn: with 10 positions and a step of 3 the loop draws 3, 6
  // and 9, and ShowDestination supplies the end.
  for (int frame = minStep; frame < frameCount; frame += minStep) {
    DrawFrame(data, frame, minStep, frameCount, frame - minStep);
    if (Aborted()) break;
    PaintFrame(false);
  }
  ShowDestination(data);
}

float TTimedTransitionEffect::NextFrameStep(float left, float remaining, float frameCost, int minStep) {
  float step;
  if (remaining <= 0) {
    step = left;
  } else if (frameCost <= 0) {
    step = static_cast<float>(minStep);
  } else {
    // With 60 positions and 300 ms left at 20 ms a frame, 15 frames still fit, so the step is 4. A
    // minStep of 8 raises that to 8; a minStep of 3 moves it up to the next multiple, 6.
    step = left / (remaining / frameCost);
    if (step < static_cast<float>(minStep)) {
      step = static_cast<float>(minStep);
    } else if (minStep > 1) {
      const auto nearest = static_cast<int>(Round(step));
      if (nearest % minStep != 0) step = static_cast<float>((nearest / minStep + 1) * minStep);
    }
  }
  return left < step ? left : step;
}

void TTimedTransitionEffect::ExecuteFrames(int minStep, int frameCount, TTETransitionData& data) {
  // Times are milliseconds in single precision, "now" the time since this pass's stopwatch started.
  float budget = static_cast<float>(Milliseconds()) / static_cast<float>(frameCount);
  float step = 1;
  if (static_cast<float>(minStep) > step) step = static_cast<float>(minStep);
  if (static_cast<float>(frameCount) < step) step = static_cast<float>(frameCount);
  float paintTime = 0;
  float frameEnd = 0;
  struct TPassClock {
    TTimedTransitionEffect& Effect;
    TTEChrono Chrono;
    ~TPassClock() {
      Chrono.Pause();
      Effect.SetFrameBitmap(nullptr);
    }
  } pass{*this, {}};
  pass.Chrono.Start();
  auto now = [&pass] { return static_cast<float>(pass.Chrono.Elapsed()); };
  auto frame = static_cast<int>(Round(step));
  int prevFrame = 0;
  while (frame < frameCount) {
    DrawFrame(data, frame, frame - prevFrame, frameCount, prevFrame);
    if (Aborted()) break;
    prevFrame = frame;

    const float prevPaintTime = paintTime;
    const float paintStart = now();
    PaintFrame(false);
    paintTime = now() - paintStart;

    const float waitStart = now();
    // The wait is what the budget leaves after the previous frame's paint time and the time since
    // the last frame ended: 20 ms less 2 and less 10 gives 8.
    const float wait = (budget - prevPaintTime) - (waitStart - frameEnd);
    if (wait > 0) {
      FWaitChrono.Start();
      FWaitChrono.WaitUntil(wait);
      // The reset lets the next wait count from 0 again.
      FWaitChrono.Reset();
    }
    const float waitTime = now() - waitStart;
    const float prevEnd = frameEnd;
    frameEnd = now();

    const float current = now();
    // The wait is taken out, so the cost covers work only and a fast effect is not mistaken for a
    // slow one.
    const float frameCost = current - prevEnd - waitTime;
    const auto left = static_cast<float>(frameCount - frame);
    const float remaining = static_cast<float>(Milliseconds()) - current;
    step = NextFrameStep(left, remaining, frameCost, minStep);
    // Shares the time left among the frames left: 300 ms for 60 positions in steps of 4 is 20 ms
    // each. Once time is up the budget is zero or less, the step equals left, and the loop ends
    // without waiting.
    budget = remaining / (left / step);
    frame = static_cast<int>(Round(static_cast<float>(frame) + step));
  }
  ShowDestination(data);
}

}  // namespace transitions
