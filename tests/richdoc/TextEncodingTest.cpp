/*
 * Checks the charset lookups and the converters that move text between 8-bit code pages, raw
 * Unicode (UTF-16 text carried in an AnsiString) and HTML. The tests are mostly tables: a row
 * holds an input and the exact result, and the loop below it streams a value of the row so that a
 * failure can be traced to it. The expected results assume 1251 as the system code page, because
 * that is where the fallback rows land.
 */
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"

using namespace richdoc;
using platform::Ru;

namespace {
AnsiString Raw(std::u16string_view text) { return WideToRawUnicode(text); }
}  // namespace

TEST(TextEncoding, CodePageAndLanguageOfEveryCharset) {
  struct Row {
    // Kept as int so that a failure prints the number; a uint8_t sent to a stream comes out as a
    // character.
    int charset, codePage, language;
  } rows[] = {
      {0, 1252, 1033}, {1, 0, 0},        {77, 2, 1024},     {128, 932, 1041},  {129, 949, 1042},  {130, 1361, 2066},
      {134, 936, 2052}, {136, 950, 1028}, {161, 1253, 1032}, {162, 1254, 1055}, {163, 1258, 1066}, {177, 1255, 1037},
      {178, 1256, 0},   {186, 1257, 0},   {204, 1251, 1049}, {222, 874, 1054},  {238, 1250, 1024}, {255, 1, 1024},
      {2, 0, 1024},     {100, 0, 1024},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CodePageOfCharset(static_cast<uint8_t>(r.charset)), r.codePage) << r.charset;
    EXPECT_EQ(GetLanguageOfCharset(static_cast<uint8_t>(r.charset)), r.language) << r.charset;
  }
  // 0x419 is 1049, the language in the row for charset 204: primary language 0x19 with sublanguage
  // 1 in the bits from 10 up (0x400 + 0x19).
  EXPECT_EQ(GetLocaleOfLanguage(0x19), 0x419u);
}

TEST(TextEncoding, ConversionsFallBackToTheSystemCodePageAndThenToQuestionMarks) {
  struct Case {
    int codePage;
    std::string ansi;
    std::u16string wide;
  } toWide[] = {
      {1251, Ru("Жж"), u"\u0416\u0436"},
      {1252, "\xE9", u"\u00E9"},
      {932, Ru("Ж"), u"\u0416"},  // a code page this system lacks: read as the system's
      {1251, "", u""},
  };
  // The 1252 row shows that a supported page is honoured: byte E9 must give U+00E9, while 1251
  // would read it as U+0439.
  for (const Case& c : toWide) EXPECT_EQ(AnsiToRawUnicode(c.codePage, c.ansi), Raw(c.wide)) << c.codePage;
  // Typed characters come in the system code page whatever layout is reported.
  for (const char* layout : {"ru", "us", "gr"}) {
    platform::SwitchKeyboardLayout(platform::KeyboardLayoutOfXkbName(layout));
    EXPECT_EQ(KeyboardAnsiToRawUnicode(Ru("Ж")), Raw(u"\u0416")) << layout;
  }
  // The layout is global state, so it is put back before other tests run.
  platform::ResetKeyboardLayout();

  struct Back {
    int codePage;
    std::u16string wide;
    std::string ansi;
    bool lossless;
  } toAnsi[] = {
      {1251, u"\u0416a", Ru("Жa"), true},
      {1251, u"\u4E2D", "?", false},     // a CJK character has no byte in 1251
      {1252, u"\u0416", "?", false},
      {1255, u"\u0416", Ru("Ж"), false},  // unknown here: converted through the system code page
      {1251, u"", "", true},
  };
  for (const Back& c : toAnsi) {
    // Text and flag are checked apart because they can disagree: the 1255 row yields a correct
    // byte for U+0416, yet the conversion does not count as lossless for 1255.
    EXPECT_EQ(RawUnicodeToAnsi(c.codePage, Raw(c.wide)), c.ansi) << c.codePage;
    EXPECT_EQ(CanConvertToCodePage(c.codePage, Raw(c.wide)), c.lossless) << c.codePage;
  }
}

TEST(TextEncoding, HTMLOfRawUnicode) {
  constexpr THTMLSpaces kept = THTMLSpaces::Kept, plain = THTMLSpaces::Plain;
  struct Case {
    // Rows with a NUL pass the length 3 explicitly, since a bare literal would end at the NUL.
    std::u16string text;
    THTMLSpaces spaces;
    bool noEscape;
    std::string html;
  } cases[] = {
      {u"a b", kept, false, "a b"},
      {u"a  b", kept, false, "a &nbsp;b"},
      {u"a   b", kept, false, "a &nbsp; b"},
      {u"a ", kept, false, "a&nbsp;"},
      {u"<&>", kept, false, "&lt;&amp;&gt;"},
      {u"\u0416 ", kept, false, "&#1046;&nbsp;"},
      {u"\U0001F600", kept, false, "&#128512;"},  // one reference for a surrogate pair
      {u"\xD83D!", kept, false, "&#55357;!"},     // a lone surrogate stays one unit
      {u"<a  >", kept, true, "<a  >"},
      {u"a  b ", plain, false, "a  b "},
      {u"<\u0416 &>", plain, false, "&lt;&#1046; &amp;&gt;"},
      {std::u16string(u"a\0b", 3), plain, false, "ab"},  // NUL never reaches the page
      {std::u16string(u"a\0 ", 3), kept, false, "a&nbsp;"},
  };
  // With kept spaces, a space right after a plain one turns into a reference, as does one at the
  // end: of three in a row the second changes and the third, now after a reference, stays. The
  // noEscape row expects neither this nor the escapes.
  for (const Case& c : cases)
    EXPECT_EQ(RawUnicodeToHTML(Raw(c.text), c.spaces, c.noEscape), c.html) << c.html;
}
