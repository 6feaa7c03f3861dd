#pragma once
// The small routines the writer and the reader of the stored format share: safe lines, quoted
// strings, little-endian numbers and a reader of header fields.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/util/ItemTag.h"

namespace richdoc {

class TDVStyle;

constexpr int DVFMajor = 1;
constexpr int DVFMinor = 3;
constexpr int DVFLayoutMinSize = 25;
constexpr int DVFLayoutFullSize = 41;
constexpr char16_t DVFUnicodeLineEnd = 0x2029;

// Damaged stored data.
[[noreturn]] inline void BadDVF() { throw platform::EBadData<EDocViewError>(errDVInvalidDVF); }

// CR, LF and NUL would end the line early: each becomes a space.
platform::AnsiString DVFSafeLine(std::string_view s);
// In double quotes, inner quotes doubled, made safe as a line.
platform::AnsiString DVFQuoted(std::string_view s);
// An integer tag as its number; a string tag quoted, "0" for none.
platform::AnsiString TagToDVFText(const TDVTag& tag, bool tagsArePChars);
// A paragraph style as a header field: its quoted name when names are used and the style exists,
// else its number.
platform::AnsiString ParaNoToDVFText(const TDVStyle* style, bool useStyleNames, int32_t paraNo);
// Document properties keep their line breaks as bytes 1 (CR) and 2 (LF).
platform::AnsiString DVFEncodeProperty(std::string_view s);
platform::AnsiString DVFDecodeProperty(std::string_view s);

void DVFPutInt32(platform::AnsiString& out, int32_t value);
// A length-framed block written in place: DVFBeginFrame appends a 4-byte count and returns where
// the block starts; DVFEndFrame sets the count to the bytes appended since.
size_t DVFBeginFrame(platform::AnsiString& out);
void DVFEndFrame(platform::AnsiString& out, size_t start);
// The caller has checked that four bytes are there.
int32_t DVFGetInt32(std::string_view s, size_t at);

// Cuts a header line into its fields.
class TDVFFieldReader {
public:
  explicit TDVFFieldReader(std::string_view line) : FLine(line) {}
  bool AtEnd() const { return FPos >= FLine.size(); }
  bool NextIsQuote() const { return !AtEnd() && FLine[FPos] == '"'; }
  // Characters up to a space or the end; the space is consumed. False when empty.
  bool Token(std::string_view& out);
  // Optional "-", digits, then a space or the end; the value must fit in 32 bits.
  bool Integer(int32_t& value);
  // A quoted string with doubled inner quotes; one following space is consumed.
  bool QuotedString(platform::AnsiString& out);
  // An integer, or BadDVF.
  int32_t NeedInteger();
  // An integer when one follows, else def.
  int32_t OptionalInteger(int32_t def);
  // What is left of the line.
  std::string_view Rest() const { return FPos < FLine.size() ? FLine.substr(FPos) : std::string_view(); }

private:
  std::string_view FLine;
  size_t FPos = 0;
};

}  // namespace richdoc
