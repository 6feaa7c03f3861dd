/*
 * Keeps a list of face name and charset pairs without duplicates, looked up by a linear search.
 */
#include "richdoc/rtf/RTFFontTable.h"

namespace richdoc {

int TDVRTFFontTable::Find(std::string_view fontName, platform::TFontCharset charset) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Charset == charset && platform::SameText(FItems[i].FontName, fontName)) return static_cast<int>(i);
  return -1;
}

// Entries are only appended, so an index handed out stays right until Clear.
int TDVRTFFontTable::AddUnique(std::string_view fontName, platform::TFontCharset charset) {
  if (const int found = Find(fontName, charset); found >= 0) return found;
  FItems.push_back({platform::AnsiString(fontName), charset});
  return Count() - 1;
}

}  // namespace richdoc
