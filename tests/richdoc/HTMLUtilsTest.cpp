/*
 * Checks the string helpers that the HTML export builds on: colours, escaping, hints, charset
 * names, font sizes, font tags, font CSS and the Symbol font's characters. The tests share no
 * state; they mostly run tables of inputs against exact output. Opening and closing tags come from
 * separate functions, so they are checked side by side with the same arguments, since a mismatch
 * would leave tags unbalanced in a page.
 */
#include <gtest/gtest.h>

#include <string>

#include "richdoc/export/HTMLExport.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/util/HTMLUtils.h"

using namespace richdoc;
using namespace platform;

TEST(HTMLUtils, Colours) {
  struct Case {
    TColor color;
    const char *html, *css;
  } cases[] = {
      {clRed, "#FF0000", "#FF0000"},        {clWindowText, "#000000", "#000000"}, {clNone, "", "transparent"},
      {clBtnFace, "#C0C0C0", "#C0C0C0"},   {0x123456, "#563412", "#563412"},     {clWhite, "#FFFFFF", "#FFFFFF"},
  };
  // A TColor keeps red in its lowest byte, so 0x123456 is red 56, green 34, blue 12 and is written
  // #563412. For clNone the HTML form is empty, while CSS has the word transparent for it.
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToHTMLColor(c.color, false), c.html);
    EXPECT_EQ(ColorToCSSColor(c.color), c.css);
  }
  EXPECT_EQ(ColorToHTMLColor(clRed, true), "\"#FF0000\"");
  // Asking for quotes must not turn "no colour" into an empty pair of quotes; the result stays
  // empty so a caller can tell there is nothing to write.
  EXPECT_EQ(ColorToHTMLColor(clNone, true), "");
}

TEST(HTMLUtils, Escaping) {
  struct Case {
    const char* s;
    bool raw;
    const char* html;
  } cases[] = {
      {"a&b<c>d", false, "a&amp;b&lt;c&gt;d"}, {"&amp;", false, "&amp;amp;"}, {"a  b", false, "a&nbsp; b"},
      {"a   b", false, "a&nbsp;&nbsp; b"},     {"a b ", false, "a b "},       {"<b>  &", true, "<b>  &"},
      {"    ", false, "&nbsp;&nbsp;&nbsp; "}, {" a  ", false, " a&nbsp; "},  {"<  >&", false, "&lt;&nbsp; &gt;&amp;"},
      {"", false, ""},
  };
  // In a run of spaces each but the last becomes &nbsp;, so three spaces give two &nbsp; and one
  // plain space; a single space stays plain even at either end. Text that already looks like an
  // entity is escaped again, and the raw flag passes everything through unchanged.
  for (const Case& c : cases) EXPECT_EQ(MakeHTMLText(c.s, c.raw), c.html) << c.s;
}

TEST(HTMLUtils, AttributeValuesEscapeQuotesToo) {
  // Unlike element text, an attribute value keeps its double spaces as they are, but its double
  // quotes must be escaped or they would end the value.
  EXPECT_EQ(MakeHTMLAttribute("a\"b&c<d>e  f"), "a&quot;b&amp;c&lt;d&gt;e  f");
  EXPECT_EQ(MakeHTMLAttribute(""), "");
}

TEST(HTMLUtils, HintAttributes) {
  EXPECT_EQ(MakeHintAttribute(dvhfHTML, "say \"hi\""), "title=\"say 'hi'\"");
  // In the RTF form the backslash and both braces, which are RTF syntax, each become an
  // underscore, and the byte E9 is written as a hexadecimal escape. Double quotes become single
  // ones in both forms.
  EXPECT_EQ(MakeHintAttribute(dvhfRTF, "a\\{b}\"c\"\xE9"), "\\o \"a__b_'c'\\'e9\"");
  // An empty hint gives no attribute at all, not one with an empty value.
  EXPECT_EQ(MakeHintAttribute(dvhfHTML, ""), "");
  EXPECT_EQ(MakeHintAttribute(dvhfRTF, ""), "");
}

TEST(HTMLUtils, CharsetNamesAndFontSizes) {
  struct Charset {
    int charset;
    const char* name;
  } charsets[] = {{128, "shift_jis"},    {134, "gb2312"},       {136, "big5"},         {161, "Windows-1253"},
                  {162, "Windows-1254"}, {163, "Windows-1258"}, {177, "Windows-1255"}, {178, "Windows-1256"},
                  {186, "Windows-1257"}, {204, "Windows-1251"}, {222, "Windows-874"},  {238, "Windows-1250"},
                  {255, "ascii"},        {0, ""},               {1, ""},               {129, ""}};
  // Charsets without a name here, such as 0, 1 and 129, give an empty string.
  for (const Charset& c : charsets) EXPECT_EQ(GetHTMLCharset(static_cast<uint8_t>(c.charset)), c.name) << c.charset;
  struct Size {
    int points, html;
  } sizes[] = {{0, 1}, {8, 1}, {9, 2}, {10, 2}, {11, 3}, {12, 3}, {13, 4}, {14, 4},
               {15, 5}, {18, 5}, {19, 6}, {24, 6}, {25, 7}, {72, 7}};
  // The rows test both edges of the bands: 10 points is still size 2 and 11 is already 3. Sizes
  // from 25 up stay at 7, and 0 points gives 1.
  for (const Size& s : sizes) EXPECT_EQ(GetHTMLFontSize(s.points), s.html) << s.points;
}

