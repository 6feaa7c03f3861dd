#pragma once
// Line-break opportunities in UTF-16 text: every code unit belongs to one of 20 classes (the
// Unicode line-breaking classes reduced to these), and a pair table says, for the classes of the
// characters before and after a position, whether a line may break there.
#include <cstdint>
#include <string_view>

namespace richdoc {

// clang-format off
enum TDVLineBreakClass : uint8_t {
  lbcOP, lbcCL, lbcQU, lbcGL, lbcNS, lbcEX, lbcSY, lbcIS, lbcPR, lbcPO,
  lbcNU, lbcAL, lbcID, lbcIN, lbcHY, lbcBA, lbcBB, lbcB2, lbcZW, lbcCM,
};
// clang-format on
constexpr int DVLineBreakClassCount = 20;

enum TDVLineBreakAction : uint8_t {
  lbaDirect = 0,      // a break is allowed
  lbaIndirect = 1,    // a break is allowed only where spaces stand between
  lbaProhibited = 2,  // no break
};

// Row: class of the character before the position; column: class of the one after it.
extern const uint8_t DVLineBreakPairs[DVLineBreakClassCount][DVLineBreakClassCount];

// The class of a code unit (a table lookup).
TDVLineBreakClass GetCharLineBreakClass(char16_t c);

// The break opportunity before position pos: pos is the number of characters that fit (the
// 0-based index of the first that does not). With skipTrailingSpace, a space at pos moves the
// search back by one character (none when pos is at most 1). Walking back from pos - 1, spaces
// are passed over, and each other character is paired with the next non-space character after
// it; the first pair that allows a break (an indirect one only when a space follows the character
// directly) ends the line after that character and the spaces behind it, before pos. Returns the
// number of characters before the break, 0 when there is none.
int FindLineBreak(std::u16string_view text, int pos, bool skipTrailingSpace);

}  // namespace richdoc
