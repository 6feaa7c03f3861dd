#pragma once
// Slides the new picture in from one edge while it pushes the old one out at the other.
#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

class TPushTransition : public TTimedTransitionEffect {
public:
  explicit TPushTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TPushTransition"; }

  std::string GetDisplayName() override { return "Push"; }
  // The old picture is taken only when the screen cannot show it: otherwise the frames move what
  // the render window already shows.
  bool CapturesOldImage() override;
  bool OldImageCaptured() const { return FOldImageCaptured; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

private:
  bool FOldImageCaptured = false;
  TTEEffectDirection FPassDirection = tedDown;
};

}  // namespace transitions
