/*
 * Turns text, colours and fonts into HTML and CSS fragments, returned as strings or appended to
 * one. No state is kept between calls, so the caller has to join the fragments in the right order.
 * Font tags come in pairs: the open and the close functions each work out the same differences
 * from the style, the base and the flags, so both need the same arguments or the tags will not
 * match. List marker fonts are first converted to a TDVHTMLFont and then take the same path.
 * Symbol and Wingdings text goes character by character through mappings of its own.
 */
#include "richdoc/util/HTMLUtils.h"

#include <algorithm>
#include <array>

#include "richdoc/text/ItemText.h"
#include "richdoc/util/StrUtils.h"

namespace richdoc {

using namespace platform;

AnsiString ColorToHTMLColor(TColor color, bool quoted) {
  if (color == clNone) return {};
  // Window text is fixed to black instead of being resolved, so the output does not follow the
  // system's colour settings.
  const TColor rgb = color == clWindowText ? clBlack : ColorToRGB(color);
  // A colour value holds red in its lowest byte, the reverse of HTML's order, so the channels are
  // taken out one by one: red 255, green 128, blue 0 gives #FF8000.
  const AnsiString text = Format("#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  return quoted ? "\"" + text + "\"" : text;
}

AnsiString ColorToCSSColor(TColor color) {
  return color == clNone ? AnsiString("transparent") : ColorToHTMLColor(color, false);
}

AnsiString MakeHTMLText(std::string_view s, bool raw) {
  AnsiString out;
  AppendHTMLText(out, s, raw);
  return out;
}

void AppendHTMLText(AnsiString& out, std::string_view s, bool raw) {
  // Raw text is passed through unchanged, so it has to be valid HTML already.
  if (raw) {
    out += s;
    return;
  }
  // One pass. A pair of spaces becomes "&nbsp; ", whose own space pairs with a next one again, so
  // a run of n spaces is n - 1 "&nbsp;" and a space.
  out.reserve(out.size() + s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    switch (const char c = s[i]) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case ' ':
        // Only a space followed by another one is replaced, which leaves single spaces as places
        // to break the line. The look-ahead ends with s: a run of spaces split over two calls is
        // treated as two separate runs.
        if (i + 1 < s.size() && s[i + 1] == ' ')
          out += "&nbsp;";
        else
          out += ' ';
        break;
      default: out += c;
    }
  }
}

// Unlike AppendHTMLText this keeps runs of spaces as they are. Single quotes are not replaced
// either, so the result fits only between double quotes.
AnsiString MakeHTMLAttribute(std::string_view s) {
  AnsiString out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

AnsiString GetHTMLCharset(uint8_t charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET: return "shift_jis";
    case GB2312_CHARSET: return "gb2312";
    case CHINESEBIG5_CHARSET: return "big5";
    case GREEK_CHARSET: return "Windows-1253";
    case TURKISH_CHARSET: return "Windows-1254";
    case VIETNAMESE_CHARSET: return "Windows-1258";
    case HEBREW_CHARSET: return "Windows-1255";
    case ARABIC_CHARSET: return "Windows-1256";
    case BALTIC_CHARSET: return "Windows-1257";
    case RUSSIAN_CHARSET: return "Windows-1251";
    case THAI_CHARSET: return "Windows-874";
    case EASTEUROPE_CHARSET: return "Windows-1250";
    case OEM_CHARSET: return "ascii";
    default: return {};
  }
}

// Each limit is the largest point size that still gets that HTML size: 11 and 12 give 3, 13 gives
// 4, and everything above 24 gives 7. Zero and negative sizes give 1.
int GetHTMLFontSize(int points) {
  if (points <= 8) return 1;
  if (points <= 10) return 2;
  if (points <= 12) return 3;
  if (points <= 14) return 4;
  if (points <= 18) return 5;
  if (points <= 24) return 6;
  return 7;
}

namespace {

// Effects in the order their tags open; they close in the reverse order.
struct TEffect {
  TFontStyles Bit;
  const char* Open;
  const char* Close;
};
// OpenEffects walks this table forwards and CloseEffects backwards, which keeps the tags nested:
// bold with underline opens as <B><U> and closes as </U></B>. A new effect needs only an entry
// here.
constexpr TEffect kEffects[] = {
    {fsBold, "<B>", "</B>"}, {fsItalic, "<I>", "</I>"}, {fsUnderline, "<U>", "</U>"}, {fsStrikeOut, "<S>", "</S>"}};

// Effects in `from` and not in `without`, as open tags (B, I, U, S) or close tags (S, U, I, B).
AnsiString OpenEffects(TFontStyles from, TFontStyles without) {
  AnsiString out;
  for (const TEffect& e : kEffects)
    if ((from & e.Bit) && !(without & e.Bit)) out += e.Open;
  return out;
}
AnsiString CloseEffects(TFontStyles from, TFontStyles without) {
  AnsiString out;
  for (auto e = std::rbegin(kEffects); e != std::rend(kEffects); ++e)
    if ((from & e->Bit) && !(without & e->Bit)) out += e->Close;
  return out;
}

// The attributes of the FONT tag; a FONT tag is opened (and closed) when there are any.
AnsiString FontAttributes(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative, bool compareFace) {
  AnsiString attrs;
  // Sizes are compared in points, before they are mapped to HTML sizes, so 11 against a base of 12
  // still writes size=3.
  if (!relative || style.Size != base.Size) attrs += Format(" size=%d", GetHTMLFontSize(style.Size));
  if (!relative || style.Color != base.Color) {
    // clNone yields an empty string, and the attribute is then left out, even in absolute mode.
    const AnsiString color = ColorToHTMLColor(style.Color, true);
    if (!color.empty()) attrs += " color=" + color;
  }
  // compareFace matters only for relative tags. Absolute ones name the face regardless, so their
  // attributes are never empty and they always get a FONT tag.
  if (!relative || (compareFace && !SameText(style.FontName, base.FontName)))
    attrs += " face=\"" + style.FontName + "\"";
  return attrs;
}

AnsiString OpenTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative, bool compareFace) {
  const AnsiString attrs = FontAttributes(style, base, relative, compareFace);
  AnsiString out = attrs.empty() ? AnsiString() : "<FONT" + attrs + ">";
  // Relative tags also end the effects of the base that the style lacks. With a bold base and an
  // italic style this writes </B><I>, and CloseTags later writes </I><B> to bring the base back.
  if (relative)
    out += CloseEffects(base.Style, style.Style) + OpenEffects(style.Style, base.Style);
  else
    out += OpenEffects(style.Style, 0);
  // The base's VShift is not looked at, even for relative tags: a shifted style always opens its
  // own tag.
  if (style.VShift < 0) out += "<SUB>";
  if (style.VShift > 0) out += "<SUP>";
  return out;
}

// Undoes OpenTags from the inside out: the shift first, then the effects, the FONT tag last. The
// attributes are worked out again only to learn whether OpenTags wrote a FONT tag.
AnsiString CloseTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative, bool compareFace) {
  AnsiString out = style.VShift < 0 ? "</SUB>" : style.VShift > 0 ? "</SUP>" : "";
  if (relative)
    out += CloseEffects(style.Style, base.Style) + OpenEffects(base.Style, style.Style);
  else
    out += CloseEffects(style.Style, 0);
  if (!FontAttributes(style, base, relative, compareFace).empty()) out += "</FONT>";
  return out;
}