TEST(HTMLUtils, FontTags) {
  // The base is bold on purpose: a relative style that is not bold has to close the surrounding B
  // first and open it again afterwards.
  const TDVHTMLFont base{"Arial", 10, clBlack, fsBold, 0};
  struct Case {
    TDVHTMLFont style;
    bool relative;
    const char *open, *close;
  } cases[] = {
      {{"Arial", 12, clRed, fsBold | fsUnderline, 0}, false, "<FONT size=3 color=\"#FF0000\" face=\"Arial\"><B><U>",
       "</U></B></FONT>"},
      {{"Times", 8, clBlack, 0, 0}, false, "<FONT size=1 color=\"#000000\" face=\"Times\">", "</FONT>"},
      {{"arial", 10, clBlack, fsItalic, 0}, true, "</B><I>", "</I><B>"},
      {{"Arial", 10, clBlack, fsBold | fsStrikeOut | fsItalic, 0}, true, "<I><S>", "</S></I>"},
      {{"Arial", 12, clBlack, fsBold, -30}, true, "<FONT size=3><SUB>", "</SUB></FONT>"},
      {{"Courier New", 10, clBlue, fsBold, 40}, true, "<FONT color=\"#0000FF\" face=\"Courier New\"><SUP>",
       "</SUP></FONT>"},
      {base, true, "", ""},
      {{"Arial", 10, clNone, 0, 0}, false, "<FONT size=2 face=\"Arial\">", "</FONT>"},  // no colour to name
  };
  // Relative tags name only what differs from the base, with face names compared regardless of
  // case, so "arial" adds no FONT. A negative last field gives SUB and a positive one SUP. Closing
  // tags mirror the opening ones in reverse order.
  for (const Case& c : cases) {
    EXPECT_EQ(GetFontOpenTags(c.style, base, c.relative), c.open);
    EXPECT_EQ(GetFontCloseTags(c.style, base, c.relative), c.close);
  }
}

TEST(HTMLUtils, MarkerFontTagsCompareTheFaceOnlyWhenAsked) {
  const TDVHTMLFont base{"Arial", 10, clBlack, 0, 0};
  TFont font;
  font.SetName("Symbol");
  font.SetSize(10);
  font.SetColor(clBlack);
  font.SetStyle(fsBold);
  // The last argument decides whether a differing face counts. Without it the Symbol face is
  // ignored and only the bold differs from the base.
  EXPECT_EQ(GetMarkerFontOpenTags(font, base, true, false), "<B>");
  EXPECT_EQ(GetMarkerFontCloseTags(font, base, true, false), "</B>");
  EXPECT_EQ(GetMarkerFontOpenTags(font, base, true, true), "<FONT face=\"Symbol\"><B>");
  EXPECT_EQ(GetMarkerFontCloseTags(font, base, true, true), "</B></FONT>");
  // When the tags are not relative, the face is written even though the last argument is false.
  EXPECT_EQ(GetMarkerFontOpenTags(font, base, false, false), "<FONT size=2 color=\"#000000\" face=\"Symbol\"><B>");
}

TEST(HTMLUtils, FontCSS) {
  TFont font;
  font.SetName("Arial");
  font.SetSize(12);
  font.SetColor(clRed);
  font.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
  EXPECT_EQ(GetFontCSS(font, true),
            "font-weight: bold; font-style: italic; font-size: 12pt; font-family: 'Arial'; "
            "text-decoration: underline line-through; color: #FF0000;");
  font.SetStyle(fsStrikeOut);
  // A symbol face, matched here in lower case, is replaced by a list of families that have Unicode
  // characters.
  font.SetName("wingdings");
  EXPECT_EQ(GetFontCSS(font, true),
            "font-size: 12pt; font-family: 'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'; "
            "text-decoration: line-through; color: #FF0000;");
  font.SetStyle(0);
  font.SetHeight(5);  // a cell height: the size in points comes out below 1
  // A size below one point is given in pixels instead, and the false flag leaves out the font
  // family.
  EXPECT_EQ(GetFontCSS(font, false), "font-size: 5px; color: #FF0000;");
}

