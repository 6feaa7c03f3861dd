/*
 * Runs tables of strings through the functions that turn text into RTF. One test escapes 8-bit
 * strings for each place they may stand in: body text, fields, hints and names. The other writes
 * raw UTF-16 to a memory stream and compares the bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/rtf/RTFUtils.h"

using namespace richdoc;

// A backslash shows the difference: doubled in text, kept in raw text, four in a field, an
// underscore in hints and names. Names also lose spaces, hyphens and control characters.
TEST(RTFUtils, Escaping) {
  struct Case {
    std::string s, text, rawText, field, hint, name;
  } cases[] = {
      {"\\", "\\\\", "\\", "\\\\\\\\", "_", "_"},
      {"{a}", "\\{a\\}", "{a}", "\\\\{a\\\\}", "_a_", "_a_"},
      {"\x95\xA0\x01\t", "\\bullet \\~\\'01\\'09", "\\bullet \\~\\'01\\'09", "\\bullet \\~\\'01\\'09",
       "\\bullet \\~\\'01\\'09", "____"},
      {platform::Ru("Мой знак-1"), "\\'cc\\'ee\\'e9 \\'e7\\'ed\\'e0\\'ea-1", "\\'cc\\'ee\\'e9 \\'e7\\'ed\\'e0\\'ea-1",
       "\\'cc\\'ee\\'e9 \\'e7\\'ed\\'e0\\'ea-1", "\\'cc\\'ee\\'e9 \\'e7\\'ed\\'e0\\'ea-1",
       "\\'cc\\'ee\\'e9_\\'e7\\'ed\\'e0\\'ea_1"},
      {"plain", "plain", "plain", "plain", "plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeRTFText(c.s, false), c.text) << c.s;
    EXPECT_EQ(MakeRTFText(c.s, true), c.rawText) << c.s;
    EXPECT_EQ(MakeRTFFieldText(c.s), c.field) << c.s;
    EXPECT_EQ(MakeRTFHintText(c.s), c.hint) << c.s;
    EXPECT_EQ(MakeRTFName(c.s), c.name) << c.s;
  }
}

TEST(RTFUtils, RawUnicodeText) {
  struct Case {
    std::u16string text;
    int codePage;
    bool raw, ansi;
    std::string rtf;
  } cases[] = {
      {u"a{\\", 1251, false, false, "a\\{\\\\"},
      {u"a{\\", 1251, true, false, "a{\\"},
      {u"\u2014", 1251, false, false, "\\emdash "},
      {u"\u2014", 1251, true, false, "\\u8212 "},
      {u"\uFF21", 1251, false, false, "\\u-223 "},
      {u"\u0095\u00A0\u00AD\u2013\u2018\u2019\u201C\u201D", 1251, false, false,
       "\\bullet \\~\\-\\endash \\lquote \\rquote \\ldblquote \\rdblquote "},
      {u"\u0416", 1251, false, true, "\\u1046 \\'c6"},
      {u"\u4E2D", 1251, false, true, "\\u20013 ?"},
      {u"\u0416", 65001, false, true, "\\uc2 \\u1046 \\'d0\\'96\\uc1 "},  // two bytes in UTF-8
      {u"\t", 1251, false, false, "\\'09"},
  };
  for (const Case& c : cases) {
    platform::TMemoryStream stream;
    WriteRawUnicodeToRTF(stream, WideToRawUnicode(c.text), c.codePage, c.raw, c.ansi);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())), c.rtf)
        << c.rtf;
  }
}
