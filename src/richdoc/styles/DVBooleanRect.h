#pragma once
// Four flags, one per side (the visible sides of a border).
#include <string_view>

#include "richdoc/styles/DVSides.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVBooleanRect : public TDVSides<TDVBooleanRect, bool> {
public:
  explicit TDVBooleanRect(bool value = true) { SetAll(value); }
  std::string ClassName() const override { return "TDVBooleanRect"; }
  bool IsEqualToValues(bool left, bool top, bool right, bool bottom) const;

  // Keys "Left", "Right", "Top", "Bottom" (default Yes).
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);
};

}  // namespace richdoc
