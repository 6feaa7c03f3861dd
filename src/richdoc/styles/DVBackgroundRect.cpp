/*
 * Copies, compares and stores a fill colour with its four offsets, leaving the sides to the
 * TDVRect it holds. A colour of clNone is the default on both saving and loading.
 */
#include "richdoc/styles/DVBackgroundRect.h"

#include "richdoc/styles/StyleIni.h"

namespace richdoc {

void TDVBackgroundRect::Assign(const platform::TPersistent* source) {
  const auto* back = dynamic_cast<const TDVBackgroundRect*>(source);
  if (!back) {
    TPersistent::Assign(source);
    return;
  }
  FColor = back->FColor;
  FBorderOffsets.Assign(&back->FBorderOffsets);
}

bool TDVBackgroundRect::IsEqual(const TDVBackgroundRect& other) const {
  return FColor == other.FColor && FBorderOffsets.IsEqual(other.FBorderOffsets);
}

void TDVBackgroundRect::SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniColor(ini, section, DVIniKey(fmt, "Color"), FColor, platform::clNone);
  // The name put into fmt brings its own %s for the side: "Back%s" gives "BackOffsets%s", from
  // which the rectangle makes "BackOffsetsLeft".
  FBorderOffsets.SaveToINI(ini, section, DVIniKey(fmt, "Offsets%s"));
}

void TDVBackgroundRect::LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt) {
  FColor = ReadDVIniColor(ini, section, DVIniKey(fmt, "Color"), platform::clNone);
  FBorderOffsets.LoadFromINI(ini, section, DVIniKey(fmt, "Offsets%s"));
}

}  // namespace richdoc
