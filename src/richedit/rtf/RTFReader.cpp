/*
 * Reads RTF from a stream byte by byte and turns it into events for text, tables, markers,
 * pictures and objects. ParseDocument passes control words through DispatchKeyword, which feeds a
 * character to ProcessChar, switches the destination or applies a property. FState holds what is
 * in force: an opening brace saves it to FStack and the closing one restores it, so what a group
 * sets ends with it unless it is copied out. Text waits in FPendingText or FPendingUnicode and has
 * to be flushed before its formatting changes, as an event is raised with the state as it then
 * stands. Failures travel as TDVRTFResult codes, and ParseDocument stops at the first that is not
 * rtf_ec_OK.
 */
#include "richedit/rtf/RTFReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <type_traits>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/PictureBudget.h"
#include "platform/gfx/metafile/MetafileBitmap.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"

namespace richedit {

using richdoc::FindRTFKeyword;
using richdoc::RTFKeywords;
using richdoc::TDVRTFSymbol;
using namespace richdoc;  // the vocabulary's word numbers

namespace {


// A..Z and a..z: with bit 5 set, capitals become small letters and nothing else does (one
// comparison a character, as this runs for every letter of every control word).
bool IsRTFLetter(uint8_t c) { return static_cast<uint8_t>((c | 0x20) - 'a') < 26; }

// Built at compile time, so a lookup is one index. Both 'b' and 'B' give 11, and -1 marks every
// byte that is no digit, as 0 is a value of its own.
constexpr auto HexDigits = [] {
  std::array<int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[static_cast<size_t>(c)] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                                         : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                : -1);
  return digits;
}();

int RTFHexDigit(uint8_t c) { return HexDigits[c]; }

// What a byte is to the text: one OutputChar only appends (not a NUL or a line break; a tab only
// when tabs are not runs of their own), and of those one that is text as it stands in the input
// (not a backslash or a brace). One table for each way of taking tabs.
enum : uint8_t { tbAppended = 1, tbPlainInInput = 2 };
// With tabsApart a tab gets 0, so TakePlainText stops at it and OutputChar can report it alone. A
// backslash or a brace is tbAppended only: written as \'5c it is text, but standing raw it is
// syntax.
constexpr std::array<uint8_t, 256> TextByteKinds(bool tabsApart) {
  std::array<uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (c == 0 || c == '\r' || c == '\n' || (c == '\t' && tabsApart)) continue;
    kinds[static_cast<size_t>(c)] = c == '\\' || c == '{' || c == '}' ? tbAppended : tbAppended | tbPlainInInput;
  }
  return kinds;
}
constexpr auto TextBytesTabsInRuns = TextByteKinds(false);
constexpr auto TextBytesTabsApart = TextByteKinds(true);

// The fixed colours of \highlight1..16 (colour references); clNone for any other number.
TColor RTFHighlightColor(int32_t n) {
  // Red is in the low byte, as in the colour table: 0xFF0000 for \highlight2 is blue and 0x0000FF
  // for \highlight6 is red.
  static constexpr TColor colors[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF,
                                      0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000, 0x800080,
                                      0x000080, 0x008080, 0x808080, 0xC0C0C0};
  return n >= 1 && n <= 16 ? colors[n - 1] : platform::clNone;
}

// Font names written with a charset suffix ("Arial Cyr") lose it.
void StripRTFCharsetSuffix(TDVRTFFont& font) {
  const char* suffix = nullptr;
  switch (font.Charset) {
    case 161: suffix = " greek"; break;
    case 162: suffix = " tur"; break;
    case 186: suffix = " baltic"; break;
    case 204: suffix = " cyr"; break;
    case 238: suffix = " ce"; break;
    default: return;
  }
  const std::string_view tail(suffix);
  // A name no longer than the suffix is kept, so that stripping never leaves an empty name.
  if (font.Name.size() <= tail.size()) return;
  const size_t from = font.Name.size() - tail.size();
  // Only the name's letters are lowered, so the suffixes above must stay in small letters. "Arial
  // CYR" with charset 204 is compared from 9 - 4 = 5 on and becomes "Arial".
  for (size_t i = 0; i < tail.size(); ++i)
    if (platform::Cp1251LowerChar(static_cast<uint8_t>(font.Name[from + i])) != static_cast<uint8_t>(tail[i])) return;
  font.Name.resize(from);
}

// A level text or level numbers string: its first character counts the characters after it; what
// follows them is cut. An empty string (an empty \leveltext) stays empty, and a count beyond the
// string keeps it whole.
template <class TString>
void CutRTFCountedText(TString& text) {
  if (text.empty()) return;
  // The cast goes through the unsigned type of the same width: a plain char above 127 would turn
  // negative and then into a huge size. A count of 3 keeps 4 characters, the count itself
  // included.
  const size_t count = static_cast<size_t>(static_cast<std::make_unsigned_t<typename TString::value_type>>(text[0]));
  if (text.size() > count + 1) text.resize(count + 1);
}

// \levelnfc to the list types of a level.
uint8_t RTFLevelListType(int32_t nfc) {
  switch (nfc) {
    case 1: return 5;
    case 2: return 4;
    case 3: return 3;
    case 4: return 2;
    case 23: return 6;
    // Number formats without a case of their own, 0 among them, become type 1.
    default: return 1;
  }
}

// The 14-byte file header in front of a device-independent bitmap (dib: the header, palette and
// bits; out: 14 bytes). The pixels begin after the header, the palette and the bit-field masks.
void WriteRTFBitmapFileHeader(uint8_t* out, const uint8_t* dib, size_t dibSize) {
  // Summed in 64 bits, so that a header size taken from damaged data does not wrap; the result is
  // cut to the file size below.
  uint64_t offset = 14;
  if (dibSize >= 16) {
    const uint32_t headerSize = platform::Get32(dib);
    offset += headerSize;
    // The 12-byte header has palette entries of three bytes and no colour count: 8 bits a pixel
    // give 3 << 8 = 768 bytes.
    if (headerSize == 12) {
      const uint32_t bits = platform::Get16(dib + 10);
      if (bits <= 8) offset += 3ull << bits;
    } else if (dibSize >= 20) {
      const uint32_t bits = platform::Get16(dib + 14);
      const uint32_t compression = platform::Get32(dib + 16);
      // The count of colours used stands at byte 32 and is read only when both the header and the
      // data reach that far. It wins over the depth and is held to 256. Without it, a 40-byte
      // header with 4 bits a pixel puts the pixels at 14 + 40 + 4 * 16 = 118.
      const uint32_t used = headerSize >= 36 && dibSize >= 36 ? platform::Get32(dib + 32) : 0;
      offset += 4ull * (used != 0 ? std::min<uint32_t>(used, 256) : bits <= 8 ? 1u << bits : 0);
      // Compression 3 means bit fields. Only after a 40-byte header do the masks follow as
      // separate values; longer headers hold them inside.
      if (compression == 3 && headerSize == 40) offset += 12;  // the three masks
    }
  }
  const uint64_t fileSize = dibSize + 14;
  offset = std::min(offset, fileSize);
  out[0] = 'B';
  out[1] = 'M';
  // Written byte by byte, lowest first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
  for (int i = 6; i < 10; ++i) out[i] = 0;
  for (int i = 0; i < 4; ++i) out[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
}

std::unique_ptr<platform::TGraphic> CreateRTFGraphic(const char* className) {
  // The hook may supply a class of its own for the name; without a hook, or when it returns null,
  // the platform's class is made.
  std::unique_ptr<platform::TGraphic> graphic = richdoc::DVCreateGraphicHook ? richdoc::DVCreateGraphicHook(className) : nullptr;
  return graphic ? std::move(graphic) : platform::CreateGraphicByClassName(className);
}

// Loads a graphic of the class from bytes; null when the bytes do not make one.
std::unique_ptr<platform::TGraphic> LoadRTFGraphic(const char* className, const uint8_t* data, size_t size) {
  std::unique_ptr<platform::TGraphic> graphic = CreateRTFGraphic(className);
  if (!graphic) return nullptr;
  platform::TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<int64_t>(size));
  // Writing left the position at the end, where loading would find nothing.
  stream.SetPosition(0);
  try {
    graphic->LoadFromStream(stream);
  } catch (const platform::EDataError&) {
    // Just these two errors mean bad bytes and give null. Anything else raised passes on: from a
    // picture group up to ReadFromStream, from a picture field to ProcessPictureField.
    return nullptr;
  } catch (const platform::EInvalidGraphic&) {
    return nullptr;
  }
  return graphic;
}

// A PNG picture as a bitmap, its transparency over white, as a PNG file or the clipboard's is
// taken (the decoder refuses one of too many pixels).
std::unique_ptr<platform::TGraphic> LoadRTFPng(const uint8_t* data, size_t size) {
  try {
    auto bitmap = std::make_unique<platform::TBitmap>();
    bitmap->SetHandle(platform::RegisterGdiObject(platform::DecodePng(data, size)));
    return bitmap;
  } catch (const platform::EDataError&) {
    return nullptr;
  } catch (const platform::EInvalidGraphic&) {
    return nullptr;
  }
}