// The zero VShift keeps OpenTags and CloseTags from writing SUB or SUP for a marker.
TDVHTMLFont MarkerFont(TFont& font) { return {font.Name(), font.Size(), font.Color(), font.Style(), 0}; }

}  // namespace

AnsiString GetFontOpenTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative) {
  return OpenTags(style, base, relative, true);
}

AnsiString GetFontCloseTags(const TDVHTMLFont& style, const TDVHTMLFont& base, bool relative) {
  return CloseTags(style, base, relative, true);
}

AnsiString GetMarkerFontOpenTags(TFont& font, const TDVHTMLFont& base, bool relative, bool compareFace) {
  return OpenTags(MarkerFont(font), base, relative, compareFace);
}

AnsiString GetMarkerFontCloseTags(TFont& font, const TDVHTMLFont& base, bool relative, bool compareFace) {
  return CloseTags(MarkerFont(font), base, relative, compareFace);
}

AnsiString GetFontCSS(TFont& font, bool withFamily) {
  AnsiString css;
  if (font.Style() & fsBold) AppendWithSpace(css, "font-weight: bold;");
  if (font.Style() & fsItalic) AppendWithSpace(css, "font-style: italic;");
  const int size = font.Size();
  // A size below 1 cannot serve as a point size, so the font's height is written in pixels
  // instead.
  AppendWithSpace(css, size >= 1 ? Format("font-size: %dpt;", size) : Format("font-size: %dpx;", font.Height()));
  if (withFamily) {
    // Text in these two fonts is turned into Unicode signs by SymbolTextToHTML and
    // WingdingsTextToHTML, so the family has to be one that shows Unicode text, not the original
    // symbol font.
    const bool symbolic = SameText(font.Name(), "Symbol") || SameText(font.Name(), "Wingdings");
    AppendWithSpace(
        css, Format("font-family: %s;", symbolic ? AnsiString("'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'")
                                                 : "'" + font.Name() + "'"));
  }
  // Both lines go into a single declaration, because a second text-decoration would replace the
  // first instead of adding to it.
  AnsiString decoration;
  if (font.Style() & fsUnderline) AppendWithSpace(decoration, "underline");
  if (font.Style() & fsStrikeOut) AppendWithSpace(decoration, "line-through");
  if (!decoration.empty()) AppendWithSpace(css, "text-decoration: " + decoration + ";");
  AppendWithSpace(css, "color: " + ColorToHTMLColor(font.Color(), false) + ";");
  return css;
}

