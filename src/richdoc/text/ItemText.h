#pragma once
// Item strings. A text item keeps its text in a byte string: 8-bit text in its style's code page,
// or, with the Unicode option (dvioUnicode), UTF-16LE with two bytes a character (character i at
// bytes 2i - 1 and 2i, counting from 1). These routines count, cut, test and re-encode such
// strings so that the rest of the core need not care which form an item has. Positions are
// 1-based characters.
//
// A Unicode string of odd byte length holds (bytes div 2) characters: its last byte is never read,
// and the editing routines refuse such a string with EDocViewError.
#include <cstddef>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/base/ItemOptions.h"

namespace richdoc {

using platform::AnsiString;
using platform::WideString;

// Raises EDocViewError "Can't perform Unicode operation" for an odd byte length.
void CheckUnicodeLength(size_t byteLength);

// Characters: bytes, or bytes div 2 for Unicode.
int ItemTextLength(std::string_view s, TDVItemOptions options);
// Characters from..from+count-1, clipped to the string as Copy clips.
AnsiString ItemTextCopy(std::string_view s, int from, int count, TDVItemOptions options);
// Deletes count characters from position from; nothing when from lies outside the string.
void ItemTextDelete(AnsiString& s, int from, int count, TDVItemOptions options);
// Inserts piece before character position (clamped to 1..length + 1).
void ItemTextInsert(std::string_view piece, AnsiString& s, int position, TDVItemOptions options);
// Character index is a space (for Unicode: low byte 32 and high byte 0); false outside the string.
bool IsItemCharSpace(std::string_view s, int index, TDVItemOptions options);

// The UTF-16LE bytes of wide text, and back (whole characters only).
AnsiString WideToRawUnicode(std::u16string_view text);
WideString RawUnicodeToWide(std::string_view raw);
// Character index (1-based) of raw Unicode text; 0 outside it.
char16_t RawUnicodeChar(std::string_view raw, int index);

// Swaps the two bytes of each of wordCount 16-bit words.
void SwapRawUnicodeBytes(char* data, int wordCount);
// Skips a leading byte-order mark of UTF-16 bytes: U+FEFF is stepped over; U+FFFE (the mark of
// big-endian text) is stepped over and the rest of the words byte-swapped in place.
void SkipUnicodeBOM(char*& data, int& byteCount);

// The first ch among count characters of buffer; null when there is none.
const char16_t* FindWideChar(const char16_t* buffer, char16_t ch, int count);

}  // namespace richdoc
