#pragma once
// The pieces the HTML writer builds text from: colours, escaped text, hint attributes, character
// set names, font sizes and font tags, the CSS of a font, and Symbol-font text as entities.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/Font.h"
#include "richdoc/base/ItemOptions.h"

namespace richdoc {

using platform::AnsiString;
using platform::TColor;

// "#RRGGBB" of the colour's RGB value (clWindowText is black), in double quotes when asked;
// empty for clNone. The CSS form is unquoted, and "transparent" for clNone.
AnsiString ColorToHTMLColor(TColor color, bool quoted);
AnsiString ColorToCSSColor(TColor color);

// Unless raw: "&", ">" and "<" as entities, and each pair of spaces as "&nbsp; ".
AnsiString MakeHTMLText(std::string_view s, bool raw);
// The same appended to out.
void AppendHTMLText(AnsiString& out, std::string_view s, bool raw);
// A value inside a double-quoted attribute: "&", "<", ">" and the double quote as entities.
AnsiString MakeHTMLAttribute(std::string_view s);

// The HTML charset name of a font character set; empty when it has none.
AnsiString GetHTMLCharset(uint8_t charset);
// The HTML font size (1..7) of a size in points.
int GetHTMLFontSize(int points);

// What the font tags look at in a text style.
struct TDVHTMLFont {
  AnsiString FontName = "Arial";
  int Size = 10;  // points
  TColor Color = platform::clWindowText;
  platform::TFontStyles Style = 0;
  int VShift = 0;  // below 0 subscript, above 0 superscript
};

// Tags that switch from the base font to the style: relative tags name only what differs from
// the base (the face compared case-insensitively); absolute ones state the whole style. The close
// tags undo what the open tags did, in reverse.
AnsiString GetFontOpenTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative);
AnsiString GetFontCloseTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative);
// The same for a list marker's font: no sub- or superscript, the face compared only when asked.
AnsiString GetMarkerFontOpenTags(platform::TFont& font, const TDVHTMLFont& base, bool relative, bool compareFace);
AnsiString GetMarkerFontCloseTags(platform::TFont& font, const TDVHTMLFont& base, bool relative, bool compareFace);

// CSS declarations of a font: weight, style, size, family (when asked), decoration and colour.
AnsiString GetFontCSS(platform::TFont& font, bool withFamily);

// Symbol-font text as HTML: each character 32..254 becomes its Greek letter, mathematical sign or
// arrow entity, or stays itself; other characters are dropped. Raw Unicode text has the font's
// private-use codes (from U+F000) moved down first.
// Wingdings text as numeric character references of the Unicode signs that look like its
// characters (8226, a bullet, for those without one).
AnsiString WingdingsTextToHTML(std::string_view s);
AnsiString SymbolTextToHTML(std::string_view s, TDVItemOptions options);

}  // namespace richdoc
