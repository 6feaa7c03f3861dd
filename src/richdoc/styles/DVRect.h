#pragma once
// Four lengths, one per side (border and background offsets).
#include <cstdint>
#include <string_view>

#include "platform/ui/forms/Persistent.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVRect : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TDVRect"; }
  void Assign(const platform::TPersistent* source) override;
  bool IsEqual(const TDVRect& other) const;
  void SetAll(int32_t value);

  int32_t Top() const { return FTop; }
  void SetTop(int32_t value) { FTop = value; }
  int32_t Left() const { return FLeft; }
  void SetLeft(int32_t value) { FLeft = value; }
  int32_t Right() const { return FRight; }
  void SetRight(int32_t value) { FRight = value; }
  int32_t Bottom() const { return FBottom; }
  void SetBottom(int32_t value) { FBottom = value; }

  // Keys "Left", "Right", "Top", "Bottom" (default 0).
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

private:
  int32_t FTop = 0;
  int32_t FLeft = 0;
  int32_t FRight = 0;
  int32_t FBottom = 0;
};

}  // namespace richdoc
