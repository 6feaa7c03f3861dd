#include "richdoc/rtf/RTFKeywords.h"

#include <array>

namespace richdoc {

namespace {

// The rows that stand for characters from 128 up, gathered once so that the writer's per-character
// question looks at a handful of rows, not the whole table.
struct TRTFCharacterRow {
  char16_t Code;
  bool Unicode;  // a UTF-16 character (else an 8-bit one)
  std::string_view Word;
};

constexpr bool IsHighCharacterRow(const TDVRTFSymbol& s) {
  return (s.Kind == rtfkCharacter && s.Index >= 128) || s.Kind == rtfkUnicodeChar;
}

constexpr size_t HighCharacterRowCount() {
  size_t n = 0;
  for (const TDVRTFSymbol& s : RTFKeywords) n += IsHighCharacterRow(s) ? 1 : 0;
  return n;
}

constexpr auto RTFCharacterRows = [] {
  std::array<TRTFCharacterRow, HighCharacterRowCount()> rows{};
  size_t n = 0;
  for (const TDVRTFSymbol& s : RTFKeywords)
    if (IsHighCharacterRow(s)) {
      const bool unicode = s.Kind == rtfkUnicodeChar;
      rows[n++] = {static_cast<char16_t>(unicode ? s.Default : s.Index), unicode, s.Keyword};
    }
  return rows;
}();

}  // namespace

std::string_view RTFCharacterWord(char16_t c, bool unicode) {
  if (c < 128) return {};
  for (const TRTFCharacterRow& row : RTFCharacterRows)
    if (row.Code == c && (unicode || !row.Unicode)) return row.Word;
  return {};
}

std::string_view RTFValueWord(TDVRTFPropertyWord property, int32_t value) {
  for (const TDVRTFSymbol& s : RTFKeywords)
    if (s.Kind == rtfkProperty && s.UseDefault && s.Index == property && s.Default == value) return s.Keyword;
  return {};
}

}  // namespace richdoc
