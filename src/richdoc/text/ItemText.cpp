/*
 * Works on item text held as bytes, one per character in a plain item and two per UTF-16 code unit
 * in a Unicode one. The editing functions take 1-based positions and turn them into byte offsets
 * as (position - 1) * unit. The others convert between raw bytes and wide strings, read single
 * units, search, and settle the byte order of incoming data.
 */
#include "richdoc/text/ItemText.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/LittleEndian.h"
#include "richdoc/base/DocViewError.h"

namespace richdoc {
namespace {

// Code unit i (0-based) of raw Unicode text holding at least i + 1 of them.
char16_t UnitAt(std::string_view raw, size_t i) {
  return platform::Get16(raw.data() + 2 * i);
}

}  // namespace

// An odd length would mean half a code unit. Delete and insert check this before they change
// anything.
void CheckUnicodeLength(size_t byteLength) {
  if (byteLength % 2 != 0) throw EDocViewError(errDVUnicodeOperation);
}

int ItemTextLength(std::string_view s, TDVItemOptions options) {
  return static_cast<int>(IsUnicodeItem(options) ? s.size() / 2 : s.size());
}

AnsiString ItemTextCopy(std::string_view s, int from, int count, TDVItemOptions options) {
  const int length = ItemTextLength(s, options);
  // Raising from does not shorten count: from -2 with count 3 still gives the first three
  // characters.
  if (from < 1) from = 1;
  if (count <= 0 || from > length) return {};
  // For five Unicode characters, from 4 and count 10, count becomes 2 and bytes 6 to 9 are copied.
  // Subtracting also avoids the overflow that from + count could cause.
  count = std::min(count, length - from + 1);
  const size_t unit = IsUnicodeItem(options) ? 2 : 1;
  return AnsiString(s.substr((static_cast<size_t>(from) - 1) * unit, static_cast<size_t>(count) * unit));
}

void ItemTextDelete(AnsiString& s, int from, int count, TDVItemOptions options) {
  if (IsUnicodeItem(options)) CheckUnicodeLength(s.size());
  const int length = ItemTextLength(s, options);
  // Unlike copying, a start below 1 deletes nothing.
  if (from < 1 || from > length || count <= 0) return;
  count = std::min(count, length - from + 1);
  const size_t unit = IsUnicodeItem(options) ? 2 : 1;
  s.erase((static_cast<size_t>(from) - 1) * unit, static_cast<size_t>(count) * unit);
}

void ItemTextInsert(std::string_view piece, AnsiString& s, int position, TDVItemOptions options) {
  if (IsUnicodeItem(options)) {
    CheckUnicodeLength(s.size());
    CheckUnicodeLength(piece.size());
  }
  const int length = ItemTextLength(s, options);
  // A position past the end appends, and in empty text every position becomes 1.
  position = std::clamp(position, 1, length + 1);
  const size_t unit = IsUnicodeItem(options) ? 2 : 1;
  s.insert((static_cast<size_t>(position) - 1) * unit, piece);
}

bool IsItemCharSpace(std::string_view s, int index, TDVItemOptions options) {
  if (index < 1 || index > ItemTextLength(s, options)) return false;
  if (!IsUnicodeItem(options)) return s[static_cast<size_t>(index) - 1] == ' ';
  return RawUnicodeChar(s, index) == u' ';
}

// Raw Unicode is UTF-16 in little-endian byte order: on such a machine it is the string's own bytes.
AnsiString WideToRawUnicode(std::u16string_view text) {
  AnsiString raw(text.size() * 2, '\0');
  if constexpr (std::endian::native == std::endian::little) {
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!text.empty()) std::memcpy(raw.data(), text.data(), raw.size());
    return raw;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    raw[2 * i] = static_cast<char>(text[i] & 0xFF);
    raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return raw;
}

WideString RawUnicodeToWide(std::string_view raw) {
  // An odd last byte is dropped by the division.
  WideString text(raw.size() / 2, u'\0');
  if constexpr (std::endian::native == std::endian::little) {
    if (!text.empty()) std::memcpy(text.data(), raw.data(), text.size() * 2);
    return text;
  }
  for (size_t i = 0; i < text.size(); ++i) text[i] = UnitAt(raw, i);
  return text;
}

char16_t RawUnicodeChar(std::string_view raw, int index) {
  // The 0 returned here looks the same as a stored zero unit.
  if (index < 1 || static_cast<size_t>(index) > raw.size() / 2) return 0;
  return UnitAt(raw, static_cast<size_t>(index) - 1);
}

void SwapRawUnicodeBytes(char* data, int wordCount) {
  for (int i = 0; i < wordCount; ++i) std::swap(data[2 * i], data[2 * i + 1]);
}

// Moves the caller's own pointer past the mark, so the original must be kept if it is needed to
// free the buffer. Data without a mark is left as it is.
void SkipUnicodeBOM(char*& data, int& byteCount) {
  if (!data || byteCount < 2) return;
  const auto b0 = static_cast<uint8_t>(data[0]), b1 = static_cast<uint8_t>(data[1]);
  if (b0 == 0xFF && b1 == 0xFE) {
    data += 2;
    byteCount -= 2;
  } else if (b0 == 0xFE && b1 == 0xFF) {
    data += 2;
    byteCount -= 2;
    // Swapped in place after the mark is skipped, so the buffer must be writable.
    SwapRawUnicodeBytes(data, byteCount / 2);
  }
}

const char16_t* FindWideChar(const char16_t* buffer, char16_t ch, int count) {
  if (!buffer) return nullptr;
  // The search runs for count units and does not stop at a zero one.
  for (int i = 0; i < count; ++i)
    if (buffer[i] == ch) return buffer + i;
  return nullptr;
}

}  // namespace richdoc