namespace {

// The Symbol font's characters that have HTML entities; all other codes stand for themselves.
constexpr std::pair<uint8_t, const char*> kSymbolEntities[] = {
    {34, "forall"},  {36, "exist"},    {64, "cong"},   {65, "Alpha"},    {66, "Beta"},    {67, "Chi"},
    {68, "Delta"},   {69, "Epsilon"},  {70, "Phi"},    {71, "Gamma"},    {72, "Eta"},     {73, "Iota"},
    {74, "#977"},    {75, "Kappa"},    {76, "Lambda"}, {77, "Mu"},       {78, "Nu"},      {79, "Omicron"},
    {80, "Pi"},      {81, "Theta"},    {82, "Rho"},    {83, "Sigma"},    {84, "Tau"},     {85, "Upsilon"},
    {86, "sigmaf"},  {87, "Omega"},    {88, "Xi"},     {89, "Psi"},      {90, "Zeta"},    {92, "there4"},
    {94, "perp"},    {97, "alpha"},    {98, "beta"},   {99, "chi"},      {100, "delta"},  {101, "epsilon"},
    {102, "#981"},   {103, "gamma"},   {104, "eta"},   {105, "iota"},    {106, "phi"},    {107, "kappa"},
    {108, "lambda"}, {109, "mu"},      {110, "nu"},    {111, "omicron"}, {112, "pi"},     {113, "theta"},
    {114, "rho"},    {115, "sigma"},   {116, "tau"},   {117, "upsilon"}, {118, "#982"},   {119, "omega"},
    {120, "xi"},     {121, "psi"},     {122, "zeta"},  {161, "#978"},    {162, "prime"},  {163, "le"},
    {164, "frasl"},  {165, "infin"},   {166, "fnof"},  {167, "clubs"},   {168, "diams"},  {169, "hearts"},
    {170, "spades"}, {171, "harr"},    {172, "larr"},  {173, "uarr"},    {174, "rarr"},   {175, "darr"},
    {177, "plusmn"}, {178, "Prime"},   {179, "ge"},    {180, "times"},   {181, "prop"},   {182, "part"},
    {183, "bull"},   {184, "divide"},  {185, "ne"},    {186, "equiv"},   {187, "asymp"},  {188, "hellip"},
    {191, "crarr"},  {192, "alefsym"}, {193, "image"}, {194, "real"},    {195, "weierp"}, {196, "otimes"},
    {197, "oplus"},  {198, "empty"},   {199, "cap"},   {200, "cup"},     {201, "sup"},    {202, "supe"},
    {203, "nsub"},   {204, "sub"},     {205, "sube"},  {206, "isin"},    {207, "notin"},  {208, "ang"},
    {209, "nabla"},  {210, "reg"},     {211, "copy"},  {212, "trade"},   {213, "prod"},   {214, "radic"},
    {215, "sdot"},   {216, "not"},     {217, "and"},   {218, "or"},      {219, "hArr"},   {220, "lArr"},
    {221, "uArr"},   {222, "rArr"},    {223, "dArr"},  {224, "loz"},     {225, "lang"},   {226, "reg"},
    {227, "copy"},   {228, "trade"},   {229, "sum"},   {240, "euro"},    {241, "rang"},   {242, "int"},
    {243, "#8992"},  {245, "#8993"},
};

// Spreads the pairs at compile time into an array indexed by character code, so a lookup needs no
// search. Codes without an entity stay null, and if a code were listed twice the later entry would
// win.
constexpr std::array<const char*, 256> kSymbolTable = [] {
  std::array<const char*, 256> table{};
  for (const auto& [code, entity] : kSymbolEntities) table[code] = entity;
  return table;
}();

void AppendSymbolChar(AnsiString& out, uint32_t code) {
  // This check also keeps the index within the table's 256 entries, since code can be any 16-bit
  // character of a Unicode item.
  if (code < 32 || code > 254) return;
  // Code 97 becomes &alpha;. Entries that start with # give numeric references in the same way, so
  // 74 becomes &#977;. Code 49 has no entry and is written as the digit 1.
  if (const char* entity = kSymbolTable[code]) {
    out += '&';
    out += entity;
    out += ';';
  } else {
    out += static_cast<char>(code);
  }
}

}  // namespace

