/*
 * Finds a text style by its looks through a hash index instead of a walk over the sheet. FindOrAdd
 * brings the index up to the sheet's end, compares the wanted style with those that share its key,
 * and appends a copy when none is both equal and accepted. Key may mix only values that Equal
 * compares exactly, or equal styles would land in different lists.
 */
#include "richedit/import/TextStyleIndex.h"

#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/styles/FontInfo.h"

namespace richedit {

using richdoc::TFontInfo;

bool TDVTextStyleIndex::Equal(const TFontInfo& style, const TFontInfo& wanted) {
  // All-caps is the one StyleEx bit text brings; a style with any other (overline) is not this
  // text's style.
  return platform::SameText(style.FontName(), wanted.FontName()) && style.Size() == wanted.Size() &&
         style.Color() == wanted.Color() && style.BackColor() == wanted.BackColor() &&
         style.Style() == wanted.Style() && style.StyleEx() == wanted.StyleEx() &&
         (style.Charset() == platform::DEFAULT_CHARSET || style.Charset() == wanted.Charset()) &&
         style.CharScale() == wanted.CharScale() && style.CharSpacing() == wanted.CharSpacing() &&
         VShiftSign(style.VShift()) == VShiftSign(wanted.VShift()) && style.Unicode() == wanted.Unicode();
}

uint64_t TDVTextStyleIndex::Key(const TFontInfo& style) {
  // Upper-cased because Equal ignores case; the charset stays out, as a default one matches any
  // other.
  uint64_t key = std::hash<std::string_view>{}(platform::AnsiUpperCase(style.FontName()));
  const auto mix = [&key](int64_t value) {
    key ^= static_cast<uint64_t>(value) + 0x9E3779B97F4A7C15ULL + (key << 6) + (key >> 2);
  };
  mix(style.Size());
  mix(style.Color());
  mix(style.BackColor());
  mix(style.Style());
  mix(style.StyleEx());
  mix(style.CharScale());
  mix(style.CharSpacing());
  mix(VShiftSign(style.VShift()));
  mix(style.Unicode() ? 1 : 0);
  return key;
}

void TDVTextStyleIndex::Clear() {
  FIndex.clear();
  FIndexed = 0;
}

int TDVTextStyleIndex::FindOrAdd(richdoc::TFontInfos& styles, const TFontInfo& wanted,
                                 const std::function<bool(int)>& accept) {
  // In a shorter sheet the positions kept here may mean other styles.
  if (styles.Count() < FIndexed) Clear();
  for (; FIndexed < styles.Count(); ++FIndexed) FIndex[Key(*styles.Items(FIndexed))].push_back(FIndexed);
  // The first of the candidates is the one a walk over the whole sheet would find.
  std::vector<int>& candidates = FIndex[Key(wanted)];
  for (const int i : candidates)
    if (Equal(*styles.Items(i), wanted) && accept(i)) return i;
  TFontInfo* added = styles.Add();
  added->Assign(&wanted);
  added->SetStandard(false);
  // Indexed at once under the key just looked up, so FIndexed again equals the sheet's count.
  candidates.push_back(FIndexed++);
  return styles.Count() - 1;
}

}  // namespace richedit
