/*
 * Turns values into the text and bytes of the stored format and back. The writing half builds
 * header fields from quoted strings, tags and style references, and frames binary data with a
 * count that is reserved first and patched once the size is known. The reading half walks one
 * header line with a position that moves past a field and the space after it, so fields have to be
 * asked for in the order they were written.
 */
#include "richdoc/dvf/DVFText.h"

#include <string>

#include "platform/base/LittleEndian.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/ParaInfo.h"

namespace richdoc {

using platform::AnsiString;

AnsiString DVFSafeLine(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

AnsiString DVFQuoted(std::string_view s) {
  AnsiString out = "\"";
  for (char c : DVFSafeLine(s)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

AnsiString TagToDVFText(const TDVTag& tag, bool tagsArePChars) {
  if (!tagsArePChars) return std::to_string(tag.Value);
  return tag.Text ? DVFQuoted(*tag.Text) : AnsiString("0");
}

AnsiString ParaNoToDVFText(const TDVStyle* style, bool useStyleNames, int32_t paraNo) {
  // A number outside the style list, such as -1, is written as digits and never used as an index.
  if (useStyleNames && style && paraNo >= 0 && paraNo < style->ParaStyles().Count())
    return DVFQuoted(style->ParaStyles().Items(paraNo)->StyleName());
  return std::to_string(paraNo);
}

AnsiString DVFEncodeProperty(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) {
    if (c == '\r') c = '\x01';
    else if (c == '\n') c = '\x02';
    else if (c == '\0') c = ' ';
  }
  return out;
}

AnsiString DVFDecodeProperty(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) {
    if (c == '\x01') c = '\r';
    else if (c == '\x02') c = '\n';
  }
  return out;
}

void DVFPutInt32(AnsiString& out, int32_t value) { platform::Put32(out, static_cast<uint32_t>(value)); }

int32_t DVFGetInt32(std::string_view s, size_t at) { return platform::GetI32(s.data() + at); }

size_t DVFBeginFrame(AnsiString& out) {
  DVFPutInt32(out, 0);
  return out.size();
}

void DVFEndFrame(AnsiString& out, size_t start) {
  const auto v = static_cast<uint32_t>(out.size() - start);
  // The count overwrites the four zero bytes before start, low byte first, so start must come from
  // DVFBeginFrame on the same string. 300 appended bytes give 2C 01 00 00.
  for (size_t k = 0; k < 4; ++k) out[start - 4 + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

bool TDVFFieldReader::Token(std::string_view& out) {
  const size_t start = FPos;
  while (FPos < FLine.size() && FLine[FPos] != ' ') ++FPos;
  out = FLine.substr(start, FPos - start);
  if (FPos < FLine.size()) ++FPos;
  return !out.empty();
}

bool TDVFFieldReader::Integer(int32_t& value) {
  std::string_view tok;
  if (!Token(tok)) return false;
  size_t i = 0;
  const bool negative = tok[0] == '-';
  if (negative) ++i;
  if (i == tok.size()) return false;
  int64_t v = 0;
  for (; i < tok.size(); ++i) {
    if (tok[i] < '0' || tok[i] > '9') return false;
    v = v * 10 + (tok[i] - '0');
    // Stops a long run of digits before v can overflow, yet lets 2147483648 through: "-2147483648"
    // needs it until the sign is applied, and the test after the loop rejects it when positive.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TDVFFieldReader::QuotedString(AnsiString& out) {
  if (!NextIsQuote()) return false;
  ++FPos;
  out.clear();
  for (;;) {
    if (FPos >= FLine.size()) return false;
    const char c = FLine[FPos++];
    if (c == '"') {
      if (FPos < FLine.size() && FLine[FPos] == '"') {
        out += '"';
        ++FPos;
        continue;
      }
      break;
    }
    out += c;
  }
  if (FPos < FLine.size() && FLine[FPos] == ' ') ++FPos;
  return true;
}

int32_t TDVFFieldReader::NeedInteger() {
  int32_t v = 0;
  if (!Integer(v)) BadDVF();
  return v;
}

int32_t TDVFFieldReader::OptionalInteger(int32_t def) { return AtEnd() ? def : NeedInteger(); }

}  // namespace richdoc
