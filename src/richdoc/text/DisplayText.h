#pragma once
// The form in which an item's text is measured and drawn: capitals for an all-capitals style, and
// soft hyphens of Unicode text shown as a mark (with special characters shown) or as a zero-width
// break opportunity.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/base/ItemOptions.h"

namespace richdoc {

// Stands for a soft hyphen inside a line: shown with no width.
inline constexpr char16_t kZeroWidthSpace = 0x200B;

using TDVDisplayTextFlags = uint8_t;
enum : TDVDisplayTextFlags {
  dvdtAllCaps = 0x01,                // the text style shows all capitals
  dvdtAtLineEnd = 0x02,              // the text ends a line
  dvdtShowSpecialCharacters = 0x04,  // the document shows special characters
  dvdtRemoveZeroWidthSpaces = 0x08,  // zero-width spaces are dropped at the end
};

// A soft hyphen at the end of a line is left for the caller to draw as a hyphen.
platform::AnsiString GetDisplayText(std::string_view s, TDVItemOptions options, TDVDisplayTextFlags flags);

}  // namespace richdoc
