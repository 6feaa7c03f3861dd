#pragma once
// A paragraph's background: a colour filling the text's box grown by the offsets.
#include <string_view>

#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Persistent.h"
#include "richdoc/styles/DVRect.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVBackgroundRect : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TDVBackgroundRect"; }
  void Assign(const platform::TPersistent* source) override;
  bool IsEqual(const TDVBackgroundRect& other) const;

  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value) { FColor = value; }
  TDVRect& BorderOffsets() { return FBorderOffsets; }
  const TDVRect& BorderOffsets() const { return FBorderOffsets; }
  void SetBorderOffsets(const TDVRect& value) { FBorderOffsets.Assign(&value); }

  // Keys through fmt: "Color", then the offsets under "Offsets%s".
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

private:
  TDVRect FBorderOffsets;
  platform::TColor FColor = platform::clNone;
};

}  // namespace richdoc
