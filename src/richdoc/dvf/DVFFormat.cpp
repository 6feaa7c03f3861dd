/*
 * Turns a document's items into DVF text and back. Saving walks a range of items and writes header
 * lines of space-separated fields, each followed by its text lines, with a checkpoint record ahead
 * of the item it belongs to. Reading parses a header, takes as many lines as it announces and
 * inserts the items one by one at a moving index. InsertDVF answers a data error with false and
 * keeps the items inserted before it. Field order and line ends must agree between writer and
 * reader, so a change to one needs its counterpart in the other.
 */
#include "richdoc/dvf/DVFFormat.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/text/TextEncoding.h"

namespace richdoc {

using platform::AnsiString;

namespace {

// The reader expects an options field from 1.2 on and quoted tags from 1.3 on; the writer produces
// both, so the version it states must not fall below 1.3.
constexpr int DVFMajor = 1;
constexpr int DVFMinor = 3;
// The first byte that the data of block subtypes 1, 2 and 4 must have.
constexpr uint8_t CollectionValueTag = 14;
constexpr int LayoutMinSize = 25;
// Stored low byte first, as 29 20; it ends a raw Unicode line in place of CR LF.
constexpr char16_t UnicodeLineEnd = 0x2029;

[[noreturn]] void BadDVF() { throw platform::EBadData<EDocViewError>(errDVInvalidDVF); }

// --- writing -------------------------------------------------------------------------------

// CR, LF and NUL would end the line early: each becomes a space.
AnsiString SafeLine(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

AnsiString Quoted(std::string_view s) {
  // Inner quotes are doubled, so a"b is written as "a""b"; line ends are replaced first because a
  // header must stay on one line.
  AnsiString out = "\"";
  for (char c : SafeLine(s)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

AnsiString TagToDVFText(const TDVTag& tag, bool tagsArePChars) {
  if (!tagsArePChars) return std::to_string(tag.Value);
  // A missing text is a bare 0, which the reader tells from the text "0" by the quotes around the
  // latter.
  return tag.Text ? Quoted(*tag.Text) : AnsiString("0");
}

AnsiString HexOf(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  AnsiString out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that a byte above 127 does not give a negative index into the digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Raw UTF-16LE lines end with U+2029: units CR, LF, NUL and U+2029 inside become spaces.
AnsiString SafeUnicodeLine(std::string_view s) {
  // An odd last byte is dropped, leaving whole two-byte units.
  AnsiString out(s.substr(0, s.size() & ~size_t(1)));
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    const char16_t u = static_cast<char16_t>(static_cast<uint8_t>(out[i]) | (static_cast<uint8_t>(out[i + 1]) << 8));
    if (u == '\r' || u == '\n' || u == 0 || u == UnicodeLineEnd) {
      // A space as a unit is 20 00, so both bytes are set and the length stays the same.
      out[i] = ' ';
      out[i + 1] = 0;
    }
  }
  return out;
}

class TDVFWriter {
public:
  // The options are read once, so a whole save uses one form of tags and of Unicode text.
  explicit TDVFWriter(TCustomDVData& data)
      : FData(data),
        FPChars((data.GetOptions() & dvoTagsArePChars) != 0),
        FBinary((data.GetDVFOptions() & dvfoSaveBinary) != 0) {}

  void Save(bool selectionOnly) {
    int first = 0, firstOffs = 0, last = 0, lastOffs = 0;
    if (selectionOnly) {
      FData.GetSaveRange(first, firstOffs, last, lastOffs);
    } else {
      first = 0;
      last = FData.GetItemCount() - 1;
      if (last >= 0) {
        firstOffs = FData.GetItemStartOffset(0);
        lastOffs = FData.GetItemEndOffset(last);
      }
    }
    // An empty document has last = -1 and leaves here with no output, not even a version line.
    if (first < 0 || last < first || last >= FData.GetItemCount()) return;
    // Goes first, since the reader needs the version to know which fields the later headers have.
    Line("-8 " + std::to_string(DVFMajor) + " " + std::to_string(DVFMinor));
    // No step in the loop head: each branch moves i on itself, because one record can cover
    // several items.
    for (int i = first; i <= last;) {
      const TCustomDVItemInfo& item = *FData.GetItem(i);
      if (item.StyleNo >= 0) {
        const bool partial = (i == first && firstOffs > FData.GetItemStartOffset(i)) ||
                             (i == last && lastOffs < FData.GetItemEndOffset(i));
        if (partial) {
          const int from = i == first ? firstOffs : FData.GetItemStartOffset(i);
          const int to = i == last ? lastOffs : FData.GetItemEndOffset(i);
          // A piece cut at its front no longer begins its paragraph, so it is written as a
          // continuation.
          WriteTextRun(i, i, Piece(i, from, to), i == first && from > FData.GetItemStartOffset(i));
          ++i;
          continue;
        }
        int end = i;
        while (end < last && CanMerge(item, *FData.GetItem(end + 1))) ++end;
        // A last item selected only in part cannot share the record: with items 3 to 5 mergeable
        // and 5 cut short, 3 and 4 are written here and 5 by the next pass as a piece.
        if (end == last && lastOffs < FData.GetItemEndOffset(last) && end > i) --end;
        WriteTextRun(i, end, std::nullopt, false);
        i = end + 1;
      } else {
        // A range that ends in front of a non-text item, at offset 0, leaves that item out.
        if (i == last && lastOffs <= 0 && i != first) break;
        WriteNonText(item);
        ++i;
      }
    }
    // Only items no record is written for: nothing at all, as for an empty document.
    if (!FItemWritten) {
      Out.clear();
      return;
    }
    // Written last with no item behind it, which is how Read recognises the checkpoint at the
    // document's end.
    if (!selectionOnly) WriteCheckpoint(FData.NotAddedCP());
  }

  AnsiString Out;

private:
  void Line(std::string_view s) {
    // The full CR LF matters: the reader refuses binary data or raw Unicode after a line ended in
    // another way.
    Out += s;
    Out += "\r\n";
  }

  bool CanMerge(const TCustomDVItemInfo& head, const TCustomDVItemInfo& next) const {
    // One header serves all lines of a record, so every field in it must agree. An item that joins
    // its predecessor or carries a checkpoint needs a header of its own, because the reader starts
    // a new paragraph for each further line.
    return !next.JoinsPrevious() && next.StyleNo >= 0 && next.StyleNo == head.StyleNo && next.ParaNo == head.ParaNo &&
           (next.ItemOptions & 15) == (head.ItemOptions & 15) && AreTagsEqual(next.Tag, head.Tag, FPChars) &&
           next.Hint == head.Hint && !next.Checkpoint();
  }

  // Characters from..to (offsets of a caret, counted from 1) of a text item.
  AnsiString Piece(int itemNo, int from, int to) const {
    const AnsiString& s = FData.GetItemTextRaw(itemNo);
    const size_t unit = IsUnicodeItem(FData.GetItemOptions(itemNo)) ? 2 : 1;
    // Offsets become byte positions clamped to the text: in a Unicode item 2 to 4 gives bytes 2 to
    // 6, the second and third characters.
    const size_t a = std::min(s.size(), static_cast<size_t>(std::max(from - 1, 0)) * unit);
    const size_t b = std::min(s.size(), static_cast<size_t>(std::max(to - 1, 0)) * unit);
    return b > a ? s.substr(a, b - a) : AnsiString();
  }

  AnsiString ParaText(const TCustomDVItemInfo& item, bool forceContinue) const {
    // For -1 the reader takes the paragraph number from the item before.
    return forceContinue || item.JoinsPrevious() ? AnsiString("-1") : std::to_string(item.ParaNo);
  }

  AnsiString HeaderStart(const TCustomDVItemInfo& item, int lineCount, int dataFormat, bool forceContinue) const {
    // Only the low four option bits are stored; the reader applies the same mask.
    int options = item.ItemOptions & 15;
    if (forceContinue) options = (options | dvioJoinsPrevious) & ~(dvioPageBreak | dvioNewLineInPara);
    // The order is style, line count, paragraph, options, data format, tag: "0 1 2 0 0 0" is one
    // line of text in style 0, paragraph 2, with no options, format 0 and tag 0.
    return std::to_string(item.StyleNo) + " " + std::to_string(lineCount) + " " + ParaText(item, forceContinue) + " " +
           std::to_string(options) + " " + std::to_string(dataFormat) + " " + TagToDVFText(item.Tag, FPChars);
  }

  void WriteCheckpoint(const TDVCPInfo* cp) {
    if (!cp) return;
    // The line count is fixed at 1, so the name line must follow even when the name is empty.
    Line("-2 1 0 0 0 " + TagToDVFText(cp->Tag, FPChars) + " " + (cp->RaiseEvent ? "1" : "0") + " " +
         (cp->Persistent ? "1" : "0"));
    Line(SafeLine(cp->Name));
  }

  void WriteTextRun(int first, int last, const std::optional<AnsiString>& piece, bool forceContinue) {
    const TCustomDVItemInfo& item = *FData.GetItem(first);
    FItemWritten = true;
    // The checkpoint comes before the header, as the reader holds it for the next item inserted.
    // Only the first item of a run can have one, since CanMerge turns the others away.
    WriteCheckpoint(item.Checkpoint());
    const bool unicode = IsUnicodeItem(item.ItemOptions);
    // Format 3 is hex text, used for Unicode unless binary saving is on; raw Unicode goes out
    // under format 0 and is known by the item's option bit.
    const int format = unicode && !FBinary ? 3 : 0;
    AnsiString header = HeaderStart(item, last - first + 1, format, forceContinue);
    // The hint is an optional last field, left out when empty; the reader looks for it only if the
    // line goes on.
    if (!item.Hint.empty()) header += " " + Quoted(item.Hint);
    Line(header);
    for (int i = first; i <= last; ++i) {
      const AnsiString& text = piece ? *piece : FData.GetItemTextRaw(i);
      if (!unicode) {
        Line(SafeLine(text));
      } else if (format == 3) {
        Line(HexOf(text.substr(0, text.size() & ~size_t(1))));
      } else {
        // No CR LF here: in this mode the reader looks for the unit U+2029 alone.
        Out += SafeUnicodeLine(text);
        Out += "\x29\x20";
      }
    }
  }

  void WriteNonText(const TCustomDVItemInfo& item) {
    if (auto* br = dynamic_cast<const TDVBreakItemInfo*>(&item)) {
      FItemWritten = true;
      WriteCheckpoint(item.Checkpoint());
      Line(HeaderStart(item, 0, 0, false) + " " + std::to_string(static_cast<int32_t>(br->Color)) + " " +
           std::to_string(br->Style) + " " + std::to_string(br->LineWidth));
    } else if (auto* tab = dynamic_cast<const TDVTabItemInfo*>(&item)) {
      FItemWritten = true;
      WriteCheckpoint(item.Checkpoint());
      Line(HeaderStart(item, 0, 0, false) + " " + std::to_string(tab->TextStyleNo));
    } else {
      // Kinds without a writer of their own yet keep their place: a header whose body is not
      // stored.
      FItemWritten = true;
      WriteCheckpoint(item.Checkpoint());
      Line(HeaderStart(item, 0, 1, false));
    }
  }

  TCustomDVData& FData;
  bool FPChars;
  bool FBinary;
  bool FItemWritten = false;
};

// --- reading -------------------------------------------------------------------------------

// Cuts a header line into its fields.
class TFieldReader {
public:
  // Keeps only a view, so the line's bytes must outlive the reader. Fields are taken strictly from
  // left to right.
  explicit TFieldReader(std::string_view line) : FLine(line) {}
  bool AtEnd() const { return FPos >= FLine.size(); }
  bool NextIsQuote() const { return !AtEnd() && FLine[FPos] == '"'; }

  // Characters up to a space or the end; the space is consumed. False when empty.
  bool Token(std::string_view& out) {
    // Two spaces in a row make an empty token, which counts as a failure.
    const size_t start = FPos;
    while (FPos < FLine.size() && FLine[FPos] != ' ') ++FPos;
    out = FLine.substr(start, FPos - start);
    if (FPos < FLine.size()) ++FPos;
    return !out.empty();
  }

  // Optional "-", digits, then a space or the end; the value must fit in 32 bits.
  bool Integer(int32_t& value) {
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
      // Checked after each digit, so v cannot overflow 64 bits. 2147483648 is let through here
      // because a minus sign may make it valid; without one it fails the range check below.
      if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<int32_t>(v);
    return true;
  }

  // A quoted string with doubled inner quotes; one following space is consumed.
  bool QuotedString(AnsiString& out) {
    // Fails without a leading quote or when the closing one is missing; the callers treat both as
    // bad data.
    if (!NextIsQuote()) return false;
    ++FPos;
    out.clear();
    for (;;) {
      if (FPos >= FLine.size()) return false;
      const char c = FLine[FPos++];
      if (c == '"') {
        // A quote right after a quote is a literal one, so "a""b" reads as a"b; a single one ends
        // the string.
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

private:
  std::string_view FLine;
  size_t FPos = 0;
};

bool DecodeHex(std::string_view hex, AnsiString& out) {
  // An even length also keeps hex[i + 1] inside the text.
  if (hex.size() % 2 != 0) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

int32_t ReadInt32LE(std::string_view s, size_t at) {
  uint32_t v = 0;
  // The caller must have made sure that four bytes exist from at on. The loop starts at the
  // highest byte, so 10 00 00 00 gives 16.
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(s[at + k]);
  return static_cast<int32_t>(v);
}

bool IsKnownPictureClass(std::string_view name) {
  return name == "TBitmap" || name == "TIcon" || name == "TMetafile" || name == "TJPEGImage";
}

// How the next line is cut.
enum class TLineMode { Text, Binary, RawUnicode };

// Consumes the bytes record by record and inserts at FIndex, which moves on with each item. The
// bytes and the record event are only referred to and must outlive the reader.
class TDVFReader {
public:
  TDVFReader(TCustomDVData& data, std::string_view bytes, int index, const TDVFRecordEvent& onRecord)
      : FOnRecord(onRecord),
        FData(data),
        FBytes(bytes),
        FIndex(index),
        FStartIndex(index),
        FPChars((data.GetOptions() & dvoTagsArePChars) != 0),
        FOptions(data.GetDVFOptions()) {}

  void Read() {
    while (FPos < FBytes.size()) {
      std::string_view line = NextLine(TLineMode::Text);
      ReadRecord(line);
    }
    // A checkpoint no item followed becomes the document's pending one, but only when the
    // insertion reached the end and none is pending yet; otherwise it is dropped.
    if (FCheckpoint) {
      if (FIndex == FData.GetItemCount() && !FData.NotAddedCP()) {
        FData.CreatePendingCheckpoint(FCheckpoint->Name, FCheckpoint->RaiseEvent, FCheckpoint->Tag);
        FData.NotAddedCP()->Persistent = FCheckpoint->Persistent;
      }
      FCheckpoint.reset();
    }
  }

  int Inserted() const { return FIndex - FStartIndex; }
  uint32_t Warnings() const { return FWarnings; }

private:
  std::string_view NextLine(TLineMode mode) {
    const std::string_view rest = FBytes.substr(FPos);
    if (mode == TLineMode::Binary) {
      // Binary data is a 32-bit length and then that many bytes, with no line end of its own.
      if (!FLastEndedCRLF || rest.size() < 4) BadDVF();
      const int32_t n = ReadInt32LE(rest, 0);
      // Compared with what is left after the length field, so a count of 100 with 60 bytes
      // remaining is refused.
      if (n < 0 || static_cast<size_t>(n) > rest.size() - 4) BadDVF();
      FPos += 4 + static_cast<size_t>(n);
      FLastEndedCRLF = false;
      return rest.substr(4, static_cast<size_t>(n));
    }
    if (mode == TLineMode::RawUnicode) {
      size_t i = 0;
      // Moves by whole units, so a 29 20 that straddles two characters is not mistaken for the
      // line end.
      while (i + 1 < rest.size()) {
        const char16_t u =
            static_cast<char16_t>(static_cast<uint8_t>(rest[i]) | (static_cast<uint8_t>(rest[i + 1]) << 8));
        if (u == UnicodeLineEnd || u == 0) break;
        i += 2;
      }
      const bool atEnd = i + 1 >= rest.size();
      // When no end unit turns up, the rest is the line, less an odd last byte.
      std::string_view line = rest.substr(0, atEnd ? rest.size() & ~size_t(1) : i);
      FPos += line.size();
      if (atEnd)
        FPos = FBytes.size();
      else
        FPos += 2;  // the line end (or the zero unit, which would otherwise stop the reader)
      FLastEndedCRLF = false;
      return line;
    }
    size_t i = 0;
    while (i < rest.size() && rest[i] != '\r' && rest[i] != '\n' && rest[i] != '\0') ++i;
    std::string_view line = rest.substr(0, i);
    size_t skip = i;
    bool cr = false, lf = false;
    // CR LF, a lone CR and a lone LF each end a text line, but only the full pair sets the flag
    // that binary and raw Unicode lines require.
    if (skip < rest.size() && rest[skip] == '\r') cr = true, ++skip;
    if (skip < rest.size() && rest[skip] == '\n') lf = true, ++skip;
    // A NUL ends the line too and is passed over, so the reader always moves on.
    if (!cr && !lf && skip < rest.size()) ++skip;
    FPos += skip;
    FLastEndedCRLF = cr && lf;
    return line;
  }

  // Without a version record both numbers stay 0, and the options field is not expected.
  bool Version12() const { return FMajor > 1 || (FMajor == 1 && FMinor >= 2); }
  bool Version13() const { return FMajor > 1 || (FMajor == 1 && FMinor >= 3); }

  int32_t StyleByName(const AnsiString& name, bool para) const {
    const TDVStyle* style = FData.GetDVStyle();
    if (!style) return 0;
    if (para) {
      for (int i = 0; i < style->ParaStyles().Count(); ++i)
        if (style->ParaStyles().Items(i)->StyleName() == name) return i;
    } else {
      for (int i = 0; i < style->TextStyles().Count(); ++i)
        if (style->TextStyles().Items(i)->StyleName() == name) return i;
    }
    return 0;
  }

  int32_t StyleField(TFieldReader& f, bool para) {
    int32_t value = 0;
    if (f.NextIsQuote()) {
      AnsiString name;
      if (!f.QuotedString(name)) BadDVF();
      return StyleByName(name, para);
    }
    if (!f.Integer(value)) BadDVF();
    return value;
  }

  // A style number beyond the sheet: warning, and style 0 when the options allow it.
  int32_t CheckStyle(int32_t n, int count) {
    if (n >= 0 && n < count) return n;
    // Recorded before the choice, so the warning is there even when reading fails. With 3 styles,
    // number 3 becomes 0 or an error, depending on the options.
    FWarnings |= dvfwInvalidStyleNo;
    if (FOptions & dvfoConvUnknownStylesToZero) return 0;
    BadDVF();
  }

  void ReadRecord(std::string_view header) {
    TFieldReader f(header);
    int32_t styleNo = StyleField(f, false);
    // A version record has no line count, so it is handled before that field is read and reported
    // with 0 lines.
    if (styleNo == dvfrVersion) {
      if (FOnRecord) FOnRecord(header, 0);
      int32_t major = 0, minor = 0;
      if (!f.Integer(major) || !f.Integer(minor)) BadDVF();
      FMajor = major;
      FMinor = minor;
      return;
    }
    int32_t lineCount = 0;
    if (!f.Integer(lineCount) || lineCount < 0) BadDVF();
    // The listener gets the header before its remaining fields are checked, so it may see a record
    // that is then refused.
    if (FOnRecord) FOnRecord(header, lineCount);
    int32_t paraNo = StyleField(f, true);
    int32_t options = 0;
    if (Version12() && !f.Integer(options)) BadDVF();
    int32_t dataFormat = 0;
    if (!f.Integer(dataFormat) || dataFormat < 0 || dataFormat > 3) BadDVF();
    TDVTag tag;
    if (FPChars) {
      AnsiString text;
      std::string_view tok;
      if (Version13() && f.NextIsQuote()) {
        if (!f.QuotedString(text)) BadDVF();
        tag.Text = text;
      } else {
        if (!f.Token(tok)) BadDVF();
        // A bare 0 means no text; any other bare token is the tag's text and so cannot contain a
        // space.
        if (tok != "0") tag.Text = AnsiString(tok);
      }
    } else if (!f.Integer(tag.Value)) {
      BadDVF();
    }

    const TDVStyle* style = FData.GetDVStyle();
    // These records create no item, so they branch off before one is made.
    if (styleNo == dvfrBlock || styleNo == dvfrBackground || styleNo == dvfrCheckpoint) {
      ReadSpecial(f, styleNo, lineCount, dataFormat, tag);
      return;
    }

    // If no item comes back, the record's lines are still consumed below, so that the next header
    // is found in its place.
    std::unique_ptr<TCustomDVItemInfo> item = CreateItemByStyleNo(styleNo);
    if (item) {
      // The default text style number is exempt, as it is not checked against the sheet's count.
      if (styleNo >= 0 && styleNo != DVDefaultTextStyleNo && style)
        item->StyleNo = CheckStyle(styleNo, style->TextStyles().Count());
      if (paraNo != -1) {
        // -1 is the one negative paragraph number allowed.
        if (paraNo < 0) BadDVF();
        item->ParaNo = style ? CheckStyle(paraNo, style->ParaStyles().Count()) : paraNo;
      } else {
        item->ParaNo = -1;
      }
      item->ItemOptions = static_cast<TDVItemOptions>(options & 15);
      item->Tag = tag;
      if (styleNo >= 0 && !f.AtEnd() && !f.QuotedString(item->Hint)) BadDVF();
      ReadHeaderExtra(f, *item);
    }

    const bool rawUnicode = item && styleNo >= 0 && IsUnicodeItem(item->ItemOptions) && dataFormat != 3;
    if (rawUnicode && lineCount > 0 && !FLastEndedCRLF) BadDVF();
    if (lineCount == 0) {
      // A break or tab is complete with its header; a text header announcing no lines inserts
      // nothing.
      if (item && styleNo < 0) Insert(AnsiString(), std::move(item));
      return;
    }
    for (int32_t i = 0; i < lineCount; ++i) {
      const bool last = i == lineCount - 1;
      // Only the last line of a format 2 record is binary, and only when another line precedes it.
      const TLineMode mode = rawUnicode                      ? TLineMode::RawUnicode
                             : (dataFormat == 2 && last && i > 0) ? TLineMode::Binary
                                                                   : TLineMode::Text;
      if (FPos >= FBytes.size()) BadDVF();  // truncated record
      std::string_view line = NextLine(mode);
      if (!item) continue;
      if (styleNo >= 0) {
        AnsiString text;
        if (IsUnicodeItem(item->ItemOptions) && dataFormat == 3) {
          if (!DecodeHex(line, text) || text.size() % 2 != 0) BadDVF();
        } else {
          text = AnsiString(line);
        }
        // The header's item serves as a pattern: each line gets its own copy, because Insert takes
        // ownership.
        auto copy = CreateItemCopy(*item, false, FPChars);
        Insert(std::move(text), std::move(copy));
        // Further lines of a merged record start their own paragraphs.
        if (i == 0 && item->ParaNo == -1) {
          // Insert has just worked out the first line's real paragraph number, and the following
          // lines take it over; left at -1, they would be joined to the line before.
          item->ParaNo = FData.GetItem(FIndex - 1)->ParaNo;
          item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
        }
      }
    }
    // Other kinds keep their lines for readers of their own; their header is all that is kept.
    if (item && styleNo < 0) Insert(AnsiString(), std::move(item));
  }

  void ReadHeaderExtra(TFieldReader& f, TCustomDVItemInfo& item) {
    int32_t v = 0;
    if (auto* br = dynamic_cast<TDVBreakItemInfo*>(&item)) {
      // Each extra field may be missing from its point on, and the item then keeps the value it
      // was created with.
      if (f.AtEnd()) return;
      if (!f.Integer(v)) BadDVF();
      br->Color = static_cast<platform::TColor>(v);
      if (f.AtEnd()) return;
      if (!f.Integer(v) || v < 0 || v > dvbs3d) BadDVF();
      br->Style = static_cast<uint8_t>(v);
      if (f.AtEnd()) return;
      // The range is checked before narrowing to 8 bits, where 300 would turn into 44.
      if (!f.Integer(v) || v < 0 || v > 255) BadDVF();
      br->LineWidth = static_cast<uint8_t>(v);
    } else if (auto* tab = dynamic_cast<TDVTabItemInfo*>(&item)) {
      if (f.AtEnd()) return;
      if (!f.Integer(v)) BadDVF();
      const TDVStyle* style = FData.GetDVStyle();
      tab->TextStyleNo = style ? CheckStyle(v, style->TextStyles().Count()) : v;
    }
  }

  void ReadSpecial(TFieldReader& f, int32_t kind, int32_t lineCount, int32_t dataFormat, const TDVTag& tag) {
    int32_t subtype = 0, a = 0, b = 0;
    // A block must state its subtype; a background gives both of its numbers or neither, and a
    // checkpoint's two flags may be missing.
    if (kind == dvfrBlock && !f.Integer(subtype)) BadDVF();
    if (kind == dvfrBackground && !f.AtEnd() && !(f.Integer(a) && f.Integer(b))) BadDVF();
    if (kind == dvfrCheckpoint) {
      if (!f.AtEnd() && !f.Integer(a)) BadDVF();
      if (!f.AtEnd() && !f.Integer(b)) BadDVF();
    }
    std::vector<std::string_view> lines;
    for (int32_t i = 0; i < lineCount; ++i) {
      const bool last = i == lineCount - 1;
      if (FPos >= FBytes.size()) BadDVF();
      // All lines are taken before any is judged, so the position is at the next header whatever
      // the kind.
      lines.push_back(NextLine(dataFormat == 2 && last && i > 0 ? TLineMode::Binary : TLineMode::Text));
    }
    auto data = [&](std::string_view line) {
      // Format 2 holds the bytes as they are; the other formats are read as hex.
      if (dataFormat == 2) return AnsiString(line);
      AnsiString bytes;
      if (!DecodeHex(line, bytes)) BadDVF();
      return bytes;
    };
    if (kind == dvfrCheckpoint) {
      // Held until the next Insert; a second checkpoint record before that replaces this one.
      FCheckpoint = std::make_unique<TDVCPInfo>();
      FCheckpoint->Name = lines.empty() ? AnsiString() : AnsiString(lines[0]);
      FCheckpoint->Tag = tag;
      FCheckpoint->RaiseEvent = a != 0;
      FCheckpoint->Persistent = b != 0;
    } else if (kind == dvfrBackground) {
      if (lines.size() >= 2) {
        if (!IsKnownPictureClass(lines[0])) {
          FWarnings |= dvfwUnknownPicFmt;
          // An unknown picture class always warns, and is an error unless the options say to
          // ignore it.
          if (!(FOptions & dvfoIgnoreUnknownPicFmt)) BadDVF();
        } else {
          data(lines[1]);
        }
      }
    } else if (subtype == 1 || subtype == 2 || subtype == 4) {
      if (lines.size() >= 2) {
        const AnsiString bytes = data(lines[1]);
        if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != CollectionValueTag) BadDVF();
      }
    } else if (subtype == 3) {
      if (lines.size() >= 2) {
        // A reserved field, the size of the fields, then the fields themselves.
        const AnsiString bytes = data(lines[1]);
        if (bytes.size() < 8) BadDVF();
        const int32_t size = ReadInt32LE(bytes, 4);
        // The fields start at byte 8, so at least 8 + 25 = 33 bytes are needed.
        if (size < LayoutMinSize || bytes.size() < 8 + static_cast<size_t>(LayoutMinSize)) BadDVF();
      }
    }
  }

  // Text stored in the other encoding than its style's is converted to it.
  void ConvertToStyle(AnsiString& text, TCustomDVItemInfo& item) {
    const TDVStyle* style = FData.GetDVStyle();
    if (!style) return;
    const int32_t styleNo = FData.GetActualStyleNo(item);
    // Without a valid entry in the style sheet there is nothing to convert to, and the text stays
    // as stored.
    if (styleNo < 0 || styleNo >= style->TextStyles().Count()) return;
    const bool styleUnicode = style->TextStyles().Items(styleNo)->Unicode();
    if (IsUnicodeItem(item.ItemOptions) == styleUnicode) return;
    const int codePage = FData.GetStyleCodePage(styleNo);
    if (styleUnicode) {
      text = AnsiToRawUnicode(codePage, text);
      // The option bit must change together with the text, since it tells whether a character
      // takes one byte or two.
      item.ItemOptions |= dvioUnicode;
      FWarnings |= dvfwConvToUnicode;
    } else {
      text = RawUnicodeToAnsi(codePage, text);
      item.ItemOptions &= static_cast<TDVItemOptions>(~dvioUnicode);
      FWarnings |= dvfwConvFromUnicode;
    }
  }

  void Insert(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
    if (item->ParaNo == -1) {
      TCustomDVItemInfo* prev = FIndex > 0 ? FData.GetItem(FIndex - 1) : nullptr;
      // Items that fill a whole line cannot share one, so neither neighbour may be of that kind.
      if (prev && !prev->GetItemFlag(dvifFullLine) && !item->GetItemFlag(dvifFullLine)) {
        item->SetJoinsPrevious(true);
        item->ParaNo = prev->ParaNo;
      } else {
        // With nothing to join, as at the start of a document, the item begins a paragraph with
        // number 0.
        item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
        item->ParaNo = 0;
      }
    } else {
      // A stated paragraph number begins a new paragraph, whatever the stored join bit says.
      item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
    }
    if (item->StyleNo >= 0) ConvertToStyle(text, *item);
    // The move empties FCheckpoint, so the checkpoint goes to the first item after its record and
    // to no other.
    if (FCheckpoint) item->SetCheckpoint(std::move(FCheckpoint));
    FData.InsertItem(FIndex, std::move(text), std::move(item));
    ++FIndex;
  }

  const TDVFRecordEvent& FOnRecord;
  TCustomDVData& FData;
  std::string_view FBytes;
  size_t FPos = 0;
  int FIndex;
  // Kept to work out how many items were inserted.
  int FStartIndex;
  bool FPChars;
  TDVFOptions FOptions;
  bool FLastEndedCRLF = false;
  int32_t FMajor = 0;
  int32_t FMinor = 0;
  uint32_t FWarnings = 0;
  std::unique_ptr<TDVCPInfo> FCheckpoint;
};

}  // namespace

AnsiString SaveDVFToString(TCustomDVData& data, bool selectionOnly) {
  TDVFWriter writer(data);
  writer.Save(selectionOnly);
  return std::move(writer.Out);
}

bool SaveDVFToStream(TCustomDVData& data, platform::TStream& stream, bool selectionOnly) {
  try {
    // The whole text is built before anything is written, so an error while building leaves the
    // stream untouched. Only stream errors become false; others pass to the caller.
    stream.WriteString(SaveDVFToString(data, selectionOnly));
  } catch (const platform::EStreamError&) {
    return false;
  }
  return true;
}

bool InsertDVF(TCustomDVData& data, std::string_view bytes, int& index, int& count, const TDVFRecordEvent& onRecord) {
  // An index outside the document means appending, and the caller gets the position really used.
  if (index < 0 || index > data.GetItemCount()) index = data.GetItemCount();
  TDVFReader reader(data, bytes, index, onRecord);
  bool ok = true;
  try {
    reader.Read();
  } catch (const platform::EDataError&) {
    ok = false;
  }
  // One less than the number inserted, so index + count is the last new item: 3 items at 5 give 2
  // and end at 7. One item and none both give 0.
  count = reader.Inserted() > 0 ? reader.Inserted() - 1 : 0;
  // Set on failure as well, so the warnings gathered up to the error can be read.
  data.SetDVFWarnings(reader.Warnings());
  return ok;
}

bool InsertDVFFromStream(TCustomDVData& data, platform::TStream& stream, int& index, int& count) {
  // Reads from the current position to the end; a position past the end counts as no data.
  const int64_t left = stream.Size() - stream.Position();
  AnsiString bytes(static_cast<size_t>(std::max<int64_t>(left, 0)), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return InsertDVF(data, bytes, index, count);
}

bool LoadDVFFromStream(TCustomDVData& data, platform::TStream& stream) {
  // Cleared before reading, so a failed load leaves only the items read up to the error, not the
  // former document.
  data.Clear();
  int index = 0, count = 0;
  return InsertDVFFromStream(data, stream, index, count);
}

}  // namespace richdoc