// %XX escapes of a location decoded.
AnsiString RTFDecodePercentEscapes(std::string_view s) {
  AnsiString out;
  for (size_t i = 0; i < s.size(); ++i) {
    // "a%20b" becomes "a b". A percent sign without two hex digits after it is copied as it is, so
    // "100%" stays whole.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = RTFHexDigit(static_cast<uint8_t>(s[i + 1])), lo = RTFHexDigit(static_cast<uint8_t>(s[i + 2]));
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Together with the loop's own step this passes the three characters of the escape.
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The slot (left, top, right, bottom) of a side given in the order left, right, top, bottom.
size_t RTFRowSideSlot(int32_t side) {
  // Side 1, right, goes to slot 2 and side 2, top, to slot 1. Callers pass a property number less
  // the first of its four, so those four numbers must stay consecutive in the order left, right,
  // top, bottom.
  static constexpr size_t slots[] = {0, 2, 1, 3};
  return slots[std::clamp(side, 0, 3)];
}

// A preferred width: negated fiftieths of a percent once the unit is percent.
// Both come in held to +-MaxRTFTwips, so negating them is safe.
void SetRTFPreferredWidth(int32_t& width, bool inPercent, int32_t value) { width = inPercent ? -value : value; }

// Width and unit may come in either order. 5000 followed by unit 2 is negated here; when unit 2
// comes first, SetRTFPreferredWidth negates the 5000 as it arrives. The test of inPercent keeps a
// repeated unit word from turning the value positive again. Unit 3 leaves the width alone, and any
// other unit clears it.
void SetRTFPreferredWidthUnit(int32_t& width, bool& inPercent, int32_t unit) {
  if (unit == 2) {
    if (!inPercent) width = -width;
    inPercent = true;
  } else if (unit != 3) {
    width = 0;
  }
}

// A length in twips, held to what a document can mean.
int32_t RTFTwips(int32_t value) { return std::clamp(value, -MaxRTFTwips, MaxRTFTwips); }

// Held to a billion either way, since sizes worked out from numbers in the file could otherwise
// exceed an int.
int RTFRound(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

}  // namespace

// --- reading the stream -------------------------------------------------------------------------

bool TDVRTFReader::FillBuffer() {
  if (FStreamRead >= FStreamSize) return false;
  if (FProgress) {
    const int64_t size = std::max<int64_t>(FStreamSize, 1);
    // Rounded to the nearest percent: 150 of 400 bytes give (15000 + 200) / 400 = 38.
    const auto percent = static_cast<uint8_t>(std::min<int64_t>((FStreamRead * 100 + size / 2) / size, 100));
    OnProgress(*this, dvprtfprRunning, percent);
  }
  const int64_t count = std::min(BufferSize, FStreamSize - FStreamRead);
  const int64_t got = FStream->Read(FBuffer.data(), count);
  // A stream shorter than it said ends here.
  if (got < count) FStreamSize = FStreamRead + got;
  // Counts the bytes taken from the stream, which runs ahead of the bytes parsed; ParseControlWord
  // takes off the unread rest of the block to find a position.
  FStreamRead += got;
  FBufLen = static_cast<size_t>(got);
  FBufPos = 0;
  // A read that brings nothing ends the input, even when the size had promised more.
  return FBufLen > 0;
}

TDVRTFResult TDVRTFReader::ReadFromStream(platform::TStream& stream) {
  FStream = &stream;
  // Reading starts at the stream's present position, so RTF that follows other data can be read; a
  // position past the end counts as an empty stream.
  FStreamSize = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  FStreamRead = 0;
  ResetParser();
  FBadPictures = 0;
  FFault = {};
  FBufPos = FBufLen = 0;
  TDVRTFResult result = rtf_ec_OK;
  const platform::TPictureBudget budget(PictureBudget);
  try {
    // FillBuffer goes by the same flag, so a short stream, or one without a handler, raises no
    // progress events at all.
    FProgress = FStreamSize > ProgressThreshold && OnProgress;
    if (FProgress) OnProgress(*this, dvprtfprStarting, 0);
    result = ParseDocument();
    // Also raised when parsing returned an error code, but not when an exception left it.
    if (FProgress) OnProgress(*this, dvprtfprEnding, 0);
  } catch (const std::exception&) {
    // A stream that fails to read, or a handler other than a text handler that raised.
    result = rtf_ec_Exception;
  }
  // The groups left open let go of what they share with the state.
  for (int depth = 0; depth < FDepth; ++depth) FStack[static_cast<size_t>(depth)]->ReleaseShared();
  FStream = nullptr;
  return result;
}

// Brings the reader back to its start, so that one reader can read several documents. FStack is
// left out on purpose: with FDepth at 0 nothing in it counts, and PushGroup uses its states again.
void TDVRTFReader::ResetParser() {
  FFonts.clear();
  FColors.clear();
  FStyleSheet.clear();
  FListTable.clear();
  FListOverrides.clear();
  FMarker.reset();
  FMarkerDepth = 0;
  FSectionLevel = 0;
  FState.Reset();
  FState.Destination = rtf_ds_Text;
  FState.InputMode = rtf_im_Normal;
  FPendingText.clear();
  FPendingUnicode.clear();
  // The first text of a document starts a paragraph.
  FNextPosition = rtf_ts_NewPara;
  FCodePage = DefCodePage;
  FSkipCount = 0;
  FSkipNextUnknown = false;
  // -1 means that no first digit is waiting; 0 would be taken for one.
  FHexHigh = -1;
  FBinaryLeft = 0;
  FLastParameter = 0;
  FDepth = 0;
  FDeepDepth = 0;
  FDeepSkipped = false;
  FTableLevel = 0;
  FForceReport = false;
  FRowAlignment = 0;
  FRowAlignmentGiven = false;
  FPicture.reset();
  FObject.reset();
  FShpPictInserted = FObjectInserted = false;
}

// --- the parser loop ----------------------------------------------------------------------------

TDVRTFResult TDVRTFReader::ParseDocument() {
  for (;;) {
    uint8_t c = 0;
    if (!NextChar(c)) return EndOfDocument();
    TDVRTFResult code = rtf_ec_OK;
    // Tested before the switch, because a brace, a backslash or a line break inside binary data is
    // a byte like any other.
    if (FState.InputMode == rtf_im_Binary) {
      code = ProcessChar(c);
      // \bin3 takes exactly three bytes; the one after them is read as RTF again.
      if (--FBinaryLeft < 1) FState.InputMode = rtf_im_Normal;
      if (code != rtf_ec_OK) return code;
      continue;
    }
    switch (c) {
      // Line breaks in the source are layout, not text. They use up none of the skip count and may
      // even stand between the two digits of a hex character.
      case '\n':
      case '\r':
        continue;
      case '\\':
        code = ParseControlWord();
        // The input ended on a backslash. EndOfDocument still reports the waiting text and closes
        // the tables before it gives this code back.
        if (code == rtf_ec_EndAfterBackslash) return EndOfDocument(code);
        break;
      case '{':
        FSkipCount = 0;
        // From MaxGroupDepth on, groups are only counted and not saved, so nesting in the input
        // cannot make FStack grow without bound.
        if (FDeepDepth > 0 || FDepth >= MaxGroupDepth)
          EnterDeepGroup();
        else
          code = PushGroup();
        break;
      case '}':
        FSkipCount = 0;
        // Tested first: a refused group saved no state, so PopGroup would restore that of a group
        // still open.
        if (FDeepDepth > 0) {
          LeaveDeepGroup();
          break;
        }
        code = PopGroup();
        // Whatever follows the outermost group is not read.
        if (code == rtf_ec_OK && FDepth == 0) return EndOfDocument();
        break;
      default:
        if (FState.InputMode == rtf_im_Normal) {
          if (FSkipCount > 0) {
            --FSkipCount;
          } else {
            code = ProcessChar(c);
            // ProcessChar has brought the table level up to date and sent off waiting Unicode
            // text, so the plain characters that follow can be taken in one go.
            if (code == rtf_ec_OK && FState.Destination == rtf_ds_Text) TakePlainText();
          }
        } else if (FState.InputMode == rtf_im_Hex) {
          const int digit = RTFHexDigit(c);
          // Hex mode is met only when ParseControlWord could not take both digits from the block
          // at once. A character that is no digit ends the read.
          if (digit < 0) return rtf_ec_BadHex;
          if (FHexHigh < 0) {
            FHexHigh = digit;
          } else {
            const auto value = static_cast<uint8_t>(FHexHigh * 16 + digit);
            FHexHigh = -1;
            FState.InputMode = rtf_im_Normal;
            // An escaped character counts as one against the skip count, though it takes four
            // bytes.
            if (FSkipCount > 0)
              --FSkipCount;
            else
              code = ProcessChar(value);
          }
        } else {
          return rtf_ec_BadInputMode;
        }
    }
    if (code != rtf_ec_OK) return code;
  }
}

TDVRTFResult TDVRTFReader::EndOfDocument(TDVRTFResult cutShort) {
  // Groups too deep to read end with the stream: the text before them is the group's own.
  if (FDeepDepth > 0) {
    // With the count set to 1, a single call undoes all the refused groups, however many are open,
    // and brings back the destination and the input mode.
    FDeepDepth = 1;
    LeaveDeepGroup();
  }
  TDVRTFResult code = FireUpdateMarker();
  // A stream that ends inside its groups (cut short, or a group never closed) still reports
  // the text read last, as closing the groups would have, before the tables close.
  if (code == rtf_ec_OK && FDepth > 0 && FState.Destination == rtf_ds_Text) code = FlushText(false, false);
  // The level goes down before the event, as in SyncTableLevel, so during the event it no longer
  // counts the table that ends.
  while (code == rtf_ec_OK && FTableLevel > 0) {
    --FTableLevel;
    code = FireTableEvent(dvf_tbl_TableEnd);
  }
  if (code != rtf_ec_OK) return code;
  // The first reason wins: an error met while finishing, then the early end of the input, then the
  // count of braces.
  if (cutShort != rtf_ec_OK) return cutShort;
  if (FDepth < 0) return rtf_ec_UnmatchedBrace;
  if (FDepth > 0) return rtf_ec_EndInsideGroup;
  code = FlushText(false, false);
  // A document that was otherwise read well still tells its caller that groups were left out.
  return code == rtf_ec_OK && FDeepSkipped ? rtf_ec_GroupRefused : code;
}

void TDVRTFReader::EnterDeepGroup() {
  FDeepSkipped = true;
  // Only the outermost refused group saves the destination and the mode; one inside it would save
  // the skipping set below.
  if (FDeepDepth++ > 0) return;
  FDeepDestination = FState.Destination;
  FDeepInputMode = FState.InputMode;
  FState.Destination = rtf_ds_Skip;
  FState.InputMode = rtf_im_Normal;
}

void TDVRTFReader::LeaveDeepGroup() {
  // Inner braces just count down. The one that closes the outermost refused group brings the saved
  // values back.
  if (--FDeepDepth > 0) return;
  FState.Destination = FDeepDestination;
  FState.InputMode = FDeepInputMode;
}

TDVRTFResult TDVRTFReader::PushGroup() {
  // The saved states stay allocated for the next group at this depth (and the next read).
  if (static_cast<size_t>(FDepth) == FStack.size()) FStack.push_back(std::make_unique<TDVRTFReaderState>());
  // Saved before the mode and the destination change below, so that the closing brace finds the
  // values of the enclosing group.
  FState.SaveInto(*FStack[static_cast<size_t>(FDepth)]);
  FState.InputMode = rtf_im_Normal;
  ++FDepth;
  // Each group directly inside the style sheet is one style. Its entry is made here, filled as
  // words and characters arrive, and given its formatting by PopGroup.
  if (FState.Destination == rtf_ds_StyleSheet) {
    FStyleSheet.emplace_back();
    FState.Destination = rtf_ds_StyleEntry;
  }
  return rtf_ec_OK;
}

TDVRTFResult TDVRTFReader::PopGroup() {
  if (FDepth <= 0) return rtf_ec_UnmatchedBrace;
  TDVRTFResult code = rtf_ec_OK;
  // The outermost group is closing. OnEndParsing is raised while the group's own state still
  // stands, before RestoreFrom brings back the one from before it.
  if (FDepth == 1) {
    code = FireUpdateMarker();
    if (code == rtf_ec_OK) code = FireNotify(OnEndParsing);
    if (code != rtf_ec_OK) return code;
  }
  // FDepth still counts the closing group, so the state saved when it opened lies one below.
  TDVRTFReaderState& saved = *FStack[static_cast<size_t>(FDepth - 1)];
  const uint8_t destination = FState.Destination;
  // The formatting is copied at the end of the group, when all its words are read, and before
  // RestoreFrom discards it.
  if (destination == rtf_ds_StyleEntry && saved.Destination == rtf_ds_StyleSheet && !FStyleSheet.empty()) {
    FStyleSheet.back().Para = FState.Para;
    FStyleSheet.back().Chars = FState.Chars;
  }
  // The text belongs to the formatting of the group it was written in, so it goes out before the
  // old state returns.
  if (destination == rtf_ds_Text) code = FlushText(false, false);
  // Groups inside a destination inherit it and close without this call. Only the group that
  // switched the destination ends it, so a nested group in a field does not finish the field
  // early.
  if (code == rtf_ec_OK && destination != saved.Destination) code = EndDestination(destination);
  if (code != rtf_ec_OK) return code;
  // The third argument, false, tells the client that the header or footer ends; its answer in
  // supported plays no part here.
  if (FState.HeaderFooter != saved.HeaderFooter && FState.HeaderFooter != rtf_hf_MainText && OnHeaderFooter) {
    bool supported = true;
    try {
      OnHeaderFooter(*this, static_cast<TDVRTFHeaderFooterType>(FState.HeaderFooter), false, supported);
    } catch (const std::exception&) {
      return rtf_ec_HandlerFailed;
    }
  }
  // The section defaults a \pnseclvl group sets outlive the group ({\*\pnseclvl1...} is how
  // they are written).
  const bool keepDefaults = destination == rtf_ds_SectionLevel ||
                            (!FMarker && (destination == rtf_ds_MarkerTextAfter || destination == rtf_ds_MarkerTextBefore));
  // The texts before and after a section marker stand in groups of their own inside the \pnseclvl
  // group. Each hands its change to the state below it, which passes it on in turn when its own
  // group closes.
  if (keepDefaults) saved.Section.AssignDefaultMarkers(FState.Section);
  FState.RestoreFrom(saved);
  // The marker goes to the paragraph after RestoreFrom; assigned earlier, it would be lost with
  // the group's state.
  if (FMarker && FDepth == FMarkerDepth) {
    FState.Para.Marker().Assign(*FMarker, false);
    FMarker.reset();
    FMarkerDepth = 0;
  }
  --FDepth;
  return rtf_ec_OK;
}

TDVRTFResult TDVRTFReader::ParseControlWord() {
  FLastParameter = 0;
  // Where the backslash was, already read.
  const int64_t start = FStreamRead - static_cast<int64_t>(FBufLen) + static_cast<int64_t>(FBufPos) - 1;
  uint8_t c = 0;
  if (!NextChar(c)) return rtf_ec_EndAfterBackslash;
  if (!IsRTFLetter(c)) {
    // \'hh, the symbol 8-bit text is written in, is read here when both digits are in the block,
    // as the hex input mode would read them.
    if (c == '\'' && FState.Destination != rtf_ds_Skip && FBufLen - FBufPos >= 2) {
      const int high = RTFHexDigit(FBuffer[FBufPos]);
      const int low = RTFHexDigit(FBuffer[FBufPos + 1]);
      if (high >= 0 && low >= 0) {
        FBufPos += 2;
        // These resets leave the state as the longer way would: DispatchKeyword clears this flag
        // for a symbol it knows, and the hex mode ends with no digit waiting.
        FSkipNextUnknown = false;
        FState.InputMode = rtf_im_Normal;
        FHexHigh = -1;
        if (FSkipCount > 0) {
          --FSkipCount;
          return rtf_ec_OK;
        }
        const TDVRTFResult code = ProcessChar(static_cast<uint8_t>(high * 16 + low));
        if (code == rtf_ec_OK && FState.Destination == rtf_ds_Text) TakePlainText();
        return code;
      }
    }
    // A control symbol: dispatched at once, whatever the skip count.
    const char symbol = static_cast<char>(c);
    return DispatchKeyword(FindRTFKeyword(std::string_view(&symbol, 1)), 0, false);
  }
  char word[MaxKeywordLength];
  size_t length = 0;
  bool tooLong = false;
  bool atEnd = false;
  for (;;) {
    // Letters beyond the limit are still read, or they would come out as text; a word that long is
    // then treated as unknown.
    if (length < MaxKeywordLength)
      word[length++] = static_cast<char>(c);
    else
      tooLong = true;
    if (!NextChar(c)) {
      atEnd = true;
      break;
    }
    if (!IsRTFLetter(c)) break;
  }
  bool hasParameter = false;
  if (!atEnd) {
    bool negative = false;
    if (c == '-') {
      negative = true;
      atEnd = !NextChar(c);
    }
    // 64 bits leave room for one more digit than a 32-bit number has, so the test in the loop sees
    // the excess before anything overflows.
    int64_t value = 0;
    while (!atEnd && c >= '0' && c <= '9') {
      hasParameter = true;
      value = value * 10 + (c - '0');
      // -2147483648 is a 32-bit number while 2147483648 is not, hence the two limits.
      if (value > (negative ? 2147483648LL : 2147483647LL)) {  // not a 32-bit number
        FFault.Word = "\\" + AnsiString(word, length);
        FFault.Offset = start;
        return rtf_ec_Exception;
      }
      atEnd = !NextChar(c);
    }
    if (hasParameter) FLastParameter = static_cast<int32_t>(negative ? -value : value);
    // The delimiter: a space belongs to the word, anything else is read again.
    if (!atEnd && c != ' ') UnreadChar();
  }
  // A skipped word was still read whole, with its number and delimiter, and counts as one
  // replacement character.
  if (FSkipCount > 0) {
    --FSkipCount;
    return rtf_ec_OK;
  }
  const int row = tooLong ? -1 : FindRTFKeyword(std::string_view(word, length));
  return DispatchKeyword(row, FLastParameter, hasParameter);
}

TDVRTFResult TDVRTFReader::DispatchKeyword(int row, int32_t parameter, bool hasParameter) {
  if (row < 0) {
    // After \* an unknown word means that its whole group is unknown: everything up to the closing
    // brace is skipped, and that brace restores the destination. Without \* only the word is
    // passed over and the text after it is kept.
    if (FSkipNextUnknown) FState.Destination = rtf_ds_Skip;
    FSkipNextUnknown = false;
    return rtf_ec_OK;
  }
  // \* speaks for the next word alone.
  FSkipNextUnknown = false;
  const TDVRTFSymbol& symbol = RTFKeywords[row];
  switch (symbol.Kind) {
    case rtfkCharacter:
      return ProcessChar(static_cast<uint8_t>(symbol.Index));
    case rtfkUnicodeChar:
      // Such an entry holds the character twice: Index in one byte, Default as UTF-16. The second
      // is used for document text when the client takes Unicode.
      if (FState.Destination != rtf_ds_Text || !OnNewUnicodeText) return ProcessChar(static_cast<uint8_t>(symbol.Index));
      return AddUnicodeChar(static_cast<char16_t>(symbol.Default));
    case rtfkDestination:
      return ChangeDestination(symbol.Index);
    case rtfkProperty: {
      // A word written without a number takes the table's default, which is how \b switches bold
      // on and \b0 off. Entries with UseDefault ignore a number even when there is one.
      const int32_t value = symbol.UseDefault || !hasParameter ? symbol.Default : parameter;
      // A character property ends a run: in "ab\b cd" the letters "ab" have to be reported before
      // bold is set.
      if (FState.Destination == rtf_ds_Text && symbol.Flush == rtffChar) {
        const TDVRTFResult code = FlushText(false, true);
        if (code != rtf_ec_OK) return code;
      }
      return ApplyProperty(symbol.Index, value);
    }
    case rtfkSpecial:
      return ApplySpecialKeyword(symbol.Index);
  }
  return rtf_ec_BadKeywordIndex;
}

TDVRTFResult TDVRTFReader::ApplySpecialKeyword(int32_t index) {
  // A skipped group still steps over its binary data.
  if (FState.Destination == rtf_ds_Skip && index != rtfsBinary) return rtf_ec_OK;
  switch (index) {
    case rtfsBinary:
      // \bin0 and a negative count announce no data: reading one byte would take a brace or a
      // backslash as data.
      if (FLastParameter > 0) {
        // The delimiter after the number has already been read, so the data begin with the very
        // next byte.
        FState.InputMode = rtf_im_Binary;
        FBinaryLeft = FLastParameter;
      }
      return rtf_ec_OK;
    case rtfsHex:
      FState.InputMode = rtf_im_Hex;
      // A digit left from before must not pair with the first one of this character.
      FHexHigh = -1;
      return rtf_ec_OK;
    case rtfsSkipUnknown:
      FSkipNextUnknown = true;
      return rtf_ec_OK;
    default:
      return rtf_ec_BadKeywordIndex;
  }
}

// --- destinations -------------------------------------------------------------------------------

TDVRTFResult TDVRTFReader::ChangeDestination(int32_t index) {
  // A reference into the state, so the assignments below hold until the closing brace restores the
  // old destination.
  uint8_t& d = FState.Destination;
  // No word inside a skipped group can start reading again; only leaving the group can.
  if (d == rtf_ds_Skip) return rtf_ec_OK;
  // A list keyword out of its place skips its group.
  auto inside = [&](uint8_t parent, uint8_t then) { d = d == parent ? then : uint8_t{rtf_ds_Skip}; };
  switch (index) {
    case rtfdShpPict:
      // Cleared for each \shppict, so that a following \nonshppict goes by the outcome of this
      // one.
      FShpPictInserted = false;
      d = rtf_ds_ShpPict;
      break;
    // The plain picture stands in for a \shppict one: read only when that was not inserted.
    case rtfdNonShpPict: d = FShpPictInserted ? rtf_ds_Skip : rtf_ds_Text; break;
    case rtfdPict:
      // A picture inside a picture would mix the data of both, so it ends the read.
      if (FPicture) return rtf_ec_BadPicture;
      // Without a handler FPicture stays null. The destination is switched all the same, which
      // keeps the picture's digits from being read as text.
      if (OnNewPicture) {
        FPicture = std::make_unique<TDVRTFPicture>();
        FPicture->FromShpPict = d == rtf_ds_ShpPict;
      }
      FDataHexHigh = -1;
      d = rtf_ds_Picture;
      break;
    case rtfdSkipped: d = rtf_ds_Skip; break;
    case rtfdFontTable:
      FFonts.clear();
      d = rtf_ds_FontTable;
      break;
    case rtfdStyleSheet:
      FStyleSheet.clear();
      d = rtf_ds_StyleSheet;
      break;
    case rtfdColorTable:
      // Entry 0 starts as the automatic colour, and each semicolon opens a further entry.
      // "{\colortbl;\red255\green0\blue0;}" thus makes colour 1 red and ends with an automatic
      // entry 2.
      FColors.assign(1, RTFAutoColor);
      d = rtf_ds_ColorTable;
      break;
    case rtfdField: {
      const TDVRTFResult code = FlushText(true, true);
      if (code != rtf_ec_OK) return code;
      d = rtf_ds_Field;
      break;
    }
    case rtfdFieldInstruction:
      if (d == rtf_ds_Field) {
        // What an earlier field left behind must not count for this one.
        FState.FieldInstruction.clear();
        FState.FieldPictureIncluded = false;
        FState.FieldPicture.reset();
        d = rtf_ds_FieldInstruction;
      } else {
        d = rtf_ds_Skip;
      }
      break;
    case rtfdFieldResult: d = rtf_ds_Text; break;
    case rtfdNestTableProps: d = rtf_ds_Text; break;
    case rtfdHeader:
    case rtfdFooter: {
      // Read in the enclosing destination when the client takes it, else skipped.
      const TDVRTFHeaderFooterType type = index == rtfdHeader ? rtf_hf_Header : rtf_hf_Footer;
      // Stays false without a handler, so headers and footers are then skipped instead of running
      // into the main text.
      bool supported = false;
      if (OnHeaderFooter) {
        try {
          OnHeaderFooter(*this, type, true, supported);
        } catch (const std::exception&) {
          return rtf_ec_HandlerFailed;
        }
      }
      if (supported)
        FState.HeaderFooter = type;
      else
        d = rtf_ds_Skip;
      break;
    }
    case rtfdMarker:
      FMarker = std::make_unique<TDVRTFMarkerProperties>();
      // PopGroup gives the marker to the paragraph when the group at this depth closes.
      FMarkerDepth = FDepth;
      d = rtf_ds_Marker;
      break;
    // The texts of a \pn marker or of a section's default marker.
    case rtfdMarkerTextAfter:
    case rtfdMarkerTextBefore:
      if (d == rtf_ds_Marker || d == rtf_ds_SectionLevel)
        d = index == rtfdMarkerTextAfter ? rtf_ds_MarkerTextAfter : rtf_ds_MarkerTextBefore;
      else
        d = rtf_ds_Skip;
      break;
    case rtfdListTable:
      FListTable.clear();
      d = rtf_ds_ListTable;
      break;
    case rtfdList:
      inside(rtf_ds_ListTable, rtf_ds_List);
      // The entry must exist from the start of the group, as the id, the name and the levels that
      // follow are written to the last list.
      if (d == rtf_ds_List) FListTable.emplace_back();
      break;
    case rtfdListLevel:
      // A level beyond the nine a list has is skipped.
      if (d == rtf_ds_List && !FListTable.empty() && FListTable.back().Levels.size() < MaxRTFListLevels) {
        FListTable.back().Levels.emplace_back();
        d = rtf_ds_ListLevel;
      } else {
        d = rtf_ds_Skip;
      }
      break;
    case rtfdListName:
      if (d == rtf_ds_List) d = rtf_ds_ListName;
      break;
    case rtfdLevelText: inside(rtf_ds_ListLevel, rtf_ds_LevelText); break;
    case rtfdLevelNumbers: inside(rtf_ds_ListLevel, rtf_ds_LevelNumbers); break;
    case rtfdListOverrideTable:
      FListOverrides.clear();
      d = rtf_ds_ListOverrideTable;
      break;
    case rtfdListOverride:
      inside(rtf_ds_ListOverrideTable, rtf_ds_ListOverride);
      if (d == rtf_ds_ListOverride) FListOverrides.emplace_back();
      break;
    case rtfdOverrideLevel:
      // The override table may have been cleared by a \listoverridetable nested in the override.
      inside(rtf_ds_ListOverride, rtf_ds_OverrideLevel);
      if (d == rtf_ds_OverrideLevel && FListOverrides.empty()) d = rtf_ds_Skip;
      if (d == rtf_ds_OverrideLevel) FListOverrides.back().Levels.emplace_back();
      break;
    case rtfdObject:
      // Without a client for objects the result shows as text.
      if (OnNewObject) {
        // The object collects its data here until ReportObject offers it to the client.
        FObject = std::make_unique<TDVRTFObject>();
        FObjectInserted = false;
        d = rtf_ds_Object;
      } else {
        d = rtf_ds_Text;
      }
      break;
    case rtfdObjectData:
      // Object data outside an object is skipped, not read as text.
      if (d == rtf_ds_Object && FObject) {
        FDataHexHigh = -1;
        d = rtf_ds_ObjectData;
      } else {
        d = rtf_ds_Skip;
      }
      break;
    // The result shows what the object looks like. It is read only when the client did not insert
    // the object itself.
    case rtfdObjectResult: d = FObjectInserted ? rtf_ds_Skip : rtf_ds_Text; break;
    default: return rtf_ec_BadKeywordIndex;
  }
  return rtf_ec_OK;
}

// PopGroup calls this while the state of the closing group is still in force, so the handlers
// called from here see the formatting of that group.
TDVRTFResult TDVRTFReader::EndDestination(uint8_t destination) {
  switch (destination) {
    case rtf_ds_FontTable:
      // Names arrive character by character, so a suffix can be judged only once the table is
      // complete.
      for (TDVRTFFont& font : FFonts) StripRTFCharsetSuffix(font);
      break;
    case rtf_ds_LevelText:
      if (!FListTable.empty() && !FListTable.back().Levels.empty()) {
        TDVRTFListLevel97& level = FListTable.back().Levels.back();
        CutRTFCountedText(level.Text);
        CutRTFCountedText(level.WideText);
      }
      break;
    case rtf_ds_LevelNumbers:
      if (!FListTable.empty() && !FListTable.back().Levels.empty()) CutRTFCountedText(FListTable.back().Levels.back().Numbers);
      break;
    case rtf_ds_Picture: {
      TDVRTFResult code = FlushText(false, true);
      // Taken out of the member first: the next \pict must find FPicture null even when reporting
      // this one fails.
      std::unique_ptr<TDVRTFPicture> picture = std::move(FPicture);
      std::unique_ptr<platform::TGraphic> graphic;
      bool failed = false;
      // When the field's instruction has already brought in its picture, the one in the field's
      // result is dropped without a report.
      if (code == rtf_ec_OK && picture && !FState.FieldPictureIncluded) {
        failed = picture->Damaged;
        if (!failed) graphic = MakePictureGraphic(*picture, failed);
      }
      if (failed) {
        // A picture that does not load is reported without a graphic (the client may put a
        // placeholder); the rest of the document is read on.
        ++FBadPictures;
        code = ReportPicture(picture.get(), nullptr);
      } else if (code == rtf_ec_OK && graphic)
        code = ReportPicture(picture.get(), std::move(graphic));
      else if (code == rtf_ec_OK && OnNewPicture && FState.FieldPicture)
        code = ReportPicture(nullptr, std::move(FState.FieldPicture));
      // The picture kept back by ProcessPictureField serves only when the result yields no
      // graphic. At this point it has been either used or replaced.
      FState.FieldPicture.reset();
      return code;
    }
    case rtf_ds_Object:
      FObject.reset();
      break;
    case rtf_ds_ObjectData: {
      const TDVRTFResult code = FlushText(false, true);
      return code != rtf_ec_OK ? code : ReportObject();
    }
    case rtf_ds_Field: {
      TDVRTFResult code = rtf_ec_OK;
      // The field ends and no picture in its result took the place of the one kept back, so that
      // one is shown after all.
      if (OnNewPicture && FState.FieldPicture) code = ReportPicture(nullptr, std::move(FState.FieldPicture));
      FState.FieldInstruction.clear();
      FState.FieldPictureIncluded = false;
      FState.FieldPicture.reset();
      return code;
    }
    case rtf_ds_FieldInstruction: {
      // Each of the two looks for its own field names and does nothing for others, so the order
      // matters only for errors.
      const TDVRTFResult code = ProcessPictureField();
      return code != rtf_ec_OK ? code : ProcessSymbolField();
    }
    default:
      break;
  }
  return rtf_ec_OK;
}

TDVRTFResult TDVRTFReader::ProcessChar(uint8_t c) {
  switch (FState.Destination) {
    case rtf_ds_Text: {
      if (c != '\n' && c != '\r') return OutputChar(c, true, true);
      // A line or paragraph break raises the marker event on both sides of it; other characters
      // raise none.
      TDVRTFResult code = FireUpdateMarker();
      if (code == rtf_ec_OK) code = OutputChar(c, true, true);
      if (code == rtf_ec_OK) code = FireUpdateMarker();
      return code;
    }
    case rtf_ds_FontTable:
      // The semicolon ends the name and is no part of it.
      if (c != ';' && !FFonts.empty()) FFonts.back().Name += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_ColorTable:
      if (c == ';') FColors.push_back(RTFAutoColor);
      return rtf_ec_OK;
    case rtf_ds_StyleEntry:
      if (c != ';' && !FStyleSheet.empty()) FStyleSheet.back().Name += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_FieldInstruction:
      FState.FieldInstruction += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_MarkerTextAfter:
    case rtf_ds_MarkerTextBefore:
      if (TDVRTFMarkerProperties* marker = MarkerTarget())
        (FState.Destination == rtf_ds_MarkerTextAfter ? marker->TextAfter : marker->TextBefore) += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_ListName:
      if (c != ';' && !FListTable.empty()) FListTable.back().Name += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_LevelText:
      if (!FListTable.empty() && !FListTable.back().Levels.empty()) {
        TDVRTFListLevel97& level = FListTable.back().Levels.back();
        level.Text += static_cast<char>(c);
        if (!level.WideText.empty())
          level.WideText += richdoc::RawUnicodeToWide(
              richdoc::AnsiToRawUnicode(static_cast<int>(FCodePage), std::string_view(reinterpret_cast<const char*>(&c), 1)));
      }
      return rtf_ec_OK;
    case rtf_ds_LevelNumbers:
      if (!FListTable.empty() && !FListTable.back().Levels.empty()) FListTable.back().Levels.back().Numbers += static_cast<char>(c);
      return rtf_ec_OK;
    case rtf_ds_Picture:
      // Damaged data costs the picture, not the document.
      if (FPicture && !FPicture->Damaged && AddDataByte(FPicture->Data, c) != rtf_ec_OK) FPicture->Damaged = true;
      return rtf_ec_OK;
    case rtf_ds_ObjectData:
      // Bad object data ends the read with its error, unlike bad picture data, which only marks
      // the picture.
      return FObject ? AddDataByte(FObject->Data, c) : rtf_ec_OK;
    default:
      return rtf_ec_OK;
  }
}

TDVRTFResult TDVRTFReader::ProcessCodePageChars(char16_t code) {
  // The raw form is the code unit as two bytes, the low one first: U+20AC becomes AC 20.
  const char raw[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  const AnsiString bytes = richdoc::RawUnicodeToAnsi(static_cast<int>(FCodePage), std::string_view(raw, 2));
  // In a multi-byte code page one character may give several bytes; each is handled as if it had
  // stood in the input.
  for (char b : bytes) {
    const TDVRTFResult result = ProcessChar(static_cast<uint8_t>(b));
    if (result != rtf_ec_OK) return result;
  }
  return rtf_ec_OK;
}

TDVRTFMarkerProperties* TDVRTFReader::MarkerTarget() {
  // A \pn marker being read comes first; without one the words mean the section's default for
  // FSectionLevel. The result can be null, so callers test it.
  return FMarker ? FMarker.get() : FState.Section.DefaultMarker(FSectionLevel);
}

TDVRTFResult TDVRTFReader::ProcessMarkerUnicode(char16_t code) {
  // A Symbol font marker writes its characters in the private area: the low byte is the glyph.
  const TDVRTFMarkerProperties* marker = MarkerTarget();
  if (marker && (code & 0xFF00) == 0xF000 && marker->FontIndex >= 0 &&
      static_cast<size_t>(marker->FontIndex) < FFonts.size() &&
      platform::SameText(FFonts[static_cast<size_t>(marker->FontIndex)].Name, "Symbol")) {
    FSkipCount = FState.UnicodeSkip;
    return ProcessChar(static_cast<uint8_t>(code & 0xFF));
  }
  if (FState.UnicodeSkip <= 0) return rtf_ec_OK;
  FSkipCount = FState.UnicodeSkip;
  return ProcessCodePageChars(code);
}

TDVRTFResult TDVRTFReader::ProcessLevelTextUnicode(char16_t code) {
  // Set even when there is no level to fill, as the replacement characters have to be passed over
  // either way.
  FSkipCount = FState.UnicodeSkip;
  if (FListTable.empty() || FListTable.back().Levels.empty()) return rtf_ec_OK;
  TDVRTFListLevel97& level = FListTable.back().Levels.back();
  if (level.WideText.empty())
    level.WideText = richdoc::RawUnicodeToWide(richdoc::AnsiToRawUnicode(static_cast<int>(FCodePage), level.Text));
  level.WideText += code;
  const char raw[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  level.Text += richdoc::RawUnicodeToAnsi(static_cast<int>(FCodePage), std::string_view(raw, 2));
  return rtf_ec_OK;
}

// --- text ---------------------------------------------------------------------------------------

TDVRTFResult TDVRTFReader::AddUnicodeChar(char16_t code) {
  // Tables open and close before the text is taken, so that it falls into the right cell.
  TDVRTFResult result = SyncTableLevel(true);
  // 8-bit and Unicode text must not wait together: ReportText sends one of them and clears both.
  // What came first goes out first.
  if (result == rtf_ec_OK && !FPendingText.empty()) result = FlushText(false, false);
  if (result == rtf_ec_OK && code != 0) FPendingUnicode += code;
  return result;
}

TDVRTFResult TDVRTFReader::OutputChar(uint8_t c, bool allowClose, bool sync) {
  // Callers that pass false here want the text reported without opening or closing a table.
  if (sync) {
    const TDVRTFResult code = SyncTableLevel(allowClose);
    if (code != rtf_ec_OK) return code;
  }
  if (TabsAsSeparateRuns && c == '\t') {
    // The text before the tab goes out, then the tab alone, so the tab shares its run with neither
    // neighbour.
    TDVRTFResult code = FlushText(false, false);
    if (code != rtf_ec_OK) return code;
    FPendingText += '\t';
    return FlushText(false, false);
  }
  TDVRTFPosition kind;
  switch (c) {
    // A zero byte is no text; it asks for the waiting text to be reported with no break after it.
    // A carriage return stands for a new line and a line feed for a new paragraph.
    case 0: kind = rtf_ts_ContinuePara; break;
    case '\r': kind = rtf_ts_NewLine; break;
    case '\n': kind = rtf_ts_NewPara; break;
    default:
      // Unicode text that is waiting came earlier in the document, so it has to leave before this
      // character is stored.
      if (!FPendingUnicode.empty()) {
        const TDVRTFResult code = FlushText(false, false);
        if (code != rtf_ec_OK) return code;
      }
      FPendingText += static_cast<char>(c);
      return rtf_ec_OK;
  }
  bool merged = false;
  const TDVRTFResult code = ReportText(kind, merged);
  // The kind tells how the next text begins; the report just made used the kind stored before.
  // When the report was merged, storing "continue" would wipe out the waiting break and join two
  // paragraphs.
  if (!merged) FNextPosition = kind;
  return code;
}

void TDVRTFReader::TakePlainText() {
  // Call this only right after ProcessChar, with text as the destination and nothing left to skip:
  // the skip count, the table level and waiting Unicode text are not looked at here.
  const std::array<uint8_t, 256>& kinds = TabsAsSeparateRuns ? TextBytesTabsApart : TextBytesTabsInRuns;
  // Characters of \'hh gather here and go to the pending text together.
  char decoded[64];
  size_t decodedCount = 0;
  size_t pos = FBufPos;
  for (;;) {
    size_t end = pos;
    while (end < FBufLen && (kinds[FBuffer[end]] & tbPlainInInput)) ++end;
    // The characters decoded so far stood before this stretch in the input, so they are appended
    // first.
    if (end > pos) {
      FPendingText.append(decoded, decodedCount);
      decodedCount = 0;
      FPendingText.append(reinterpret_cast<const char*>(FBuffer.data() + pos), end - pos);
      pos = end;
    }
    // \'hh goes the same way, as ParseControlWord reads it.
    if (FBufLen - pos < 4 || FBuffer[pos] != '\\' || FBuffer[pos + 1] != '\'') break;
    const int high = RTFHexDigit(FBuffer[pos + 2]);
    const int low = RTFHexDigit(FBuffer[pos + 3]);
    // Left in place for ParseControlWord, whose way through the hex mode reports the bad digit.
    if (high < 0 || low < 0) break;
    const auto c = static_cast<uint8_t>(high * 16 + low);
    // An escaped NUL or line break, or a tab that needs its own run, has to go through OutputChar.
    if (!(kinds[c] & tbAppended)) break;
    if (decodedCount == sizeof decoded) {
      FPendingText.append(decoded, decodedCount);
      decodedCount = 0;
    }
    decoded[decodedCount++] = static_cast<char>(c);
    FSkipNextUnknown = false;
    FHexHigh = -1;
    // "\'41\'42" adds "AB" and moves on by eight bytes. An escape cut by the end of the block is
    // not touched, as the test above wants all four bytes.
    pos += 4;
  }
  FPendingText.append(decoded, decodedCount);
  // The parser goes on with the first byte not taken here.
  FBufPos = pos;
}

TDVRTFResult TDVRTFReader::ReportText(TDVRTFPosition breakKind, bool& merged) {
  merged = false;
  // FForceReport makes an empty text count as waiting, which is how an empty cell, or a break
  // before hidden text, is reported.
  const bool pending = !FPendingText.empty() || !FPendingUnicode.empty() || FForceReport;
  if (!pending) {
    if (FNextPosition == rtf_ts_ContinuePara) return rtf_ec_OK;
    // A mere flush with only a break waiting reports nothing. A second break in a row falls
    // through instead and reports an empty text, which gives "\par\par" its empty paragraph.
    if (breakKind == rtf_ts_ContinuePara) {
      merged = true;  // the waiting break stays for the next text
      return rtf_ec_OK;
    }
  } else {
    FState.Para.Finalize();
  }
  FForceReport = false;
  TDVRTFResult result = rtf_ec_OK;
  try {
    if (OnNewUnicodeText && !FPendingUnicode.empty())
      OnNewUnicodeText(*this, FPendingUnicode, FNextPosition);
    else if (OnNewText)
      OnNewText(*this, FPendingText, FNextPosition);
  } catch (const std::exception&) {
    // Turned into a code so that the parser leaves through its normal returns.
    result = rtf_ec_HandlerFailed;
  }
  // Cleared even when the handler raised, so the same text is not reported a second time.
  FPendingText.clear();
  FPendingUnicode.clear();
  return result;
}

// --- properties ---------------------------------------------------------------------------------

TColor TDVRTFReader::ColorAt(int32_t index, TColor fallback) const {
  // With four colours in the table \cf9 gives the fallback, which callers set to the present
  // colour so that a bad number changes nothing.
  return index >= 0 && static_cast<size_t>(index) < FColors.size() ? FColors[static_cast<size_t>(index)] : fallback;
}

int32_t TDVRTFReader::DefaultFontIndex() {
  // Looked up on first use and then kept, because \deff may come before the font table it refers
  // to.
  if (FState.DefFontIndex < 0) {
    const int index = FFonts.IndexOf(FState.DefFontNumber);
    // Not kept, so that a later call looks again once the fonts have been read.
    if (index < 0) return 0;
    FState.DefFontIndex = index;
  }
  return FState.DefFontIndex;
}

TDVRTFResult TDVRTFReader::ApplyProperty(int32_t index, int32_t value) {
  if (FState.Destination == rtf_ds_Skip) return rtf_ec_OK;
  // The code page and Unicode words act in every destination (a font or style name may hold \u).
  if (index == rtfpAnsiCodePage || index == rtfpUnicodeSkip || index == rtfpUnicode)
    return ApplyGeneralProperty(index, value);
  // A word means different things in different places: \f opens an entry in the font table, but in
  // text it chooses the font of the characters.
  switch (FState.Destination) {
    case rtf_ds_ColorTable:
      if ((index == rtfpRed || index == rtfpGreen || index == rtfpBlue) && !FColors.empty()) {
        TColor& color = FColors.back();
        // The first component replaces the automatic value by black, as the parts are combined
        // with OR. \red255\green128 then gives 0x0080FF.
        if (color == RTFAutoColor) color = 0;
        const int shift = index == rtfpRed ? 0 : index == rtfpGreen ? 8 : 16;
        color |= static_cast<TColor>(value & 0xFF) << shift;
      }
      return rtf_ec_OK;
    case rtf_ds_FontTable:
      if (index == rtfpFont) {
        // The family, the charset and the name that follow all go to this last entry.
        FFonts.emplace_back();
        FFonts.back().Number = value;
      } else if (index == rtfpFontFamily && !FFonts.empty()) {
        FFonts.back().Family = static_cast<uint8_t>(value);
      } else if (index == rtfpFontCharset && !FFonts.empty()) {
        // A charset is stored in one byte; a number that does not fit becomes 77 instead of being
        // cut to some unrelated charset.
        FFonts.back().Charset = value >= 256 || value < 0 ? 77 : static_cast<uint8_t>(value);
      }
      return rtf_ec_OK;
    case rtf_ds_StyleEntry:
      if (FStyleSheet.empty()) return rtf_ec_OK;
      switch (index) {
        case rtfpParaStyle:
        case rtfpCharStyle:
        case rtfpSectionStyle:
          FStyleSheet.back().StyleNo = value;
          FStyleSheet.back().Kind = index == rtfpParaStyle ? 1 : index == rtfpCharStyle ? 0 : 2;
          break;
        // Style numbers are turned into positions among the entries read so far. The style's own
        // entry is already there, so it can be found once its number has been read.
        case rtfpStyleBasedOn: FStyleSheet.back().BasedOn = FStyleSheet.IndexOf(value); break;
        case rtfpStyleNext: FStyleSheet.back().Next = FStyleSheet.IndexOf(value); break;
        case rtfpStyleAdditive: FStyleSheet.back().Additive = true; break;
        case rtfpStyleHidden: FStyleSheet.back().Hidden = true; break;
        case rtfpPage:
        case rtfpRowEnd:
        case rtfpCellEnd:
          break;  // no events from inside the style sheet
        default: return ApplyGeneralProperty(index, value);  // the entry's formatting
      }
      return rtf_ec_OK;
    case rtf_ds_StyleSheet:
      if (index == rtfpFont && !FStyleSheet.empty()) {
        const int font = FFonts.IndexOf(value);
        FStyleSheet.back().Chars.FontIndex = font >= 0 ? font : DefaultFontIndex();
      }
      return rtf_ec_OK;
    case rtf_ds_Picture: {
      if (!FPicture) return rtf_ec_OK;
      TDVRTFPicture& picture = *FPicture;
      switch (index) {
        case rtfpPicWidth: picture.PicW = value; break;
        case rtfpPicHeight: picture.PicH = value; break;
        case rtfpPicScaleX: picture.ScaleX = value; break;
        case rtfpPicScaleY: picture.ScaleY = value; break;
        case rtfpPicWidthGoal: picture.PicWGoal = value; break;
        case rtfpPicHeightGoal: picture.PicHGoal = value; break;
        case rtfpBitmapRowBytes: picture.RowBytes = value; break;
        case rtfpBitmapBitsPixel: picture.BitsPixel = value; break;
        case rtfpBitmapPlanes: picture.Planes = value; break;
        case rtfpPicType:
          picture.Type = static_cast<uint8_t>(value);
          // The file header goes in front of a device-independent bitmap's data.
          if (value == 6 && picture.Data.empty()) picture.Data.resize(14);
          break;
        case rtfpPicMetafile:
          picture.Type = 5;
          // MakePictureGraphic depends on this value: only modes 7 and 8 let it take the picture's
          // width and height as lengths.
          picture.MetafileMapMode = value >= 2 && value <= 8 ? value : 1;
          break;
        case rtfpPicBmp: picture.PicBmp = value != 0; break;
        default: break;
      }
      return rtf_ec_OK;
    }
    case rtf_ds_Object:
      if (!FObject) return rtf_ec_OK;
      if (index == rtfpObjectType) FObject->Type = static_cast<uint8_t>(value);
      if (index == rtfpObjectWidth) FObject->Width = value;
      if (index == rtfpObjectHeight) FObject->Height = value;
      return rtf_ec_OK;
    case rtf_ds_Marker:
      if (!FMarker) return rtf_ec_OK;
      if (index == rtfpMarkerLevel) {
        // The level starts from the section's default for it.
        if (const TDVRTFMarkerProperties* defaults = FState.Section.FindDefaultMarker(value)) FMarker->Assign(*defaults, false);
      }
      // Applied after the defaults were copied, so the level and all words after it override them.
      return ApplyMarkerProperty(*FMarker, index, value);
    case rtf_ds_SectionLevel: {
      TDVRTFMarkerProperties* marker = FState.Section.DefaultMarker(FSectionLevel);
      return marker ? ApplyMarkerProperty(*marker, index, value) : rtf_ec_OK;
    }
    case rtf_ds_List:
      if (FListTable.empty()) return rtf_ec_OK;
      if (index == rtfpListId) FListTable.back().ListId = value;
      if (index == rtfpListSimple) FListTable.back().Simple = value != 0;
      return rtf_ec_OK;
    case rtf_ds_ListLevel:
      if (!FListTable.empty() && !FListTable.back().Levels.empty()) ApplyListLevelProperty(FListTable.back().Levels.back(), index, value);
      return rtf_ec_OK;
    case rtf_ds_ListOverride:
      if (FListOverrides.empty()) return rtf_ec_OK;
      switch (index) {
        // The id becomes a position in FListTable, so the list table has to be read before the
        // overrides.
        case rtfpListId: FListOverrides.back().ListIndex = FListTable.IndexOf(value); break;
        case rtfpListOverrideCount: FListOverrides.back().OverrideCount = value; break;
        case rtfpListOverride: FListOverrides.back().Number = value; break;
        default: break;
      }
      return rtf_ec_OK;
    case rtf_ds_OverrideLevel:
      if (FListOverrides.empty() || FListOverrides.back().Levels.empty()) return rtf_ec_OK;
      if (index == rtfpListOverrideStartAt) FListOverrides.back().Levels.back().StartAtOverride = value != 0;
      if (index == rtfpLevelStartAt) FListOverrides.back().Levels.back().Start = value;
      return rtf_ec_OK;
    default:
      return ApplyGeneralProperty(index, value);
  }
}

// A helper returns an empty optional for a word it does not know and a code for one it does. An
// error met while applying a word is thus not mistaken for an unknown word.
TDVRTFResult TDVRTFReader::ApplyGeneralProperty(int32_t index, int32_t value) {
  // The first group that knows the word applies it; the groups met most often come first.
  if (const auto code = ApplyCharProperty(index, value)) return *code;
  if (const auto code = ApplyParaProperty(index, value)) return *code;
  if (const auto code = ApplyTableProperty(index, value)) return *code;
  if (const auto code = ApplyTextProperty(index, value)) return *code;
  if (const auto code = ApplyListProperty(index, value)) return *code;
  if (const auto code = ApplyTabProperty(index, value)) return *code;
  if (const auto code = ApplyBorderProperty(index, value)) return *code;
  if (const auto code = ApplySectionProperty(index, value)) return *code;
  return rtf_ec_OK;  // the words of tables, lists, pictures and objects the reader does not collect
}

// Character formatting.
std::optional<TDVRTFResult> TDVRTFReader::ApplyCharProperty(int32_t index, int32_t value) {
  TDVRTFCharProperties& chars = FState.Chars;
  // \b0 clears the bit and any other number sets it, leaving the other bits alone.
  auto setBit = [&](uint8_t& bits, uint8_t bit) { bits = static_cast<uint8_t>(value != 0 ? bits | bit : bits & ~bit); };
  const int32_t twips = RTFTwips(value);
  switch (index) {
    case rtfpBold: setBit(chars.StyleBits, rtfBold); break;
    case rtfpItalic: setBit(chars.StyleBits, rtfItalic); break;
    case rtfpUnderline: setBit(chars.StyleBits, rtfUnderline); break;
    case rtfpStrikeOut: setBit(chars.StyleBits, rtfStrikeOut); break;
    case rtfpCaps: setBit(chars.SecondBits, rtfCaps); break;
    case rtfpCharScaleX: chars.Scale = std::clamp(value, 1, MaxRTFCharScale); break;
    case rtfpCharSpacing: chars.Spacing = twips; break;
    case rtfpVShift: chars.VShift = static_cast<uint8_t>(value); break;
    case rtfpFontSize: {
      // Half-points to points, ties to even.
      const int32_t half = std::clamp(value, -MaxRTFHalfPoints, MaxRTFHalfPoints);
      // 25 half-points are 12.5 and stay at 12, while 27 are 13.5 and go from the odd 13 up to 14.
      // For -27 the step goes the other way, to -14.
      int32_t points = half / 2;
      if (half % 2 != 0 && points % 2 != 0) points += half > 0 ? 1 : -1;
      chars.Size = points;
      break;
    }
    case rtfpLanguage: chars.Language = value; break;
    case rtfpTextColor: chars.Color = ColorAt(value, chars.Color); break;
    case rtfpTextBackColor: chars.BackColor = ColorAt(value, chars.BackColor); break;
    case rtfpHighlight:
      if (ConvertHighlight == rtf_hl_FixedColors)
        chars.BackColor = RTFHighlightColor(value);
      else if (ConvertHighlight == rtf_hl_ColorTable)
        chars.BackColor = ColorAt(value, chars.BackColor);
      break;
    case rtfpHidden: {
      const bool hidden = value != 0;
      // A repeated word changes nothing. On a change the text so far is flushed before the flag is
      // set, so it is reported with its old state.
      if (hidden != chars.Hidden) {
        // A waiting paragraph break goes out before hidden text begins.
        FForceReport = !chars.Hidden;
        const TDVRTFResult code = FlushText(false, true);
        FForceReport = false;
        if (code != rtf_ec_OK) return code;
        chars.Hidden = hidden;
      }
      break;
    }
    case rtfpDefLanguage: FState.DefLanguage = value; break;
    // The language and the font return to the document's defaults, not to zero.
    case rtfpCharReset: chars.Reset(FState.DefLanguage, DefaultFontIndex()); break;
    case rtfpFont:
      if (FState.Destination == rtf_ds_Text || FState.Destination == rtf_ds_StyleEntry) {
        const int font = FFonts.IndexOf(value);
        // A number that is not in the font table gives the default font.
        chars.FontIndex = font >= 0 ? font : DefaultFontIndex();
      }
      break;
    case rtfpDefFont:
      if (FState.Destination == rtf_ds_Text) {
        FState.DefFontNumber = value;
        // Drops the position DefaultFontIndex has kept; the new number is looked up on its next
        // use.
        FState.DefFontIndex = -1;
      }
      break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// The code page, Unicode characters and required page breaks.
std::optional<TDVRTFResult> TDVRTFReader::ApplyTextProperty(int32_t index, int32_t value) {
  switch (index) {
    case rtfpAnsiCodePage: FCodePage = static_cast<uint32_t>(value); break;
    // Part of the state, so the count a group sets ends with that group.
    case rtfpUnicodeSkip: FState.UnicodeSkip = value; break;
    case rtfpUnicode: {
      // The parameter is a UTF-16 code unit; RTF writes those above 32767 negative.
      const auto code = static_cast<char16_t>(static_cast<uint16_t>(value));
      if (FState.Destination == rtf_ds_Text) {
        if (!OnNewUnicodeText) return rtf_ec_OK;  // the replacement characters are the text
        FSkipCount = FState.UnicodeSkip;
        return AddUnicodeChar(code);
      }
      if (FState.Destination == rtf_ds_LevelText) return ProcessLevelTextUnicode(code);
      if (FState.Destination == rtf_ds_MarkerTextAfter || FState.Destination == rtf_ds_MarkerTextBefore)
        return ProcessMarkerUnicode(code);
      if (FState.UnicodeSkip <= 0) return rtf_ec_OK;
      FSkipCount = FState.UnicodeSkip;
      return ProcessCodePageChars(code);
    }
    case rtfpPage:
      if (OnRequiredPageBreak) {
        // What was read before the page break has to be reported before the event.
        const TDVRTFResult code = FlushText(true, true);
        if (code != rtf_ec_OK) return code;
        return FireNotify(OnRequiredPageBreak);
      }
      break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// Paragraph formatting.
std::optional<TDVRTFResult> TDVRTFReader::ApplyParaProperty(int32_t index, int32_t value) {
  TDVRTFParaProperties& para = FState.Para;
  const int32_t twips = RTFTwips(value);
  switch (index) {
    case rtfpParaReset: para.Reset(); break;
    case rtfpLineSpacing: para.LineSpacing = twips; break;
    case rtfpLineSpacingMultiple: para.LineSpacingMultiple = value != 0; break;
    case rtfpLeftIndent: para.LeftIndent = twips; break;
    case rtfpRightIndent: para.RightIndent = twips; break;
    case rtfpFirstIndent: para.FirstIndent = twips; break;
    case rtfpSpaceBefore: para.SpaceBefore = twips; break;
    case rtfpSpaceAfter: para.SpaceAfter = twips; break;
    case rtfpAlignment: para.Alignment = static_cast<uint8_t>(value); break;
    case rtfpKeepTogether: para.KeepTogether = value != 0; break;
    case rtfpKeepWithNext: para.KeepWithNext = value != 0; break;
    case rtfpShading: para.Shading = value; break;
    case rtfpInTable: para.InTable = true; break;
    case rtfpNestingLevel:
      // Deeper levels are taken as the deepest a table may lie (each missing level is an event too).
      para.NestingLevel = std::clamp(value, 0, richdoc::DVMaxTableNesting);
      // \itap with a level above 0 puts the paragraph into a table even without \intbl; \itap0
      // leaves InTable as it was.
      if (value > 0) para.InTable = true;
      break;
    case rtfpNoOverlap: para.NoOverlap = true; break;
    case rtfpParaBackColor: para.BackColor = ColorAt(value, para.BackColor); break;
    case rtfpParaForeColor: para.ForeColor = ColorAt(value, para.ForeColor); break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// The borders of paragraphs, rows and cells: a side word picks the side the others set.
std::optional<TDVRTFResult> TDVRTFReader::ApplyBorderProperty(int32_t index, int32_t value) {
  TDVRTFParaProperties& para = FState.Para;
  const int32_t twips = RTFTwips(value);
  // BorderTarget remembers which kind of side was named last: \brdrs after \clbrdrt sets the
  // cell's top side, after \trbrdrt the row's.
  auto borderSide = [&]() -> TDVRTFBorderSide& {
    switch (FState.BorderTarget) {
      case rtf_bt_Row: return FState.Row().Border.Side(FState.Row().BorderSide);
      case rtf_bt_Cell: return FState.Row().LastCell().Border.Side(FState.Row().LastCell().BorderSide);
      default: return para.Border().Side(para.BorderSide);
    }
  };
  switch (index) {
    case rtfpBorderSide:
      FState.BorderTarget = rtf_bt_Para;
      para.BorderSide = static_cast<uint8_t>(value);
      break;
    case rtfpRowBorderSide:
      FState.BorderTarget = rtf_bt_Row;
      FState.Row().BorderSide = static_cast<uint8_t>(value);
      break;
    case rtfpCellBorderSide:
      FState.BorderTarget = rtf_bt_Cell;
      FState.Row().LastCell().BorderSide = static_cast<uint8_t>(value);
      break;
    case rtfpBorderStyle: {
      TDVRTFBorderSide& side = borderSide();
      if (side.Style == 0) side.Style = static_cast<uint8_t>(value);  // the first style word wins
      break;
    }
    // A negative width becomes 0.
    case rtfpBorderWidth: borderSide().Width = std::max(twips, 0); break;
    case rtfpBorderColor: borderSide().Color = ColorAt(value, borderSide().Color); break;
    case rtfpBorderSpacing: para.Border().Side(para.BorderSide).Spacing = twips; break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// Tab stops.
std::optional<TDVRTFResult> TDVRTFReader::ApplyTabProperty(int32_t index, int32_t value) {
  TDVRTFParaProperties& para = FState.Para;
  const int32_t twips = RTFTwips(value);
  // The pending stop at the end of the tab list collects alignment and leader until \tx.
  auto pendingTab = [&]() -> TDVRTFTab& {
    TDVRTFTabList& tabs = para.Tabs();
    if (!para.TabPending) {
      // Beyond the bound the last stop is taken again (and dropped when the paragraph is reported).
      if (tabs.empty() || tabs.size() < MaxRTFTabs) tabs.emplace_back();
      para.TabPending = true;
    }
    return tabs.back();
  };
  switch (index) {
    case rtfpTabPosition:
      pendingTab().Position = twips;
      // The stop is complete with its position, and a new one is opened at once for the next
      // words. In "\tqr\tx1440" the first word aligns the waiting stop to the right, and the
      // second places it and starts another.
      para.TabPending = false;
      if (para.Tabs().size() < MaxRTFTabs) pendingTab();
      break;
    case rtfpTabAlignment: pendingTab().Align = static_cast<uint8_t>(value); break;
    case rtfpTabLeader: pendingTab().Leader = static_cast<uint8_t>(value); break;
    case rtfpListTab: pendingTab().ListTab = true; break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// The list a paragraph belongs to, and the numbering of sections.
std::optional<TDVRTFResult> TDVRTFReader::ApplyListProperty(int32_t index, int32_t value) {
  TDVRTFParaProperties& para = FState.Para;
  switch (index) {
    // Kept as a position in FListOverrides, from which ListLevelOf finds the list and its level.
    case rtfpListOverride: para.ListOverride = FListOverrides.IndexOf(value); break;
    // A level past the last is taken as the last one, a negative one as 0.
    case rtfpListLevel: para.ListLevel = std::clamp<int32_t>(value, 0, static_cast<int32_t>(MaxRTFListLevels) - 1); break;
    case rtfpMarkerSectionLevel:
      // Sections have default markers for levels 1-11 only; any other level's group is skipped.
      if (value >= 1 && value <= 11) {
        // Tells MarkerTarget and ApplyProperty which of the section's default markers the group's
        // words and texts belong to.
        FSectionLevel = value;
        FState.Destination = rtf_ds_SectionLevel;
      } else {
        FState.Destination = rtf_ds_Skip;
      }
      break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// Section and document formatting.
std::optional<TDVRTFResult> TDVRTFReader::ApplySectionProperty(int32_t index, int32_t value) {
  TDVRTFSectionProperties& section = FState.Section;
  TDVRTFDocProperties& doc = FState.Doc;
  const int32_t twips = RTFTwips(value);
  switch (index) {
    case rtfpSectionReset: section.Reset(); break;
    case rtfpColumns: section.Columns = value; break;
    case rtfpPageNumberX: section.PageNumberX = value; break;
    case rtfpPageNumberY: section.PageNumberY = value; break;
    case rtfpHeaderOffset: section.HeaderOffset = twips; break;
    case rtfpFooterOffset: section.FooterOffset = twips; break;
    case rtfpSectionBreak: section.BreakType = static_cast<uint8_t>(value); break;
    case rtfpPageNumberFormat: section.PageNumberFormat = static_cast<uint8_t>(value); break;
    case rtfpPaperWidth: doc.PaperWidth = value; break;
    case rtfpPaperHeight: doc.PaperHeight = value; break;
    case rtfpLeftMargin: doc.LeftMargin = value; break;
    case rtfpRightMargin: doc.RightMargin = value; break;
    case rtfpTopMargin: doc.TopMargin = value; break;
    case rtfpBottomMargin: doc.BottomMargin = value; break;
    case rtfpPageNumberStart: doc.PageNumberStart = value; break;
    case rtfpFacingPages: doc.FacingPages = value != 0; break;
    case rtfpLandscape: doc.Landscape = value != 0; break;
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// Table rows and cells, and the ends of both.
std::optional<TDVRTFResult> TDVRTFReader::ApplyTableProperty(int32_t index, int32_t value) {
  const int32_t twips = RTFTwips(value);
  switch (index) {
    case rtfpRowReset: FState.Row().Reset(); break;
    case rtfpRowAlignment:
      FRowAlignment = static_cast<uint8_t>(value);
      // Tells an alignment that was written from one left over; FireTableEvent clears the flag at
      // the start of each table.
      FRowAlignmentGiven = true;
      break;
    case rtfpRowGap: FState.Row().Gap = twips; break;
    case rtfpRowLeft: FState.Row().Left = twips; break;
    case rtfpRowHeight: FState.Row().Height = twips; break;
    case rtfpRowHeading: FState.Row().Heading = value != 0; break;
    // Sides in the order left, right, top, bottom; the arrays hold left, top, right, bottom.
    case rtfpRowPaddingLeft: case rtfpRowPaddingRight: case rtfpRowPaddingTop: case rtfpRowPaddingBottom:
      FState.Row().Padding[RTFRowSideSlot(index - rtfpRowPaddingLeft)] = twips;
      break;
    case rtfpRowPaddingUnitLeft: case rtfpRowPaddingUnitRight: case rtfpRowPaddingUnitTop: case rtfpRowPaddingUnitBottom:
      // Only unit 3 marks the number as twips. Number and unit are stored apart, so they may come
      // in either order.
      FState.Row().PaddingInTwips[RTFRowSideSlot(index - rtfpRowPaddingUnitLeft)] = value == 3;
      break;
    case rtfpCellPaddingLeft: case rtfpCellPaddingRight: case rtfpCellPaddingTop: case rtfpCellPaddingBottom:
      FState.Row().LastCell().Padding[RTFRowSideSlot(index - rtfpCellPaddingLeft)] = twips;
      break;
    case rtfpCellPaddingUnitLeft: case rtfpCellPaddingUnitRight: case rtfpCellPaddingUnitTop: case rtfpCellPaddingUnitBottom:
      FState.Row().LastCell().PaddingInTwips[RTFRowSideSlot(index - rtfpCellPaddingUnitLeft)] = value == 3;
      break;
    case rtfpRowSpacingLeft: case rtfpRowSpacingRight: case rtfpRowSpacingTop: case rtfpRowSpacingBottom:
      FState.Row().Spacing[RTFRowSideSlot(index - rtfpRowSpacingLeft)] = twips;
      break;
    case rtfpRowSpacingUnitLeft: case rtfpRowSpacingUnitRight: case rtfpRowSpacingUnitTop: case rtfpRowSpacingUnitBottom:
      FState.Row().SpacingInTwips[RTFRowSideSlot(index - rtfpRowSpacingUnitLeft)] = value == 3;
      break;
    case rtfpRowWidth: SetRTFPreferredWidth(FState.Row().BestWidth, FState.Row().WidthInPercent, twips); break;
    case rtfpRowWidthUnit: SetRTFPreferredWidthUnit(FState.Row().BestWidth, FState.Row().WidthInPercent, value); break;
    case rtfpCellWidth: SetRTFPreferredWidth(FState.Row().LastCell().BestWidth, FState.Row().LastCell().WidthInPercent, twips); break;
    case rtfpCellWidthUnit:
      SetRTFPreferredWidthUnit(FState.Row().LastCell().BestWidth, FState.Row().LastCell().WidthInPercent, value);
      break;
    case rtfpCellVMerge: {
      uint8_t& merge = FState.Row().LastCell().VMerge;
      if (merge != 1) merge = static_cast<uint8_t>(value);  // the first cell of a merge stays first
      break;
    }
    case rtfpCellHMerge: {
      uint8_t& merge = FState.Row().LastCell().HMerge;
      if (merge != 1) merge = static_cast<uint8_t>(value);
      break;
    }
    case rtfpCellBackColor: {
      TDVRTFCellProperties& cell = FState.Row().LastCell();
      cell.Color = ColorAt(value, cell.Color);
      // For a cell the automatic colour means no fill.
      if (cell.Color == RTFAutoColor) cell.Color = platform::clNone;
      break;
    }
    case rtfpCellForeColor: FState.Row().LastCell().ForeColor = ColorAt(value, FState.Row().LastCell().ForeColor); break;
    case rtfpCellShading: FState.Row().LastCell().Shading = value; break;
    case rtfpCellVAlign: FState.Row().LastCell().VAlign = static_cast<uint8_t>(value); break;
    // The system's own writer gives sizes in pixels.
    case rtfpExactCellWidth:
      FState.Row().LastCell().BestWidth = value;
      FState.Row().ExactSizes = true;
      break;
    case rtfpExactCellHeight:
      FState.Row().LastCell().ExactHeight = value;
      FState.Row().ExactSizes = true;
      break;
    case rtfpExactTableWidth:
      FState.Row().BestWidth = value;
      FState.Row().ExactSizes = true;
      break;
    case rtfpCellRight:
      FState.Row().LastCell().Right = twips;
      // \cellx ends the definition of a cell, so the words before it describe the cell it closes
      // and those after it the next one.
      FState.Row().AddCell();
      break;
    case rtfpRowEnd: {
      // The row's definition is completed before the handler can look at it.
      FState.Row().Finish();
      const TDVRTFResult code = SyncTableLevel(true);
      return code != rtf_ec_OK ? code : FireTableEvent(dvf_tbl_RowEnd);
    }
    case rtfpCellEnd: {
      // Tables are opened or closed first, so that the end of the cell falls into the table the
      // paragraph belongs to.
      TDVRTFResult code = SyncTableLevel(true);
      if (code != rtf_ec_OK) return code;
      // An empty cell reports an empty text.
      FForceReport = true;
      code = FlushText(false, false);
      FForceReport = false;
      if (code != rtf_ec_OK) return code;
      // The first text of the next cell starts a paragraph of its own, whatever this cell ended
      // with.
      FNextPosition = rtf_ts_NewPara;
      return FireTableEvent(dvf_tbl_CellEnd);
    }
    default:
      return std::nullopt;
  }
  return rtf_ec_OK;
}

// A marker's colour and font, given explicitly: indexes outside the tables change nothing.
void TDVRTFReader::SetMarkerColor(TDVRTFCustomMarkerProperties& marker, int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= FColors.size()) return;
  marker.Color = FColors[static_cast<size_t>(index)];
  marker.FixedColor = true;
}

void TDVRTFReader::SetMarkerFont(TDVRTFCustomMarkerProperties& marker, int32_t number) const {
  const int font = FFonts.IndexOf(number);
  if (font < 0) return;
  marker.FontIndex = font;
  marker.FixedFont = true;
}

TDVRTFResult TDVRTFReader::ApplyMarkerProperty(TDVRTFMarkerProperties& marker, int32_t index, int32_t value) {
  auto setBit = [&](uint8_t bit) { marker.StyleBits = static_cast<uint8_t>(value != 0 ? marker.StyleBits | bit : marker.StyleBits & ~bit); };
  switch (index) {
    case rtfpMarkerLevel: marker.Level = value; break;
    case rtfpMarkerHanging: marker.Hanging = value != 0; break;
    case rtfpMarkerType: marker.ListType = static_cast<uint8_t>(value); break;
    case rtfpMarkerBold: setBit(rtfBold); break;
    case rtfpMarkerItalic: setBit(rtfItalic); break;
    case rtfpMarkerUnderline: setBit(rtfUnderline); break;
    case rtfpMarkerStrikeOut: setBit(rtfStrikeOut); break;
    case rtfpMarkerColor: SetMarkerColor(marker, value); break;
    case rtfpMarkerFont: SetMarkerFont(marker, value); break;
    case rtfpMarkerFontSize:
      // Half-points are cut towards zero here: 27 gives 13, where the size of text would be
      // rounded to 14.
      marker.FontSize = std::clamp(value, -MaxRTFHalfPoints, MaxRTFHalfPoints) / 2;
      marker.FixedSize = true;
      break;
    case rtfpMarkerIndent: marker.Indent = RTFTwips(value); break;
    case rtfpMarkerSpace: marker.Space = RTFTwips(value); break;
    case rtfpMarkerAlignment: marker.Alignment = static_cast<uint8_t>(value); break;
    case rtfpMarkerStart: marker.Start = value; break;
    default: break;
  }
  return rtf_ec_OK;
}

void TDVRTFReader::ApplyListLevelProperty(TDVRTFListLevel97& level, int32_t index, int32_t value) {
  auto setBit = [&](uint8_t bit) { level.StyleBits = static_cast<uint8_t>(value != 0 ? level.StyleBits | bit : level.StyleBits & ~bit); };
  switch (index) {
    case rtfpLevelStartAt: level.Start = value; break;
    case rtfpLevelNumberFormat: level.ListType = RTFLevelListType(value); break;
    // RTF counts left, centre, right, while the stored order is left, right, centre. So 1 becomes
    // 2, 2 becomes 1, and all else is left.
    case rtfpLevelAlignment: level.Alignment = static_cast<uint8_t>(value == 1 ? 2 : value == 2 ? 1 : 0); break;
    case rtfpLevelOld: level.OldStyle = value != 0; break;
    case rtfpLevelIndent: level.Indent = RTFTwips(value); break;
    case rtfpLevelSpace: level.Space = RTFTwips(value); break;
    case rtfpLevelFollow: level.Follow = static_cast<uint8_t>(std::clamp(value, 0, 2)); break;
    case rtfpLevelLegal: level.Legal = value != 0; break;
    case rtfpLevelNoRestart: level.NoRestart = value != 0; break;
    // The level's own formatting and indents.
    case rtfpLeftIndent: level.LeftIndent = RTFTwips(value); break;
    case rtfpFirstIndent: level.FirstIndent = RTFTwips(value); break;
    case rtfpTabPosition: level.TabPosition = RTFTwips(value); break;
    case rtfpBold: setBit(rtfBold); break;
    case rtfpItalic: setBit(rtfItalic); break;
    case rtfpUnderline: setBit(rtfUnderline); break;
    case rtfpStrikeOut: setBit(rtfStrikeOut); break;
    case rtfpTextColor: SetMarkerColor(level, value); break;
    case rtfpFont: SetMarkerFont(level, value); break;
    case rtfpFontSize:
      level.FontSize = std::clamp(value, -MaxRTFHalfPoints, MaxRTFHalfPoints) / 2;
      // The size was written for this level; both flags are set only here, together with the
      // value.
      level.FontSizeGiven = true;
      level.FixedSize = true;
      break;
    default: break;
  }
}

const TDVRTFListLevel97* TDVRTFReader::ListLevelOf(const TDVRTFParaProperties& para) const {
  // The way goes from the paragraph's override to its list and on to the level. Each step may lead
  // nowhere, and null then means that the paragraph has no list level.
  if (para.ListOverride < 0 || static_cast<size_t>(para.ListOverride) >= FListOverrides.size()) return nullptr;
  const int32_t list = FListOverrides[static_cast<size_t>(para.ListOverride)].ListIndex;
  if (list < 0 || static_cast<size_t>(list) >= FListTable.size()) return nullptr;
  const std::vector<TDVRTFListLevel97>& levels = FListTable[static_cast<size_t>(list)].Levels;
  if (levels.empty()) return nullptr;
  // A level the list does not have is taken as its last one: level 5 in a list with a single level
  // gives level 0.
  return &levels[std::min(static_cast<size_t>(std::max(para.ListLevel, 0)), levels.size() - 1)];
}

// --- pictures, objects and fields ---------------------------------------------------------------

int TDVRTFReader::PictureResolution() const { return PixelsPerInch > 0 ? PixelsPerInch : 96; }  // the screen's

TDVRTFResult TDVRTFReader::AddDataByte(std::vector<uint8_t>& data, uint8_t c) {
  // After \bin a byte is data as it stands. Otherwise two hex digits make one byte, the first
  // waiting in FDataHexHigh: '4' and then 'D' add 0x4D.
  if (FState.InputMode == rtf_im_Binary) {
    data.push_back(c);
    return rtf_ec_OK;
  }
  const int digit = RTFHexDigit(c);
  // Line breaks between the digits do not get here, as ParseDocument passes over them; a space
  // does, and counts as damage.
  if (digit < 0) return rtf_ec_BadPicture;
  if (FDataHexHigh < 0) {
    FDataHexHigh = digit;
  } else {
    data.push_back(static_cast<uint8_t>(FDataHexHigh * 16 + digit));
    FDataHexHigh = -1;
  }
  return rtf_ec_OK;
}

// Null has two meanings here: with failed set the data were bad, without it the type simply makes
// no graphic. The picture is changed on the way: its pixel size is set, and a bitmap's header is
// written into its data.
std::unique_ptr<platform::TGraphic> TDVRTFReader::MakePictureGraphic(TDVRTFPicture& picture, bool& failed) {
  const int ppi = PictureResolution();
  std::unique_ptr<platform::TGraphic> graphic;
  std::vector<uint8_t>& data = picture.Data;
  switch (picture.Type) {
    case 0:  // enhanced metafile, kept as its bytes
    case 5: {
      if (picture.Type == 5 && picture.PicW > 0 && picture.PicH > 0 &&
          (picture.MetafileMapMode == 7 || picture.MetafileMapMode == 8)) {
        // In modes 7 and 8 lengths are hundredths of a millimetre, 2540 to the inch: 5080 at 96
        // pixels an inch gives 192.
        picture.PixelWidth = RTFRound(picture.PicW / 2540.0 * ppi);
        picture.PixelHeight = RTFRound(picture.PicH / 2540.0 * ppi);
      }
      const platform::TMetafileBitmapPart dib =
          ExtractMetafileBitmaps ? platform::FindMetafileOnlyBitmap(data) : platform::TMetafileBitmapPart{};
      if (dib.Found()) {
        // A bitmap file is put together from the header, the info and the bits; the first 14 bytes
        // are left free for the file header.
        std::vector<uint8_t> file(14);
        file.insert(file.end(), dib.Info.begin(), dib.Info.end());
        file.insert(file.end(), dib.Bits.begin(), dib.Bits.end());
        WriteRTFBitmapFileHeader(file.data(), file.data() + 14, file.size() - 14);
        // Bits apart from the header (enhanced records) start right after it.
        if (!dib.Bits.empty())
          for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<uint8_t>((14 + dib.Info.size()) >> (8 * i));
        graphic = LoadRTFGraphic("TBitmap", file.data(), file.size());
      }
      // Also taken when the bitmap found inside did not load, so the metafile itself still has its
      // chance.
      if (!graphic) graphic = LoadRTFGraphic("TMetafile", data.data(), data.size());
      break;
    }
    case 1: graphic = LoadRTFPng(data.data(), data.size()); break;
    case 2: graphic = LoadRTFGraphic("TJPEGImage", data.data(), data.size()); break;
    case 6:
      // The 14 bytes were set aside when the type word came, so the header can be written in front
      // of the pixels without moving them. Shorter data are filled up, or the size less 14 would
      // go below zero.
      if (data.size() < 14) data.resize(14);
      WriteRTFBitmapFileHeader(data.data(), data.data() + 14, data.size() - 14);
      graphic = LoadRTFGraphic("TBitmap", data.data(), data.size());
      break;
    case 7: {
      // A device-dependent bitmap: rows of RowBytes from the top; written out as a bottom-up
      // device-independent one. Up to 8 bits its colours are the platform's default palette of
      // that depth (1 bit black and white); 16-bit pixels are 5-5-5.
      const int64_t w = picture.PicW, h = picture.PicH, bits = picture.BitsPixel * std::max(picture.Planes, 1);
      // Without a length in the file, rows end on 16 bits: 10 pixels of 1 bit take (10 + 15) / 16
      // * 2 = 2 bytes.
      const int64_t rowBytes = picture.RowBytes > 0 ? picture.RowBytes : ((w * bits + 15) / 16) * 2;
      // Checked before anything is allocated: a row must hold its pixels and the data must hold
      // all the rows, or the copy below would read past the end.
      if (w <= 0 || h <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
          rowBytes < (w * bits + 7) / 8 || rowBytes * h > static_cast<int64_t>(data.size())) {
        failed = true;
        return nullptr;
      }
      // Rows of the new bitmap end on 32 bits, so the same 10 pixels take 4 bytes.
      const int64_t stride = ((w * bits + 31) / 32) * 4;
      const std::vector<platform::RGBQUAD> colors =
          bits <= 8 ? platform::DefaultColorTable(static_cast<int>(bits)) : std::vector<platform::RGBQUAD>();
      const int64_t palette = 4 * static_cast<int64_t>(colors.size());
      std::vector<uint8_t> file(static_cast<size_t>(14 + 40 + palette + stride * h));
      uint8_t* info = file.data() + 14;
      auto put = [](uint8_t* at, int64_t v, int n) { for (int i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i)); };
      // The info header gets its size, the width, the height, one plane and the depth. The other
      // fields stay zero, which stands for no compression.
      put(info, 40, 4);
      put(info + 4, w, 4);
      put(info + 8, h, 4);
      put(info + 12, 1, 2);
      put(info + 14, bits, 2);
      for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* entry = info + 40 + 4 * i;
        entry[0] = colors[i].rgbBlue;
        entry[1] = colors[i].rgbGreen;
        entry[2] = colors[i].rgbRed;
      }
      // A positive height means that the bottom row comes first, so of three rows row 0 goes to
      // place 2. The shorter of the two row lengths is copied, and any padding left over stays
      // zero.
      for (int64_t y = 0; y < h; ++y)
        std::copy_n(data.begin() + y * rowBytes, std::min(rowBytes, stride), file.begin() + 14 + 40 + palette + (h - 1 - y) * stride);
      WriteRTFBitmapFileHeader(file.data(), info, file.size() - 14);
      graphic = LoadRTFGraphic("TBitmap", file.data(), file.size());
      break;
    }
    default:
      return nullptr;  // PICT and OS/2 metafiles make no graphic
  }
  if (!graphic) {
    failed = true;
    return nullptr;
  }
  // The goal size is in twips, 1440 to the inch: 2880 at 96 pixels an inch gives 192. When both
  // sides are given it replaces a size worked out above.
  if (picture.PicWGoal != 0 && picture.PicHGoal != 0) {
    picture.PixelWidth = RTFRound(picture.PicWGoal * static_cast<double>(ppi) / 1440);
    picture.PixelHeight = RTFRound(picture.PicHGoal * static_cast<double>(ppi) / 1440);
  }
  if (richdoc::DVGraphicAfterImportHook) richdoc::DVGraphicAfterImportHook(*graphic);
  return graphic;
}

TDVRTFResult TDVRTFReader::ReportPicture(TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic> graphic) {
  if (!OnNewPicture) return rtf_ec_OK;
  FState.Para.Finalize();
  bool inserted = false;
  try {
    // The picture is null when the graphic comes from a field, as there was no \pict group to
    // describe it.
    OnNewPicture(*this, picture, graphic, FNextPosition, inserted);
  } catch (const std::exception&) {
    return rtf_ec_HandlerFailed;
  }
  // Only the outcome of a \shppict picture is remembered, for the \nonshppict group that repeats
  // it.
  if (picture && picture->FromShpPict) FShpPictInserted = inserted;
  // The picture has used up the waiting break, so what follows continues its paragraph.
  FNextPosition = rtf_ts_ContinuePara;
  return rtf_ec_OK;
}

TDVRTFResult TDVRTFReader::ReportObject() {
  if (!OnNewObject || !FObject) return rtf_ec_OK;
  FState.Para.Finalize();
  try {
    // The handler sets FObjectInserted, which decides whether the object's \result is read.
    OnNewObject(*this, *FObject, FNextPosition, FObjectInserted);
  } catch (const std::exception&) {
    return rtf_ec_HandlerFailed;
  }
  FNextPosition = rtf_ts_ContinuePara;
  return rtf_ec_OK;
}

std::unique_ptr<platform::TGraphic> TDVRTFReader::LoadFieldPicture(const AnsiString& location, bool& invalid) {
  invalid = false;
  std::unique_ptr<platform::TGraphic> graphic;
  // The client is asked first. Files are opened here only when AllowFieldPictures is set and the
  // client gave no graphic.
  if (OnImportPicture) OnImportPicture(*this, location, graphic, invalid);
  if (graphic || !AllowFieldPictures) return graphic;
  // Only a regular file of bounded size: a device or a pipe named here must not hang the read or
  // fill memory.
  if (!platform::FileExists(location)) return nullptr;
  const platform::TFileMapping file(location);
  if (!file.Data() || file.Size() > static_cast<size_t>(MaxFieldPictureSize)) return nullptr;
  const size_t dot = location.find_last_of('.');
  if (dot == AnsiString::npos) return nullptr;
  // Made only to learn which class belongs to the extension; the graphic returned is created by
  // LoadRTFGraphic, which asks the hook first.
  const std::unique_ptr<platform::TGraphic> probe = platform::CreateGraphicByExtension(location.substr(dot + 1));
  if (!probe) return nullptr;
  return LoadRTFGraphic(probe->ClassName(), file.Data(), file.Size());
}

// Takes one argument off the front of rest, so repeated calls walk through the instruction. An
// empty result means that there was none, or an empty pair of quotes.
AnsiString RTFFieldArgument(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::string_view argument;
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    argument = rest.substr(0, rest.find('"'));
    // The closing quote goes as well. When it is missing, the argument is all that was left, and
    // the limit keeps the cut inside the text.
    rest.remove_prefix(std::min(rest.size(), argument.size() + 1));
  } else {
    argument = rest.substr(0, rest.find(' '));
    rest.remove_prefix(argument.size());
  }
  AnsiString out;
  for (size_t i = 0; i < argument.size(); ++i) {
    out += argument[i];
    // Field instructions write a backslash in a path twice: C:\\a.png comes out with one. A single
    // backslash stays as it is.
    if (argument[i] == '\\' && i + 1 < argument.size() && argument[i + 1] == '\\') ++i;
  }
  return out;
}

AnsiString RTFLocationWithBase(const AnsiString& location, const AnsiString& base) {
  // A colon marks a drive or a scheme, so the location is already complete.
  if (location.empty() || location.find(':') != AnsiString::npos) return location;
  const bool baseEnds = !base.empty() && (base.back() == '/' || base.back() == '\\');
  // "img/" and "/a.png" give "img/a.png" with one separator. None is added when both lack it, so a
  // base path has to end in one.
  if (baseEnds && (location.front() == '/' || location.front() == '\\')) return base + location.substr(1);
  return base + location;
}

TDVRTFResult TDVRTFReader::ProcessPictureField() {
  if (!OnNewPicture) return rtf_ec_OK;
  std::string_view text(FState.FieldInstruction);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\\')) text.remove_prefix(1);
  size_t nameLength = 0;
  for (const std::string_view name : {std::string_view("INCLUDEPICTURE"), std::string_view("IMPORT")})
    if (text.size() >= name.size() && platform::SameText(text.substr(0, name.size()), name)) {
      nameLength = name.size();
      break;
    }
  if (nameLength == 0) return rtf_ec_OK;
  text.remove_prefix(nameLength);
  AnsiString location = RTFFieldArgument(text);
  if (location.empty()) return rtf_ec_OK;
  location = RTFLocationWithBase(location, FieldPictureBasePath);
  bool invalid = false;
  std::unique_ptr<platform::TGraphic> graphic;
  try {
    graphic = LoadFieldPicture(location, invalid);
    // The location is tried as written first, since a file name may hold a real percent sign. The
    // decoded form follows only when that failed and the two differ.
    if (!graphic || invalid) {
      const AnsiString decoded = RTFDecodePercentEscapes(location);
      if (decoded != location) {
        bool decodedInvalid = false;
        std::unique_ptr<platform::TGraphic> other = LoadFieldPicture(decoded, decodedInvalid);
        // Only a graphic replaces the first result; an invalid one from the first try is otherwise
        // kept.
        if (other) {
          graphic = std::move(other);
          invalid = decodedInvalid;
        }
      }
    }
  } catch (const std::exception&) {
    return rtf_ec_HandlerFailed;
  }
  if (!graphic) return rtf_ec_OK;
  // Kept back instead of shown: EndDestination reports it only when the field's result brings no
  // graphic of its own.
  if (invalid) {
    FState.FieldPicture = std::move(graphic);
    return rtf_ec_OK;
  }
  if (richdoc::DVGraphicAfterImportHook) richdoc::DVGraphicAfterImportHook(*graphic);
  const TDVRTFResult code = ReportPicture(nullptr, std::move(graphic));
  FState.FieldPictureIncluded = true;  // the pictures of the field's result are not wanted
  return code;
}

TDVRTFResult TDVRTFReader::ProcessSymbolField() {
  // SYMBOL code \f "font name" \s size: all three, or nothing.
  std::string_view text(FState.FieldInstruction);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // The seven characters include the space, so a longer word that begins the same way is not
  // taken.
  if (text.size() < 7 || !platform::SameText(text.substr(0, 7), "SYMBOL ")) return rtf_ec_OK;
  // Passes over spaces and takes at most nine digits, which fit 32 bits without a further check.
  // False means that there was no digit.
  auto numberAfter = [&](size_t at, int32_t& number) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    int64_t value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 9) value = value * 10 + (text[end++] - '0');
    number = static_cast<int32_t>(value);
    return end > at;
  };
  int32_t code = 0, size = 0;
  // The code has to fit one byte, and 0 is no character to OutputChar.
  if (!numberAfter(7, code) || code <= 0 || code > 255) return rtf_ec_OK;
  const size_t font = text.find("\\f");
  // A search that fails hands its npos on to the next, so the single test of close below covers a
  // missing \f and either missing quote.
  const size_t open = font == std::string_view::npos ? font : text.find('"', font);
  const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
  const size_t sizeAt = text.find("\\s");
  if (close == std::string_view::npos || sizeAt == std::string_view::npos || !numberAfter(sizeAt + 2, size)) return rtf_ec_OK;
  TDVRTFCharProperties& chars = FState.Chars;
  // The name and the size hold for this one character only, so the old ones are kept aside. Text
  // from before the field was flushed when the field began and is not touched by them.
  const int32_t oldSize = chars.Size;
  const AnsiString oldName = chars.FontName;
  chars.FontName = AnsiString(text.substr(open + 1, close - open - 1));
  chars.Size = size;
  TDVRTFResult result = OutputChar(static_cast<uint8_t>(code), true, true);
  // Flushed while the symbol's font is still set; left waiting, the character would be reported in
  // the old one.
  if (result == rtf_ec_OK) result = FlushText(false, false);
  // Restored after an error as well.
  chars.Size = oldSize;
  chars.FontName = oldName;
  return result;
}

// --- tables and events --------------------------------------------------------------------------

TDVRTFResult TDVRTFReader::SyncTableLevel(bool allowClose) {
  const TDVRTFParaProperties& para = FState.Para;
  const int wanted = para.InTable ? para.NestingLevel : 0;
  TDVRTFResult code = rtf_ec_OK;
  // Each missing level gets an event of its own: going from level 0 to 2 raises two starts, and
  // going back raises two ends, the innermost first.
  while (code == rtf_ec_OK && wanted > FTableLevel) {
    ++FTableLevel;
    code = FireTableEvent(dvf_tbl_TableStart);
  }
  // Tables also stay open for a paragraph marked NoOverlap; they then close with a later paragraph
  // or at the end of the document.
  while (code == rtf_ec_OK && allowClose && !para.NoOverlap && wanted < FTableLevel) {
    --FTableLevel;
    code = FireTableEvent(dvf_tbl_TableEnd);
  }
  return code;
}

TDVRTFResult TDVRTFReader::FireTableEvent(TDVRTFTableEventKind kind) {
  const TDVRTFResult code = FireUpdateMarker();
  // An alignment given in the previous table must not count for the new one.
  if (kind == dvf_tbl_TableStart) FRowAlignmentGiven = false;
  if (code != rtf_ec_OK || !OnTable) return code;
  // An exception from this handler is not turned into a code here; it reaches ReadFromStream,
  // which ends the read with rtf_ec_Exception.
  OnTable(*this, kind);
  return rtf_ec_OK;
}

TDVRTFResult TDVRTFReader::FireUpdateMarker() {
  if (!OnUpdateMarker) return rtf_ec_OK;
  // The marker takes over the character formatting in force at the event, and only when the
  // paragraph has a marker.
  if (FState.Para.FindMarker()) FState.Para.Marker().UpdateFrom(FState.Chars);
  return FireNotify(OnUpdateMarker);
}

TDVRTFResult TDVRTFReader::FireNotify(const TNotifyEvent& event) {
  // An event without a handler counts as a success.
  if (event) event(*this);
  return rtf_ec_OK;
}

}  // namespace richedit
