#include <gtest/gtest.h>

#include <set>
#include <string>

#include "htmlview/parser/Entities.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/parser/ParseColour.h"

using namespace htmlview;

TEST(HtmlTables, TagNamesGiveStartAndEndSymbols) {
  struct Case {
    const char* name;
    Symb start;
    Symb end;
  } cases[] = {
      {"HTML", HtmlSy, HtmlEndSy},   {"H", HSy, HEndSy},         {"NOBR", NoBrSy, NoBrEndSy},
      {"TR", TRSy, TREndSy},         {"P", PSy, PEndSy},         {"LI", LISy, OtherSy},
      {"BR", BRSy, OtherSy},         {"WBR", WbrSy, OtherSy},    {"SELECTED", SelectedSy, OtherSy},
      {"WRAP", WrapSy, OtherSy},     {"XYZ", OtherSy, OtherSy},  {"html", OtherSy, OtherSy},
      {"", OtherSy, OtherSy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TagSymbol(c.name, false), c.start) << c.name;
    EXPECT_EQ(TagSymbol(c.name, true), c.end) << c.name;
  }
}

TEST(HtmlTables, EveryTagHasItsOwnSymbolAndName) {
  std::set<std::string> names;
  for (int s = 0; s < TagCount; ++s) {
    Symb sy = static_cast<Symb>(s);
    std::string name(SymbolName(sy));
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(TagSymbol(name, false), sy) << name;
    EXPECT_EQ(TagSymbol(name, true), s < PairedTagCount ? EndSymbolOf(sy) : OtherSy) << name;
  }
  EXPECT_EQ(SymbolName(BEndSy), "/B");
  EXPECT_EQ(SymbolName(HttpEquivAttr), "HTTP-EQUIV");
}

TEST(HtmlTables, AttributeNames) {
  struct Case {
    const char* name;
    Symb symbol;
  } cases[] = {{"HREF", HrefAttr},         {"VALUE", ValueAttr},       {"HTTP-EQUIV", HttpEquivAttr},
               {"NOWRAP", NoWrapAttr},     {"SELECTED", SelectedAttr}, {"WRAP", WrapAttr},
               {"TEXT", TextAttr},         {"OLINK", OLinkAttr},       {"href", UnknownAttr},
               {"CLASS", UnknownAttr},     {"", UnknownAttr}};
  for (const Case& c : cases) EXPECT_EQ(AttributeSymbol(c.name), c.symbol) << c.name;
  EXPECT_NE(AttributeSymbol("SELECTED"), static_cast<Symb>(SelectedSy));
}

TEST(HtmlTables, TagsThatKeepTheirAttributes) {
  for (Symb s : {BodySy, PSy, BRSy, HSy, HRSy, BaseSy, OLSy, ULSy, ImgSy, ASy, TableSy, TRSy, TDSy,
                 THSy, CaptionSy, InputSy, FormSy, TextAreaSy, SelectSy, OptionSy, FontSy, BaseFontSy,
                 MapSy, AreaSy, FrameSetSy, FrameSy, ScriptSy, DivSy, BgSoundSy, WrapSy, MetaSy})
    EXPECT_TRUE(KeepsAttributes(s)) << SymbolName(s);
  for (Symb s : {LISy, DLSy, DDSy, DTSy, ButtonSy, BSy, SelectedSy, WbrSy, OtherSy, PEndSy})
    EXPECT_FALSE(KeepsAttributes(s)) << SymbolName(s);
}

TEST(HtmlTables, EntityTable) {
  std::set<std::string_view> names;
  for (int row = 1; row <= EntityCount; ++row) {
    EXPECT_TRUE(names.insert(EntityName(row)).second) << EntityName(row);
    EXPECT_EQ(FindEntity(EntityName(row)), row);
    EXPECT_LE(EntityName(row).size(), 6u);
    if (row >= 9) {
      EXPECT_EQ(EntityValue(row), std::string(1, static_cast<char>(row + 151)));
    }
  }
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"amp", "&"},   {"lt", "<"},        {"gt", ">"},         {"quot", "\""},
               {"rsquo", "'"}, {"ndash", "-"},     {"trade", "\x99"},   {"hellip", "..."},
               {"nbsp", "\xA0"}, {"frac12", "\xBD"}, {"Agrave", "\xC0"}, {"agrave", "\xE0"},
               {"yuml", "\xFF"}, {"THORN", "\xDE"},  {"times", "\xD7"}};
  for (const Case& c : cases) EXPECT_EQ(EntityValue(FindEntity(c.name)), c.value) << c.name;
  // Rows 9-104 in a page of code page 1251, in table order: the byte where 1251 has the
  // character, else plain text.
  const char* const in1251[96] = {
      "\xA0", "!",    "c",    "L",    "\xA4", "Y",    "\xA6", "\xA7",  // A0
      "\"",   "\xA9", "a",    "\xAB", "\xAC", "\xAD", "\xAE", "-",     // A8
      "\xB0", "\xB1", "2",    "3",    "'",    "\xB5", "\xB6", "\xB7",  // B0
      ",",    "1",    "o",    "\xBB", "1/4",  "1/2",  "3/4",  "?",     // B8
      "A",    "A",    "A",    "A",    "A",    "A",    "AE",   "C",     // C0
      "E",    "E",    "E",    "E",    "I",    "I",    "I",    "I",     // C8
      "D",    "N",    "O",    "O",    "O",    "O",    "O",    "x",     // D0
      "O",    "U",    "U",    "U",    "U",    "Y",    "Th",   "ss",    // D8
      "a",    "a",    "a",    "a",    "a",    "a",    "ae",   "c",     // E0
      "e",    "e",    "e",    "e",    "i",    "i",    "i",    "i",     // E8
      "d",    "n",    "o",    "o",    "o",    "o",    "o",    ":",     // F0
      "o",    "u",    "u",    "u",    "u",    "y",    "th",   "y"      // F8
  };
  for (int row = 9; row <= EntityCount; ++row)
    EXPECT_EQ(EntityText(row, 1251), in1251[row - 9]) << EntityName(row);
  for (int row = 1; row <= EntityCount; ++row) EXPECT_EQ(EntityText(row, 1252), EntityValue(row)) << EntityName(row);
  EXPECT_EQ(FindEntity("LT"), 0);
  EXPECT_EQ(FindEntity("Nbsp"), 0);
  EXPECT_EQ(FindEntity("euro"), 0);
}

