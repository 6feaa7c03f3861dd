#pragma once
// Code page 1251 (the system code page), UTF-16 and UTF-8 conversions, and case mapping.
// Text is converted only at the edges (glyph lookup, SDL, clipboard, speech).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace platform {

constexpr int CP_ACP = 0;  // the system code page: 1251 here
constexpr int CP_1251 = 1251;
constexpr int CP_UTF8 = 65001;

// Unicode of one code page 1251 byte.
char16_t Cp1251ToWideChar(uint8_t b);
// The 1251 byte of a Unicode character, or -1 when the code page has none.
int WideCharToCp1251(char32_t c);

uint8_t Cp1251UpperChar(uint8_t b);
// Cp1251UpperChar of every byte (256 entries), for loops over whole strings.
const uint8_t* Cp1251UpperTable();
uint8_t Cp1251LowerChar(uint8_t b);
bool Cp1251IsLetter(uint8_t b);

// Upper-cases UTF-16 text in place (Latin, Greek and Cyrillic letters); returns length.
uint32_t CharUpperBuffW(char16_t* buffer, uint32_t length);

WideString Cp1251ToWide(std::string_view s);
// Characters the code page lacks become '?'; lossless (if given) tells whether any did.
AnsiString WideToCp1251(std::u16string_view s, bool* lossless = nullptr);
std::string Cp1251ToUtf8(std::string_view s);
AnsiString Utf8ToCp1251(std::string_view utf8, bool* lossless = nullptr);

std::string Utf16ToUtf8(std::u16string_view s);
WideString Utf8ToUtf16(std::string_view s);

// A Russian literal written in UTF-8 in the source, as the code page 1251 text the program uses.
inline AnsiString Ru(std::string_view utf8) { return Utf8ToCp1251(utf8); }

}  // namespace platform
