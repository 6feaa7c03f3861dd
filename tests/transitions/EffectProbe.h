#pragma once
// An effect class opened up for tests: each frame drawn can cost time on the virtual clock and is
// reported to OnFrame once drawn.
#include <functional>

#include "platform/base/Clock.h"
#include "platform/ui/forms/Component.h"
#include "transitions/engine/TransitionData.h"

namespace transitions {

template <class TEffect>
class TProbed : public TEffect {
public:
  explicit TProbed(platform::TComponent* owner = nullptr) : TEffect(owner) {}
  using TEffect::Finalize;
  using TEffect::Initialize;
  using TEffect::UpdateRect;

  uint32_t CostMs = 0;
  int FramesDrawn = 0;
  std::function<void(TTETransitionData& data, int frame, int step)> OnFrame;

  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    TEffect::DrawFrame(data, frame, step, frameCount, prevFrame);
    ++FramesDrawn;
    if (OnFrame) OnFrame(data, frame, step);
    if (CostMs) static_cast<platform::TVirtualClock&>(platform::AppClock()).Advance(CostMs);
  }
};

}  // namespace transitions
