/*
 * Checks line breaking at three depths: the table that rates each pair of neighbouring classes,
 * the lookup that gives a UTF-16 unit its class, and the search for the place where a line may
 * end. The first two tests pin the data down entry by entry, so a wrong value is reported as one
 * pair or one code. The last runs short strings through the search, whose expected results rest on
 * both the classes and the pairs. When it fails together with one of the others, look at the data
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richdoc/text/LineBreak.h"

using namespace richdoc;

// The search cases further down show what the digits mean: 0 allows a break directly between the
// two classes, 1 only where spaces stand between them, 2 not even then. Row AL has 0 under OP, so
// "ab(cd" may break before the bracket. Row NU has 1 under PO, so "50%" holds together while "50
// %" can be split. Row AL has 2 under CL, so "a )b" stays whole in spite of its space. Rows and
// columns must follow the numeric order of the classes, because the loops index by number.
TEST(LineBreak, PairTableRowByRow) {
  // Row: class before the position; columns OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM.
  const char* rows[DVLineBreakClassCount] = {
      "22222222222222222221",  // OP
      "02112222010000110021",  // CL
      "22111222111111111121",  // QU
      "12111222111111111121",  // GL
      "02111222000000110021",  // NS
      "02111222000000110021",  // EX
      "02111222001000110021",  // SY
      "02111222001000110021",  // IS
      "12111222001110110021",  // PR
      "02111222000000110021",  // PO
      "02111222011101110021",  // NU
      "02111222001101110021",  // AL
      "02111222010001110021",  // ID
      "02111222000001110021",  // IN
      "02111222000000110021",  // HY
      "02111222000000110021",  // BA
      "12111222111111111121",  // BB
      "02111222000000110221",  // B2
      "00000000000000000021",  // ZW
      "02111222001101110021",  // CM
  };
  // Subtracting '0' turns a digit character into its value. A mismatch prints the two class
  // numbers, so "0,1" is OP before CL. A new class needs both another row and another digit in
  // each string: a missing row would be a null pointer, and a short string would be read past its
  // end.
  for (int before = 0; before < DVLineBreakClassCount; ++before)
    for (int after = 0; after < DVLineBreakClassCount; ++after)
      EXPECT_EQ(DVLineBreakPairs[before][after], rows[before][after] - '0') << before << "," << after;
}

// Neighbouring codes often differ in class, so a range edge that slips by one is noticed. U+20A7
// is PO between two runs of PR, U+200B is ZW between BA and CM, U+201A is OP between QU codes, and
// 0x2116 + 1 is AL right after a PR code. When a range changes, keep entries on both sides of its
// edge.
TEST(LineBreak, ClassesOfTheNamedCharacters) {
  // Both ends belong to the range; a single character has first equal to last.
  struct Range {
    char16_t first, last;
    TDVLineBreakClass cls;
  } named[] = {
      {'(', '(', lbcOP}, {'[', '[', lbcOP}, {'{', '{', lbcOP}, {0x0F3A, 0x0F3A, lbcOP}, {0x0F3C, 0x0F3C, lbcOP},
      {0x169B, 0x169B, lbcOP}, {0x201A, 0x201A, lbcOP}, {0x201E, 0x201E, lbcOP}, {0x2045, 0x2045, lbcOP},
      {0x207D, 0x207D, lbcOP}, {0x208D, 0x208D, lbcOP}, {0x2329, 0x2329, lbcOP}, {0x23B4, 0x23B4, lbcOP},
      {0x2768, 0x2768, lbcOP}, {0x2774, 0x2774, lbcOP}, {0x27E6, 0x27E6, lbcOP}, {0x2983, 0x2983, lbcOP},
      {0x2997, 0x2997, lbcOP}, {0x29D8, 0x29D8, lbcOP}, {0x29FC, 0x29FC, lbcOP}, {0x3008, 0x3008, lbcOP},
      {0x3010, 0x3010, lbcOP}, {0x3014, 0x3014, lbcOP}, {0x301A, 0x301A, lbcOP}, {0x301D, 0x301D, lbcOP},
      {0xFE35, 0xFE35, lbcOP}, {0xFE43, 0xFE43, lbcOP}, {0xFF08, 0xFF08, lbcOP}, {0xFF3B, 0xFF3B, lbcOP},
      {0xFF5B, 0xFF5B, lbcOP}, {0xFF5F, 0xFF5F, lbcOP}, {0xFF62, 0xFF62, lbcOP},
      {')', ')', lbcCL}, {']', ']', lbcCL}, {'}', '}', lbcCL}, {0x0F3B, 0x0F3B, lbcCL}, {0x232A, 0x232A, lbcCL},
      {0x2775, 0x2775, lbcCL}, {0x2998, 0x2998, lbcCL}, {0x3009, 0x3009, lbcCL}, {0x301B, 0x301B, lbcCL},
      {0xFE44, 0xFE44, lbcCL}, {0xFF09, 0xFF09, lbcCL}, {0x3001, 0x3002, lbcCL}, {0xFF0C, 0xFF0C, lbcCL},
      {0xFF0E, 0xFF0E, lbcCL}, {0xFF61, 0xFF61, lbcCL}, {0xFF64, 0xFF64, lbcCL},
      {'"', '"', lbcQU}, {'\'', '\'', lbcQU}, {0x00AB, 0x00AB, lbcQU}, {0x00BB, 0x00BB, lbcQU},
      {0x2018, 0x2019, lbcQU}, {0x201B, 0x201D, lbcQU}, {0x201F, 0x201F, lbcQU}, {0x2039, 0x203A, lbcQU},
      {0x23B6, 0x23B6, lbcQU}, {0x275B, 0x275E, lbcQU},
      {0x00A0, 0x00A0, lbcGL}, {0x0F0C, 0x0F0C, lbcGL}, {0x2007, 0x2007, lbcGL}, {0x2011, 0x2011, lbcGL},
      {0x202F, 0x202F, lbcGL}, {0x2060, 0x2060, lbcGL}, {0xFEFF, 0xFEFF, lbcGL},
      {0x3041, 0x3041, lbcNS}, {0x30C3, 0x30C3, lbcNS}, {0x3005, 0x3005, lbcNS}, {0x309D, 0x309E, lbcNS},
      {0x0E5A, 0x0E5B, lbcNS}, {0x17D4, 0x17D4, lbcNS}, {0x17D6, 0x17DA, lbcNS}, {0x203C, 0x203C, lbcNS},
      {0x2044, 0x2044, lbcNS}, {0xFE54, 0xFE55, lbcNS}, {0xFF1A, 0xFF1B, lbcNS}, {0xFF65, 0xFF65, lbcNS},
      {0xFF67, 0xFF70, lbcNS}, {0xFF9E, 0xFF9F, lbcNS},
      {'!', '!', lbcEX}, {'?', '?', lbcEX}, {0x2762, 0x2763, lbcEX}, {0xFE56, 0xFE57, lbcEX}, {0xFF01, 0xFF01, lbcEX},
      {0xFF1F, 0xFF1F, lbcEX},
      {'/', '/', lbcSY},
      {',', ',', lbcIS}, {'.', '.', lbcIS}, {':', ':', lbcIS}, {';', ';', lbcIS}, {0x0589, 0x0589, lbcIS},
      {'$', '$', lbcPR}, {'+', '+', lbcPR}, {'\\', '\\', lbcPR}, {0x00A3, 0x00A5, lbcPR}, {0x00B1, 0x00B1, lbcPR},
      {0x09F2, 0x09F3, lbcPR}, {0x0E3F, 0x0E3F, lbcPR}, {0x17DB, 0x17DB, lbcPR}, {0x20A0, 0x20A6, lbcPR},
      {0x20A8, 0x20B1, lbcPR}, {0x2116, 0x2116, lbcPR}, {0x2212, 0x2213, lbcPR}, {0xFE69, 0xFE69, lbcPR},
      {0xFF04, 0xFF04, lbcPR}, {0xFFE1, 0xFFE1, lbcPR}, {0xFFE5, 0xFFE6, lbcPR},
      {'%', '%', lbcPO}, {0x00A2, 0x00A2, lbcPO}, {0x00B0, 0x00B0, lbcPO}, {0x2030, 0x2037, lbcPO},
      {0x20A7, 0x20A7, lbcPO}, {0x2103, 0x2103, lbcPO}, {0x2109, 0x2109, lbcPO}, {0x2126, 0x2126, lbcPO},
      {0xFE6A, 0xFE6A, lbcPO}, {0xFF05, 0xFF05, lbcPO}, {0xFFE0, 0xFFE0, lbcPO},
      {'0', '9', lbcNU}, {0x0660, 0x0669, lbcNU}, {0x06F0, 0x06F9, lbcNU}, {0x0966, 0x096F, lbcNU},
      {0x0E50, 0x0E59, lbcNU}, {0x0ED0, 0x0ED9, lbcNU}, {0x0F20, 0x0F29, lbcNU}, {0x1040, 0x1049, lbcNU},
      {0x17E0, 0x17E9, lbcNU}, {0x1810, 0x1819, lbcNU},
      {'A', 'Z', lbcAL}, {0x0410, 0x044F, lbcAL}, {0x00C0, 0x00D6, lbcAL}, {0x2116 + 1, 0x2116 + 1, lbcAL},
      {0x1100, 0x1159, lbcID}, {0x115F, 0x115F, lbcID}, {0x2E80, 0x2E80, lbcID}, {0x3000, 0x3000, lbcID},
      {0x3042, 0x3042, lbcID}, {0x30A2, 0x30A2, lbcID}, {0x3105, 0x3105, lbcID}, {0x3131, 0x3131, lbcID},
      {0x4E00, 0x4E00, lbcID}, {0x9FA5, 0x9FA5, lbcID}, {0xA000, 0xA000, lbcID}, {0xAC00, 0xD7A3, lbcID},
      {0x3300, 0x3300, lbcID}, {0xFF21, 0xFF21, lbcID},
      {0x2024, 0x2026, lbcIN},
      {'-', '-', lbcHY},
      {'\t', '\t', lbcBA}, {'|', '|', lbcBA}, {0x00AD, 0x00AD, lbcBA}, {0x058A, 0x058A, lbcBA}, {0x0F0B, 0x0F0B, lbcBA},
      {0x1361, 0x1361, lbcBA}, {0x1680, 0x1680, lbcBA}, {0x17D5, 0x17D5, lbcBA}, {0x2000, 0x2006, lbcBA},
      {0x2008, 0x200A, lbcBA}, {0x2010, 0x2010, lbcBA}, {0x2012, 0x2013, lbcBA}, {0x2027, 0x2027, lbcBA},
      {0x205F, 0x205F, lbcBA},
      {0x00B4, 0x00B4, lbcBB}, {0x02C8, 0x02C8, lbcBB}, {0x02CC, 0x02CC, lbcBB}, {0x1806, 0x1806, lbcBB},
      {0x2014, 0x2014, lbcB2},
      {0x200B, 0x200B, lbcZW},
      {0x0000, 0x0008, lbcCM}, {0x000B, 0x000B, lbcCM}, {0x000E, 0x001F, lbcCM}, {0x007F, 0x009F, lbcCM},
      {0x0300, 0x036F, lbcCM}, {0x0483, 0x0486, lbcCM}, {0x05B0, 0x05B0, lbcCM}, {0x064B, 0x064B, lbcCM},
      {0x093F, 0x093F, lbcCM}, {0x0E31, 0x0E31, lbcCM}, {0x1160, 0x11A2, lbcCM}, {0x17B6, 0x17B6, lbcCM},
      {0x200C, 0x200F, lbcCM}, {0x202A, 0x202E, lbcCM}, {0x206A, 0x206F, lbcCM}, {0x20D0, 0x20EA, lbcCM},
      {0x302A, 0x302F, lbcCM}, {0x3099, 0x309A, lbcCM}, {0xFE00, 0xFE0F, lbcCM}, {0xFE20, 0xFE23, lbcCM},
      {0xFFF9, 0xFFFB, lbcCM},
  };
  // The counter is wider than char16_t, so a range ending at 0xFFFF would still finish instead of
  // wrapping to 0. It also makes the failure message print the code as a hexadecimal number.
  for (const Range& r : named)
    for (uint32_t c = r.first; c <= r.last; ++c)
      EXPECT_EQ(GetCharLineBreakClass(static_cast<char16_t>(c)), r.cls) << std::hex << c;
  // Space, line ends and unassigned codes fall to AL.
  for (char16_t c : {u' ', u'\n', u'\r', u'\uFFFF', u'\u0378'}) EXPECT_EQ(GetCharLineBreakClass(c), lbcAL) << int(c);
}

// The position is a zero-based index, and a result r means a break in front of text[r]; in these
// cases r is never greater than pos. For "ab cd", pos 4 gives 3, the start of "cd". Pos 2 is the
// space itself and gives 2, but with skipTrailingSpace the search starts at 1, between two
// letters, and finds nothing. An empty text and a pos past the end must also give 0.
TEST(LineBreak, BreakSearch) {
  struct Case {
    std::u16string text;
    int pos;
    bool skipTrailingSpace;
    int result;  // characters before the break; 0 for none
  } cases[] = {
      {u"ab(cd", 3, false, 2},          // AL before OP: a direct break
      {u"50%", 2, false, 0},            // NU before PO: indirect, and no space between
      {u"50 %", 3, false, 3},           // ... with a space between the break is after it
      {u"ab cd", 4, false, 3},          // after the space
      {u"ab   cd", 4, false, 4},        // ... and after the spaces before pos
      {u"abcd", 2, false, 0},
      {u"ab-cd", 4, false, 3},          // after the hyphen
      {u"a (b", 2, false, 2},           // before an opening bracket after a space
      {u"a )b", 2, false, 0},           // never before a closing one
      {u"\u4E00\u4E01", 1, false, 1},   // between ideographs
      {u"a\u200Bb", 2, false, 2},       // after a zero-width space
      {u"ab\u2014cd", 3, false, 3},     // after an em dash
      {u"ab cd", 2, false, 2},
      {u"ab cd", 2, true, 0},           // the space at pos moves the search back one
      {u"a b", 1, true, 0},
      {u"ab", 9, false, 0},
      {u"", 0, false, 0},
  };
  // Copying to std::string cuts each UTF-16 unit to one byte, so ideographs and dashes look
  // garbled in a failure message. The comparison itself uses the full text.
  for (const Case& c : cases)
    EXPECT_EQ(FindLineBreak(c.text, c.pos, c.skipTrailingSpace), c.result)
        << std::string(c.text.begin(), c.text.end()) << " at " << c.pos;
}