TEST(HtmlTables, CharsetFromContent) {
  struct Case {
    const char* content;
    int charset;  // -1: not found
  } cases[] = {{"text/html; charset=windows-1251", 204}, {"text/html; charset=KOI8-R", 204},
               {"text/html; charset=ISO-8859-1", 0},     {"charset=iso-8859-5", 204},
               {"charset=windows-1250", 238},            {"charset=ISO-8859-2", 238},
               {"charset=windows-1253", 161},            {"charset=iso-8859-7", 161},
               {"charset=windows-1254", 162},            {"charset=iso-8859-9", 162},
               {"charset=iso-8859-3", 162},              {"charset=windows-1257", 186},
               {"charset=iso-8859-4", 186},              {"charset=windows-1252", 0},
               {"charset=1251 or 1252", 0},  // table order decides, not text order
               {"text/html; charset=utf-8", -1},         {"", -1}};
  for (const Case& c : cases) {
    uint8_t charset = 77;
    EXPECT_EQ(CharsetFromContent(c.content, charset), c.charset >= 0) << c.content;
    EXPECT_EQ(charset, c.charset >= 0 ? c.charset : 77) << c.content;
  }
}

TEST(HtmlTables, FontSizes) {
  const int proportional[] = {8, 10, 12, 14, 18, 24, 36};
  const int fixedPitch[] = {7, 8, 10, 12, 15, 20, 30};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(FontSizeOfIndex(i, false), proportional[i - 1]);
    EXPECT_EQ(FontSizeOfIndex(i, true), fixedPitch[i - 1]);
  }
  EXPECT_EQ(FontSizeOfIndex(0, false), 8);
  EXPECT_EQ(FontSizeOfIndex(9, true), 30);
}

TEST(HtmlTables, AlignmentWords) {
  struct Case {
    const char* word;
    int align;
  } cases[] = {{"left", 1}, {"LEFT", 1}, {"Center", 2}, {"right", 3}, {"justify", 0},
               {"middle", 0}, {"", 0}, {"rightrightright", 0}};
  for (const Case& c : cases) EXPECT_EQ(AlignmentFromWord(c.word), c.align) << c.word;

  struct VCase {
    const char* word;
    bool known;
    TVAlignment align;
  } vcases[] = {{"top", true, vaTop},         {"BASELINE", true, vaTop}, {"Middle", true, vaMiddle},
                {"bottom", true, vaBottom},   {"center", false, vaMiddle}, {"", false, vaMiddle}};
  for (const VCase& c : vcases) {
    TVAlignment a = vaMiddle;
    EXPECT_EQ(VAlignmentFromWord(c.word, a), c.known) << c.word;
    EXPECT_EQ(a, c.align) << c.word;
  }
}

TEST(HtmlTables, ParseColour) {
  struct Case {
    const char* value;
    bool ok;
    uint32_t colour;  // 0x00BBGGRR
  } cases[] = {
      {"red", true, 0x0000FF},        {"Navy", true, 0x800000},     {"AQUA", true, 0xFFFF00},
      {"silver", true, 0xC0C0C0},     {"fuchsia", true, 0xFF00FF},  {"olive", true, 0x008080},
      {"#FF8000", true, 0x0080FF},    {"ff8000", true, 0x0080FF},   {"#102030", true, 0x302010},
      {"#fff", true, 0x00F0FF},       // padded with zeros to "fff000", not expanded
      {"12#3456", true, 0x563412},    // the first number sign anywhere is dropped
      {"#", true, 0x000000},          {"#1234567", true, 0x563412},
      {"", false, 0},                 {"#GG0000", false, 0},        {" #ff0000", false, 0},
      {"whitesmoke", false, 0},       {"##ff0000", false, 0},       {"0x00ff00", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t colour = 0xDEADBEEF;
    EXPECT_EQ(ParseColour(c.value, colour), c.ok) << c.value;
    EXPECT_EQ(colour, c.ok ? c.colour : 0xDEADBEEF) << c.value;
  }
}
