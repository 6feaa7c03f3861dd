#pragma once
// Four flags, one per side (the visible sides of a border).
#include <string_view>

#include "platform/ui/forms/Persistent.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVBooleanRect : public platform::TPersistent {
public:
  explicit TDVBooleanRect(bool value = true) { SetAll(value); }
  std::string ClassName() const override { return "TDVBooleanRect"; }
  void Assign(const platform::TPersistent* source) override;
  bool IsEqual(const TDVBooleanRect& other) const;
  bool IsEqualToValues(bool left, bool top, bool right, bool bottom) const;
  void SetAll(bool value) { FTop = FLeft = FRight = FBottom = value; }

  bool Top() const { return FTop; }
  void SetTop(bool value) { FTop = value; }
  bool Left() const { return FLeft; }
  void SetLeft(bool value) { FLeft = value; }
  bool Right() const { return FRight; }
  void SetRight(bool value) { FRight = value; }
  bool Bottom() const { return FBottom; }
  void SetBottom(bool value) { FBottom = value; }

  // Keys "Left", "Right", "Top", "Bottom" (default Yes).
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

private:
  bool FTop = true;
  bool FLeft = true;
  bool FRight = true;
  bool FBottom = true;
};

}  // namespace richdoc
