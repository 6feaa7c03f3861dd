/*
 * Turns the text of a colour attribute into a number, trying the sixteen names in the table first
 * and reading the text as hexadecimal digits when none of them matches.
 */
#include "htmlview/parser/ParseColour.h"

#include <string>

#include "platform/base/AnsiString.h"

namespace htmlview {

namespace {

struct ColourRow {
  std::string_view Name;
  uint32_t Value;  // 0x00BBGGRR
};

// Red lands in the lowest byte: Rgb(0xFF, 0x80, 0x00) gives 0x000080FF.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr ColourRow ColourRows[16] = {
    {"BLACK", Rgb(0x00, 0x00, 0x00)},  {"MAROON", Rgb(0x80, 0x00, 0x00)},
    {"GREEN", Rgb(0x00, 0x80, 0x00)},  {"OLIVE", Rgb(0x80, 0x80, 0x00)},
    {"NAVY", Rgb(0x00, 0x00, 0x80)},   {"PURPLE", Rgb(0x80, 0x00, 0x80)},
    {"TEAL", Rgb(0x00, 0x80, 0x80)},   {"GRAY", Rgb(0x80, 0x80, 0x80)},
    {"SILVER", Rgb(0xC0, 0xC0, 0xC0)}, {"RED", Rgb(0xFF, 0x00, 0x00)},
    {"LIME", Rgb(0x00, 0xFF, 0x00)},   {"YELLOW", Rgb(0xFF, 0xFF, 0x00)},
    {"BLUE", Rgb(0x00, 0x00, 0xFF)},   {"FUCHSIA", Rgb(0xFF, 0x00, 0xFF)},
    {"AQUA", Rgb(0x00, 0xFF, 0xFF)},   {"WHITE", Rgb(0xFF, 0xFF, 0xFF)}};

}  // namespace

bool ParseColour(std::string_view S, uint32_t& Value) {
  if (S.empty()) return false;
  // Ten characters are more than the longest name has, so cutting a long value cannot make it
  // match by mistake.
  std::string name = platform::AnsiUpperCase(S.substr(0, 10));
  for (const ColourRow& row : ColourRows)
    if (name == row.Name) {
      Value = row.Value;
      return true;
    }
  std::string hex(S);
  // Only the first number sign goes; a second one fails the digit check below.
  if (size_t sharp = hex.find('#'); sharp != std::string::npos) hex.erase(sharp, 1);
  // Short values are filled with zeros on the right, so "#FF" becomes "FF0000", pure red.
  if (hex.size() < 6) hex.append(6 - hex.size(), '0');
  // The whole value must be hexadecimal; red, green and blue are its first three byte pairs.
  for (char c : hex)
    if (platform::HexDigitValue(c) < 0) return false;
  auto pair = [&](int i) {
    return static_cast<uint32_t>(platform::HexDigitValue(hex[i]) * 16 + platform::HexDigitValue(hex[i + 1]));
  };
  Value = Rgb(pair(0), pair(2), pair(4));
  return true;
}

}  // namespace htmlview
