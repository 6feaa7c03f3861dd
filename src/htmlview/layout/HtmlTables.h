#pragma once
// The fixed HTML vocabulary of the viewer: tag and attribute names, which tags keep their
// attributes, character sets named by a META content type, the FONT size steps and the
// alignment words.
#include <cstdint>
#include <string_view>

#include "htmlview/parser/HtmlSymbols.h"

namespace htmlview {

// The symbol of an upper-cased tag name: the start symbol, or for an end tag the end symbol;
// OtherSy for an unknown name or the end of a tag that has no end symbol.
Symb TagSymbol(std::string_view upperName, bool endTag);
// The symbol of an upper-cased attribute name, UnknownAttr when it is not in the table.
Symb AttributeSymbol(std::string_view upperName);
// Whether the reader keeps the attributes of this start tag for the builder.
bool KeepsAttributes(Symb startTag);
// The name of a symbol for dumps and messages: "B", "/B", "HREF", "Text", ...
std::string_view SymbolName(Symb sy);

// Searches a META content value for the character-set names, in table order, as substrings of
// the lower-cased value; false leaves charset unchanged.
bool CharsetFromContent(std::string_view content, uint8_t& charset);

// Font size in points for a FONT size index 1..7 (clamped), proportional or fixed-pitch.
int FontSizeOfIndex(int index, bool fixedPitch);

// How a section's lines or a table sit across their room.
enum TJustify : uint8_t { jsNone = 0, jsLeft = 1, jsCenter = 2, jsRight = 3 };
// ALIGN words: "left", "center", "right"; jsNone for any other word.
TJustify AlignmentFromWord(std::string_view value);

enum TVAlignment : uint8_t { vaTop, vaMiddle, vaBottom };
// VALIGN words: "top" and "baseline" top, "middle", "bottom"; false for any other word.
bool VAlignmentFromWord(std::string_view value, TVAlignment& alignment);

}  // namespace htmlview
