#pragma once
// How an effect plays in two passes: through an intermediate picture (a solid colour, or the
// target as it looks with nothing in it), each pass with half the time if asked, the first one
// reversed if asked.
#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Persistent.h"

namespace transitions {

class TTEPass2OptionsType : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TTEPass2OptionsType"; }
  // Copies the four settings of another options object; other sources as any persistent.
  void Assign(const platform::TPersistent* source) override;

  // Each of the two passes gets half of the effect's time.
  bool DistributedTime() const { return FDistributedTime; }
  void SetDistributedTime(bool value) { FDistributedTime = value; }
  // The first of two passes runs with the opposite reversal.
  bool Reversed() const { return FReversed; }
  void SetReversed(bool value) { FReversed = value; }
  // The intermediate picture is SolidColor; otherwise the target as it looks between the changes.
  bool UseSolidColor() const { return FUseSolidColor; }
  void SetUseSolidColor(bool value) { FUseSolidColor = value; }
  // clNone stands for the target control's own colour.
  platform::TColor SolidColor() const { return FSolidColor; }
  void SetSolidColor(platform::TColor value) { FSolidColor = value; }

private:
  bool FDistributedTime = false;
  bool FReversed = false;
  bool FUseSolidColor = true;
  platform::TColor FSolidColor = platform::clNone;
};

}  // namespace transitions
