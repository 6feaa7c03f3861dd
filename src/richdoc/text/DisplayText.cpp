/*
 * Turns stored item text into its display form; plain text is at most upper-cased, while Unicode
 * text is widened, altered and packed back into raw bytes.
 */
#include "richdoc/text/DisplayText.h"

#include <algorithm>

#include "platform/base/CodePage.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {

using namespace platform;

namespace {
constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kSoftHyphenMark = 0x00AC;
}  // namespace

AnsiString GetDisplayText(std::string_view s, TDVItemOptions options, TDVDisplayTextFlags flags) {
  if (!IsUnicodeItem(options)) return (flags & dvdtAllCaps) ? AnsiUpperCase(s) : AnsiString(s);
  WideString w = RawUnicodeToWide(s);
  if (flags & dvdtAllCaps) CharUpperBuffW(w.data(), static_cast<uint32_t>(w.size()));
  const bool showSpecial = (flags & dvdtShowSpecialCharacters) != 0;
  size_t end = w.size();
  if (!showSpecial && (flags & dvdtAtLineEnd) && end > 0) --end;
  for (size_t i = 0; i < end; ++i)
    if (w[i] == kSoftHyphen) w[i] = showSpecial ? kSoftHyphenMark : kZeroWidthSpace;
  // Done last, this also drops the spaces just put in for soft hyphens: a, soft hyphen, b becomes
  // ab when special characters are hidden.
  if (flags & dvdtRemoveZeroWidthSpaces) std::erase(w, kZeroWidthSpace);
  return WideToRawUnicode(w);
}

}  // namespace richdoc
