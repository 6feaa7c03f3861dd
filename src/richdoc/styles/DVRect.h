#pragma once
// Four lengths, one per side (border and background offsets).
#include <cstdint>
#include <string_view>

#include "richdoc/styles/DVSides.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVRect : public TDVSides<TDVRect, int32_t> {
public:
  std::string ClassName() const override { return "TDVRect"; }

  // Keys "Left", "Right", "Top", "Bottom" (default 0).
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);
};

}  // namespace richdoc