TEST(HTMLUtils, SymbolFontEntitiesRowByRow) {
  // Pairs a character code of the Symbol font with the entity's name, or with # and a decimal
  // number where no name is used. Two codes may share an entity, as 210 and 226 do.
  const std::pair<int, const char*> entities[] = {
      {34, "forall"},  {36, "exist"},   {64, "cong"},    {65, "Alpha"},   {66, "Beta"},     {67, "Chi"},
      {68, "Delta"},   {69, "Epsilon"}, {70, "Phi"},     {71, "Gamma"},   {72, "Eta"},      {73, "Iota"},
      {74, "#977"},    {75, "Kappa"},   {76, "Lambda"},  {77, "Mu"},      {78, "Nu"},       {79, "Omicron"},
      {80, "Pi"},      {81, "Theta"},   {82, "Rho"},     {83, "Sigma"},   {84, "Tau"},      {85, "Upsilon"},
      {86, "sigmaf"},  {87, "Omega"},   {88, "Xi"},      {89, "Psi"},     {90, "Zeta"},     {92, "there4"},
      {94, "perp"},    {97, "alpha"},   {98, "beta"},    {99, "chi"},     {100, "delta"},   {101, "epsilon"},
      {102, "#981"},   {103, "gamma"},  {104, "eta"},    {105, "iota"},   {106, "phi"},     {107, "kappa"},
      {108, "lambda"}, {109, "mu"},     {110, "nu"},     {111, "omicron"}, {112, "pi"},     {113, "theta"},
      {114, "rho"},    {115, "sigma"},  {116, "tau"},    {117, "upsilon"}, {118, "#982"},   {119, "omega"},
      {120, "xi"},     {121, "psi"},    {122, "zeta"},   {161, "#978"},   {162, "prime"},   {163, "le"},
      {164, "frasl"},  {165, "infin"},  {166, "fnof"},   {167, "clubs"},  {168, "diams"},   {169, "hearts"},
      {170, "spades"}, {171, "harr"},   {172, "larr"},   {173, "uarr"},   {174, "rarr"},    {175, "darr"},
      {177, "plusmn"}, {178, "Prime"},  {179, "ge"},     {180, "times"},  {181, "prop"},    {182, "part"},
      {183, "bull"},   {184, "divide"}, {185, "ne"},     {186, "equiv"},  {187, "asymp"},   {188, "hellip"},
      {191, "crarr"},  {192, "alefsym"}, {193, "image"}, {194, "real"},   {195, "weierp"},  {196, "otimes"},
      {197, "oplus"},  {198, "empty"},  {199, "cap"},    {200, "cup"},    {201, "sup"},     {202, "supe"},
      {203, "nsub"},   {204, "sub"},    {205, "sube"},   {206, "isin"},   {207, "notin"},   {208, "ang"},
      {209, "nabla"},  {210, "reg"},    {211, "copy"},   {212, "trade"},  {213, "prod"},    {214, "radic"},
      {215, "sdot"},   {216, "not"},    {217, "and"},    {218, "or"},     {219, "hArr"},    {220, "lArr"},
      {221, "uArr"},   {222, "rArr"},   {223, "dArr"},   {224, "loz"},    {225, "lang"},    {226, "reg"},
      {227, "copy"},   {228, "trade"},  {229, "sum"},    {240, "euro"},   {241, "rang"},    {242, "int"},
      {243, "#8992"},  {245, "#8993"},
  };
  std::string expected[256];
  // Codes from 32 to 254 stand for themselves unless the table overrides them. Those below 32 and
  // 255 keep the empty string, so they must produce no output.
  for (int code = 32; code <= 254; ++code) expected[code] = std::string(1, static_cast<char>(code));
  for (const auto& [code, entity] : entities) expected[code] = std::string("&") + entity + ";";
  for (int code = 0; code < 256; ++code) {
    // Built from a count and a character so that code 0 is a string of one byte, not an empty one.
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(SymbolTextToHTML(one, 0), expected[code]) << code;
    // The font's private-use code and the plain code of raw Unicode give the same.
    EXPECT_EQ(SymbolTextToHTML(WideToRawUnicode(std::u16string(1, static_cast<char16_t>(0xF000 + code))), dvioUnicode),
              expected[code])
        << code;
    EXPECT_EQ(SymbolTextToHTML(WideToRawUnicode(std::u16string(1, static_cast<char16_t>(code))), dvioUnicode),
              expected[code])
        << code;
  }
  // A character outside the font's range, here U+0416, is dropped without disturbing its
  // neighbours.
  EXPECT_EQ(SymbolTextToHTML(WideToRawUnicode(u"a\u0416b"), dvioUnicode), "&alpha;&beta;");
}
