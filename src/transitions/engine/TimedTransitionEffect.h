#pragma once
// The base of the animated effects: one pass becomes a run of numbered frame positions. The effect
// says how many positions the pass has (Initialize) and draws position n on request (DrawFrame);
// this class picks the positions drawn, copies each frame to the render window and keeps the pass
// within Milliseconds: slow drawing skips positions, fast drawing waits (busily, on the stopwatch)
// out each frame's share of the time. With Milliseconds 0 every step is drawn at once.
#include "transitions/engine/TransitionEffect.h"

namespace transitions {

class TTimedTransitionEffect : public TTransitionEffect {
public:
  explicit TTimedTransitionEffect(platform::TComponent* owner);
  std::string ClassName() const override { return "TTimedTransitionEffect"; }

  using TTransitionEffect::Milliseconds;
  using TTransitionEffect::SetMilliseconds;

  // The step a paced loop takes next: as many positions per frame as keep the positions still to
  // go (left) within the time still to go (remaining) at the last frame's cost, made a multiple of
  // minStep when that is above 1 and never beyond left. A pass out of time jumps to its end; a
  // frame that cost nothing measurable moves on by minStep.
  static float NextFrameStep(float left, float remaining, float frameCost, int minStep);

protected:
  void ExecuteEffect(TTETransitionData& data) override;
  // Prepares one pass: the base makes the pass's DirtyRects (bounded by the render window, not
  // clipped, cleared after every frame). Effects call it and set frameCount.
  virtual void Initialize(TTETransitionData& data, int& frameCount);
  // Ends the pass: the base frees DirtyRects.
  virtual void Finalize(TTETransitionData& data);
  // The paced loop over the positions of a pass.
  virtual void ExecuteFrames(int minStep, int frameCount, TTETransitionData& data);
  // Draws position frame; step is how far the animation moved since prevFrame, the last one drawn.
  // The base runs the throttled abort check: effects call it first.
  virtual void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame);
  // The smallest step between drawn positions; effects working in blocks answer the block size.
  virtual int GetFrameStep() { return 1; }

private:
  // The last copy of a pass: the destination picture whole, whatever was drawn before.
  void ShowDestination(TTETransitionData& data);

  TTEChrono FWaitChrono;
};

}  // namespace transitions
