/*
 * Maps font character sets to code pages and language ids, and moves item text between 8-bit code
 * pages, UTF-16LE bytes and HTML. The text conversions pass through a WideString: the input is
 * widened first, then narrowed or written out in its target form. An empty result from the two
 * helpers ToWide and ToAnsi means the code page converted nothing, and the converters react by
 * trying CP_ACP and then filling in question marks. Nothing is kept between calls, but results for
 * CP_ACP follow the system's settings.
 */
#include "richdoc/text/TextEncoding.h"

#include "platform/base/CodePages.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "richdoc/text/ItemText.h"

namespace richdoc {

using namespace platform;

int CodePageOfCharset(uint8_t charset) {
  switch (charset) {
    case ANSI_CHARSET: return 1252;
    case MAC_CHARSET: return CP_MACCP;
    case SHIFTJIS_CHARSET: return 932;
    case HANGEUL_CHARSET: return 949;
    case JOHAB_CHARSET: return 1361;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case VIETNAMESE_CHARSET: return 1258;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case RUSSIAN_CHARSET: return 1251;
    case THAI_CHARSET: return 874;
    case EASTEUROPE_CHARSET: return 1250;
    case OEM_CHARSET: return CP_OEMCP;
    default: return CP_ACP;
  }
}

// These are Windows language ids: the low 10 bits hold the primary language and the bits above it
// the sublanguage, so 1033 (0x409) is primary 9 with sublanguage 1.
uint16_t GetLanguageOfCharset(uint8_t charset) {
  switch (charset) {
    case ANSI_CHARSET: return 1033;
    case DEFAULT_CHARSET:
    case ARABIC_CHARSET:
    case BALTIC_CHARSET: return 0;
    case SHIFTJIS_CHARSET: return 1041;
    case HANGEUL_CHARSET: return 1042;
    case JOHAB_CHARSET: return 2066;
    case GB2312_CHARSET: return 2052;
    case CHINESEBIG5_CHARSET: return 1028;
    case GREEK_CHARSET: return 1032;
    case TURKISH_CHARSET: return 1055;
    case VIETNAMESE_CHARSET: return 1066;
    case HEBREW_CHARSET: return 1037;
    case RUSSIAN_CHARSET: return 1049;
    case THAI_CHARSET: return 1054;
    default: return 1024;
  }
}

// Bit 10 sets sublanguage 1, and the zero upper half is the default sort order: 9 gives 1033. Pass
// a bare primary language, because sublanguage bits already present would be merged: 0x809 would
// become 0xC09.
uint32_t GetLocaleOfLanguage(uint16_t primaryLanguage) { return static_cast<uint32_t>(primaryLanguage) | (1u << 10); }

int ResolvedCodePage(int defCodePage) { return defCodePage != 0 ? defCodePage : GetACP(); }

uint8_t ResolvedCharset(uint8_t charset, int codePage) {
  if (charset != DEFAULT_CHARSET) return charset;
  // The lowest matching charset wins, so 1251 gives RUSSIAN_CHARSET. A code page that no charset
  // maps to, such as 65001, leaves DEFAULT_CHARSET in place.
  for (int c = 0; c < 256; ++c)
    if (c != DEFAULT_CHARSET && CodePageOfCharset(static_cast<uint8_t>(c)) == codePage) return static_cast<uint8_t>(c);
  return charset;
}

namespace {

// One conversion attempt; empty when the code page converts nothing.
WideString ToWide(int codePage, std::string_view s) {
  // With no output buffer this call only measures. The call that fills the buffer must use the
  // same flags and input, or n would not fit its result.
  const int n = MultiByteToWideChar(codePage, MB_PRECOMPOSED | MB_USEGLYPHCHARS, s.data(), static_cast<int>(s.size()),
                                    nullptr, 0);
  if (n <= 0) return {};
  WideString out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, MB_PRECOMPOSED | MB_USEGLYPHCHARS, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

constexpr uint32_t kToAnsiFlags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;

AnsiString ToAnsi(int codePage, std::u16string_view w, bool* usedDefault) {
  const char defaultChar = '?';
  // The measuring pass does not ask about default characters; only the pass that writes the text
  // reports them through usedDefault.
  const int n = WideCharToMultiByte(codePage, kToAnsiFlags, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    &defaultChar, nullptr);
  if (n <= 0) return {};
  AnsiString out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, kToAnsiFlags, w.data(), static_cast<int>(w.size()), out.data(), n, &defaultChar,
                      usedDefault);
  return out;
}

}  // namespace

AnsiString AnsiToRawUnicode(int codePage, std::string_view s) {
  if (s.empty()) return {};
  WideString w = ToWide(codePage, s);
  // CP_ACP is not tried a second time when it was the page that just failed.
  if (w.empty() && codePage != CP_ACP) w = ToWide(CP_ACP, s);
  // One question mark stands for each input byte, so three bytes become three characters, or six
  // raw bytes.
  if (w.empty()) w.assign(s.size(), u'?');
  return WideToRawUnicode(w);
}

AnsiString RawUnicodeToAnsi(int codePage, std::string_view raw) {
  const WideString w = RawUnicodeToWide(raw);
  if (w.empty()) return {};
  AnsiString s = ToAnsi(codePage, w, nullptr);
  if (s.empty() && codePage != CP_ACP) s = ToAnsi(CP_ACP, w, nullptr);
  if (s.empty()) s.assign(w.size(), '?');
  return s;
}

// Calls ToAnsi directly, without the fallbacks of RawUnicodeToAnsi, so a code page that converts
// nothing gives false instead of passing on the strength of CP_ACP.
bool CanConvertToCodePage(int codePage, std::string_view raw) {
  const WideString w = RawUnicodeToWide(raw);
  if (w.empty()) return true;
  bool usedDefault = false;
  return !ToAnsi(codePage, w, &usedDefault).empty() && !usedDefault;
}

int GetKeyboardCodePage() { return KeyboardLayoutCodePage(GetKeyboardLayout(0)); }

AnsiString KeyboardAnsiToRawUnicode(std::string_view s) { return AnsiToRawUnicode(CP_ACP, s); }

AnsiString RawUnicodeToHTML(std::string_view raw, THTMLSpaces spaces, bool noEscape) {
  const WideString w = RawUnicodeToWide(raw);
  AnsiString out;
  out.reserve(w.size());
  bool plainSpace = false;  // the previous character was a space written as a plain space
  for (size_t i = 0; i < w.size(); ++i) {
    const char16_t c = w[i];
    if (c >= 128) {
      char32_t code = c;
      // A high surrogate is joined with the low one after it, and ++i consumes that second unit:
      // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, written as 128512. An unpaired
      // surrogate is written with its own value.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000)
        code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (w[++i] - 0xDC00);
      out += Format("&#%u;", static_cast<unsigned>(code));
      plainSpace = false;
      continue;
    }
    if (c == 0) continue;
    if (noEscape) {
      out += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case u'&': out += "&amp;"; break;
      case u'<': out += "&lt;"; break;
      case u'>': out += "&gt;"; break;
      case u' ':
        // Spaces in a run alternate, since "&nbsp;" clears plainSpace: four spaces before a letter
        // become plain, "&nbsp;", plain, "&nbsp;".
        if (spaces == THTMLSpaces::Kept && (plainSpace || i + 1 == w.size())) {
          out += "&nbsp;";
          plainSpace = false;
        } else {
          out += ' ';
          plainSpace = true;
        }
        // Skips the reset after the switch, which would wipe out the plainSpace value just set.
        continue;
      default: out += static_cast<char>(c); break;
    }
    plainSpace = false;
  }
  return out;
}

}  // namespace richdoc
