/*
 * Converts bytes to hexadecimal text and back, one byte for each pair of digits.
 */
#include "richdoc/util/HexText.h"

namespace richdoc {

platform::AnsiString BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  platform::AnsiString hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative, and the shift would then index
    // before kDigits. Byte 0xA7 gives digits 10 and 7, "A7".
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

bool HexToBytes(std::string_view hex, platform::AnsiString& bytes) {
  bytes.clear();
  if (hex.size() % 2 != 0) return false;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = platform::HexDigitValue(hex[i]), lo = platform::HexDigitValue(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      bytes.clear();
      return false;
    }
    bytes += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

}  // namespace richdoc
