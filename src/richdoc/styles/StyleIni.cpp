/*
 * Turns style properties into ini values and back, and a font into one line of text and back.
 * Callers build a key with DVIniKey, then pass it to a writer and later to the matching reader.
 * Because the int, bool and color writers skip a value equal to the default, the reader needs that
 * same default or the property comes back changed. TDVIniKeyIndex copies a section's keys when it
 * is built, so keys written afterwards are not in it.
 */
#include "richdoc/styles/StyleIni.h"

#include <algorithm>
#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/StringList.h"
#include "platform/gfx/drawing/ColorNames.h"
#include "platform/gfx/text/Font.h"

namespace richdoc {

using namespace platform;

// A key with its own "%s" gives a new format: "P%s" with "Tab%s" makes "PTab%s". Any later "%s" in
// fmt is copied unchanged.
AnsiString DVIniKey(std::string_view fmt, std::string_view key) {
  const size_t at = fmt.find("%s");
  if (at == std::string_view::npos) return AnsiString(fmt);
  AnsiString result;
  result.reserve(fmt.size() - 2 + key.size());
  result += fmt.substr(0, at);
  result += key;
  result += fmt.substr(at + 2);
  return result;
}

void WriteDVIniInt(TIniFile& ini, std::string_view section, std::string_view key, int32_t value, int32_t def) {
  if (value != def) ini.WriteInteger(section, key, value);
}

void WriteDVIniBool(TIniFile& ini, std::string_view section, std::string_view key, bool value, bool def) {
  if (value != def) ini.WriteString(section, key, value ? "Yes" : "No");
}

void WriteDVIniColor(TIniFile& ini, std::string_view section, std::string_view key, TColor value, TColor def) {
  WriteDVIniInt(ini, section, key, static_cast<int32_t>(value), static_cast<int32_t>(def));
}

void WriteDVIniString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value) {
  AnsiString safe(value);
  // Characters are replaced one for one, so the length stays the same and a CR LF pair becomes two
  // spaces.
  std::replace_if(
      safe.begin(), safe.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  ini.WriteString(section, key, safe);
}

int32_t ReadDVIniInt(const TIniFile& ini, std::string_view section, std::string_view key, int32_t def, int32_t lo,
                     int32_t hi) {
  // A default within the range comes back from the clamp as it is: one lookup does.
  if (def >= lo && def <= hi) return std::clamp(ini.ReadInteger(section, key, def), lo, hi);
  // Reached only when def lies outside lo..hi, as -1 does for 0..10. Clamping would turn the -1 of
  // a missing key into 0, so absence is tested first.
  if (!ini.ValueExists(section, key)) return def;
  return std::clamp(ini.ReadInteger(section, key, def), lo, hi);
}

// An unknown value is not clamped to the nearest enumerator: with count 3, a stored 7 gives def,
// not 2.
int32_t ReadDVIniEnum(const TIniFile& ini, std::string_view section, std::string_view key, int32_t def, int32_t count) {
  const int32_t value = ini.ReadInteger(section, key, def);
  return value >= 0 && value < count ? value : def;
}

// Text other than YES, such as "1", reads as false even when def is true.
bool ReadDVIniBool(const TIniFile& ini, std::string_view section, std::string_view key, bool def) {
  // A missing key reads as the default's own text.
  return SameText(ini.ReadString(section, key, def ? "YES" : ""), "YES");
}

TColor ReadDVIniColor(const TIniFile& ini, std::string_view section, std::string_view key, TColor def) {
  return static_cast<TColor>(ini.ReadInteger(section, key, static_cast<int32_t>(def)));
}

// A value of 1200 characters becomes key_0 and key_1 with 500 each and key_2 with 200. An empty
// value writes no key at all.
void WriteDVIniLongString(TIniFile& ini, std::string_view section, std::string_view key, std::string_view value) {
  for (size_t at = 0, piece = 0; at < value.size(); at += DVIniLongTextPiece, ++piece)
    WriteDVIniString(ini, section, AnsiString(key) + "_" + IntToStr(static_cast<int64_t>(piece)),
                     value.substr(at, DVIniLongTextPiece));
}

AnsiString ReadDVIniLongString(const TIniFile& ini, std::string_view section, std::string_view key) {
  AnsiString value;
  for (int piece = 0; piece < DVIniMaxLongTextPieces; ++piece) {
    const AnsiString part = ini.ReadString(section, AnsiString(key) + "_" + IntToStr(piece), "");
    if (part.empty()) break;
    value += part;
  }
  return value;
}

TDVIniKeyIndex::TDVIniKeyIndex(const TIniFile& ini, std::string_view section) {
  TStringList keys;
  ini.ReadSection(section, keys);
  FKeys.reserve(static_cast<size_t>(keys.Count()));
  for (int i = 0; i < keys.Count(); ++i) FKeys.push_back(AnsiUpperCase(keys[i]));
  std::sort(FKeys.begin(), FKeys.end());
}

// Sorting puts keys with a common prefix side by side, so a binary search finds the first and a
// short walk the end. "tab1" also matches "TAB10". The span points into FKeys and is valid only
// while this index lives.
std::span<const AnsiString> TDVIniKeyIndex::StartingWith(std::string_view prefix) const {
  const AnsiString folded = AnsiUpperCase(prefix);
  const auto first = std::lower_bound(FKeys.begin(), FKeys.end(), folded);
  auto last = first;
  while (last != FKeys.end() && last->starts_with(folded)) ++last;
  return {first, last};
}

AnsiString DVFontToString(const TFont& font) {
  AnsiString styles;
  if (font.Style() & fsBold) styles += 'B';
  if (font.Style() & fsItalic) styles += 'I';
  if (font.Style() & fsUnderline) styles += 'U';
  if (font.Style() & fsStrikeOut) styles += 'S';
  return font.Name() + "," + IntToStr(font.Height()) + "," + styles + "," + IntToStr(static_cast<int>(font.Pitch())) +
         "," + ColorToString(font.Color()) + "," + IntToStr(font.Charset());
}

void DVStringToFont(std::string_view s, TFont& font) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    // A field is stored before the end is tested, so even an empty string yields one field and
    // fields[0] exists.
    const size_t comma = s.find(',', start);
    fields.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  int64_t number = 0;
  if (!fields[0].empty()) font.SetName(AnsiString(fields[0]));
  // Parsed as 64 bits, so a number too large for int is still clamped correctly.
  if (fields.size() > 1 && TryStrToInt(fields[1], number))
    font.SetHeight(static_cast<int>(std::clamp<int64_t>(number, -DVIniMaxPixels, DVIniMaxPixels)));
  // A third field that is present but empty clears all styles; only a missing one keeps them.
  // Unknown letters are skipped.
  if (fields.size() > 2) {
    TFontStyles styles = 0;
    for (char c : fields[2]) {
      switch (c) {
        case 'B':
        case 'b': styles |= fsBold; break;
        case 'I':
        case 'i': styles |= fsItalic; break;
        case 'U':
        case 'u': styles |= fsUnderline; break;
        case 'S':
        case 's': styles |= fsStrikeOut; break;
        default: break;
      }
    }
    font.SetStyle(styles);
  }
  if (fields.size() > 3 && TryStrToInt(fields[3], number) && number >= fpDefault && number <= fpFixed)
    font.SetPitch(static_cast<TFontPitch>(number));
  TColor color = 0;
  if (fields.size() > 4 && TryStringToColor(fields[4], color)) font.SetColor(color);
  if (fields.size() > 5 && TryStrToInt(fields[5], number) && number >= 0 && number <= 255)
    font.SetCharset(static_cast<TFontCharset>(number));
}

}  // namespace richdoc
