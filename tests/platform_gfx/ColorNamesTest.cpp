/*
 * Checks that colours turn into text and back, as a name where there is one and as hexadecimal
 * otherwise, and that refused text leaves the output untouched.
 */
#include <gtest/gtest.h>

#include "platform/gfx/drawing/ColorNames.h"

using namespace platform;

TEST(ColorNames, NamesAndHexadecimal) {
  struct Case {
    TColor color;
    const char* text;
  } cases[] = {{clBlack, "clBlack"},        {clSilver, "clSilver"},         {clLtGray, "clSilver"},
               {clDkGray, "clGray"},        {clWindowText, "clWindowText"}, {clBtnFace, "clBtnFace"},
               {clNone, "clNone"},          {clDefault, "clDefault"},       {clCream, "clCream"},
               {RGB(1, 2, 3), "$00030201"}, {0xFF000063, "$FF000063"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    TColor back = 7;
    EXPECT_TRUE(TryStringToColor(c.text, back)) << c.text;
    EXPECT_EQ(back, c.color == clLtGray ? clSilver : c.color == clDkGray ? clGray : c.color) << c.text;
  }
  TColor color = 7;
  EXPECT_TRUE(TryStringToColor("CLRED", color));
  EXPECT_EQ(color, clRed);
  EXPECT_TRUE(TryStringToColor("255", color));
  EXPECT_EQ(color, clRed);
  // As an unsigned 32-bit value this is 0xFF000008: signed decimals reach the system colours too.
  EXPECT_TRUE(TryStringToColor("-16777208", color));
  EXPECT_EQ(color, clWindowText);
  color = 7;
  // $1FFFFFFFF needs 33 bits and -2147483649 is one below the 32-bit minimum; both must fail
  // rather than wrap.
  for (const char* bad : {"", "clPink", "$1FFFFFFFF", "12x", "-2147483649"}) {
    EXPECT_FALSE(TryStringToColor(bad, color)) << bad;
    EXPECT_EQ(color, 7u);
  }
}
