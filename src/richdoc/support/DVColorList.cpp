/*
 * Adds colours to the integer list and keeps beside it the colours that share an existing entry's
 * RGB, so a lookup tries the list first and then those pairs.
 */
#include "richdoc/support/DVColorList.h"

#include <algorithm>

namespace richdoc {

void TDVColorList::AddUniqueColor(platform::TColor color) {
  if (color == platform::clNone || IndexOfColor(color) >= 0) return;
  const platform::TColor rgb = platform::ColorToRGB(color);
  // Past the automatic entry, which has no RGB in the table.
  for (int i = 1; i < Count(); ++i)
    if (platform::ColorToRGB(Colors(i)) == rgb) {
      // If entry 3 has the same RGB, Count does not grow and IndexOfColor answers 3 for the new
      // colour.
      FWrittenAs.emplace_back(color, Colors(i));
      return;
    }
  AddValue(static_cast<int32_t>(color));
}

int TDVColorList::IndexOfColor(platform::TColor color) const {
  if (const int index = IndexOf(static_cast<int32_t>(color)); index >= 0) return index;
  const auto same = std::find_if(FWrittenAs.begin(), FWrittenAs.end(), [color](const auto& c) { return c.first == color; });
  return same == FWrittenAs.end() ? -1 : IndexOf(static_cast<int32_t>(same->second));
}

void TDVColorList::Clear() {
  TDVIntegerList::Clear();
  FWrittenAs.clear();
}

}  // namespace richdoc
