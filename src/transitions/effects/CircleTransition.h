#pragma once
// Reveals the new picture through a circle growing from a point (the centre, a corner or the
// middle of a side) until it covers the picture, or, in the shrinking sub-styles, through the
// outside of a circle shrinking onto that point.
#include "transitions/engine/MaskedTransition.h"

namespace transitions {

class TCircleTransition : public TMaskedTransition {
public:
  explicit TCircleTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TCircleTransition"; }

  std::string GetDisplayName() override { return "Circle"; }
  int GetReversedSubStyle(int style, int subStyle) override;
  int GetSubStyleCount(int style) override;

protected:
  int GetFrameCount(TTETransitionData& data) override;
  void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame, TTETransitionData& data,
                bool draw, bool recordRects) override;
  bool UsesAccumulatedMask() override { return true; }
  bool InvertsMask() override;
  bool UsesSecondGreyMask() override { return !InvertsMask(); }

private:
  bool Shrinking();
  platform::TPoint Centre(int width, int height);
  platform::TRect Square(int radius) const;
  // The square inside the circle of radius about the centre.
  platform::TRect InscribedSquare(int radius, bool growing) const;

  platform::TPoint FCentre;
};

}  // namespace transitions
