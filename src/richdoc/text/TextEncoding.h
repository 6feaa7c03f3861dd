#pragma once
// Code pages and languages of font character sets, and the conversions of item text between
// 8-bit code pages and raw Unicode (UTF-16LE bytes). Conversions never fail: a code page the
// system cannot convert falls back to the system code page, and that to "?" characters.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"

namespace richdoc {

using platform::AnsiString;

// The code page of a font character set (0 = the system code page when the set has none).
int CodePageOfCharset(uint8_t charset);
// The language id of a font character set, and the locale id of a primary language with the
// default sublanguage and sort order.
uint16_t GetLanguageOfCharset(uint8_t charset);
uint32_t GetLocaleOfLanguage(uint16_t primaryLanguage);
// The code page an export names: the sheet's, or the system's when the sheet says 0.
int ResolvedCodePage(int defCodePage);
// The charset a reader should decode text of a font with: DEFAULT_CHARSET stands for the one of
// the code page in use, which is named, since readers take "default" for Western.
uint8_t ResolvedCharset(uint8_t charset, int codePage);

AnsiString AnsiToRawUnicode(int codePage, std::string_view s);
AnsiString RawUnicodeToAnsi(int codePage, std::string_view raw);
// True when raw converts to the code page without a default character (and for empty text).
bool CanConvertToCodePage(int codePage, std::string_view raw);

// The ANSI code page of the keyboard layout's locale.
int GetKeyboardCodePage();
// Typed 8-bit characters as raw Unicode. They arrive in the system code page whatever the layout
// (a character it lacks comes as Unicode), so they are read in it, not in the layout's.
AnsiString KeyboardAnsiToRawUnicode(std::string_view s);

// How RawUnicodeToHTML writes spaces. Plain: each as a space (a browser shows a run as one).
// Kept: the second space of a run and a last space become "&nbsp;", so every one shows.
enum class THTMLSpaces { Plain, Kept };

// Raw Unicode as HTML: characters from 128 up become decimal character references (a surrogate
// pair makes one reference); NUL characters are dropped; the rest is escaped ("&", "<", ">", and
// spaces as asked) unless noEscape is set.
AnsiString RawUnicodeToHTML(std::string_view raw, THTMLSpaces spaces, bool noEscape = false);

}  // namespace richdoc
