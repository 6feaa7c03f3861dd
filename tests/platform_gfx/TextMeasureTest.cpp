/*
 * Checks the text measuring calls on a DC: extents, how many characters fit a width, and how 8-bit
 * text is decoded before it is measured. The exact numbers rely on the test font, whose advance is
 * half its height in the sizes used here. Tests with real faces compare two measurements instead,
 * so they don't depend on a face's actual widths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TextTestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/text/Text.h"

namespace platform {
namespace {

using testing::TTextSurface;

TEST(TextMeasureTest, ExtentsAddAdvancesAndCharacterExtra) {
  TTextSurface s;
  s.Select(16);  // advance 8, height 16
  TSize size;
  ASSERT_TRUE(GetTextExtentPoint32(s.DC(), "Hello", 5, &size));
  EXPECT_EQ(size, TSize(40, 16));
  ASSERT_TRUE(GetTextExtentPoint32(s.DC(), u"\u041F\u0440\u0438", 3, &size));
  EXPECT_EQ(size, TSize(24, 16));
  ASSERT_TRUE(GetTextExtentPoint32(s.DC(), "", 0, &size));
  EXPECT_EQ(size, TSize(0, 16));
  // The setter returns the previous extra, 0 here. The extra is added after every character, the
  // last included: 5 * (8 + 2) = 50.
  EXPECT_EQ(SetTextCharacterExtra(s.DC(), 2), 0);
  EXPECT_EQ(GetTextCharacterExtra(s.DC()), 2);
  ASSERT_TRUE(GetTextExtentPoint32(s.DC(), "Hello", 5, &size));
  EXPECT_EQ(size, TSize(50, 16));
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, "a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32(s.DC(), static_cast<const char*>(nullptr), 3, &size));
}

TEST(TextMeasureTest, ExtentExGivesFitAndEveryPrefix) {
  TTextSurface s;
  s.Select(-20);  // advance 10
  struct Case {
    int maxExtent, fit;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 2}, {30, 3}, {1000, 6}, {-5, 0}};
  for (const Case& c : cases) {
    int fit = -1;
    std::vector<int> dx(6, -1);
    TSize size;
    ASSERT_TRUE(GetTextExtentExPoint(s.DC(), "abcdef", 6, c.maxExtent, &fit, dx.data(), &size));
    EXPECT_EQ(fit, c.fit) << c.maxExtent;
    // The prefix widths and the total cover the whole string, even where the limit stops the fit
    // earlier.
    EXPECT_EQ(dx, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(size, TSize(60, 20));
  }
  SetTextCharacterExtra(s.DC(), 1);
  int fit = 0;
  int dx[3];
  TSize size;
  // Each step is now 10 + 1 = 11, so a limit of 22 holds exactly two.
  ASSERT_TRUE(GetTextExtentExPoint(s.DC(), u"abc", 3, 22, &fit, dx, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[2], 33);
  EXPECT_EQ(size.cx, 33);
}

TEST(TextMeasureTest, EightBitTextIsDecodedThroughTheFontCharset) {
  TTextSurface s;
  struct Case {
    uint8_t charset;
    char16_t wide;  // what byte 0xC6 is in that charset
  } cases[] = {{DEFAULT_CHARSET, 0x0416}, {RUSSIAN_CHARSET, 0x0416}, {ANSI_CHARSET, 0x00C6}, {GREEK_CHARSET, 0x0396}};
  // The same bytes are measured as 8-bit text and as the wide character they should decode to; the
  // default charset is expected to read them as the Russian one does.
  for (const Case& c : cases) {
    s.Select(-24, "Arial", FW_NORMAL, 0, c.charset);
    TSize a, w;
    GetTextExtentPoint32(s.DC(), "\xC6\xC6\xC6", 3, &a);
    char16_t wide[3] = {c.wide, c.wide, c.wide};
    GetTextExtentPoint32(s.DC(), wide, 3, &w);
    EXPECT_EQ(a, w) << int(c.charset);
  }
  // The two readings differ, so the check above means something.
  TSize cyr, latin;
  s.Select(-24, "Arial");
  GetTextExtentPoint32(s.DC(), u"\u0416", 1, &cyr);
  GetTextExtentPoint32(s.DC(), u"\u00C6", 1, &latin);
  EXPECT_NE(cyr.cx, latin.cx);
}

TEST(TextMeasureTest, SymbolFontsMapTheirCodesToTheCharactersTheyShow) {
  TTextSurface s;
  TSize bullet, reference;
  s.Select(-20, "Symbol");
  // Byte 0xB7 in Symbol should measure as a bullet, U+2022, does in DejaVu Sans at the same
  // height.
  GetTextExtentPoint32(s.DC(), "\xB7", 1, &bullet);
  s.Select(-20, "DejaVu Sans");
  GetTextExtentPoint32(s.DC(), u"\u2022", 1, &reference);
  EXPECT_EQ(bullet, reference);
  TEXTMETRIC tm;
  s.Select(-20, "Symbol");
  GetTextMetrics(s.DC(), &tm);
  EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
}

TEST(TextMeasureTest, CharacterPlacementIsNotAvailable) {
  TTextSurface s;
  s.Select(16);
  GCP_RESULTS results;
  int dx[2];
  results.lpDx = dx;
  results.nGlyphs = 2;
  // The buffer has room for both glyphs, so the zero result doesn't come from a lack of space.
  EXPECT_EQ(GetCharacterPlacementA(s.DC(), "ab", 2, 0, &results, GCP_REORDER | GCP_GLYPHSHAPE), 0u);
  EXPECT_EQ(GetCharacterPlacementW(s.DC(), u"ab", 2, 0, &results, GCP_REORDER), 0u);
  EXPECT_EQ(GetFontLanguageInfo(s.DC()) & FLI_MASK, 0u);
}

}  // namespace
}  // namespace platform
