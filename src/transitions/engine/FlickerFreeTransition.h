#pragma once
// The effect that shows the new picture at once: the render window hides the change, then the
// finished picture replaces the old one in one copy.
#include "transitions/engine/TransitionEffect.h"

namespace transitions {

class TFlickerFreeTransition : public TTransitionEffect {
public:
  explicit TFlickerFreeTransition(platform::TComponent* owner) : TTransitionEffect(owner) {}
  std::string ClassName() const override { return "TFlickerFreeTransition"; }
  std::string GetDisplayName() override { return "Flicker free cut"; }
  bool CapturesOldImage() override { return false; }
  platform::TPixelFormat GetWorkPixelFormat() override { return platform::pfDevice; }

protected:
  void ExecuteEffect(TTETransitionData& data) override;
};

}  // namespace transitions
