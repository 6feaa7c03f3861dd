/*
 * Turns colour values into text and back through one table of names, searched from the top in both
 * directions. ColorToString asks ColorToIdent for a name and falls back to hexadecimal;
 * TryStringToColor asks IdentToColor first and then parses a number. Both lookups write their
 * output only on a match, and the two callers rely on that for their fallbacks.
 */
#include "platform/gfx/drawing/ColorNames.h"

#include <array>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

// In the library's order: the first of two names for one colour wins when writing.
constexpr std::array<std::pair<TColor, std::string_view>, 52> kColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

}  // namespace

bool ColorToIdent(TColor color, AnsiString& ident) {
  // The whole 32-bit value must match, so red with a palette bit set (0x020000FF) gets no name.
  for (const auto& [value, name] : kColorNames)
    if (value == color) {
      ident = AnsiString(name);
      return true;
    }
  return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
  for (const auto& [value, name] : kColorNames)
    if (SameText(name, ident)) {
      color = value;
      return true;
    }
  return false;
}

AnsiString ColorToString(TColor color) {
  AnsiString ident;
  if (ColorToIdent(color, ident)) return ident;
  // Eight digits keep the top byte, which marks system colours: index 25 has no name and becomes
  // "$FF000019".
  return "$" + IntToHex(color, 8);
}

bool TryStringToColor(std::string_view s, TColor& color) {
  if (IdentToColor(s, color)) return true;
  // 64 bits wide because system colours exceed INT32_MAX; "$FF000019" is 4278190105.
  int64_t value = 0;
  // The range spans signed and unsigned 32-bit numbers, and color is still untouched when this
  // fails.
  if (!TryStrToInt(s, value) || value < INT32_MIN || value > UINT32_MAX) return false;
  // A negative number keeps its 32-bit pattern: -16777201 becomes 0xFF00000F, which is clBtnFace.
  color = static_cast<TColor>(value);
  return true;
}

}  // namespace platform
