#pragma once
// Escaping of text for the RTF writer, and raw Unicode written as RTF Unicode control words.
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/rtf/RTFKeywords.h"

namespace platform {
class TStream;
}

namespace richdoc {

using platform::AnsiString;

// A control word as written: "\" and the word, then a space when the word is made of letters
// ("\bullet ", but "\~").
AnsiString RTFControlText(std::string_view word);
// The word of the vocabulary that stands for property = value, with its backslash and without a
// delimiter, for a place where another control word follows ("\brdrdb").
AnsiString RTFValueText(TDVRTFPropertyWord property, int32_t value);

// Byte 0x95 -> "\bullet ", 0xA0 -> "\~", any other byte below 32 or from 128 up -> "\'hh".
AnsiString RTFEscapeControls(std::string_view s);
// Text: unless raw, "\", "{" and "}" get a backslash before them; then the control escape.
AnsiString MakeRTFText(std::string_view s, bool raw);
// A field instruction: as text, then every backslash doubled once more ("\" becomes four).
AnsiString MakeRTFFieldText(std::string_view s);
// A hint: "\", "{" and "}" become "_"; then the control escape.
AnsiString MakeRTFHintText(std::string_view s);
// A bookmark name: every character but letters and digits becomes "_"; then the control escape.
AnsiString MakeRTFName(std::string_view s);

// Writes raw Unicode text: characters 1..127 as RTF text; unless raw, the bullet, non-breaking
// space, soft hyphen, dashes and curly quotes as their control words; every other character as
// "\u<n> " (n signed 16-bit), followed with ansiAlternative by the character in codePage for
// readers without Unicode ("\uc<bytes> " before and "\uc1 " after it when that is not one byte).
void WriteRawUnicodeToRTF(platform::TStream& stream, std::string_view rawText, int codePage, bool raw,
                          bool ansiAlternative);

}  // namespace richdoc
