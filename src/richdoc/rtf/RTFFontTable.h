#pragma once
// The font table of an RTF export: one entry per face name and character set.
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/text/Font.h"

namespace richdoc {

struct TDVRTFFontTableItem {
  platform::AnsiString FontName;
  platform::TFontCharset Charset = platform::DEFAULT_CHARSET;
};

class TDVRTFFontTable {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TDVRTFFontTableItem& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  // The entry whose name matches ignoring case and whose charset is equal; -1 when none.
  int Find(std::string_view fontName, platform::TFontCharset charset) const;
  // The found entry, or a new one at the end.
  int AddUnique(std::string_view fontName, platform::TFontCharset charset);
  void Clear() { FItems.clear(); }

private:
  std::vector<TDVRTFFontTableItem> FItems;
};

}  // namespace richdoc
