#pragma once
// Lays the new picture down strip by strip from one edge and smears each strip's edge line over
// the whole part not yet reached, so the new picture seems to run over the old one.
#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

class TDripTransition : public TTimedTransitionEffect {
public:
  explicit TDripTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TDripTransition"; }

  std::string GetDisplayName() override { return "Drip"; }
  bool CapturesOldImage() override { return false; }
  // Rows are smeared in a work picture; columns are stretched straight onto the window.
  bool NeedsWorkBitmap() override;
  bool AllowsReversedPass() override { return false; }

  // The strip laid down in the last frame and the part not reached yet.
  const platform::TRect& Strip() const { return FStrip; }
  const platform::TRect& Remaining() const { return FRemaining; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

private:
  TTEEffectDirection FPassDirection = tedLeft;
  platform::TRect FStrip;
  platform::TRect FRemaining;
  int FSavedStretchMode = 0;
};

}  // namespace transitions
