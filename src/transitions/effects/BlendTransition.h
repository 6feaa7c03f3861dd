#pragma once
// The cross-fade: every frame mixes the new picture over the old one a little more. On a palette
// display it dissolves the new picture in through an 8 x 8 dither pattern, cell by cell, drawing
// on the old picture itself.
#include <memory>

#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

class TBlendTransition : public TTimedTransitionEffect {
public:
  explicit TBlendTransition(platform::TComponent* owner);
  ~TBlendTransition() override;
  std::string ClassName() const override { return "TBlendTransition"; }
  std::string GetDisplayName() override { return "Alpha blend"; }

  // The display's format, except 24 bits for a 32-bit display without the vector unit.
  platform::TPixelFormat GetWorkPixelFormat() override;
  bool CanRenderOldImage() override { return false; }
  bool NeedsWorkBitmap() override { return true; }
  // On a palette display the dither draws on the old picture.
  bool DrawsOnOldImage() override;

  // The share of equal 32-bit words in the two pictures of the pass, worked out at Initialize when
  // the work format is 15 or 16 bits or there is no vector unit; else 0.
  int EqualPercent() const { return FEqualPercent; }

protected:
  // 255 levels for 24 and 32 bits, 32 for 15 and 16 bits, 64 dither cells on a palette display;
  // the work picture starts as the old one.
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  // The work picture becomes the mix at level frame, all of it shown.
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

private:
  std::unique_ptr<platform::TBitmap> FPattern;  // palette displays only
  int FEqualPercent = 0;
};

}  // namespace transitions
