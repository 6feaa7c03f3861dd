/*
 * Converts text between code page 1251, UTF-16 and UTF-8, and maps letters to upper and lower
 * case. The 1251 conversions rest on one table for the bytes from 0x80 up, read forwards by byte
 * and backwards through a reverse index. The byte case tables are derived from it by going to
 * Unicode, changing case there and coming back. Both conversions into 1251 share one loop that
 * substitutes '?', and UTF-8 is read by one decoder and written by one encoder. The reverse index
 * and the case tables are built on first use and stay constant afterwards.
 */
#include "platform/base/CodePage.h"

#include <array>

namespace platform {
namespace {

// Unicode for bytes 0x80..0xFF of code page 1251 (0x98 is unassigned and maps to U+0098).
constexpr char16_t kHigh1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Latin (ASCII and Latin-1), Greek and Cyrillic letters; everything else is left as it is.
char32_t UnicodeUpper(char32_t u) {
  if (u >= 'a' && u <= 'z') return u - 32;
  // U+00F7 is the division sign, which sits among the letters; U+00DF, just below the range, stays
  // as it is.
  if (u >= 0x00E0 && u <= 0x00FE && u != 0x00F7) return u - 0x20;
  if (u == 0x00FF) return 0x0178;
  if (u >= 0x03B1 && u <= 0x03C9 && u != 0x03C2) return u - 0x20;
  // Final sigma shares its capital with U+03C3, so upper and then lower case turns U+03C2 into
  // U+03C3.
  if (u == 0x03C2) return 0x03A3;
  if (u >= 0x0430 && u <= 0x044F) return u - 0x20;
  if (u >= 0x0450 && u <= 0x045F) return u - 0x50;
  if (u == 0x0491) return 0x0490;
  return u;
}

// Mirrors the ranges of UnicodeUpper, so a change to one needs the same change in the other.
// U+03A2 is left out because no letter is assigned there.
char32_t UnicodeLower(char32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 32;
  if (u >= 0x00C0 && u <= 0x00DE && u != 0x00D7) return u + 0x20;
  if (u == 0x0178) return 0x00FF;
  if (u >= 0x0391 && u <= 0x03A9 && u != 0x03A2) return u + 0x20;
  if (u >= 0x0410 && u <= 0x042F) return u + 0x20;
  if (u >= 0x0400 && u <= 0x040F) return u + 0x50;
  if (u == 0x0490) return 0x0491;
  return u;
}

// Case mapping per byte, worked out once. Byte 0xB8 is U+0451, whose upper case U+0401 is byte
// 0xA8, so upper[0xB8] is 0xA8.
struct Tables {
  std::array<uint8_t, 256> upper{}, lower{};
  std::array<bool, 256> letter{};
  Tables() {
    for (int b = 0; b < 256; ++b) {
      char32_t u = Cp1251ToWideChar(static_cast<uint8_t>(b));
      int up = WideCharToCp1251(UnicodeUpper(u));
      int lo = WideCharToCp1251(UnicodeLower(u));
      // A negative result means the code page lacks the other case; the byte then maps to itself.
      upper[b] = static_cast<uint8_t>(up >= 0 ? up : b);
      lower[b] = static_cast<uint8_t>(lo >= 0 ? lo : b);
      // A letter is a byte whose two cases differ, so digits, punctuation and signs drop out
      // without a list of their own.
      letter[b] = upper[b] != lower[b];
    }
  }
};

const Tables& CaseTables() {
  // A local static is built on the first call, so callers may run during static initialisation
  // elsewhere, and concurrent first calls build it once.
  static const Tables t;
  return t;
}

// Writes one to four bytes by the size of c: U+0416 gives 0xD0 0x96. Surrogates are not filtered
// here, so Utf16ToUtf8 replaces unpaired ones before calling.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
char32_t NextUtf8(std::string_view s, size_t& i) {
  // The caller must ensure i < s.size(). At least one byte is consumed, which is what lets the
  // callers' loops end.
  auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  // 0x80..0xBF are continuation bytes and cannot start a sequence, hence -1.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || b0 > 0xF4) return 0xFFFD;
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes.
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it starts the next sequence: 0xD0 0x41 gives U+FFFD
    // and then 'A'.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

char16_t Cp1251ToWideChar(uint8_t b) { return b < 0x80 ? b : kHigh1251[b - 0x80]; }

int WideCharToCp1251(char32_t c) {
  // ASCII must be answered here, as the reverse index holds only the upper half and has -1 for
  // these.
  if (c < 0x80) return static_cast<int>(c);
  static const auto reverse = [] {
    // The size covers the highest character in the table, U+2122. Entries start at -1 because 0
    // would pass for a real byte.
    std::array<int16_t, 0x2200> r{};
    r.fill(-1);
    for (int i = 0; i < 128; ++i) r[kHigh1251[i]] = static_cast<int16_t>(0x80 + i);
    return r;
  }();
  return c < reverse.size() ? reverse[c] : -1;
}

uint8_t Cp1251UpperChar(uint8_t b) { return CaseTables().upper[b]; }
// The array is static, so the pointer stays valid while the program runs.
const uint8_t* Cp1251UpperTable() { return CaseTables().upper.data(); }
uint8_t Cp1251LowerChar(uint8_t b) { return CaseTables().lower[b]; }
bool Cp1251IsLetter(uint8_t b) { return CaseTables().letter[b]; }

WideString Cp1251ToWide(std::string_view s) {
  WideString out;
  out.reserve(s.size());
  for (char ch : s) out += Cp1251ToWideChar(static_cast<uint8_t>(ch));
  return out;
}

namespace {

// The code points next(i) reads (moving i on) in code page 1251, "?" for those it lacks.
template <typename Next>
AnsiString ToCp1251(size_t size, bool* lossless, Next next) {
  AnsiString out;
  // Each call of next must consume at least one input unit and yields one byte, so size is enough
  // room.
  out.reserve(size);
  bool ok = true;
  for (size_t i = 0; i < size;) {
    // A '?' already in the text maps to itself and does not clear the lossless result.
    int b = WideCharToCp1251(next(i));
    if (b < 0) {
      ok = false;
      b = '?';
    }
    out += static_cast<char>(b);
  }
  if (lossless) *lossless = ok;
  return out;
}

}  // namespace

AnsiString WideToCp1251(std::u16string_view s, bool* lossless) {
  return ToCp1251(s.size(), lossless, [s](size_t& i) {
    const char32_t c = s[i++];
    if (c >= 0xD800 && c < 0xDC00 && i < s.size()) ++i;  // a surrogate pair: never in 1251
    return c;  // a lone surrogate lies beyond every 1251 character
  });
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  // An estimate: Cyrillic letters take two bytes, but characters such as U+2122 take three and may
  // make the string grow.
  out.reserve(s.size() * 2);
  for (char ch : s) AppendUtf8(out, Cp1251ToWideChar(static_cast<uint8_t>(ch)));
  return out;
}

AnsiString Utf8ToCp1251(std::string_view utf8, bool* lossless) {
  // Malformed input arrives as U+FFFD, which 1251 lacks, so it becomes '?' and clears lossless.
  return ToCp1251(utf8.size(), lossless, [utf8](size_t& i) { return NextUtf8(utf8, i); });
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // An unpaired surrogate has no valid UTF-8 form.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

WideString Utf8ToUtf16(std::string_view s) {
  WideString out;
  // Enough room, since a sequence never yields more units than it has bytes; four bytes give at
  // most two.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c = NextUtf8(s, i);
    if (c >= 0x10000) {
      // U+1D11E leaves 0xD11E, which splits into 0x34 and 0x11E and so gives 0xD834 0xDD1E.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

uint32_t CharUpperBuffW(char16_t* buffer, uint32_t length) {
  if (!buffer) return 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Units are mapped one by one; surrogates match no range and pass through, and the length
    // cannot change.
    const char32_t up = UnicodeUpper(buffer[i]);
    buffer[i] = static_cast<char16_t>(up);
  }
  return length;
}

}  // namespace platform
