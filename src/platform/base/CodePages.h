#pragma once
// The single-byte code pages fonts and documents name (1250-1257 and the symbol mapping), the
// character set -> code page rule, and the two conversion calls in their usual shape.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/base/CodePage.h"

namespace platform {

constexpr int CP_OEMCP = 1;
constexpr int CP_MACCP = 2;
constexpr int CP_SYMBOL = 42;  // byte b <-> U+F000 + b, as symbol fonts encode their glyphs

// Flags the callers pass; the single-byte conversions need none of them.
constexpr uint32_t MB_PRECOMPOSED = 0x1;
constexpr uint32_t MB_COMPOSITE = 0x2;
constexpr uint32_t MB_USEGLYPHCHARS = 0x4;
constexpr uint32_t MB_ERR_INVALID_CHARS = 0x8;
constexpr uint32_t WC_COMPOSITECHECK = 0x200;
constexpr uint32_t WC_DISCARDNS = 0x10;
constexpr uint32_t WC_SEPCHARS = 0x20;
constexpr uint32_t WC_DEFAULTCHAR = 0x40;

// Character sets of fonts (documented values).
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t MAC_CHARSET = 77;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t HANGEUL_CHARSET = 129;
constexpr uint8_t JOHAB_CHARSET = 130;
constexpr uint8_t GB2312_CHARSET = 134;
constexpr uint8_t CHINESEBIG5_CHARSET = 136;
constexpr uint8_t GREEK_CHARSET = 161;
constexpr uint8_t TURKISH_CHARSET = 162;
constexpr uint8_t VIETNAMESE_CHARSET = 163;
constexpr uint8_t HEBREW_CHARSET = 177;
constexpr uint8_t ARABIC_CHARSET = 178;
constexpr uint8_t BALTIC_CHARSET = 186;
constexpr uint8_t RUSSIAN_CHARSET = 204;
constexpr uint8_t THAI_CHARSET = 222;
constexpr uint8_t EASTEUROPE_CHARSET = 238;
constexpr uint8_t OEM_CHARSET = 255;

// The system's ANSI code page.
constexpr int GetACP() { return CP_1251; }

// True for the code pages the conversions below understand (CP_ACP counts as 1251).
bool IsValidCodePage(int codePage);

// The code page 8-bit text of a font with this character set is decoded through: ANSI 1252,
// symbol fonts their own mapping, the named sets theirs, everything else (DEFAULT included) 1251.
int CharsetCodePage(uint8_t charset);

// Unicode of one byte in a single-byte code page (CP_ACP, 1250-1257, CP_SYMBOL); other code
// pages are treated as 1251.
char16_t SingleByteToWideChar(int codePage, uint8_t b);

// Whole-string forms. ok (when given) is false for an unknown code page (the result is empty).
// lossless (when given) tells whether every character had a byte; others become defaultChar.
WideString MultiByteToWide(int codePage, std::string_view s, bool* ok = nullptr);
AnsiString WideToMultiByte(int codePage, std::u16string_view s, bool* lossless = nullptr,
                           char defaultChar = '?', bool* ok = nullptr);

// The usual buffer shape: a length of -1 means "up to and including the terminating zero"; a
// destination size of 0 asks for the needed size. 0 means failure (unknown code page, too small
// a buffer, bad arguments).
int MultiByteToWideChar(int codePage, uint32_t flags, const char* src, int srcLen, char16_t* dst, int dstLen);
int WideCharToMultiByte(int codePage, uint32_t flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, bool* usedDefaultChar);

}  // namespace platform
