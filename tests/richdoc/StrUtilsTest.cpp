/*
 * Checks the small helpers for item tags and strings, mostly through tables of inputs and expected
 * results. The cases concentrate on the edges: empty and null input, incomplete escapes, and
 * replacements that create new matches.
 */
#include <gtest/gtest.h>

#include "richdoc/text/ItemText.h"
#include "richdoc/util/ItemTag.h"
#include "richdoc/util/StrUtils.h"

using namespace richdoc;

// The flag picks which half of a tag counts, the number or the text. Text compares
// case-sensitively.
TEST(ItemTag, CopyAndCompareByTheDocumentsKindOfTag) {
  const TDVTag number{7, std::nullopt}, text{0, "Note"}, nil{};
  EXPECT_EQ(CopyItemTag(number, false).Value, 7);
  EXPECT_EQ(CopyItemTag(text, true).Text, "Note");
  EXPECT_FALSE(CopyItemTag(nil, true).Text.has_value());
  struct Case {
    TDVTag a, b;
    bool strings, equal;
  } cases[] = {
      {number, {7, std::nullopt}, false, true},  {number, {8, std::nullopt}, false, false},
      {nil, nil, true, true},                    {nil, text, true, false},
      {text, {0, "Note"}, true, true},           {text, {0, "note"}, true, false},
      {{0, ""}, nil, true, false},  // an empty text is a tag; none is not
  };
  for (const Case& c : cases) EXPECT_EQ(AreTagsEqual(c.a, c.b, c.strings), c.equal);
}

// A tab becomes a fixed number of spaces, not a jump to the next tab stop; 0 removes it.
TEST(StrUtils, TabsBecomeSpaces) {
  EXPECT_EQ(ExpandTabs("a\tb\t", 2), "a  b  ");
  EXPECT_EQ(ExpandTabs("a\tb", 0), "ab");
  // Only whole UTF-16 tabs: 00 09 (U+0900) is no tab, nor is a stray last byte.
  const AnsiString raw = WideToRawUnicode(u"a\t\u0900") + "\t";
  EXPECT_EQ(ExpandTabsW(raw, 2), WideToRawUnicode(u"a  \u0900") + "\t");
}

// Positions count from 1, and 0 means not found. The last argument limits how many bytes are
// searched, so 'c' in "abc" is missed with 2.
TEST(StrUtils, BytePosition) {
  EXPECT_EQ(BytePos("abc", 'c', 3), 3);
  EXPECT_EQ(BytePos("abc", 'c', 2), 0);
  EXPECT_EQ(BytePos("abc", 'x', 3), 0);
  EXPECT_EQ(BytePos(nullptr, 'a', 3), 0);
}

// "aab" turns into "ab" and then "b", because the search restarts after each replacement. Where
// the replacement contains the searched text, as with "&" and "&amp;", restarting would never end,
// so a single pass is made.
TEST(StrUtils, ReplaceAllLooksAgainFromTheStart) {
  struct Case {
    const char *s, *what, *with, *result;
  } cases[] = {
      {"aab", "ab", "b", "b"},                  // the replacement forms a new occurrence
      {"a   b", "  ", "&nbsp; ", "a&nbsp;&nbsp; b"},
      {"x--y--", "--", "-", "x-y-"},
      {"a&b", "&", "&amp;", "a&amp;b"},         // a replacement holding what: once, left to right
      {"abc", "", "x", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(DVReplaceAll(c.s, c.what, c.with), c.result) << c.s;
}

// The space goes in only between two non-empty parts. Both helpers change their argument in place,
// so it is reset between the calls.
TEST(StrUtils, SlashesAndSpaces) {
  EXPECT_EQ(SlashesToURL("a\\b\\c.htm"), "a/b/c.htm");
  struct Case {
    const char *s, *add, *appended, *prepended;
  } cases[] = {{"", "b", "b", "b"}, {"a", "b", "a b", "b a"}, {"a", "", "a", "a"}, {"", "", "", ""}};
  for (const Case& c : cases) {
    AnsiString s = c.s;
    AppendWithSpace(s, c.add);
    EXPECT_EQ(s, c.appended);
    s = c.s;
    PrependWithSpace(s, c.add);
    EXPECT_EQ(s, c.prepended);
  }
}

// An escape needs two hex digits, in either case; anything else stays as it is. In "%%41" the
// first sign is followed by "%4" and is kept, then %41 becomes A. The result is raw bytes, with no
// character set conversion.
TEST(StrUtils, URLEscapes) {
  struct Case {
    const char *s, *decoded;
  } cases[] = {{"a%20b", "a b"}, {"%4a%4A", "JJ"}, {"100%", "100%"}, {"%zz", "%zz"}, {"%2", "%2"},
               {"%%41", "%A"},   {"%e6", "\xE6"}};
  for (const Case& c : cases) EXPECT_EQ(DecodeURLEscapes(c.s), c.decoded) << c.s;
}

TEST(StrUtils, URLAndEmailRecognition) {
  struct Case {
    const char* s;
    bool url, email;
  } cases[] = {
      {"www.", false, false},      {"www.x", true, false},       {"WWW.Ludra.ru", true, false},
      {"http://", false, false},   {"http://a", true, false},    {"HTTPS://a", true, false},
      {"ftp://a", true, false},    {"ftp.", false, false},       {"ftp.a", true, false},
      {"file://c", true, false},   {"gopher://a", true, false},  {"mailto:a@b.c", true, true},
      {"news:x", true, false},     {"telnet:x", true, false},    {"wais:x", true, false},
      {"a@b.c", false, true},      {"a.b@c", false, false},      {"a@b", false, false},
      {"", false, false},          {"index.htm", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsURL(c.s), c.url) << c.s;
    EXPECT_EQ(IsEmailAddress(c.s), c.email) << c.s;
  }
}
