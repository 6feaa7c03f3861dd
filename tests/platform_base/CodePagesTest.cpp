/*
 * Checks conversion between UTF-16 and the supported code pages, first through the string
 * functions and then through calls that follow the Windows buffer contract. A charset selects a
 * code page, and the code page selects the mapping, which must work in both directions. Characters
 * that a page lacks are replaced and reported through a flag. The buffer calls must agree with the
 * string functions on lengths.
 */
#include "platform/base/CodePages.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Charsets without a page of their own here, such as Shift-JIS, fall back to 1251, the same page
// as the default charset.
TEST(CodePagesTest, CharsetsChooseTheirCodePage) {
  struct Case {
    uint8_t charset;
    int codePage;
  } cases[] = {{ANSI_CHARSET, 1252},  {DEFAULT_CHARSET, 1251}, {SYMBOL_CHARSET, CP_SYMBOL},
               {RUSSIAN_CHARSET, 1251}, {EASTEUROPE_CHARSET, 1250}, {GREEK_CHARSET, 1253},
               {TURKISH_CHARSET, 1254}, {BALTIC_CHARSET, 1257}, {SHIFTJIS_CHARSET, 1251}};
  for (const Case& c : cases) EXPECT_EQ(CharsetCodePage(c.charset), c.codePage) << int(c.charset);
}

// Each pair is checked both ways. Byte 0x81 has no character in page 1252 and maps to the control
// code of the same value. Symbol bytes move to the private range at 0xF000, so 0x61 becomes
// 0xF061, but a control such as 0x0D stays.
TEST(CodePagesTest, BytesDecodeThroughTheirCodePage) {
  struct Case {
    int codePage;
    uint8_t byte;
    char16_t wide;
  } cases[] = {{1250, 0x8A, 0x0160}, {1250, 0xB9, 0x0105}, {1251, 0xC0, 0x0410}, {CP_ACP, 0xFF, 0x044F},
               {1252, 0x80, 0x20AC}, {1252, 0xE9, 0x00E9}, {1252, 0x81, 0x0081}, {1253, 0xC1, 0x0391},
               {1254, 0xD0, 0x011E}, {1257, 0xC0, 0x0104}, {CP_SYMBOL, 0x61, 0xF061}, {CP_SYMBOL, 0x0D, 0x000D},
               {1252, 'A', u'A'}};
  for (const Case& c : cases) {
    EXPECT_EQ(SingleByteToWideChar(c.codePage, c.byte), c.wide) << c.codePage << " " << int(c.byte);
    // Starts false so that the check proves the call sets it.
    bool lossless = false;
    AnsiString back = WideToMultiByte(c.codePage, std::u16string(1, c.wide), &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(back, std::string(1, static_cast<char>(c.byte)));
  }
}

// Unassigned bytes need distinct values of their own too, or two of them would come back as one.
TEST(CodePagesTest, EveryByteRoundTripsInEverySingleByteCodePage) {
  for (int cp : {1250, 1251, 1252, 1253, 1254, 1257, CP_SYMBOL}) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    bool lossless = false;
    EXPECT_EQ(WideToMultiByte(cp, MultiByteToWide(cp, all), &lossless), all) << cp;
    EXPECT_TRUE(lossless) << cp;
  }
}

TEST(CodePagesTest, MissingCharactersBecomeTheDefaultAndAreReported) {
  bool lossless = true;
  EXPECT_EQ(WideToMultiByte(1251, u"a\u4E2Db\U0001F600", &lossless), "a?b?");  // CJK, surrogate pair
  EXPECT_FALSE(lossless);
  EXPECT_EQ(WideToMultiByte(1252, u"\u0416", &lossless, '*'), "*");
  EXPECT_FALSE(lossless);
  // The symbol page holds only the private-range forms of its printable characters, so a plain
  // letter is missing from it.
  EXPECT_EQ(WideToMultiByte(CP_SYMBOL, u"a", &lossless), "?");
  EXPECT_FALSE(lossless);
}

TEST(CodePagesTest, BufferCallsFollowTheUsualContract) {
  const char* text = "\xC0\xE1";  // cp1251 "Аб"
  // A length of -1 means a terminated string, and the terminator is counted: 2 + 1 = 3. A null
  // buffer of size 0 only asks for the length needed.
  EXPECT_EQ(MultiByteToWideChar(1251, MB_PRECOMPOSED, text, -1, nullptr, 0), 3);  // with the terminator
  char16_t wide[3] = {};
  ASSERT_EQ(MultiByteToWideChar(1251, MB_PRECOMPOSED, text, -1, wide, 3), 3);
  EXPECT_EQ(std::u16string(wide), u"\u0410\u0431");
  // Zero is the failure result, shared by a short buffer, an unknown page, an empty length and a
  // null source.
  EXPECT_EQ(MultiByteToWideChar(1251, 0, text, 2, wide, 1), 0);  // too small a buffer
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, 2, wide, 3), 0);   // multi-byte pages are not here
  EXPECT_EQ(MultiByteToWideChar(1251, 0, text, 0, wide, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(1251, 0, nullptr, 2, wide, 3), 0);

  const char16_t* cjk = u"x\u4E2D";
  char out[4] = {};
  bool usedDefault = false;
  ASSERT_EQ(WideCharToMultiByte(1251, 0x270, cjk, 2, out, 4, "?", &usedDefault), 2);
  EXPECT_EQ(std::string(out, 2), "x?");
  EXPECT_TRUE(usedDefault);
  // The flag is still true from the call before, so this also shows that a clean conversion sets
  // it back to false.
  ASSERT_EQ(WideCharToMultiByte(1251, 0, u"\u0451", 1, out, 4, nullptr, &usedDefault), 1);
  EXPECT_EQ(out[0], '\xB8');
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(936, 0, cjk, 2, out, 4, nullptr, nullptr), 0);

  // The size asked for first is the size the conversion then writes: a surrogate pair is one
  // character, a lone surrogate one too.
  for (const char16_t* s : {u"z\U0001F600z", u"\xD800z", u"z\xDC00", u"\xD800\xD800\xDC00", u"\U0001F600"}) {
    const int length = static_cast<int>(std::u16string_view(s).size());
    for (int codePage : {1251, 1252, CP_SYMBOL, CP_UTF8}) {
      const int n = WideCharToMultiByte(codePage, 0, s, length, nullptr, 0, nullptr, nullptr);
      EXPECT_EQ(n, static_cast<int>(WideToMultiByte(codePage, s).size())) << codePage;
      // The buffer has exactly the size reported, so a second pass that needed one byte more would
      // fail and return 0.
      std::string buffer(static_cast<size_t>(n), '\0');
      EXPECT_EQ(WideCharToMultiByte(codePage, 0, s, length, buffer.data(), n, nullptr, nullptr), n) << codePage;
    }
  }
}

// Two bytes make one character: 0xD0 gives 0x10 and 0x96 gives 0x16, and 0x10 * 64 + 0x16 is
// 0x416.
TEST(CodePagesTest, Utf8PassesThrough) {
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "\xD0\x96"), u"\u0416");
  EXPECT_EQ(WideToMultiByte(CP_UTF8, u"\u0416"), "\xD0\x96");
}

}  // namespace
}  // namespace platform
