/*
 * Compares four side flags with given values and stores them in an INI section, one key a side.
 */
#include "richdoc/styles/DVBooleanRect.h"

#include "richdoc/styles/StyleIni.h"

namespace richdoc {

// The order is left, top, right, bottom, unlike that of the keys below; swapped arguments would
// still compile, all being bool.
bool TDVBooleanRect::IsEqualToValues(bool left, bool top, bool right, bool bottom) const {
  return FLeft == left && FTop == top && FRight == right && FBottom == bottom;
}

void TDVBooleanRect::SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniBool(ini, section, DVIniKey(fmt, "Left"), FLeft, true);
  WriteDVIniBool(ini, section, DVIniKey(fmt, "Right"), FRight, true);
  WriteDVIniBool(ini, section, DVIniKey(fmt, "Top"), FTop, true);
  WriteDVIniBool(ini, section, DVIniKey(fmt, "Bottom"), FBottom, true);
}

// The defaults must stay those of SaveToINI, or a side whose key is absent would change between
// saving and loading.
void TDVBooleanRect::LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt) {
  FLeft = ReadDVIniBool(ini, section, DVIniKey(fmt, "Left"), true);
  FRight = ReadDVIniBool(ini, section, DVIniKey(fmt, "Right"), true);
  FTop = ReadDVIniBool(ini, section, DVIniKey(fmt, "Top"), true);
  FBottom = ReadDVIniBool(ini, section, DVIniKey(fmt, "Bottom"), true);
}

}  // namespace richdoc
