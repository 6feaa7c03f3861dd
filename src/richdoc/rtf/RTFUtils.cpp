/*
 * Turns text into RTF source in two passes: RTF's own special characters are dealt with first, in
 * the way each kind of text needs, and RTFEscapeControls then replaces control and high bytes.
 * WriteRawUnicodeToRTF sends its ASCII runs and 8-bit alternatives through the same passes and
 * writes the whole result to the stream at once.
 */
#include "richdoc/rtf/RTFUtils.h"

#include <cstdint>

#include "platform/base/CodePage.h"
#include "platform/base/Stream.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"

namespace richdoc {

using namespace platform;

AnsiString RTFControlText(std::string_view word) {
  AnsiString out = "\\";
  out += word;
  const char first = word.empty() ? ' ' : word[0];
  // The space ends the word; without it, letters or digits that follow would be read as part of
  // it.
  if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) out += ' ';
  return out;
}

AnsiString RTFValueText(TDVRTFPropertyWord property, int32_t value) {
  AnsiString out = "\\";
  out += RTFValueWord(property, value);
  return out;
}

AnsiString RTFEscapeControls(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  AnsiString out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<uint8_t>(ch);
    if (const std::string_view word = RTFCharacterWord(b, false); !word.empty()) {
      out += RTFControlText(word);
    } else if (b < 32 || b >= 128) {
      out += "\\'";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {
// Puts a backslash before every "\", "{" and "}".
AnsiString EscapeSpecials(std::string_view s) {
  AnsiString out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch == '\\' || ch == '{' || ch == '}') out += '\\';
    out += ch;
  }
  return out;
}
}  // namespace

AnsiString MakeRTFText(std::string_view s, bool raw) {
  // Specials come first: the control escape adds backslashes of its own, which must not be
  // doubled.
  return RTFEscapeControls(raw ? AnsiString(s) : EscapeSpecials(s));
}

AnsiString MakeRTFFieldText(std::string_view s) {
  return RTFEscapeControls(StringReplaceAll(EscapeSpecials(s), "\\", "\\\\"));
}

AnsiString MakeRTFHintText(std::string_view s) {
  AnsiString out(s);
  for (char& ch : out)
    if (ch == '\\' || ch == '{' || ch == '}') ch = '_';
  return RTFEscapeControls(out);
}

AnsiString MakeRTFName(std::string_view s) {
  AnsiString out(s);
  for (char& ch : out)
    if (!Cp1251IsLetter(static_cast<uint8_t>(ch)) && !(ch >= '0' && ch <= '9')) ch = '_';
  return RTFEscapeControls(out);
}

void WriteRawUnicodeToRTF(TStream& stream, std::string_view rawText, int codePage, bool raw, bool ansiAlternative) {
  const WideString text = RawUnicodeToWide(rawText);
  AnsiString out;
  out.reserve(text.size() * 2);
  AnsiString ascii;  // a run of characters 1..127, escaped as a whole
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 1 && c <= 127) {
      ascii += static_cast<char>(c);
      continue;
    }
    // The pending run goes out before this character, which keeps the text in order.
    out += MakeRTFText(ascii, raw);
    ascii.clear();
    if (!raw) {
      if (const std::string_view word = RTFCharacterWord(c, true); !word.empty()) {
        out += RTFControlText(word);
        continue;
      }
    }
    // The number is signed: 0xF0B7 is 61623 and is written as 61623 - 65536 = -3913.
    const AnsiString unicodeWord = Format("\\u%d ", static_cast<int>(static_cast<int16_t>(c)));
    if (!ansiAlternative) {
      out += unicodeWord;
      continue;
    }
    // UTF-16 unit i takes the two bytes from i * 2.
    const AnsiString alternative = RawUnicodeToAnsi(codePage, rawText.substr(i * 2, 2));
    if (alternative.size() == 1) {
      out += unicodeWord + MakeRTFText(alternative, false);
    } else {
      out += Format("\\uc%d ", static_cast<int>(alternative.size()));
      out += unicodeWord + MakeRTFText(alternative, false) + "\\uc1 ";
    }
  }
  out += MakeRTFText(ascii, raw);
  stream.WriteString(out);
}

}  // namespace richdoc