namespace {

// Single codes are matched first, then the ranges below, and whatever is left becomes the bullet
// 8226.
int WingdingsToUnicode(uint8_t c) {
  switch (c) {
    case 40: return 9742;
    case 69: return 9756;
    case 70: return 9758;
    case 74: return 9786;
    case 82: return 9788;
    case 92: return 2384;
    case 107: return 38;
    case 108: return 9679;
    case 109: case 161: case 162: case 163: case 166: return 9675;
    case 110: return 9632;
    case 111: case 112: case 113: case 114: case 120: case 121: case 122: case 127: case 168: case 253: case 254:
    case 255: return 9633;
    case 115: case 116: case 119: return 9830;
    case 117: case 118: return 9670;
    case 158: return 183;
    case 160: case 167: return 9642;
    case 164: case 165: return 9678;
    case 213: case 215: case 219: case 223: case 231: case 239: return 9668;
    case 214: case 216: case 220: case 224: case 232: case 240: return 9658;
    case 217: case 221: case 225: case 233: case 241: return 9650;
    case 218: case 222: case 226: case 234: case 242: return 9660;
    case 249: case 250: return 9643;
    default: break;
  }
  // The two ranges run in parallel onto the ASCII digits: 129 - 80 and 140 - 91 are both 49, the
  // digit 1.
  if (c >= 128 && c <= 138) return c - 80;
  if (c >= 139 && c <= 149) return c - 91;
  if (c >= 169 && c <= 182) return 9733;
  if (c >= 183 && c <= 194) return 9678;
  return 8226;
}

}  // namespace

AnsiString WingdingsTextToHTML(std::string_view s) {
  AnsiString out;
  // Every byte becomes a numeric reference, so the result is plain ASCII and needs no escaping;
  // byte 108 gives &#9679;. The cast keeps bytes from 128 up from turning negative.
  for (const char ch : s) out += Format("&#%d;", WingdingsToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

AnsiString SymbolTextToHTML(std::string_view s, TDVItemOptions options) {
  AnsiString out;
  out.reserve(s.size() * 2);
  if (!IsUnicodeItem(options)) {
    for (char ch : s) AppendSymbolChar(out, static_cast<uint8_t>(ch));
    return out;
  }
  // Both forms of a code are accepted: U+F061 is moved down to 97 and gives &alpha;, just as a
  // plain 97 does. Characters still above 254 afterwards, such as U+0391, are dropped by
  // AppendSymbolChar.
  for (char16_t c : RawUnicodeToWide(s)) AppendSymbolChar(out, c > 0xEFFF ? c - 0xF000u : c);
  return out;
}

}  // namespace richdoc
