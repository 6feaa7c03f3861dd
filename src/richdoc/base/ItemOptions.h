#pragma once
// The option bits every document item carries beside its string.
#include <cstdint>

namespace richdoc {

using TDVItemOptions = uint8_t;

enum : TDVItemOptions {
  dvioJoinsPrevious = 0x01,  // continues the line of the previous item
  dvioPageBreak = 0x02,      // a page break stands before the item
  dvioNewLineInPara = 0x04,  // starts a new line inside its paragraph
  dvioUnicode = 0x08,        // the item string holds UTF-16LE text, two bytes a character
};

constexpr bool IsUnicodeItem(TDVItemOptions options) { return (options & dvioUnicode) != 0; }

}  // namespace richdoc
