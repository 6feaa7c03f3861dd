#pragma once
// Sweeps a diagonal edge across the picture, one pixel-wide diagonal line of the new picture per
// frame: from one corner to the opposite one (style 1), or from two opposite corners at once
// towards the middle diagonal or from it out towards them (style 2).
#include "transitions/engine/MaskedTransition.h"

namespace transitions {

class TDiagonalTransition : public TMaskedTransition {
public:
  explicit TDiagonalTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TDiagonalTransition"; }

  std::string GetDisplayName() override { return "Diagonal"; }
  int GetReversedSubStyle(int style, int subStyle) override;
  int GetSubStyleCount(int style) override;
  // Only the single sweep is smoothed.
  bool UseSmoothing() override;

  // Line k (1 .. width + height - 1) of a width x height picture: its start and end points. Falling
  // lines hold the pixels with x + y = k - 1 (line 1 is the top-left pixel), rising ones those with
  // x - y = k - height (line 1 is the bottom-left pixel).
  struct TLine {
    platform::TPoint Start, End;
  };
  static TLine FallingLine(int k, int width, int height);
  static TLine RisingLine(int k, int width, int height);

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  int GetFrameCount(TTETransitionData& data) override;
  void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame, TTETransitionData& data,
                bool draw, bool recordRects) override;
  bool ClearsMaskAfterFrame() override { return SmoothingLevel() == 0; }

private:
  enum TKind { dkFalling, dkRising };
  // Lines k - step + 1 .. k of one kind: drawn, their bounding box added to the update area and
  // 16-pixel squares along them recorded.
  void Sweep(TKind kind, int step, int k);
  // Sub-style 1 or 2 of style 1 at frame f.
  void SingleSweep(int subStyle, int step, int frame);
  // Both ends of style 2 sharing the lines of a step.
  void DualSweep(int firstSubStyle, int step, int frame);

  // One DrawMask.
  platform::TBitmap* FMaskBitmap = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  bool FDraw = false;
  bool FRecordRects = false;
};

}  // namespace transitions
