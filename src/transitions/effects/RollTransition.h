#pragma once
// The change of screen as a sheet being rolled: the new picture unrolls over the old one from the
// starting edge (Unroll), or the old picture rolls up and uncovers the new one. The roll is a band
// Size pixels thick travelling across the picture; it shows the sheet's underside folded over at
// one side of the band and, in 3D mode, shaded like a cylinder: dark rims, a bright middle.
#include <memory>
#include <vector>

#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

class TRollTransition : public TTimedTransitionEffect {
public:
  explicit TRollTransition(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TRollTransition"; }
  // After the inherited copy: Use3D, Unroll and Size.
  void Assign(const platform::TPersistent* source) override;

  int Size() const { return FSize; }
  void SetSize(int value) { FSize = value; }
  bool Use3D() const { return FUse3D; }
  void SetUse3D(bool value) { FUse3D = value; }
  bool Unroll() const { return FUnroll; }
  void SetUnroll(bool value) { FUnroll = value; }

  int AlignWorkWidth(int width) override;
  platform::TPixelFormat GetWorkPixelFormat() override;
  bool NeedsWorkBitmap() override { return true; }
  std::string GetDisplayName() override { return "Roll"; }
  std::string GetEditorClassName() override { return "TRollTransitionEditor"; }

  // This pass unrolls the new picture (Unroll, turned round by Reversed).
  bool Unrolling();
  // Shaded bands: Use3D on a processor and display (15 bits and more) that can take it.
  bool Mode3D();
  // The shading of a band t lines thick: t + 2 signed amounts added to every byte of a line's
  // pixels, entry 1 for the rim at the left (horizontal directions) or the bottom (vertical ones),
  // entry t for the opposite rim; entries 0 and t + 1 are 0.
  static std::vector<int> ShadingProfile(int t);

  // The band and the strip of the last frame.
  const platform::TRect& Band() const { return FBand; }
  const platform::TRect& Strip() const { return FStrip; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

private:
  // Fills the band from the folded-over sheet (the new picture unrolling, the old one rolling).
  void FillBand(TTETransitionData& data, const platform::TRect& visible);
  void ShadeBand(TTETransitionData& data, const platform::TRect& visible, int thickness);

  int FSize = 60;
  bool FUse3D = true;
  bool FUnroll = true;

  // One pass.
  TTEEffectDirection FDirection = tedDown;
  bool FUnrolling = true;
  bool F3D = false;
  platform::TRect FBand;
  platform::TRect FStrip;
  int FTrailing = 0;  // the band's trailing side, as its distance from the starting edge
  std::vector<int> FProfile;
  int FProfileThickness = -1;  // the thickness FProfile was built for
  std::unique_ptr<platform::TBitmap> FMirrored;  // the sheet of this pass, flipped across the direction
};

}  // namespace transitions
