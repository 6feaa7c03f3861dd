/*
 * Stores four side lengths in an INI section, one key a side, with 0 as the default both ways.
 */
#include "richdoc/styles/DVRect.h"

#include "richdoc/styles/StyleIni.h"

namespace richdoc {

void TDVRect::SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Left"), FLeft, 0);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Right"), FRight, 0);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Top"), FTop, 0);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Bottom"), FBottom, 0);
}

// The range reaches below zero, so an offset may also draw a side inwards. The limits apply on
// loading only: the setters take any value, and one beyond DVIniMaxPixels need not come back the
// same.
void TDVRect::LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt) {
  FLeft = ReadDVIniInt(ini, section, DVIniKey(fmt, "Left"), 0, -DVIniMaxPixels, DVIniMaxPixels);
  FRight = ReadDVIniInt(ini, section, DVIniKey(fmt, "Right"), 0, -DVIniMaxPixels, DVIniMaxPixels);
  FTop = ReadDVIniInt(ini, section, DVIniKey(fmt, "Top"), 0, -DVIniMaxPixels, DVIniMaxPixels);
  FBottom = ReadDVIniInt(ini, section, DVIniKey(fmt, "Bottom"), 0, -DVIniMaxPixels, DVIniMaxPixels);
}

}  // namespace richdoc
