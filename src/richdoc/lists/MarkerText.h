#pragma once
// The texts of list markers: a counter in a level's numbering, and a level's format filled with
// the counter texts of the levels. Formats come from files, so they are filled here and never
// given to a printf-style formatter.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/lists/ListLevel.h"

namespace richdoc {

// Decimal (also for image-list counters); a, b .. z, aa .. in bijective base 26 (nothing for 0
// or less); Roman numerals ("?" for 0 or less); nothing for other types.
platform::AnsiString MarkerCounterToText(int32_t value, TDVListType listType);
// Roman numerals stop here: a larger counter (a restart value from a file, say) is written as
// this many, one hundred "M"s.
constexpr int32_t DVMaxRomanValue = 100000;

// Counter texts of this many levels are supplied to a format.
constexpr int DVMarkerTextLevels = 256;
// The longest marker text a format makes.
constexpr size_t DVMaxMarkerTextLength = 4096;

// Fills a format in the argument-index form of the library's Format: "%0:s" is texts[0], a
// "%s" without index the text after the one used last; "-", a width and a "." precision may
// stand before the "s"; "%%" is "%". An index without a text gives an empty one; anything that
// is not such a placeholder stays as it is written. Widths and precisions are held to 256.
platform::AnsiString FormatMarkerText(std::string_view format, std::span<const platform::AnsiString> texts);

}  // namespace richdoc
