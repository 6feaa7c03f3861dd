/*
 * Checks how GetDisplayText turns stored item text into the text to draw, for Unicode items and
 * single-byte ones, under various flags.
 */
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "richdoc/text/DisplayText.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;

TEST(DisplayText, CapitalsAndSoftHyphens) {
  struct Case {
    std::u16string text;
    TDVDisplayTextFlags flags;
    std::u16string shown;
  } cases[] = {
      {u"a\u00ADb", 0, u"a\u200Bb"},
      {u"a\u00ADb", dvdtShowSpecialCharacters, u"a\u00ACb"},
      {u"ab\u00AD", dvdtAtLineEnd, u"ab\u00AD"},  // drawn as a hyphen by the caller
      {u"ab\u00AD", dvdtAtLineEnd | dvdtShowSpecialCharacters, u"ab\u00AC"},
      {u"\u00ADa\u00AD", dvdtRemoveZeroWidthSpaces, u"a"},
      {u"a\u200Bb", dvdtRemoveZeroWidthSpaces | dvdtAtLineEnd, u"ab"},
      {u"\u0436a\u00E9", dvdtAllCaps, u"\u0416A\u00C9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetDisplayText(WideToRawUnicode(c.text), dvioUnicode, c.flags), WideToRawUnicode(c.shown))
        << int(c.flags);
  // Without dvioUnicode the 0xAD byte comes back unchanged, while the Cyrillic letters around it
  // still get their capitals.
  EXPECT_EQ(GetDisplayText(platform::Ru("ёж a") + "\xAD", 0, dvdtAllCaps), platform::Ru("ЁЖ A") + "\xAD");
  // The literal is split because b is a hex digit and would join the \xAD escape.
  EXPECT_EQ(GetDisplayText("a\xAD" "b", 0, dvdtRemoveZeroWidthSpaces), "a\xAD" "b");
}
