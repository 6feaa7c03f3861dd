#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/gfx/text/Text.h"

namespace platform {
namespace {

using testing::TTextSurface;

// Test font at height 16: advance 8, line height 16, tab stops every 64 pixels.

TEST(TextFormatTest, CalcRectMeasuresTheLaidOutText) {
  struct Case {
    const char* text;
    int width;  // of the rectangle given
    uint32_t format;
    TRect result;  // the rectangle starting at (10, 10)
  } cases[] = {
      {"abc", 0, DT_SINGLELINE, {10, 10, 34, 26}},
      {"aa bb cc", 44, DT_WORDBREAK, {10, 10, 50, 42}},             // "aa bb" / "cc"
      {"aa bb cc", 1000, DT_WORDBREAK, {10, 10, 74, 26}},
      {"aa   bb", 30, DT_WORDBREAK, {10, 10, 26, 42}},               // blanks at a break vanish
      {"abcdefgh", 30, DT_WORDBREAK, {10, 10, 74, 26}},              // an overlong word stays whole
      {"abcdefgh", 30, DT_WORDBREAK | DT_EDITCONTROL, {10, 10, 34, 58}},  // "abc" "def" "gh"
      {"a\r\nbb\ncc\rd", 0, 0, {10, 10, 26, 74}},
      {"a\r\nbb", 0, DT_SINGLELINE, {10, 10, 50, 26}},               // line breaks are characters
      {"&File", 0, 0, {10, 10, 42, 26}},
      {"&File", 0, DT_NOPREFIX, {10, 10, 50, 26}},
      {"a&&b", 0, 0, {10, 10, 34, 26}},
      {"a\tb", 0, DT_EXPANDTABS, {10, 10, 82, 26}},
      {"a\tb", 0, 0, {10, 10, 34, 26}},
      {"ab", 0, DT_EXTERNALLEADING, {10, 10, 26, 28}},
      {"", 50, DT_WORDBREAK, {10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    TTextSurface s;
    s.Select(16);
    TRect r(10, 10, 10 + c.width, 10);
    int height = DrawText(s.DC(), c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(r, c.result) << c.text << " " << c.format;
    EXPECT_EQ(height, c.result.Height()) << c.text;
    EXPECT_TRUE(s.InkBox().IsEmpty()) << "measuring draws nothing";
  }
}

TEST(TextFormatTest, AlignmentInTheRectangle) {
  struct Case {
    uint32_t format;
    TRect ink;  // "ab" in (0, 0, 100, 40)
    int height;
  } cases[] = {
      {DT_LEFT, {0, 0, 16, 16}, 16},
      {DT_RIGHT, {84, 0, 100, 16}, 16},
      {DT_CENTER, {42, 0, 58, 16}, 16},
      {DT_SINGLELINE | DT_VCENTER, {0, 12, 16, 28}, 28},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {84, 24, 100, 40}, 40},
      {DT_VCENTER, {0, 0, 16, 16}, 16},  // vertical placement needs a single line
  };
  for (const Case& c : cases) {
    TTextSurface s;
    s.Select(16);
    TRect r(0, 0, 100, 40);
    EXPECT_EQ(DrawText(s.DC(), "ab", 2, &r, c.format), c.height) << c.format;
    EXPECT_EQ(s.InkBox(), c.ink) << c.format;
    EXPECT_EQ(r, TRect(0, 0, 100, 40));
  }
}

TEST(TextFormatTest, WrappedLinesAreAlignedOneByOne) {
  TTextSurface s;
  s.Select(16);
  TRect r(0, 0, 50, 60);
  EXPECT_EQ(DrawText(s.DC(), "aa bbbb", -1, &r, DT_WORDBREAK | DT_CENTER), 32);
  EXPECT_TRUE(s.Inked(17, 5));   // "aa" spans 17..33
  EXPECT_FALSE(s.Inked(16, 5));
  EXPECT_TRUE(s.Inked(9, 20));   // "bbbb" spans 9..41
  EXPECT_FALSE(s.Inked(41, 20));
}

TEST(TextFormatTest, ClippingAndEditControlLines) {
  TTextSurface s;
  s.Select(16);
  TRect r(2, 3, 12, 10);
  DrawText(s.DC(), "abc", 3, &r, 0);
  EXPECT_EQ(s.InkBox(), r);
  s.Clear();
  DrawText(s.DC(), "abc", 3, &r, DT_NOCLIP);
  EXPECT_EQ(s.InkBox(), TRect(2, 3, 26, 19));

  // The second line is only partly inside: an edit control leaves it out.
  TRect box(0, 0, 50, 20);
  s.Clear();
  DrawText(s.DC(), "a\nb", -1, &box, 0);
  EXPECT_TRUE(s.Inked(2, 18));
  s.Clear();
  DrawText(s.DC(), "a\nb", -1, &box, DT_EDITCONTROL);
  EXPECT_FALSE(s.Inked(2, 18));
  EXPECT_TRUE(s.Inked(2, 2));
}

TEST(TextFormatTest, PrefixUnderlinesItsCharacter) {
  // The prefixed character is a space (blank in the test font), so its underline shows: row 14.
  TTextSurface s;
  s.Select(16);
  TRect r(0, 0, 100, 20);
  DrawText(s.DC(), "x& y", -1, &r, 0);
  EXPECT_TRUE(s.Inked(12, 14));
  EXPECT_FALSE(s.Inked(12, 13));
  EXPECT_TRUE(s.Inked(16, 5));  // "y" follows the space
  s.Clear();
  DrawText(s.DC(), "x& y", -1, &r, DT_HIDEPREFIX);
  EXPECT_FALSE(s.Inked(12, 14));
  s.Clear();
  DrawText(s.DC(), "x& y", -1, &r, DT_PREFIXONLY);
  EXPECT_TRUE(s.Inked(12, 14));
  EXPECT_FALSE(s.Inked(3, 5));
}

TEST(TextFormatTest, TabsExpandToStops) {
  TTextSurface s;
  s.Select(16);
  TRect r(0, 0, 200, 20);
  DrawText(s.DC(), "a\tb", -1, &r, DT_EXPANDTABS);
  EXPECT_TRUE(s.Inked(3, 5));
  EXPECT_FALSE(s.Inked(30, 5));
  EXPECT_TRUE(s.Inked(66, 5));
  EXPECT_EQ(s.InkBox().Right, 72);
}

TEST(TextFormatTest, WideAndEightBitTextLayAlike) {
  TTextSurface s;
  s.Select(-15, "Arial");
  TRect a(0, 0, 120, 0), w(0, 0, 120, 0);
  const char* cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 \xE8 \xE4\xF0\xF3\xE6\xE1\xE0";  // "Привет мир и дружба"
  int ha = DrawText(s.DC(), cp1251, -1, &a, DT_CALCRECT | DT_WORDBREAK);
  int hw = DrawText(s.DC(), u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440 \u0438 "
                            u"\u0434\u0440\u0443\u0436\u0431\u0430", -1, &w, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(a, w);
  EXPECT_EQ(ha, hw);
  EXPECT_GT(ha, 0);
  EXPECT_EQ(DrawText(nullptr, "a", 1, &a, 0), 0);
  EXPECT_EQ(DrawText(s.DC(), "a", 1, nullptr, 0), 0);
}

}  // namespace
}  // namespace platform
