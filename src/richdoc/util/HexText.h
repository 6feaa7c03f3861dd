#pragma once
// Bytes as hexadecimal text: two upper-case digits a byte, high digit first.
#include <string_view>

#include "platform/base/AnsiString.h"

namespace richdoc {

platform::AnsiString BytesToHex(std::string_view bytes);
// Either case is read. False (and bytes left empty) for an odd length or a character that is no
// hexadecimal digit.
bool HexToBytes(std::string_view hex, platform::AnsiString& bytes);

}  // namespace richdoc
