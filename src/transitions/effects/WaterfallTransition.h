#pragma once
// Pours the new picture over the old one like falling water: every pixel column (or row, for the
// horizontal directions) advances from the starting edge by its own random amount each frame, so
// the front is ragged.
#include <vector>

#include "transitions/engine/MaskedTransition.h"

namespace transitions {

class TWaterfallTransition : public TMaskedTransition {
public:
  explicit TWaterfallTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TWaterfallTransition"; }

  std::string GetDisplayName() override { return "Waterfall"; }
  std::string GetEditorClassName() override { return "TTransitionEffectEditor"; }
  // One style, hard edges only.
  bool UseSmoothing() override { return false; }

  // How far each line has come from the starting edge in this pass.
  const std::vector<int>& Progress() const { return FProgress; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  int GetFrameCount(TTETransitionData& data) override;
  void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame, TTETransitionData& data,
                bool draw, bool recordRects) override;

private:
  // Blackens pixels from .. to (both included, measured from the starting edge) of line i.
  void DrawRun(platform::TBitmap* mask, TTEEffectDirection direction, int i, int from, int to, int width, int height);

  std::vector<int> FProgress;
};

}  // namespace transitions
