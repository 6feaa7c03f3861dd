// The RTF vocabulary the writer and the reader share: every word is found where it stands, words
// are case-sensitive, and the writer's words for characters and fixed values come from it.
#include <gtest/gtest.h>

#include "richdoc/rtf/RTFKeywords.h"
#include "richdoc/rtf/RTFUtils.h"

using namespace richdoc;

namespace {

TEST(RTFKeywords, EveryWordIsFoundAtItsRow) {
  for (int row = 0; row < RTFKeywordCount; ++row) EXPECT_EQ(FindRTFKeyword(RTFKeywords[row].Keyword), row);
}

TEST(RTFKeywords, LookupTable) {
  struct TCase {
    const char* Word;
    TDVRTFKeywordKind Kind;
    int32_t Index;
    int32_t Default;
    bool UseDefault;
  };
  const TCase cases[] = {
      {"b", rtfkProperty, rtfpBold, 1, false},
      {"fs", rtfkProperty, rtfpFontSize, 24, false},
      {"qc", rtfkProperty, rtfpAlignment, 2, true},
      {"brdremboss", rtfkProperty, rtfpBorderStyle, 24, true},
      {"brdrengrave", rtfkProperty, rtfpBorderStyle, 24, true},
      {"trwWidth", rtfkProperty, rtfpRowWidth, 0, false},
      {"docviewtbw", rtfkProperty, rtfpExactTableWidth, 0, false},
      {"fonttbl", rtfkDestination, rtfdFontTable, 0, false},
      {"listname", rtfkDestination, rtfdListName, 1, false},
      {"title", rtfkDestination, rtfdSkipped, 0, false},
      {"par", rtfkCharacter, 10, 0, false},
      {"\n", rtfkCharacter, 10, 0, false},
      {"\r", rtfkCharacter, 10, 0, false},
      {"~", rtfkCharacter, 160, 0, false},
      {"emdash", rtfkUnicodeChar, 45, 0x2014, false},
      {"-", rtfkUnicodeChar, 173, 0xAD, false},
      {"bin", rtfkSpecial, rtfsBinary, 0, false},
      {"'", rtfkSpecial, rtfsHex, 0, false},
      {"*", rtfkSpecial, rtfsSkipUnknown, 0, false},
  };
  for (const TCase& c : cases) {
    const int row = FindRTFKeyword(c.Word);
    ASSERT_GE(row, 0) << c.Word;
    EXPECT_EQ(RTFKeywords[row].Kind, c.Kind) << c.Word;
    EXPECT_EQ(RTFKeywords[row].Index, c.Index) << c.Word;
    EXPECT_EQ(RTFKeywords[row].Default, c.Default) << c.Word;
    EXPECT_EQ(RTFKeywords[row].UseDefault, c.UseDefault) << c.Word;
  }
  for (const char* unknown : {"", "B", "trwwidth", "foo", "pardx", "a"}) EXPECT_EQ(FindRTFKeyword(unknown), -1) << unknown;
  EXPECT_EQ(RTFKeywordCount, 350);  // "pnuld" once, and the eight words of a cell's padding
}

TEST(RTFKeywords, WriterWordsComeFromTheVocabulary) {
  EXPECT_EQ(RTFCharacterWord(0x95, false), "bullet");
  EXPECT_EQ(RTFCharacterWord(0xA0, false), "~");
  EXPECT_EQ(RTFCharacterWord(0xAD, false), "");  // an 8-bit soft hyphen is written as \'ad
  EXPECT_EQ(RTFCharacterWord(0xAD, true), "-");
  EXPECT_EQ(RTFCharacterWord(0x201D, true), "rdblquote");
  EXPECT_EQ(RTFCharacterWord('\t', true), "");  // below 128: the escaping rules' business
  EXPECT_EQ(RTFControlText("bullet"), "\\bullet ");
  EXPECT_EQ(RTFControlText("~"), "\\~");
  EXPECT_EQ(RTFValueText(rtfpBorderStyle, 4), "\\brdrdb");
  EXPECT_EQ(RTFValueText(rtfpAlignment, 3), "\\qj");
  EXPECT_EQ(RTFValueWord(rtfpAlignment, 9), "");
}

}  // namespace
