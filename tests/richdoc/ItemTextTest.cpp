/*
 * Checks the functions that treat a byte string as item text, where a flag says whether a
 * character takes one byte or two. Positions count characters from 1. Copying and testing ignore
 * the half character of an odd-length Unicode string, while deleting and inserting throw and leave
 * the string as it was. The rest covers conversion to and from UTF-16, byte order marks and
 * searches in long buffers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richdoc/base/DocViewError.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;

namespace {

constexpr TDVItemOptions U = dvioUnicode;

// Raw Unicode bytes of UTF-16 text.
AnsiString Raw(std::u16string_view text) { return WideToRawUnicode(text); }

}  // namespace

TEST(ItemText, LengthCountsCharacters) {
  EXPECT_EQ(ItemTextLength("abc", 0), 3);
  EXPECT_EQ(ItemTextLength(Raw(u"abc"), U), 3);
  EXPECT_EQ(ItemTextLength(AnsiString("a\0b", 3), U), 1);  // odd byte length: bytes div 2
  EXPECT_EQ(ItemTextLength("", U), 0);
}

TEST(ItemText, CopyDeleteAndInsertWorkInCharacters) {
  // A count past the end stops at the end, so 10 characters from 4 give "de". The two functions
  // differ at position 0: copying starts at the first character, while deleting does nothing.
  struct Case {
    std::u16string text;
    int from, count;
    std::u16string copied, afterDelete;
  } cases[] = {
      {u"abcde", 2, 3, u"bcd", u"ae"}, {u"abcde", 4, 10, u"de", u"abc"}, {u"abcde", 0, 2, u"ab", u"abcde"},
      {u"abcde", 6, 1, u"", u"abcde"}, {u"abcde", 1, 0, u"", u"abcde"},
      {u"\u0416\u0436", 2, 1, u"\u0436", u"\u0416"},
  };
  for (const Case& c : cases) {
    std::string ansi(c.text.begin(), c.text.end());  // the ASCII cases as 8-bit text
    EXPECT_EQ(ItemTextCopy(Raw(c.text), c.from, c.count, U), Raw(c.copied)) << c.from << "," << c.count;
    AnsiString raw = Raw(c.text);
    ItemTextDelete(raw, c.from, c.count, U);
    EXPECT_EQ(raw, Raw(c.afterDelete)) << c.from << "," << c.count;
    // The Cyrillic text does not survive the narrowing to single bytes above, so the 8-bit checks
    // are skipped for it.
    if (c.text[0] < 128) {
      EXPECT_EQ(ItemTextCopy(ansi, c.from, c.count, 0), std::string(c.copied.begin(), c.copied.end()));
      ItemTextDelete(ansi, c.from, c.count, 0);
      EXPECT_EQ(ansi, std::string(c.afterDelete.begin(), c.afterDelete.end()));
    }
  }
  // Positions outside the text move to the nearest end: -1 inserts before the "a", 9 appends after
  // the "b".
  struct InsertCase {
    int position;
    std::u16string result;
  } inserts[] = {{1, u"XYab"}, {2, u"aXYb"}, {3, u"abXY"}, {9, u"abXY"}, {-1, u"XYab"}};
  for (const InsertCase& c : inserts) {
    AnsiString raw = Raw(u"ab");
    ItemTextInsert(Raw(u"XY"), raw, c.position, U);
    EXPECT_EQ(raw, Raw(c.result)) << c.position;
    AnsiString ansi = "ab";
    ItemTextInsert("XY", ansi, c.position, 0);
    EXPECT_EQ(ansi, std::string(c.result.begin(), c.result.end())) << c.position;
  }
}

TEST(ItemText, OddUnicodeStringsAreRefusedByEditingAndNeverReadPastTheEnd) {
  const AnsiString odd("a\0b", 3);
  // Three bytes hold one whole character, so asking for five returns its two bytes and drops the
  // lone "b".
  EXPECT_EQ(ItemTextCopy(odd, 1, 5, U), AnsiString("a\0", 2));
  // The second character has a low byte of 32 but no high byte, so it must not count as a space.
  EXPECT_FALSE(IsItemCharSpace(AnsiString(" \0 ", 3), 2, U));
  AnsiString s = odd;
  try {
    ItemTextDelete(s, 1, 1, U);
    FAIL() << "an odd Unicode string was edited";
  } catch (const EDocViewError& e) {
    EXPECT_EQ(e.Message(), "Can't perform Unicode operation");
  }
  EXPECT_THROW(ItemTextInsert("x", s, 1, U), EDocViewError);
  AnsiString even = Raw(u"ab");
  EXPECT_THROW(ItemTextInsert(AnsiString("x", 1), even, 1, U), EDocViewError);  // an odd piece
  EXPECT_EQ(s, odd);
  EXPECT_NO_THROW(CheckUnicodeLength(4));
  EXPECT_THROW(CheckUnicodeLength(5), EDocViewError);
}

TEST(ItemText, SpacesAreTestedByBothBytes) {
  // In hexadecimal the bytes are 61 00, 20 00, 20 01, 00 20, and just the second pair is a space.
  // Position 5 lies past the end.
  const AnsiString raw = Raw(u"a \u0120\u2000");
  EXPECT_FALSE(IsItemCharSpace(raw, 1, U));
  EXPECT_TRUE(IsItemCharSpace(raw, 2, U));
  EXPECT_FALSE(IsItemCharSpace(raw, 3, U));  // low byte 32, high byte 1
  EXPECT_FALSE(IsItemCharSpace(raw, 4, U));  // low byte 0, high byte 32
  EXPECT_FALSE(IsItemCharSpace(raw, 5, U));
  EXPECT_TRUE(IsItemCharSpace("a b", 2, 0));
  EXPECT_FALSE(IsItemCharSpace("a b", 0, 0));
}

TEST(ItemText, RawUnicodeRoundTripsAndKeepsWholeCharacters) {
  const std::u16string text = u"A\u0416\uFEFF";
  // The low byte comes first, so U+0416 becomes 16 04. U+FEFF is kept as a character and not
  // dropped as a mark.
  EXPECT_EQ(Raw(text), AnsiString("A\0\x16\x04\xFF\xFE", 6));
  EXPECT_EQ(RawUnicodeToWide(Raw(text)), text);
  EXPECT_EQ(RawUnicodeToWide(AnsiString("A\0B", 3)), u"A");
  EXPECT_EQ(RawUnicodeChar(Raw(text), 2), u'\u0416');
  EXPECT_EQ(RawUnicodeChar(Raw(text), 4), 0);
}

TEST(ItemText, SkipUnicodeBOM) {
  struct Case {
    std::string bytes, rest;
  } cases[] = {
      {std::string("\xFF\xFE" "A\0", 4), std::string("A\0", 2)},
      {std::string("\xFE\xFF\0A\0B", 6), std::string("A\0B\0", 4)},
      {std::string("A\0", 2), std::string("A\0", 2)},
      {std::string("\xFF", 1), std::string("\xFF", 1)},
  };
  // The reference is not const because text after an FE FF mark has its bytes swapped in place.
  // The call also moves data and count past the mark: 6 bytes become 4.
  for (Case& c : cases) {
    char* data = c.bytes.data();
    int count = static_cast<int>(c.bytes.size());
    SkipUnicodeBOM(data, count);
    EXPECT_EQ(std::string(data, static_cast<size_t>(count)), c.rest);
  }
}

TEST(ItemText, FindWideCharSearchesTheWholeCount) {
  // Counts beyond 16 bits are searched in full: 65536 is no empty count, 70000 reaches the end.
  std::vector<char16_t> buffer(70000, u'a');
  buffer[69999] = u'x';
  EXPECT_EQ(FindWideChar(buffer.data(), u'x', 70000), buffer.data() + 69999);
  buffer[65536 - 1] = u'y';
  EXPECT_EQ(FindWideChar(buffer.data(), u'y', 65536), buffer.data() + 65535);
  // The "x" sits at index 69999, just beyond the 69999 characters searched.
  EXPECT_EQ(FindWideChar(buffer.data(), u'x', 69999), nullptr);
  EXPECT_EQ(FindWideChar(buffer.data(), u'a', 0), nullptr);
  EXPECT_EQ(FindWideChar(nullptr, u'a', 5), nullptr);
}
