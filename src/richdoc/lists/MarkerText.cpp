/*
 * Turns a counter into decimal, alphabetic or Roman text and puts such texts into a level's format
 * string. TDVMarkerItemInfo::UpdateDisplayString calls MarkerCounterToText once or more for the
 * levels it needs, then hands the results, indexed by level, to FormatMarkerText.
 */
#include "richdoc/lists/MarkerText.h"

#include <algorithm>
#include <array>

namespace richdoc {

using namespace platform;

namespace {

AnsiString AlphaText(int32_t value, char first) {
  AnsiString text;
  // Letters count without a zero, hence the v - 1: 26 is "z", 27 "aa" and 28 "ab". Zero and
  // negative values give an empty text.
  for (int64_t v = value; v > 0; v = (v - 1) / 26) text.insert(text.begin(), static_cast<char>(first + (v - 1) % 26));
  return text;
}

AnsiString RomanText(int32_t value, bool lower) {
  if (value <= 0) return "?";
  static constexpr std::array<std::pair<int, const char*>, 13> kRoman = {{{1000, "M"},
                                                                          {900, "CM"},
                                                                          {500, "D"},
                                                                          {400, "CD"},
                                                                          {100, "C"},
                                                                          {90, "XC"},
                                                                          {50, "L"},
                                                                          {40, "XL"},
                                                                          {10, "X"},
                                                                          {9, "IX"},
                                                                          {5, "V"},
                                                                          {4, "IV"},
                                                                          {1, "I"}}};
  // The cap bounds the run of "M"s that a huge counter would produce. The table falls from 1000 to
  // 1 with the subtractive pairs in place, so 1994 becomes "MCMXCIV".
  int32_t rest = std::min(value, DVMaxRomanValue);
  AnsiString text;
  for (const auto& [amount, letters] : kRoman)
    for (; rest >= amount; rest -= amount) text += letters;
  return lower ? LowerCase(text) : text;
}

// Reads a run of digits at s[i], held to limit; false when there is none.
bool ReadNumber(std::string_view s, size_t& i, int limit, int& value) {
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  // Held to limit after every digit, so a long run of digits is read to its end without
  // overflowing.
  int64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = std::min<int64_t>(v * 10 + (s[i++] - '0'), limit);
  value = static_cast<int>(v);
  return true;
}

}  // namespace

AnsiString MarkerCounterToText(int32_t value, TDVListType listType) {
  switch (listType) {
    case dvlstDecimal:
    case dvlstImageListCounter: return IntToStr(value);
    case dvlstLowerAlpha: return AlphaText(value, 'a');
    case dvlstUpperAlpha: return AlphaText(value, 'A');
    case dvlstLowerRoman: return RomanText(value, true);
    case dvlstUpperRoman: return RomanText(value, false);
    default: return {};
  }
}

AnsiString FormatMarkerText(std::string_view format, std::span<const AnsiString> texts) {
  constexpr int kMaxWidth = 256;
  AnsiString out;
  int next = 0;
  for (size_t i = 0; i < format.size() && out.size() < DVMaxMarkerTextLength;) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // % [index :] [-] [width] [. precision] s
    size_t j = i + 1;
    int index = next, number = 0, width = 0, precision = -1;
    const size_t digits = j;
    // A number is an index only when a colon follows; otherwise j goes back and it is read again
    // as the width, which has a higher limit.
    if (ReadNumber(format, j, DVMarkerTextLevels, number)) {
      if (j < format.size() && format[j] == ':') {
        index = number;
        ++j;
      } else {
        j = digits;  // the number was the width
      }
    }
    const bool left = j < format.size() && format[j] == '-';
    if (left) ++j;
    ReadNumber(format, j, kMaxWidth, width);
    if (j < format.size() && format[j] == '.') {
      ++j;
      // A point without digits means precision 0 and an empty text, while -1 leaves the text
      // whole.
      precision = 0;
      ReadNumber(format, j, kMaxWidth, precision);
    }
    if (j >= format.size() || (format[j] != 's' && format[j] != 'S')) {
      out += format[i++];  // not a placeholder: the "%" stands as written
      continue;
    }
    // An index without a text gives an empty one, which is still padded to the width.
    AnsiString text = index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(index)] : "";
    if (precision >= 0 && text.size() > static_cast<size_t>(precision)) text.resize(static_cast<size_t>(precision));
    if (text.size() < static_cast<size_t>(width)) {
      const AnsiString pad(static_cast<size_t>(width) - text.size(), ' ');
      // With the text "7", "%0:3s" gives two spaces and "7", and "%0:-3s" gives "7" and two
      // spaces.
      text = left ? text + pad : pad + text;
    }
    out += text;
    // A placeholder without an index takes the text after the last one used: in "%1:s.%s" the
    // second takes index 2.
    next = index + 1;
    i = j + 1;
  }
  // The loop tests the length only between steps, so the last text put in may run past the limit.
  if (out.size() > DVMaxMarkerTextLength) out.resize(DVMaxMarkerTextLength);
  return out;
}

}  // namespace richdoc
